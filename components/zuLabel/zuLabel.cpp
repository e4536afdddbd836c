#include "components/zuLabel/zuLabel.h"

#include <algorithm>
#include <bit>
#include <cstddef>

// ---------------------------------------------------------------------------------------------
// Gradient arithmetic
//
// The band's colours are those of 80-bit extended floating point (64-bit significand, round to
// nearest, ties to even): q = k / width rounded to 64 significant bits, p = q × (255 − value) rounded
// to 64 significant bits, and p rounded to the nearest integer with halves to even. A compiler's
// long double is 64-bit on some targets and double rounding differs in real cases (width 10,
// k 7, value 210 gives 241 in double but 242 here), so the values are computed exactly with integers:
//
//  1. q = M / 2^s with 2^63 <= M < 2^64, by binary long division of k by width: one quotient bit
//     per step until 64 significant bits are there, then the remainder decides the rounding
//     (2r > width up, 2r == width to even); a carry out of 64 bits renormalises to 2^63, s − 1.
//  2. P = M × (255 − value), exact in at most 72 bits, so q × (255 − value) = P / 2^s exactly.
//     If P has more than 64 significant bits, the excess low bits are rounded away (nearest, ties to
//     even) and the value is kept at its place, P' = round(P / 2^e) × 2^e: p = P' / 2^s exactly.
//  3. The integer is P' / 2^s rounded to nearest, ties to even.
//
// The 72-bit numbers are held in two 64-bit halves (Wide below), so no compiler extension is needed.
// ---------------------------------------------------------------------------------------------

namespace {

// An unsigned 128-bit integer, with just the operations the gradient needs.
struct Wide {
    std::uint64_t hi = 0, lo = 0;
};

// a × b exactly, b below 2^32.
Wide Multiply(std::uint64_t a, std::uint32_t b) {
    const std::uint64_t low = (a & 0xFFFFFFFFu) * b;
    const std::uint64_t high = (a >> 32) * b;
    Wide r;
    r.lo = low + (high << 32);
    r.hi = (high >> 32) + (r.lo < low ? 1 : 0);
    return r;
}

int BitLength(const Wide &x) {
    return x.hi != 0 ? 64 + std::bit_width(x.hi) : std::bit_width(x.lo);
}

// x shifted by n, 0 <= n < 128.
Wide ShiftRight(const Wide &x, int n) {
    if (n == 0)
        return x;
    if (n >= 64)
        return {0, x.hi >> (n - 64)};
    return {x.hi >> n, (x.lo >> n) | (x.hi << (64 - n))};
}

Wide ShiftLeft(const Wide &x, int n) {
    if (n == 0)
        return x;
    if (n >= 64)
        return {x.lo << (n - 64), 0};
    return {(x.hi << n) | (x.lo >> (64 - n)), x.lo << n};
}

bool Bit(const Wide &x, int n) {
    return ((n >= 64 ? x.hi >> (n - 64) : x.lo >> n) & 1) != 0;
}

// Any of the bits below bit n set, 0 <= n <= 128.
bool AnyBitBelow(const Wide &x, int n) {
    if (n <= 0)
        return false;
    if (n >= 128)
        return x.hi != 0 || x.lo != 0;
    if (n >= 64)
        return x.lo != 0 || (n > 64 && (x.hi << (128 - n)) != 0);
    return (x.lo << (64 - n)) != 0;
}

// x / 2^n rounded to the nearest integer, ties to even, 0 <= n < 128.
Wide RoundShiftRight(const Wide &x, int n) {
    Wide q = ShiftRight(x, n);
    if (n == 0)
        return q;
    const bool half = Bit(x, n - 1);
    const bool sticky = AnyBitBelow(x, n - 1);
    if (half && (sticky || (q.lo & 1) != 0)) {
        if (++q.lo == 0)
            ++q.hi;
    }
    return q;
}

// k / width (k >= 1) rounded to 64 significant bits: answers M, 2^63 <= M < 2^64, with the quotient
// M / 2^s.
std::uint64_t Quotient(std::uint32_t k, std::uint32_t width, int &s) {
    constexpr std::uint64_t top = std::uint64_t{1} << 63;
    std::uint64_t m = k / width; // the integer part, fewer than 33 bits
    std::uint64_t r = k % width; // below 2^32, so 2r fits
    s = 0;
    while (m < top) {
        r <<= 1;
        m <<= 1;
        if (r >= width) {
            r -= width;
            m |= 1;
        }
        ++s;
    }
    // The remainder r / width of a last place decides. (An exact tie cannot arise for 32-bit
    // operands: a quotient that ends in binary has at most 32 significant bits.)
    const std::uint64_t twice = r << 1;
    if (twice > width || (twice == width && (m & 1) != 0)) {
        if (++m == 0) {
            m = top;
            --s;
        }
    }
    return m;
}

} // namespace

