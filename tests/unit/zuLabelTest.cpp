// TzuLabel: the gradient's exact colours, the bottom line, the shadow, the order of painting and the
// property writers, painted on a recording canvas.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "classlib_env.h"
#include "components/zuLabel/zuLabel.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeUi.h"

static_assert(sizeof(TShadowPosition) == 1);
static_assert(spLeftTop == 0 && spLeftBottom == 1 && spRightBottom == 2 && spRightTop == 3);

namespace {

// A drawing operation of the recorded canvas with the device state in force when it ran.
struct Drawn {
    std::string op; // FillRect, MoveTo, LineTo, TextOut, DrawText, ...
    std::vector<std::int64_t> args;
    std::wstring text;
    std::uint32_t brushColor = 0;
    bool brushSolid = true;
    plat::PenStyle penStyle = plat::PenStyle::Solid;
    std::uint32_t penColor = 0;
    int penWidth = 1;
    std::uint32_t fontColor = 0;
    plat::FontDesc font;
    bool textTransparent = false;
};

bool IsDrawing(const std::string &op) {
    return op == "FillRect" || op == "MoveTo" || op == "LineTo" || op == "TextOut" || op == "DrawText" ||
           op == "Rectangle" || op == "DrawEdge" || op == "DrawImage" || op == "DrawIcon";
}

// Replays the recorded calls, keeping the device state, and answers the drawing operations.
std::vector<Drawn> Drawing(const fake::FakeCanvas &canvas) {
    std::vector<Drawn> out;
    Drawn state;
    for (const auto &c : canvas.calls) {
        if (c.op == "SetBrush") {
            state.brushColor = static_cast<std::uint32_t>(c.args[0]);
            state.brushSolid = c.args[1] != 0;
        } else if (c.op == "SetPen") {
            state.penStyle = static_cast<plat::PenStyle>(c.args[0]);
            state.penColor = static_cast<std::uint32_t>(c.args[1]);
            state.penWidth = static_cast<int>(c.args[2]);
        } else if (c.op == "SetFont") {
            state.font = c.font;
            state.fontColor = static_cast<std::uint32_t>(c.args[4]);
        } else if (c.op == "SetTextTransparent") {
            state.textTransparent = c.args[0] != 0;
        } else if (IsDrawing(c.op)) {
            Drawn d = state;
            d.op = c.op;
            d.args = c.args;
            d.text = c.text;
            out.push_back(d);
        }
    }
    return out;
}

std::vector<Drawn> OfOp(const std::vector<Drawn> &drawn, const std::string &op) {
    std::vector<Drawn> out;
    for (const auto &d : drawn)
        if (d.op == op)
            out.push_back(d);
    return out;
}

std::vector<std::string> Ops(const std::vector<Drawn> &drawn) {
    std::vector<std::string> out;
    for (const auto &d : drawn)
        out.push_back(d.op);
    return out;
}

std::uint32_t Rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16);
}

class zuLabelPaint : public ::testing::Test {
  protected:
    fake::FakePlatform platform;
    fake::FakeCanvas device;
    TCanvas canvas{&device};

    static void Place(TLabel &label, int width, int height, const std::wstring &caption) {
        label.SetAutoSize(false);
        label.SetBounds(0, 0, width, height);
        label.SetCaption(caption);
    }

    std::vector<Drawn> PaintOnce(TzuLabel &label) {
        device.Clear();
        label.PaintTo(canvas);
        return Drawing(device);
    }

    // What the plain label paints with the same settings: the first step of the decorated painting.
    std::vector<Drawn> PlainPaint(const TzuLabel &like) {
        TLabel plain(nullptr);
        plain.SetAutoSize(false);
        plain.SetBounds(like.Left(), like.Top(), like.Width(), like.Height());
        plain.SetCaption(like.Caption());
        plain.SetAlignment(like.Alignment());
        plain.SetLayout(like.Layout());
        plain.SetTransparent(like.Transparent());
        plain.SetColor(like.Color());
        plain.Font().Assign(like.Font());
        fake::FakeCanvas plainDevice;
        TCanvas plainCanvas(&plainDevice);
        plain.PaintTo(plainCanvas);
        return Drawing(plainDevice);
    }
};

// ---------------------------------------------------------------------------------------------
// Gradient colours
// ---------------------------------------------------------------------------------------------

struct ChannelCase {
    int width, k, value, expected;
};

// Halves go to the even neighbour; the 64-bit significand decides cases that double precision gets
// wrong; the last column is white.
const ChannelCase kChannelCases[] = {
    {2, 1, 2, 128},     {2, 1, 4, 130}, {2, 1, 0, 128},     {10, 3, 160, 189},
    {10, 7, 210, 242},  {1, 1, 0, 255}, {7, 7, 0, 255},     {249, 249, 37, 255},
    {10, 10, 255, 255}, {249, 1, 0, 1}, {249, 1, 255, 255},
};

