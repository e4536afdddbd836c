// The windows at other scalings: every window rectangle and every painting in device pixels at the
// window's DPI (the layout is designed at 96 DPI), and the re-layout when a window moves to a monitor
// with another scaling (WM_DPICHANGED).
#include <algorithm>

#include "AppFixture.h"

#include "platform/Messages.h"

namespace {

struct Box {
    int x, y, width, height;
    bool operator==(const Box &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Box &b) {
    return out << "{" << b.x << ", " << b.y << ", " << b.width << ", " << b.height << "}";
}

Box BoxOf(fake::FakeUi &ui, const TControl *control) {
    const fake::FakeWindow &w = ui.Window(control->Handle());
    return {w.x, w.y, w.width, w.height};
}

Box SizeOf(const plat::Rect &r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Designed rectangles and what they are at each scaling (MulDiv: halves away from zero).
struct Scaled {
    const char *name;
    std::function<TControl *()> control;
    Box at96, at144, at192;
};

const std::vector<Scaled> &Rectangles() {
    static const std::vector<Scaled> table = {
        {"heading", [] { return Form1->zuLabel1; }, {40, 16, 249, 33}, {60, 24, 374, 50}, {80, 32, 498, 66}},
        {"restore button",
         [] { return Form1->Button1; },
         {48, 64, 169, 33},
         {72, 96, 254, 50},
         {96, 128, 338, 66}},
        {"resolution text",
         [] { return Form1->StaticText1; },
         {224, 67, 153, 25},
         {336, 101, 230, 38},
         {448, 134, 306, 50}},
        {"bevel",
         [] { return Form1->Bevel1; },
         {32, 264, 449, 113},
         {48, 396, 674, 170},
         {64, 528, 898, 226}},
        {"bitmap button",
         [] { return Form1->BitBtn1; },
         {336, 280, 105, 33},
         {504, 420, 158, 50},
         {672, 560, 210, 66}},
        {"dialog note",
         [] { return Form2->Label2; },
         {47, 167, 329, 129},
         {71, 251, 494, 194},
         {94, 334, 658, 258}},
        {"About panel",
         [] { return AboutBox->Panel1; },
         {6, 8, 355, 161},
         {9, 12, 533, 242},
         {12, 16, 710, 322}},
        {"About picture",
         [] { return AboutBox->ProgramIcon; },
         {8, 8, 65, 57},
         {12, 12, 98, 86},
         {16, 16, 130, 114}},
    };
    return table;
}

const Box &At(const Scaled &row, int dpi) {
    return dpi == 96 ? row.at96 : dpi == 144 ? row.at144 : row.at192;
}

} // namespace

class ScalingTest : public AppTest {
  protected:
    // The program started at `dpi`, its three windows shown once.
    void StartAt(int dpi) {
        ui.dpi = dpi;
        Start();
        Form1->Show();
        Form2->Show();
        AboutBox->Show();
    }
};

// A started program at each of the scalings the windows are checked at.
class ScalingAt : public ScalingTest, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Dpi, ScalingAt, ::testing::Values(96, 144, 192));

struct IconSize {
    int dpi, small; // the scaling and its small-icon size
};

void PrintTo(const IconSize &c, std::ostream *os) {
    *os << c.dpi << " DPI";
}

class IconScaling : public ScalingTest, public ::testing::WithParamInterface<IconSize> {};

INSTANTIATE_TEST_SUITE_P(Dpi, IconScaling,
                         ::testing::Values(IconSize{96, 16}, IconSize{120, 20}, IconSize{144, 24},
                                           IconSize{192, 32}));

TEST_P(ScalingAt, WindowsAreLaidOutInDevicePixels) {
    const int dpi = GetParam();
    StartAt(dpi);
    for (const auto &row : Rectangles()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(BoxOf(ui, row.control()), At(row, dpi));
    }
    const Box main = BoxOf(ui, Form1);
    EXPECT_EQ(main.width, dpi == 96 ? 544 : dpi == 144 ? 816 : 1088);
    EXPECT_EQ(main.height, dpi == 96 ? 486 : dpi == 144 ? 729 : 972);
    // A client size is the designed one scaled, whatever the frame measures.
    const Box about = SizeOf(ui.GetClientRect(AboutBox->Handle()));
    EXPECT_EQ(about, (dpi == 96    ? Box{0, 0, 369, 213}
                      : dpi == 144 ? Box{0, 0, 554, 320}
                                   : Box{0, 0, 738, 426}));
    // The properties keep the design.
    EXPECT_EQ(Form1->Button1->Width(), 169);
    EXPECT_EQ(Form1->zuLabel1->Width(), 249);
}

TEST_P(ScalingAt, HeadingPaintsItsGradientAndLineOverItsDeviceWidth) {
    const Box heading = At(Rectangles()[0], GetParam());
    // The bottom line's rows: the pen's one at 96 DPI, scaled elsewhere.
    const struct {
        int dpi, width, height, lineRows;
    } c{GetParam(), heading.width, heading.height, GetParam() == 96 ? 1 : 2};
    StartAt(c.dpi);
    fake::FakeCanvas *canvas = ui.PaintWindow(Form1->zuLabel1->Handle());
    ASSERT_NE(canvas, nullptr);
    const auto fills = canvas->Of("FillRect");
    // The label's background over the whole surface, then one fill per column (and, scaled, the line).
    const std::size_t lineFills = c.dpi == 96 ? 0 : 1;
    ASSERT_EQ(fills.size(), static_cast<std::size_t>(c.width) + 1 + lineFills);
    EXPECT_EQ(fills[0].args, (std::vector<std::int64_t>{0, 0, c.width, c.height}));
    EXPECT_EQ(fills[1].args, (std::vector<std::int64_t>{c.width - 1, 0, c.width, c.height}));
    EXPECT_EQ(fills[static_cast<std::size_t>(c.width)].args, (std::vector<std::int64_t>{0, 0, 1, c.height}));
    EXPECT_EQ(canvas->Of("NearestColor").size(), static_cast<std::size_t>(c.width));
    // The brush of each column: the first column near fuchsia, the last white.
    std::vector<std::uint32_t> brushes;
    for (const auto &call : canvas->calls)
        if (call.op == "SetBrush")
            brushes.push_back(static_cast<std::uint32_t>(call.args[0]));
    ASSERT_GE(brushes.size(), static_cast<std::size_t>(c.width) + lineFills);
    const std::vector<std::uint32_t> columns(brushes.end() - c.width - lineFills, brushes.end() - lineFills);
    EXPECT_EQ(columns.front(), 0xFF01FFu);
    EXPECT_EQ(columns.back(), 0xFFFFFFu);
    EXPECT_EQ(columns[static_cast<std::size_t>(c.width) - 1 - c.width / 2] & 0xFF00FFu, 0xFF00FFu);
    // The bottom line on the last rows, from the second column to the last but one: at 96 DPI drawn
    // with the pen, scaled as a black fill as thick as the scaling (a pen would stay one pixel thin).
    const auto moves = canvas->Of("MoveTo");
    const auto lines = canvas->Of("LineTo");
    if (c.dpi == 96) {
        ASSERT_EQ(moves.size(), 1u);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(moves[0].args, (std::vector<std::int64_t>{1, c.height - 1}));
        EXPECT_EQ(lines[0].args, (std::vector<std::int64_t>{c.width - 1, c.height - 1}));
    } else {
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(fills.back().args,
                  (std::vector<std::int64_t>{1, c.height - c.lineRows, c.width - 1, c.height}));
        EXPECT_EQ(brushes.back(), 0x000000u);
    }
}

TEST_P(ScalingAt, SurfacesArePaintedAllOver) {
    const int dpi = GetParam();
    StartAt(dpi);
    // Each custom-drawn surface: the operation that covers it, and the rectangle it covers.
    struct Surface {
        const char *name;
        TControl *control;
        const char *op;
    };
    const Surface surfaces[] = {
        {"bevel", Form1->Bevel1, "FillRect"},          {"dialog note", Form2->Label2, "FillRect"},
        {"About panel", AboutBox->Panel1, "FillRect"}, {"About picture", AboutBox->ProgramIcon, "DrawImage"},
        {"heading", Form1->zuLabel1, "FillRect"},
    };
    for (const auto &s : surfaces) {
        SCOPED_TRACE(s.name);
        fake::FakeCanvas *canvas = ui.PaintWindow(s.control->Handle());
        ASSERT_NE(canvas, nullptr);
        const auto ops = canvas->Of(s.op);
        ASSERT_FALSE(ops.empty());
        const fake::FakeWindow &w = ui.Window(s.control->Handle());
        const std::vector<std::int64_t> rect(ops[0].args.end() - 4,
                                             ops[0].args.end()); // after the picture
        EXPECT_EQ(rect, (std::vector<std::int64_t>{0, 0, w.width, w.height}));
    }
    // The bars: the outline rectangle fills the shape's window (pen 1 wide).
    fake::FakeCanvas *bar = ui.PaintWindow(Form1->Shape1->Handle());
    ASSERT_NE(bar, nullptr);
    const fake::FakeWindow &shape = ui.Window(Form1->Shape1->Handle());
    ASSERT_EQ(bar->Of("Rectangle").size(), 1u);
    EXPECT_EQ(bar->Of("Rectangle")[0].args, (std::vector<std::int64_t>{0, 0, shape.width, shape.height}));
    // The forms' backgrounds cover their client areas.
    for (TForm *form : std::vector<TForm *>{Form1, Form2, AboutBox}) {
        fake::FakeCanvas *canvas = ui.PaintWindow(form->Handle());
        ASSERT_NE(canvas, nullptr);
        const auto fills = canvas->Of("FillRect");
        ASSERT_FALSE(fills.empty());
        const plat::Rect client = ui.GetClientRect(form->Handle());
        EXPECT_LE(fills[0].args[0], client.left);
        EXPECT_LE(fills[0].args[1], client.top);
        EXPECT_GE(fills[0].args[2], client.right);
        EXPECT_GE(fills[0].args[3], client.bottom);
    }
}

// A switch to 800 x 600: at 144 DPI the main window (816 x 729) and the dialog (654 x 644) no longer
// fit the work area and go to its corner, title bar first; at 96 DPI every window stays where it was.
TEST_P(ScalingAt, ADisplayChangeKeepsEveryTitleBarOnTheScreen) {
    const int dpi = GetParam();
    StartAt(dpi);
    TForm *const forms[] = {Form1, Form2, AboutBox};
    std::vector<Box> before;
    for (TForm *form : forms)
        before.push_back(BoxOf(ui, form));
    ui.screenWidth = 800;
    ui.screenHeight = 600;
    ui.workArea = {0, 0, 800, 572};
    for (TForm *form : forms)
        ui.Deliver(form->Handle(), win::WM_DISPLAYCHANGE, 32, 800 | (600 << 16));
    for (std::size_t i = 0; i < std::size(forms); ++i) {
        SCOPED_TRACE(testing::Message() << "form " << i);
        const Box now = BoxOf(ui, forms[i]);
        EXPECT_EQ(now.width, before[i].width);
        EXPECT_EQ(now.height, before[i].height);
        if (now.width > 800 || now.height > 572) {
            EXPECT_EQ(now.y, 0); // the title bar at the top of the work area
            EXPECT_EQ(now.x, now.width > 800 ? 0 : std::clamp(before[i].x, 0, 800 - now.width));
        } else {
            EXPECT_EQ(now, before[i]);
        }
    }
    if (dpi == 96) // nothing moves
        for (std::size_t i = 0; i < std::size(forms); ++i)
            EXPECT_EQ(BoxOf(ui, forms[i]), before[i]);
    else // the main window is too large at 144 and 192 DPI
        EXPECT_EQ(BoxOf(ui, Form1), (Box{0, 0, before[0].width, before[0].height}));
}

// A window moved to a monitor with another scaling takes the rectangle Windows suggests, lays its
// controls out again at the new DPI and gets its fonts made again for it; back at 96 DPI every
// rectangle is the designed one again.
TEST_F(ScalingTest, DpiChangeLaysTheWindowOutAgain) {
    StartAt(96);
    const struct {
        int dpi;
        plat::Rect suggested;
    } steps[] = {{144, {100, 50, 100 + 816, 50 + 729}},
                 {192, {20, 10, 20 + 1088, 10 + 972}},
                 {96, {300, 200, 300 + 544, 200 + 486}}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.dpi);
        ui.dpi = step.dpi;
        ui.ClearCalls();
        plat::Rect suggested = step.suggested;
        const auto wParam =
            static_cast<std::uintptr_t>(step.dpi) | (static_cast<std::uintptr_t>(step.dpi) << 16);
        ui.Deliver(Form1->Handle(), win::WM_DPICHANGED, wParam, reinterpret_cast<std::intptr_t>(&suggested));
        EXPECT_EQ(BoxOf(ui, Form1), SizeOf(step.suggested));
        for (const auto &row : Rectangles()) {
            if (row.control()->ParentForm() != Form1)
                continue;
            SCOPED_TRACE(row.name);
            EXPECT_EQ(BoxOf(ui, row.control()), At(row, step.dpi));
        }
        // Every control of the window has its font made again at the new DPI.
        for (plat::WindowHandle child : ui.Children(Form1->Handle())) {
            const fake::FakeWindow &w = ui.Window(child);
            if (w.params.kind == plat::WindowKind::Tooltip)
                continue;
            EXPECT_TRUE(w.hasFont);
            EXPECT_EQ(w.fontDpi, step.dpi);
        }
        EXPECT_EQ(ui.Window(Form1->Handle()).fontDpi, step.dpi);
        // The title bar's image at the small-icon size of the new DPI, the big one kept.
        const fake::FakeWindow &main = ui.Window(Form1->Handle());
        ASSERT_TRUE(ui.liveIcons.count(main.smallIcon));
        EXPECT_EQ(ui.liveIcons[main.smallIcon].resource, L"MAINICON");
        EXPECT_EQ(ui.liveIcons[main.smallIcon].size, (16 * step.dpi + 48) / 96);
        ASSERT_TRUE(ui.liveIcons.count(main.bigIcon));
        EXPECT_EQ(ui.liveIcons[main.bigIcon].size, 32);
        // Painted again at the new size.
        fake::FakeCanvas *canvas = ui.PaintWindow(Form1->zuLabel1->Handle());
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->Of("NearestColor").size(),
                  static_cast<std::size_t>(At(Rectangles()[0], step.dpi).width));
        // The other windows keep their own DPI business: nothing of theirs was touched.
        for (const auto &call : ui.calls) {
            if (call.op == "SetBounds") {
                EXPECT_NE(call.target, Form2->Handle());
            }
        }
    }
    EXPECT_EQ(Form1->Width(), 544);
    EXPECT_EQ(Form1->Height(), 486);
    EXPECT_EQ(Form1->Left(), 300);
    EXPECT_EQ(Form1->Top(), 200);
}