int GradientChannel(int value, int k, int width) {
    if (k <= 0 || width <= 0)
        return value; // k 0: the quotient is 0; columns count from 1
    int s = 0;
    const std::uint64_t m = Quotient(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(width), s);
    Wide product = Multiply(m, static_cast<std::uint32_t>(255 - value));
    const int excess = BitLength(product) - 64;
    if (excess > 0)
        product = ShiftLeft(RoundShiftRight(product, excess), excess);
    return value + static_cast<int>(RoundShiftRight(product, s).lo);
}

// ---------------------------------------------------------------------------------------------
// TzuLabel
// ---------------------------------------------------------------------------------------------

namespace {
// Stores v when it differs from what is stored; answers whether it did.
template <class T> bool Change(T &stored, T v) {
    if (stored == v)
        return false;
    stored = v;
    return true;
}
} // namespace

// The member initialisers hold the defaults: every decoration off, the shadow to the left and up.
TzuLabel::TzuLabel(TComponent *owner) : TLabel(owner) {}

void TzuLabel::SetGradient(bool v) {
    if (Change(gradient_, v))
        Invalidate();
}
void TzuLabel::SetGradientColor(TColor v) {
    if (Change(gradientColor_, v))
        Invalidate();
}
void TzuLabel::SetGradientRtoL(bool v) {
    if (Change(gradientRtoL_, v))
        Invalidate();
}
void TzuLabel::SetLine(bool v) {
    if (Change(line_, v))
        Invalidate();
}
void TzuLabel::SetLineStyle(TPenStyle v) {
    if (Change(lineStyle_, v))
        Invalidate();
}
void TzuLabel::SetLineColor(TColor v) {
    if (Change(lineColor_, v))
        Invalidate();
}
void TzuLabel::SetShadow(bool v) {
    if (Change(shadow_, v))
        Invalidate();
}
void TzuLabel::SetShadowColor(TColor v) {
    if (Change(shadowColor_, v))
        Invalidate();
}
void TzuLabel::SetShadowPos(TShadowPosition v) {
    if (Change(shadowPos_, v))
        Invalidate();
}

// The comparison is with the value as given: setting 0 while 1 is stored stores 1 again and still
// repaints.
void TzuLabel::SetLineWidth(int v) {
    if (v == lineWidth_)
        return;
    lineWidth_ = v < 1 ? 1 : v;
    Invalidate();
}
void TzuLabel::SetShadowSize(int v) {
    if (v == shadowSize_)
        return;
    shadowSize_ = v < 1 ? 1 : v;
    Invalidate();
}

void TzuLabel::Paint(TCanvas &canvas) {
    TLabel::Paint(canvas);
    if (gradient_)
        DrawGradient(canvas, ClientRect(), gradientRtoL_);
    if (line_)
        DrawUnderline(canvas);
    if (gradient_ || shadow_)
        DrawText3D(canvas);
}

TColor TzuLabel::BlendColor(TCanvas &canvas, TColor color, int k, int width) {
    const std::uint32_t rgb = ColorToRGB(color);
    const std::uint32_t red = GradientChannel(static_cast<int>(rgb & 0xFF), k, width);
    const std::uint32_t green = GradientChannel(static_cast<int>((rgb >> 8) & 0xFF), k, width);
    const std::uint32_t blue = GradientChannel(static_cast<int>((rgb >> 16) & 0xFF), k, width);
    return static_cast<TColor>(canvas.NearestColor(red | (green << 8) | (blue << 16)));
}

void TzuLabel::DrawGradient(TCanvas &canvas, const TRect &rect, bool rightToLeft) {
    const int columns = rect.right - rect.left;
    for (int k = 1; k <= columns; ++k) {
        const int x = rightToLeft ? rect.right - k : rect.left + k - 1;
        canvas.Brush.SetColor(BlendColor(canvas, gradientColor_, k, columns));
        canvas.FillRect({x, rect.top, x + 1, rect.bottom});
    }
}