TEST(zuLabelGradient, ChannelValues) {
    for (const auto &c : kChannelCases) {
        EXPECT_EQ(GradientChannel(c.value, c.k, c.width), c.expected)
            << "width " << c.width << ", k " << c.k << ", channel " << c.value;
    }
}

// A second, independent computation: 80-bit long double with round to nearest, where the compiler
// has it (g++ on x86-64).
TEST(zuLabelGradient, MatchesExtendedPrecisionArithmetic) {
    if constexpr (std::numeric_limits<long double>::digits == 64) {
        const int previous = std::fegetround();
        std::fesetround(FE_TONEAREST);
        int mismatches = 0;
        for (int width = 1; width <= 300; ++width) {
            for (int k = 1; k <= width; ++k) {
                for (int value = (width + k) % 5; value <= 255; value += 5) {
                    volatile long double q = static_cast<long double>(k) / static_cast<long double>(width);
                    volatile long double p = q * static_cast<long double>(255 - value);
                    const long expected = value + std::lrintl(p);
                    if (GradientChannel(value, k, width) != expected && ++mismatches <= 10) {
                        ADD_FAILURE() << "width " << width << ", k " << k << ", channel " << value << ": "
                                      << GradientChannel(value, k, width) << " instead of " << expected;
                    }
                }
            }
        }
        std::fesetround(previous);
        EXPECT_EQ(mismatches, 0);
    } else {
        GTEST_SKIP() << "long double has no 64-bit significand here";
    }
}

// The table's cases painted: the column of K, in both directions, with the channel in red, green and
// blue in turn (the other channels at 255 stay white).
TEST_F(zuLabelPaint, GradientColumnsHaveTheChannelValuesInBothDirections) {
    for (const auto &c : kChannelCases) {
        for (int shift : {0, 8, 16}) {
            for (bool rightToLeft : {false, true}) {
                TzuLabel label(nullptr);
                Place(label, c.width, 20, L"");
                label.SetGradient(true);
                label.SetGradientRtoL(rightToLeft);
                const std::uint32_t white = 0xFFFFFF;
                const std::uint32_t mask = 0xFFu << shift;
                label.SetGradientColor(
                    static_cast<TColor>((white & ~mask) | (std::uint32_t(c.value) << shift)));
                const auto fills = OfOp(PaintOnce(label), "FillRect");
                const std::vector<Drawn> columns(fills.end() - c.width, fills.end());
                const int x = rightToLeft ? c.width - c.k : c.k - 1;
                const auto &column = columns[static_cast<std::size_t>(c.k - 1)];
                EXPECT_EQ(column.args, (std::vector<std::int64_t>{x, 0, x + 1, 20}))
                    << "width " << c.width << " k " << c.k << " rtl " << rightToLeft;
                EXPECT_TRUE(column.brushSolid);
                EXPECT_EQ(column.brushColor, (white & ~mask) | (std::uint32_t(c.expected) << shift))
                    << "width " << c.width << " k " << c.k << " channel " << c.value << " shift " << shift;
            }
        }
    }
}

TEST_F(zuLabelPaint, GradientColumnsRunFromTheColourEdgeTowardsWhite) {
    for (bool rightToLeft : {false, true}) {
        TzuLabel label(nullptr);
        Place(label, 30, 12, L"");
        label.SetTransparent(true);
        label.SetGradient(true);
        label.SetGradientRtoL(rightToLeft);
        label.SetGradientColor(static_cast<TColor>(Rgb(200, 0, 90)));
        const auto fills = OfOp(PaintOnce(label), "FillRect");
        ASSERT_EQ(fills.size(), 30u);
        int previousGreen = -1;
        for (int k = 1; k <= 30; ++k) {
            const auto &f = fills[static_cast<std::size_t>(k - 1)];
            const int x = rightToLeft ? 30 - k : k - 1;
            EXPECT_EQ(f.args, (std::vector<std::int64_t>{x, 0, x + 1, 12})) << "k " << k;
            const int green = static_cast<int>((f.brushColor >> 8) & 0xFF);
            EXPECT_GT(green, previousGreen) << "k " << k;
            EXPECT_GE(f.brushColor & 0xFF, 200u);
            previousGreen = green;
        }
        EXPECT_EQ(fills.back().brushColor, 0xFFFFFFu);
    }
}