// The tray images and the windows' small icons come at the small-icon size of the scaling, from the
// resources' images of that size; the big window icons stay at 32 pixels.
TEST_P(IconScaling, IconsComeAtTheSmallIconSizeOfTheScaling) {
    const IconSize &c = GetParam();
    StartAt(c.dpi);
    for (const auto &call : ui.CallsOf("LoadIconResource")) {
        if (call.text == L"TRAYBULB" || call.text == L"TRAYPC") {
            EXPECT_EQ(call.args[0], c.small) << call.Describe();
        }
    }
    // Shown in the tray: the icon the shell gets is one of those.
    Form1->TrayIcon1->SetHide(false);
    ASSERT_FALSE(platform.shell.notifies.empty());
    const plat::IconHandle shown = platform.shell.notifies.back().record.hIcon;
    ASSERT_TRUE(ui.liveIcons.count(shown));
    EXPECT_EQ(ui.liveIcons[shown].resource, L"TRAYPC");
    EXPECT_EQ(ui.liveIcons[shown].size, c.small);
    // The windows: a big and a small image of their own resource.
    const struct {
        TForm *form;
        const wchar_t *resource;
    } windows[] = {{Form1, L"MAINICON"}, {Form2, L"PRESETICON"}};
    for (const auto &w : windows) {
        const plat::CreateParams &params = ui.Window(w.form->Handle()).params;
        ASSERT_TRUE(ui.liveIcons.count(params.icon));
        ASSERT_TRUE(ui.liveIcons.count(params.smallIcon));
        EXPECT_EQ(ui.liveIcons[params.icon].resource, w.resource);
        EXPECT_EQ(ui.liveIcons[params.icon].size, 32);
        EXPECT_EQ(ui.liveIcons[params.smallIcon].resource, w.resource);
        EXPECT_EQ(ui.liveIcons[params.smallIcon].size, c.small);
    }
}