namespace {

// The dashes and gaps, in pixels at 96 DPI, that a 1-pixel pen of each broken style draws: on, off,
// on, off ... (0 ends the list).
const unsigned char *DashPattern(TPenStyle style) {
    static const unsigned char dash[] = {18, 6, 0};
    static const unsigned char dot[] = {3, 3, 0};
    static const unsigned char dashDot[] = {9, 6, 3, 6, 0};
    static const unsigned char dashDotDot[] = {9, 3, 3, 3, 3, 3, 0};
    switch (style) {
    case psDash:
        return dash;
    case psDot:
        return dot;
    case psDashDot:
        return dashDot;
    case psDashDotDot:
        return dashDotDot;
    default:
        return nullptr; // drawn solid
    }
}

} // namespace

void TzuLabel::DrawUnderline(TCanvas &canvas) {
    canvas.Pen.SetStyle(lineStyle_);
    canvas.Pen.SetColor(lineColor_);
    canvas.Pen.SetWidth(lineWidth_);
    // On the last row of the surface, from the second column to the last but one.
    const TRect surface = ClientRect();
    const int pixel = Scale(1);
    if (pixel <= 1) {
        canvas.MoveTo(1, surface.bottom - 1);
        canvas.LineTo(surface.right - 1, surface.bottom - 1);
        return;
    }
    if (lineStyle_ == psClear)
        return;
    // Scaled, the pen would stay one device pixel thin (a wide pen of a broken style draws solid):
    // the line is filled instead, as many rows thick as the pen shows at 96 DPI scaled (the half of a
    // wide pen below the last row falls outside), and a broken line as a row of scaled dashes and
    // dots. It runs between the same columns as the pen's.
    const int thickness = Scale(lineWidth_ / 2 + 1);
    const int left = 1, right = surface.right - 1;
    const int top = surface.bottom - thickness;
    const TColor brushColor = canvas.Brush.Color();
    const TBrushStyle brushStyle = canvas.Brush.Style();
    canvas.Brush.SetColor(lineColor_);
    canvas.Brush.SetStyle(bsSolid);
    const unsigned char *pattern = lineWidth_ == 1 ? DashPattern(lineStyle_) : nullptr;
    if (!pattern) {
        if (left < right)
            canvas.FillRect({left, top, right, surface.bottom});
    } else {
        // Each dash from its place at 96 DPI scaled, so that rounding does not add up along the line.
        int at96 = 0;
        for (std::size_t i = 0; left + Scale(at96) < right; i = pattern[i + 1] ? i + 1 : 0) {
            const int from = left + Scale(at96);
            at96 += pattern[i];
            const int to = std::min(right, left + Scale(at96));
            if (i % 2 == 0) // the odd entries are the gaps
                canvas.FillRect({from, top, to, surface.bottom});
        }
    }
    canvas.Brush.SetColor(brushColor);
    canvas.Brush.SetStyle(brushStyle);
}

void TzuLabel::DrawText3D(TCanvas &canvas) {
    const std::wstring &text = Caption();
    if (text.empty())
        return;
    const TColor textColor = canvas.Font.Color();
    const TRect surface = ClientRect();

    int x = 0;
    switch (Alignment()) {
    case taLeftJustify:
        x = 0;
        break;
    case taRightJustify:
        x = surface.right - canvas.TextWidth(text);
        break;
    case taCenter:
        x = (surface.right - canvas.TextWidth(text)) / 2;
        break;
    }
    int y = 0;
    switch (Layout()) {
    case tlTop:
        y = 0;
        break;
    case tlCenter:
        y = (surface.bottom - canvas.TextHeight(text)) / 2;
        break;
    case tlBottom:
        y = surface.bottom - canvas.TextHeight(text);
        break;
    }

    canvas.Brush.SetStyle(bsClear);
    if (shadow_) {
        const int s = Scale(shadowSize_); // the offset grows with the text
        const bool left = shadowPos_ == spLeftTop || shadowPos_ == spLeftBottom;
        const bool up = shadowPos_ == spLeftTop || shadowPos_ == spRightTop;
        canvas.Font.SetColor(shadowColor_);
        canvas.TextOut(left ? x - s : x + s, up ? y - s : y + s, text);
    }
    canvas.Font.SetColor(textColor);
    canvas.TextOut(x, y, text);
}