TEST_F(zuLabelPaint, WidthOneIsWhiteAndWidthZeroPaintsNoColumn) {
    TzuLabel one(nullptr);
    Place(one, 1, 10, L"");
    one.SetTransparent(true);
    one.SetGradient(true);
    one.SetGradientColor(clBlack);
    const auto fills = OfOp(PaintOnce(one), "FillRect");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].args, (std::vector<std::int64_t>{0, 0, 1, 10}));
    EXPECT_EQ(fills[0].brushColor, 0xFFFFFFu);

    TzuLabel none(nullptr);
    Place(none, 0, 10, L"");
    none.SetTransparent(true);
    none.SetGradient(true);
    PaintOnce(none);
    EXPECT_TRUE(device.Of("FillRect").empty());
    EXPECT_TRUE(device.Of("NearestColor").empty());
}

// Each column asks the device for its nearest colour once and fills with the answer.
TEST_F(zuLabelPaint, ColumnsUseTheDevicesNearestColour) {
    TzuLabel label(nullptr);
    Place(label, 2, 8, L"");
    label.SetTransparent(true);
    label.SetGradient(true);
    label.SetGradientColor(static_cast<TColor>(Rgb(2, 4, 0)));
    device.nearest[Rgb(128, 130, 128)] = Rgb(128, 128, 128);
    const auto fills = OfOp(PaintOnce(label), "FillRect");
    const auto queries = device.Of("NearestColor");
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[0].args[0], Rgb(128, 130, 128));
    EXPECT_EQ(queries[1].args[0], 0xFFFFFF);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].brushColor, Rgb(128, 128, 128));
}

// A system colour is resolved through the current colour scheme for every column.
TEST_F(zuLabelPaint, SystemGradientColourIsResolved) {
    platform.ui.sysColors[15] = Rgb(2, 4, 0); // COLOR_BTNFACE
    ASSERT_EQ(ColorToRGB(clBtnFace), Rgb(2, 4, 0));
    {
        TzuLabel label(nullptr);
        Place(label, 2, 8, L"");
        label.SetTransparent(true);
        label.SetGradient(true);
        label.SetGradientColor(clBtnFace);
        const auto fills = OfOp(PaintOnce(label), "FillRect");
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[0].brushColor, Rgb(128, 130, 128));
        EXPECT_EQ(fills[1].brushColor, 0xFFFFFFu);
    }
}

// ---------------------------------------------------------------------------------------------
// Bottom line
// ---------------------------------------------------------------------------------------------

TEST_F(zuLabelPaint, BottomLineRunsAlongTheLastRowWithThePen) {
    struct Case {
        TPenStyle style;
        TColor color;
        int width;
        plat::PenStyle devStyle;
        std::uint32_t devColor;
        int devWidth;
    };
    const Case cases[] = {
        {psSolid, clBlack, 1, plat::PenStyle::Solid, 0x000000, 1},
        {psDot, clLime, 1, plat::PenStyle::Dot, 0x00FF00, 1},
        {psDash, clRed, 3, plat::PenStyle::Dash, 0x0000FF, 3},
        {psDashDotDot, clNavy, 0, plat::PenStyle::DashDotDot, 0x800000, 1},
    };
    for (const auto &c : cases) {
        TzuLabel label(nullptr);
        Place(label, 249, 33, L"");
        label.SetLine(true);
        label.SetLineStyle(c.style);
        label.SetLineColor(c.color);
        label.SetLineWidth(c.width);
        const auto drawn = PaintOnce(label);
        const auto moves = OfOp(drawn, "MoveTo");
        const auto lines = OfOp(drawn, "LineTo");
        ASSERT_EQ(moves.size(), 1u);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(moves[0].args, (std::vector<std::int64_t>{1, 32}));
        EXPECT_EQ(lines[0].args, (std::vector<std::int64_t>{248, 32}));
        EXPECT_EQ(lines[0].penStyle, c.devStyle);
        EXPECT_EQ(lines[0].penColor, c.devColor);
        EXPECT_EQ(lines[0].penWidth, c.devWidth);
        // The pen keeps the line's settings afterwards.
        EXPECT_EQ(canvas.Pen.Style(), c.style);
        EXPECT_EQ(canvas.Pen.Color(), c.color);
        EXPECT_EQ(canvas.Pen.Width(), c.width < 1 ? 1 : c.width);
    }
}

// Scaled, the line is filled (a pen stays one device pixel thin, and a wide pen of a broken style draws
// solid): as thick as the scaling, a broken line as a row of scaled dashes from the second column to
// the last but one. Label 249 x 33 at 96 DPI: 374 x 50 at 144, 498 x 66 at 192.
TEST_F(zuLabelPaint, ScaledBottomLineIsFilledAsThickAsTheScaling) {
    struct Rect4 {
        std::int64_t left, top, right, bottom;
    };
    const struct Case {
        int dpi;
        TPenStyle style;
        int width;
        std::size_t count;        // fills of the line
        std::vector<Rect4> first; // its first fills
        Rect4 last;               // its last fill
    } cases[] = {
        {144, psSolid, 1, 1, {{1, 48, 373, 50}}, {1, 48, 373, 50}},
        {192, psInsideFrame, 1, 1, {{1, 64, 497, 66}}, {1, 64, 497, 66}},
        // Dots of 3 and gaps of 3 at 96 DPI: 4.5 pixels at 144, rounded from each dot's place.
        {144, psDot, 1, 42, {{1, 48, 6, 50}, {10, 48, 15, 50}, {19, 48, 24, 50}}, {370, 48, 373, 50}},
        {192, psDot, 1, 42, {{1, 64, 7, 66}, {13, 64, 19, 66}}, {493, 64, 497, 66}},
        // A dash of 9 then a dot of 3, with gaps of 6: 13.5, 9, 4.5, 9 at 144.
        {144, psDashDot, 1, 21, {{1, 48, 15, 50}, {24, 48, 28, 50}, {37, 48, 51, 50}}, {361, 48, 373, 50}},
        // A wide pen of a broken style draws solid; width 3 shows 2 rows at 96 DPI (its lower row is
        // outside the label), 3 at 144.
        {144, psDash, 3, 1, {{1, 47, 373, 50}}, {1, 47, 373, 50}},
        {144, psClear, 1, 0, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " DPI, style " << c.style << ", width " << c.width);
        platform.ui.dpi = c.dpi;
        TzuLabel label(nullptr);
        Place(label, 249, 33, L"");
        label.SetLine(true);
        label.SetLineStyle(c.style);
        label.SetLineColor(clLime);
        label.SetLineWidth(c.width);
        // The brush as the label leaves it without the line.
        label.SetLine(false);
        PaintOnce(label);
        const TColor brushColor = canvas.Brush.Color();
        const TBrushStyle brushStyle = canvas.Brush.Style();
        label.SetLine(true);
        const auto drawn = PaintOnce(label);
        EXPECT_TRUE(OfOp(drawn, "LineTo").empty());
        // The label's own background fill comes first; the rest is the line.
        auto fills = OfOp(drawn, "FillRect");
        ASSERT_GE(fills.size(), 1u);
        fills.erase(fills.begin());
        ASSERT_EQ(fills.size(), c.count);
        if (c.count == 0)
            continue;
        for (std::size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(fills[i].args, (std::vector<std::int64_t>{c.first[i].left, c.first[i].top,
                                                                c.first[i].right, c.first[i].bottom}))
                << "fill " << i;
        EXPECT_EQ(fills.back().args,
                  (std::vector<std::int64_t>{c.last.left, c.last.top, c.last.right, c.last.bottom}));
        for (const auto &f : fills) {
            EXPECT_EQ(f.brushColor, 0x00FF00u);
            EXPECT_TRUE(f.brushSolid);
        }
        // The line leaves the brush as it found it.
        EXPECT_EQ(canvas.Brush.Color(), brushColor);
        EXPECT_EQ(canvas.Brush.Style(), brushStyle);
    }
}

TEST_F(zuLabelPaint, ScaledDotsAreEvenlySpacedAlongTheWholeLine) {
    for (const int dpi : {120, 144, 168, 192, 240}) {
        platform.ui.dpi = dpi;
        TzuLabel label(nullptr);
        Place(label, 161, 25, L"");
        label.SetLine(true);
        label.SetLineStyle(psDot);
        auto fills = OfOp(PaintOnce(label), "FillRect");
        const int right = label.ClientRect().right - 1;
        const double dot = 3.0 * dpi / 96;
        if (dpi < 144) { // one device pixel still: the pen draws it
            EXPECT_EQ(fills.size(), 1u) << dpi;
            continue;
        }
        fills.erase(fills.begin());
        ASSERT_FALSE(fills.empty()) << dpi;
        EXPECT_EQ(fills.front().args[0], 1) << dpi;
        EXPECT_LE(fills.back().args[2], right) << dpi;
        // Not another dot fits after the last one: the row reaches the line's end.
        EXPECT_GT(fills.back().args[2] + dot + 1, right) << dpi;
        for (std::size_t i = 0; i < fills.size(); ++i) {
            const auto &a = fills[i].args;
            if (i + 1 < fills.size()) { // the last one may be cut at the end
                // Each end is rounded on its own: at most a pixel off the exact length.
                EXPECT_NEAR(static_cast<double>(a[2] - a[0]), dot, 1.0) << dpi << " dot " << i;
                EXPECT_NEAR(static_cast<double>(fills[i + 1].args[0] - a[2]), dot, 1.0)
                    << dpi << " gap " << i;
            }
            EXPECT_EQ(a[3] - a[1], (dpi * 2 + 96) / 192) << dpi; // rows: 1 pixel at 96 DPI scaled, rounded
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Shadow and caption
// ---------------------------------------------------------------------------------------------

TEST_F(zuLabelPaint, ShadowIsOffsetByItsSizeInItsDirection) {
    struct Case {
        TShadowPosition pos;
        int dx, dy;
    };
    const Case cases[] = {
        {spLeftTop, -3, -3}, {spLeftBottom, -3, 3}, {spRightBottom, 3, 3}, {spRightTop, 3, -3}};
    for (const auto &c : cases) {
        TzuLabel label(nullptr);
        Place(label, 100, 40, L"Abc");
        label.SetLayout(tlCenter);
        label.Font().SetColor(clMaroon);
        label.SetShadow(true);
        label.SetShadowSize(3);
        label.SetShadowColor(clYellow);
        label.SetShadowPos(c.pos);
        const auto texts = OfOp(PaintOnce(label), "TextOut");
        ASSERT_GE(texts.size(), 2u);
        const auto &shadow = texts[texts.size() - 2];
        const auto &caption = texts.back();
        const int y = (40 - device.lineHeight) / 2;
        EXPECT_EQ(shadow.args, (std::vector<std::int64_t>{0 + c.dx, y + c.dy})) << int(c.pos);
        EXPECT_EQ(shadow.text, L"Abc");
        EXPECT_EQ(shadow.fontColor, 0x00FFFFu);
        EXPECT_EQ(caption.args, (std::vector<std::int64_t>{0, y}));
        EXPECT_EQ(caption.text, L"Abc");
        EXPECT_EQ(caption.fontColor, 0x000080u);
        EXPECT_EQ(canvas.Font.Color(), clMaroon); // the font colour is put back
        EXPECT_EQ(canvas.Brush.Style(), bsClear);
    }
}

// Caption position by alignment and layout; the halvings truncate towards zero, and a caption wider
// than the label starts left of it. The fake measures 8 pixels a character and 16 a line.
TEST_F(zuLabelPaint, CaptionPositionFollowsAlignmentAndLayout) {
    struct Case {
        TAlignment alignment;
        TTextLayout layout;
        int width, height;
        const wchar_t *caption;
        int x, y;
    };
    const Case cases[] = {
        {taLeftJustify, tlTop, 100, 40, L"Abc", 0, 0},    {taRightJustify, tlBottom, 100, 40, L"Abc", 76, 24},
        {taCenter, tlCenter, 101, 41, L"Abc", 38, 12},    {taCenter, tlCenter, 21, 9, L"Abc", -1, -3},
        {taRightJustify, tlTop, 20, 40, L"Abcd", -12, 0}, {taLeftJustify, tlBottom, 20, 10, L"Abcd", 0, -6},
    };
    for (const auto &c : cases) {
        TzuLabel label(nullptr);
        Place(label, c.width, c.height, c.caption);
        label.SetAlignment(c.alignment);
        label.SetLayout(c.layout);
        label.SetGradient(true);
        const auto texts = OfOp(PaintOnce(label), "TextOut");
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back().args, (std::vector<std::int64_t>{c.x, c.y}))
            << "alignment " << c.alignment << " layout " << c.layout << " " << c.width << "x" << c.height;
        EXPECT_EQ(texts.back().text, c.caption);
    }
}

// The caption is drawn as stored: one line, "&" as itself.
TEST_F(zuLabelPaint, CaptionIsDrawnAsStored) {
    TzuLabel label(nullptr);
    Place(label, 200, 20, L"A&B\tC");
    label.SetShadow(true);
    const auto texts = OfOp(PaintOnce(label), "TextOut");
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2].text, L"A&B\tC");
    EXPECT_EQ(texts.back().text, L"A&B\tC");
}

TEST_F(zuLabelPaint, EmptyCaptionStillPaintsGradientAndLineButNoText) {
    TzuLabel label(nullptr);
    Place(label, 12, 10, L"");
    label.SetGradient(true);
    label.SetLine(true);
    label.SetShadow(true);
    const auto drawn = PaintOnce(label);
    EXPECT_GE(OfOp(drawn, "FillRect").size(), 12u);
    EXPECT_EQ(OfOp(drawn, "LineTo").size(), 1u);
    EXPECT_TRUE(OfOp(drawn, "TextOut").empty());
    EXPECT_TRUE(device.Of("TextWidth").empty());
    // Nothing of the text step ran: the brush is still the gradient's solid one.
    EXPECT_EQ(canvas.Brush.Style(), bsSolid);
}

// ---------------------------------------------------------------------------------------------
// Order of painting
// ---------------------------------------------------------------------------------------------

TEST_F(zuLabelPaint, PaintsLabelThenGradientThenLineThenShadowThenCaption) {
    TzuLabel label(nullptr);
    Place(label, 12, 20, L"Ab");
    label.SetGradient(true);
    label.SetLine(true);
    label.SetShadow(true);
    const auto drawn = Ops(PaintOnce(label));
    const auto plain = Ops(PlainPaint(label));
    ASSERT_GE(drawn.size(), plain.size());
    EXPECT_EQ(std::vector<std::string>(drawn.begin(), drawn.begin() + plain.size()), plain);
    const std::vector<std::string> rest(drawn.begin() + plain.size(), drawn.end());
    std::vector<std::string> expected(12, "FillRect");
    expected.insert(expected.end(), {"MoveTo", "LineTo", "TextOut", "TextOut"});
    EXPECT_EQ(rest, expected);
    // The caption's two drawings are without a background box.
    EXPECT_EQ(canvas.Brush.Style(), bsClear);
}

TEST_F(zuLabelPaint, WhichStepsRunFollowsTheDecorations) {
    struct Case {
        bool gradient, line, shadow;
        std::vector<std::string> afterLabel;
    };
    const Case cases[] = {
        {false, false, false, {}},
        {false, true, false, {"MoveTo", "LineTo"}},
        {false, false, true, {"TextOut", "TextOut"}},
        {false, true, true, {"MoveTo", "LineTo", "TextOut", "TextOut"}},
        {true, false, false, {"FillRect", "FillRect", "FillRect", "TextOut"}},
    };
    for (const auto &c : cases) {
        TzuLabel label(nullptr);
        Place(label, 3, 20, L"Ab");
        label.SetGradient(c.gradient);
        label.SetLine(c.line);
        label.SetShadow(c.shadow);
        const auto drawn = Ops(PaintOnce(label));
        const auto plain = Ops(PlainPaint(label));
        ASSERT_GE(drawn.size(), plain.size());
        EXPECT_EQ(std::vector<std::string>(drawn.begin(), drawn.begin() + plain.size()), plain);
        EXPECT_EQ(std::vector<std::string>(drawn.begin() + plain.size(), drawn.end()), c.afterLabel)
            << c.gradient << c.line << c.shadow;
    }
}

// ---------------------------------------------------------------------------------------------
// The program's two labels
// ---------------------------------------------------------------------------------------------

// The headings of the started program, painted as the window layer paints them.
class ProgramHeading : public AppTest {
  protected:
    std::vector<Drawn> PaintHeading(TzuLabel *label, fake::FakeCanvas *&device) {
        Form1->Show();
        AboutBox->Show();
        device = ui.PaintWindow(label->Handle());
        EXPECT_NE(device, nullptr);
        return device ? Drawing(*device) : std::vector<Drawn>{};
    }
};

TEST_F(ProgramHeading, MainWindowHeading) {
    Start();
    fake::FakeCanvas *device = nullptr;
    const auto drawn = PaintHeading(Form1->zuLabel1, device);
    ASSERT_NE(device, nullptr);

    const auto fills = OfOp(drawn, "FillRect");
    ASSERT_GE(fills.size(), 249u);
    const std::vector<Drawn> columns(fills.end() - 249, fills.end());
    EXPECT_EQ(columns.front().args, (std::vector<std::int64_t>{248, 0, 249, 33})); // K = 1
    EXPECT_EQ(columns.front().brushColor, Rgb(255, 1, 255)); // 255/249 of a step towards white
    EXPECT_EQ(columns.back().args, (std::vector<std::int64_t>{0, 0, 1, 33})); // K = 249
    EXPECT_EQ(columns.back().brushColor, 0xFFFFFFu);

    const auto lines = OfOp(drawn, "LineTo");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(OfOp(drawn, "MoveTo")[0].args, (std::vector<std::int64_t>{1, 32}));
    EXPECT_EQ(lines[0].args, (std::vector<std::int64_t>{248, 32}));
    EXPECT_EQ(lines[0].penStyle, plat::PenStyle::Solid);
    EXPECT_EQ(lines[0].penColor, 0u);
    EXPECT_EQ(lines[0].penWidth, 1);

    ASSERT_FALSE(drawn.empty());
    const auto &caption = drawn.back();
    EXPECT_EQ(caption.op, "TextOut");
    EXPECT_EQ(caption.text, L"当前屏幕分辨率设置为");
    EXPECT_EQ(caption.args, (std::vector<std::int64_t>{0, (33 - device->lineHeight) / 2}));
    EXPECT_EQ(caption.fontColor, ColorToRGB(clWindowText));
    EXPECT_EQ(caption.font.face, L"宋体");
    EXPECT_EQ(caption.font.height, -21);
    EXPECT_TRUE(caption.font.bold);
    EXPECT_TRUE(caption.font.italic);
}

TEST_F(ProgramHeading, AboutBoxHeading) {
    Start();
    fake::FakeCanvas *device = nullptr;
    const auto drawn = PaintHeading(AboutBox->zuLabel1, device);
    ASSERT_NE(device, nullptr);
    // The plain label's background and caption, then the dotted line alone: no gradient, no shadow.
    EXPECT_EQ(Ops(drawn), (std::vector<std::string>{"FillRect", "DrawText", "MoveTo", "LineTo"}));
    EXPECT_TRUE(device->Of("NearestColor").empty());
    const auto texts = OfOp(drawn, "DrawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, L"Vorlen屏幕分辨率设置v2.1");
    const auto line = OfOp(drawn, "LineTo");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(OfOp(drawn, "MoveTo")[0].args, (std::vector<std::int64_t>{1, 24}));
    EXPECT_EQ(line[0].args, (std::vector<std::int64_t>{160, 24}));
    EXPECT_EQ(line[0].penStyle, plat::PenStyle::Dot);
    EXPECT_EQ(line[0].penColor, 0x00FF00u);
    // The label's painting left a clear brush: the dots' gaps stay transparent.
    EXPECT_TRUE(line[0].textTransparent);
}

TEST_F(ProgramHeading, AboutBoxDotsAt144Dpi) {
    ui.dpi = 144;
    Start();
    fake::FakeCanvas *device = nullptr;
    const auto drawn = PaintHeading(AboutBox->zuLabel1, device);
    ASSERT_NE(device, nullptr);
    // 161 x 25 at 96 DPI is 242 x 38: a row of 27 lime dots 2 pixels high, no pen line.
    const auto ops = Ops(drawn);
    EXPECT_EQ(std::vector<std::string>(ops.begin(), ops.begin() + 2),
              (std::vector<std::string>{"FillRect", "DrawText"}));
    EXPECT_TRUE(OfOp(drawn, "LineTo").empty());
    auto dots = OfOp(drawn, "FillRect");
    ASSERT_EQ(dots.size(), 28u);
    dots.erase(dots.begin());
    EXPECT_EQ(dots.front().args, (std::vector<std::int64_t>{1, 36, 6, 38}));
    EXPECT_EQ(dots[1].args, (std::vector<std::int64_t>{10, 36, 15, 38}));
    EXPECT_EQ(dots.back().args, (std::vector<std::int64_t>{235, 36, 240, 38}));
    for (const auto &d : dots)
        EXPECT_EQ(d.brushColor, 0x00FF00u);
}

// ---------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------

TEST(zuLabelProperties, Defaults) {
    fake::FakePlatform platform;
    TzuLabel label(nullptr);
    EXPECT_FALSE(label.Gradient());
    EXPECT_EQ(label.GradientColor(), 16711935);
    EXPECT_FALSE(label.GradientRtoL());
    EXPECT_FALSE(label.Line());
    EXPECT_EQ(label.LineStyle(), psSolid);
    EXPECT_EQ(label.LineColor(), 0);
    EXPECT_EQ(label.LineWidth(), 1);
    EXPECT_FALSE(label.Shadow());
    EXPECT_EQ(label.ShadowColor(), 16777215);
    EXPECT_EQ(label.ShadowSize(), 1);
    EXPECT_EQ(label.ShadowPos(), spLeftTop);
}

// A label on a form with its window, as the program shows one: a repaint is an invalidation of its
// window.
struct ShownLabel {
    classlib_test::WindowedEnv env;
    TForm form{&env.app};
    TzuLabel *label = classlib_test::Place<TzuLabel>(form);
    ShownLabel() { form.CreateHandle(); }
    int Repaints() const {
        int repaints = 0;
        for (const fake::UiCall &call : env.ui.CallsTo(label->Handle()))
            repaints += call.op == "Invalidate";
        return repaints;
    }
};

// Each writer: the stored value again asks for no repaint; a new value is stored and asks for one.
TEST(zuLabelProperties, WritersRepaintOnlyOnChange) {
    struct Case {
        const char *name;
        std::function<void(TzuLabel &)> writeCurrent, writeNew;
        std::function<bool(const TzuLabel &)> holdsNew;
    };
    const Case cases[] = {
        {"Gradient", [](TzuLabel &l) { l.SetGradient(false); }, [](TzuLabel &l) { l.SetGradient(true); },
         [](const TzuLabel &l) { return l.Gradient(); }},
        {"GradientColor", [](TzuLabel &l) { l.SetGradientColor(clFuchsia); },
         [](TzuLabel &l) { l.SetGradientColor(clBtnFace); },
         [](const TzuLabel &l) { return l.GradientColor() == clBtnFace; }},
        {"GradientRtoL", [](TzuLabel &l) { l.SetGradientRtoL(false); },
         [](TzuLabel &l) { l.SetGradientRtoL(true); }, [](const TzuLabel &l) { return l.GradientRtoL(); }},
        {"Line", [](TzuLabel &l) { l.SetLine(false); }, [](TzuLabel &l) { l.SetLine(true); },
         [](const TzuLabel &l) { return l.Line(); }},
        {"LineStyle", [](TzuLabel &l) { l.SetLineStyle(psSolid); },
         [](TzuLabel &l) { l.SetLineStyle(psDot); },
         [](const TzuLabel &l) { return l.LineStyle() == psDot; }},
        {"LineColor", [](TzuLabel &l) { l.SetLineColor(clBlack); },
         [](TzuLabel &l) { l.SetLineColor(clLime); },
         [](const TzuLabel &l) { return l.LineColor() == clLime; }},
        {"LineWidth", [](TzuLabel &l) { l.SetLineWidth(1); }, [](TzuLabel &l) { l.SetLineWidth(2); },
         [](const TzuLabel &l) { return l.LineWidth() == 2; }},
        {"Shadow", [](TzuLabel &l) { l.SetShadow(false); }, [](TzuLabel &l) { l.SetShadow(true); },
         [](const TzuLabel &l) { return l.Shadow(); }},
        {"ShadowColor", [](TzuLabel &l) { l.SetShadowColor(clWhite); },
         [](TzuLabel &l) { l.SetShadowColor(clBlack); },
         [](const TzuLabel &l) { return l.ShadowColor() == clBlack; }},
        {"ShadowSize", [](TzuLabel &l) { l.SetShadowSize(1); }, [](TzuLabel &l) { l.SetShadowSize(5); },
         [](const TzuLabel &l) { return l.ShadowSize() == 5; }},
        {"ShadowPos", [](TzuLabel &l) { l.SetShadowPos(spLeftTop); },
         [](TzuLabel &l) { l.SetShadowPos(spRightBottom); },
         [](const TzuLabel &l) { return l.ShadowPos() == spRightBottom; }},
    };
    for (const auto &c : cases) {
        ShownLabel shown;
        TzuLabel &label = *shown.label;
        const int start = shown.Repaints();
        c.writeCurrent(label);
        EXPECT_EQ(shown.Repaints(), start) << c.name;
        EXPECT_FALSE(c.holdsNew(label)) << c.name;
        c.writeNew(label);
        EXPECT_EQ(shown.Repaints(), start + 1) << c.name;
        EXPECT_TRUE(c.holdsNew(label)) << c.name;
        c.writeNew(label);
        EXPECT_EQ(shown.Repaints(), start + 1) << c.name << " written twice";
    }
}

// The widths never go below 1; the comparison is with the value as written, so writing 0 or a
// negative value while 1 is stored stores 1 again and still repaints.
TEST(zuLabelProperties, WidthsBelowOneStoreOne) {
    struct Property {
        const char *name;
        void (TzuLabel::*write)(int);
        int (TzuLabel::*read)() const;
    };
    const Property properties[] = {{"LineWidth", &TzuLabel::SetLineWidth, &TzuLabel::LineWidth},
                                   {"ShadowSize", &TzuLabel::SetShadowSize, &TzuLabel::ShadowSize}};
    struct Step {
        int write, stored;
        bool repaints;
    };
    const Step steps[] = {{1, 1, false}, {0, 1, true}, {-5, 1, true}, {4, 4, true},
                          {4, 4, false}, {0, 1, true}, {7, 7, true},  {-1, 1, true}};
    for (const auto &p : properties) {
        ShownLabel shown;
        TzuLabel &label = *shown.label;
        for (const auto &s : steps) {
            const int before = shown.Repaints();
            (label.*p.write)(s.write);
            EXPECT_EQ((label.*p.read)(), s.stored) << p.name << " written " << s.write;
            EXPECT_EQ(shown.Repaints(), before + (s.repaints ? 1 : 0)) << p.name << " written " << s.write;
        }
    }
}

} // namespace
