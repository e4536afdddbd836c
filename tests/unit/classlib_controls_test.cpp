/*
 * Exercises controls, menus, timers, icon lists, hidden windows and the clipboard against a fake
 * platform. A test makes a WindowedEnv first, so that it outlives the objects using it, then
 * places controls on a form or creates them without an owner. Input and window state go through
 * env.ui, which holds the fake windows, delivers messages to them and logs calls; drawing goes to
 * a FakeCanvas that records the operations of PaintTo or PaintWindow. Properties can be set before
 * or after CreateHandle, so tests check both the value given at creation and the later update of a
 * live window. Several tests end an inner scope before their last check, to count the windows,
 * icons or images left after destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/Clipbrd.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Forms.h"
#include "classlib/Menus.h"
#include "classlib/StdCtrls.h"
#include "classlib_env.h"

namespace {

using classlib_test::Filter;
using classlib_test::Place;
using classlib_test::WindowedEnv;

// ---------------------------------------------------------------------------------------------
// Properties and their mirrors

TEST(TControl, SettersMirrorToTheWindowScaledByItsDpi) {
    // Pixels are the stored value times dpi / 96, rounded to the nearest: at 144, 169 * 1.5 =
    // 253.5 gives 254 and 33 * 1.5 = 49.5 gives 50; at 120, 169 * 1.25 = 211.25 gives 211. The two
    // halves rounded up would catch a scaling that truncates. The font height stays -16 in every
    // row.
    const struct {
        int dpi;
        int x, y, w, h, fontHeight;
    } cases[] = {{96, 48, 64, 169, 33, -16}, {144, 72, 96, 254, 50, -16}, {120, 60, 80, 211, 41, -16}};
    for (const auto &c : cases) {
        WindowedEnv env;
        env.ui.dpi = c.dpi;
        TForm form(&env.app);
        auto *button = Place<TButton>(form);
        form.CreateHandle();
        env.ui.ClearCalls();
        // The window already exists here, so these setters have to update it themselves; nothing
        // later in the test creates it again with the new values.
        button->SetBounds(48, 64, 169, 33);
        button->SetCaption(L"800 * 600");
        button->Font().SetName(L"宋体");
        button->Font().SetHeight(-16);
        const fake::FakeWindow &w = env.ui.Window(button->Handle());
        EXPECT_EQ((std::vector<int>{w.x, w.y, w.width, w.height}), (std::vector<int>{c.x, c.y, c.w, c.h}))
            << "dpi " << c.dpi;
        EXPECT_EQ(w.text, L"800 * 600");
        EXPECT_EQ(w.font.face, L"宋体");
        EXPECT_EQ(w.font.height, c.fontHeight) << "dpi " << c.dpi; // the platform scales fonts itself
        EXPECT_EQ(button->Left(), 48);                             // the stored values stay at 96 DPI
        EXPECT_EQ(button->Font().Height(), -16);
    }
}

TEST(TControl, VisibleAndEnabledReachTheWindow) {
    WindowedEnv env;
    TForm form(&env.app);
    auto *edit = Place<TEdit>(form);
    form.CreateHandle();
    form.Show();
    // The baseline: without it, the check after SetVisible(false) would also pass for a field that
    // had never been visible.
    EXPECT_TRUE(env.ui.IsVisible(edit->Handle()));
    edit->SetVisible(false);
    EXPECT_FALSE(env.ui.IsVisible(edit->Handle()));
    edit->SetEnabled(false);
    EXPECT_NE(env.ui.Window(edit->Handle()).style & win::WS_DISABLED, 0u);
    edit->SetEnabled(true);
    EXPECT_EQ(env.ui.Window(edit->Handle()).style & win::WS_DISABLED, 0u);
}

// Inheritance is followed in three stages: set before the windows exist, changed on the form while
// they are live, and restored on a control that had left it.
TEST(TControl, ControlsWithoutAFontOfTheirOwnUseTheirFormsFont) {
    WindowedEnv env;
    TForm form(&env.app);
    auto *plain = Place<TButton>(form);
    auto *own = Place<TButton>(form);
    own->Font().SetName(L"宋体");
    own->Font().SetHeight(-19);
    // Nothing here calls SetParentFont(false): editing a control's font is enough to detach it
    // from the form's, while the untouched button stays attached.
    EXPECT_TRUE(plain->ParentFont());
    EXPECT_FALSE(own->ParentFont());
    form.CreateHandle();
    // Only the height changes, so the face name expected below is the one the form already had.
    // The attached button must take the new height both in its property and in its live window;
    // the detached one must keep -19.
    form.Font().SetHeight(-13);
    EXPECT_EQ(plain->Font().Height(), -13);
    EXPECT_EQ(plain->Font().Name(), L"MS Sans Serif");
    EXPECT_EQ(env.ui.Window(plain->Handle()).font.height, -13);
    EXPECT_EQ(own->Font().Height(), -19);
    EXPECT_EQ(env.ui.Window(own->Handle()).font.face, L"宋体");
    // Attaching again drops the control's own face and height together and updates the live
    // window, without waiting for another change of the form's font.
    own->SetParentFont(true);
    EXPECT_EQ(own->Font().Name(), L"MS Sans Serif");
    EXPECT_EQ(env.ui.Window(own->Handle()).font.height, -13);
}

TEST(TControl, ShownHintsBecomeToolsOfTheFormsTooltipWhenThePointerFirstMovesOverOne) {
    WindowedEnv env;
    TForm form(&env.app);
    auto *shown = Place<TButton>(form);
    shown->SetHint(L"点击后屏幕如无反应，表示显示器不支持这种分辨率");
    shown->SetShowHint(true);
    auto *silent = Place<TButton>(form);
    silent->SetHint(L"never shown");
    auto *panel = Place<TPanel>(form);
    auto *inner = Place<TLabel>(form, *panel);
    form.CreateHandle();
    // The other hints were set before the windows existed; this one comes afterwards and in the
    // opposite order, flag first and text second. Both ways must end up in the tooltip.
    inner->SetShowHint(true);
    inner->SetHint(L"双击复制");
    // No tooltip yet, nor after the pointer crosses a control without a shown hint.
    EXPECT_TRUE(env.ui.WindowsOfKind(plat::WindowKind::Tooltip).empty());
    // In a mouse message the low word of the last parameter is x and the high word is y, so
    // 0x00050004 is the point (4, 5). The value matters later, as the reposted message must carry
    // it unchanged.
    env.ui.Deliver(silent->Handle(), win::WM_MOUSEMOVE, 0, 0x00050004);
    // The panel has no hint of its own but contains a label with a shown one. A move over the
    // panel must not count as a move over that child.
    env.ui.Deliver(panel->Handle(), win::WM_MOUSEMOVE, 0, 0x00050004);
    EXPECT_TRUE(env.ui.WindowsOfKind(plat::WindowKind::Tooltip).empty());

    // Over a control with a shown hint: one tooltip with every shown hint of the form, and the move
    // posted again for the tooltip to see.
    env.ui.ClearCalls();
    env.ui.Deliver(inner->Handle(), win::WM_MOUSEMOVE, 0, 0x00050004);
    const std::vector<plat::WindowHandle> tooltips = env.ui.WindowsOfKind(plat::WindowKind::Tooltip);
    ASSERT_EQ(tooltips.size(), 1u);
    const plat::WindowHandle tooltip = tooltips[0];
    EXPECT_EQ(env.ui.Window(tooltip).parent, form.Handle());
    // The expected tools include the label nested in the panel, so the collection goes below the
    // form's direct children. The silent button is absent because it has a hint text but its
    // ShowHint was not set.
    const std::vector<std::pair<plat::WindowHandle, std::wstring>> tools{
        {shown->Handle(), L"点击后屏幕如无反应，表示显示器不支持这种分辨率"}, {inner->Handle(), L"双击复制"}};
    EXPECT_EQ(env.ui.Window(tooltip).tools, tools);
    // The first move arrives before the tooltip exists, which is why it is posted again. Exactly
    // one post is expected: a second would mean that the same move is repeated more than once.
    const auto posted = env.ui.CallsOf("PostMessage");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].target, inner->Handle());
    EXPECT_EQ(posted[0].args, (std::vector<std::int64_t>{win::WM_MOUSEMOVE, 0, 0x00050004}));

    // Made once; a changed hint goes to the tooltip at once.
    env.ui.Deliver(shown->Handle(), win::WM_MOUSEMOVE, 0, 0x00050004);
    EXPECT_EQ(env.ui.WindowsOfKind(plat::WindowKind::Tooltip), std::vector<plat::WindowHandle>{tooltip});
    shown->SetHint(L"another");
    // The button was first in the list and is looked for at the end now: changing a hint moves its
    // tool to the back, so code must not rely on the order of the tools after a change.
    EXPECT_EQ(env.ui.Window(tooltip).tools.back(),
              (std::pair<plat::WindowHandle, std::wstring>{shown->Handle(), L"another"}));
}

// ---------------------------------------------------------------------------------------------
// Labels

struct LabelCase {
    TAlignment alignment;
    TTextLayout layout;
    bool wordWrap, showAccel;
    // Compared exactly with the last argument of DrawText, so a surplus flag fails a case just as
    // a missing one does.
    std::uint32_t flags;
};

TEST(TLabel, PaintDrawsTheCaptionByItsLayoutRules) {
    using namespace win;
    // DT_NOPREFIX appears where showAccel is false, which lets an ampersand print as itself.
    // Middle and bottom layouts carry DT_SINGLELINE because Windows honours DT_VCENTER and
    // DT_BOTTOM only for single-line text. The wrapped rows here are all top-aligned; wrapped text
    // that is centred vertically needs a measurement and has its own test below.
    const LabelCase cases[] = {
        {taLeftJustify, tlTop, false, true, DT_LEFT},
        {taRightJustify, tlTop, false, true, DT_RIGHT},
        {taCenter, tlTop, false, false, DT_CENTER | DT_NOPREFIX},
        {taLeftJustify, tlCenter, false, true, DT_LEFT | DT_VCENTER | DT_SINGLELINE},
        {taCenter, tlBottom, false, true, DT_CENTER | DT_BOTTOM | DT_SINGLELINE},
        {taLeftJustify, tlTop, true, true, DT_LEFT | DT_WORDBREAK},
        {taRightJustify, tlTop, true, false, DT_RIGHT | DT_WORDBREAK | DT_NOPREFIX},
    };
    for (const auto &c : cases) {
        WindowedEnv env;
        TLabel label(nullptr);
        // The position 200, 112 must not show up in the drawing: painting uses the control's own
        // coordinates, so the expected rectangle is 0, 0, 33, 33.
        label.SetBounds(200, 112, 33, 33);
        label.SetCaption(L"*");
        label.SetAlignment(c.alignment);
        label.SetLayout(c.layout);
        label.SetWordWrap(c.wordWrap);
        label.SetShowAccelChar(c.showAccel);
        fake::FakeCanvas device;
        label.PaintTo(device);
        const auto draws = device.Of("DrawText");
        ASSERT_EQ(draws.size(), 1u) << "case #" << &c - cases;
        EXPECT_EQ(draws[0].text, L"*");
        EXPECT_EQ(draws[0].args, (std::vector<std::int64_t>{0, 0, 33, 33, c.flags}))
            << "case #" << &c - cases;
    }
}

// DT_VCENTER has no effect on multi-line text, so the label measures first and then draws with a
// shifted top. Two lines measure 32 px here, and (100 - 32) / 2 = 34 becomes the top of the second
// call.
TEST(TLabel, WrappedCentredTextIsMovedDownByItsMeasuredHeight) {
    WindowedEnv env;
    TLabel label(nullptr);
    label.SetBounds(0, 0, 80, 100);
    label.SetCaption(L"abcdefghijklmnopqrst"); // 20 characters of 8 px: 2 lines of 10 in 80 px
    label.SetWordWrap(true);
    label.SetLayout(tlCenter);
    fake::FakeCanvas device;
    label.PaintTo(device);
    const auto draws = device.Of("DrawText");
    ASSERT_EQ(draws.size(), 2u);
    // DT_CALCRECT makes the first call compute the size of the text without drawing it, so two
    // calls still put the text on the canvas once.
    EXPECT_NE(draws[0].args[4] & win::DT_CALCRECT, 0);
    EXPECT_EQ(draws[1].args, (std::vector<std::int64_t>{0, 34, 80, 100, win::DT_LEFT | win::DT_WORDBREAK}));
}

TEST(TLabel, PaintFillsUnlessTransparentAndLeavesItsFontAndAClearBrush) {
    for (bool transparent : {false, true}) {
        WindowedEnv env;
        TLabel label(nullptr);
        label.SetBounds(0, 0, 249, 33);
        label.SetCaption(L"当前屏幕分辨率设置为");
        label.SetColor(clSkyBlue);
        label.SetTransparent(transparent);
        label.Font().SetName(L"宋体");
        label.Font().SetHeight(-21);
        label.Font().SetStyle(fsBold | fsItalic);
        fake::FakeCanvas device;
        // The wrapper is made here, and not left to PaintTo, so that the brush and font that
        // painting leaves behind can be read from it afterwards.
        TCanvas canvas(&device);
        label.PaintTo(canvas);
        const auto fills = device.Of("FillRect");
        if (transparent) {
            EXPECT_TRUE(fills.empty());
        } else {
            ASSERT_EQ(fills.size(), 1u);
            EXPECT_EQ(fills[0].args, (std::vector<std::int64_t>{0, 0, 249, 33}));
            // Colours hold red in the lowest byte: 0xF0CAA6 is red A6, green CA, blue F0. The
            // first brush is the one examined because the brush is clear again by the end of the
            // paint.
            EXPECT_EQ(device.Of("SetBrush").front().args[0], 0xF0CAA6);
        }
        EXPECT_EQ(canvas.Brush.Style(), bsClear);
        EXPECT_TRUE(canvas.Font == label.Font());
        EXPECT_TRUE(device.textTransparent);
        EXPECT_EQ(device.font.face, L"宋体");
        // The text has to come last; a fill after it would cover the caption.
        EXPECT_EQ(device.Ops().back(), "DrawText");
    }
}

TEST(TLabel, IsACustomDrawnWindowThatPaintsOnWmPaint) {
    WindowedEnv env;
    TForm form(&env.app);
    auto *label = Place<TLabel>(form);
    label->SetCaption(L"Vorlen屏幕分辨率设置v2.1");
    form.CreateHandle();
    const fake::FakeWindow &w = env.ui.Window(label->Handle());
    EXPECT_EQ(w.params.kind, plat::WindowKind::Frame);
    EXPECT_TRUE(w.IsChild());
    EXPECT_EQ(w.text, L"Vorlen屏幕分辨率设置v2.1"); // found by its text from outside
    fake::FakeCanvas *painted = env.ui.PaintWindow(label->Handle());
    ASSERT_NE(painted, nullptr);
    // A paint that was begun must also be ended, so the count of open paints has to be back at 0
    // once the message is handled.
    EXPECT_EQ(env.ui.openPaints, 0);
    EXPECT_EQ(painted->Of("DrawText").at(0).text, L"Vorlen屏幕分辨率设置v2.1");
    // Creating the window and setting its properties may already have invalidated it, so the test
    // compares with a count taken here and not with an absolute number.
    const int before = env.ui.Window(label->Handle()).invalidations;
    label->SetAlignment(taCenter);
    label->SetAlignment(taCenter); // unchanged: no repaint
    EXPECT_EQ(env.ui.Window(label->Handle()).invalidations, before + 1);
}

TEST(TLabel, ADoubleClickIsPrecededByOneClick) {
    WindowedEnv env;
    TForm form(&env.app);
    auto *label = Place<TLabel>(form);
    form.CreateHandle();
    std::vector<std::string> journal;
    label->OnClick = [&](TObject *s) { journal.push_back(s == label ? "click" : "?"); };
    label->OnDblClick = [&](TObject *s) { journal.push_back(s == label ? "dblclick" : "?"); };
    env.ui.ClickWindow(label->Handle());
    EXPECT_EQ(journal, (std::vector<std::string>{"click"}));
    journal.clear();
    // Windows reports a double click as press, release, double-click, release. The first release
    // gives the click; the second must not give another, or the journal would end with one more
    // "click".
    env.ui.DoubleClickWindow(label->Handle());
    EXPECT_EQ(journal, (std::vector<std::string>{"click", "dblclick"}));
    journal.clear();
    env.ui.Deliver(label->Handle(), win::WM_LBUTTONUP); // a release without a press here
    EXPECT_TRUE(journal.empty());
}

// ---------------------------------------------------------------------------------------------
// Edit fields, static texts

TEST(TEdit, TypedCharactersGoThroughOnKeyPress) {
    WindowedEnv env;
    TForm form(&env.app);
    auto *edit = Place<TEdit>(form);
    edit->SetText(L"Edit1");
    form.CreateHandle();
    EXPECT_EQ(env.ui.Window(edit->Handle()).params.kind, plat::WindowKind::Edit);
    EXPECT_EQ(edit->Text(), L"Edit1");
    // Empties the field before the handler is attached, so this change cannot add anything to the
    // characters recorded in seen.
    edit->SetText(L"");
    std::wstring seen;
    edit->OnKeyPress = [&](TObject *sender, wchar_t &key) {
        EXPECT_EQ(sender, edit);
        seen += key;
        if (key == L'x')
            key = L'y'; // changed: the field gets the new one
        else if (key != 8 && (key < L'0' || key > L'9'))
            key = 0; // discarded
    };
    // Traced: 1 and 2 stay, a and - are discarded, x becomes y, the space is discarded, 3 is
    // entered and then removed by the backspace, 4 stays and the return is discarded. That leaves
    // 12y4, while seen holds the whole input because the handler records a character before
    // deciding on it.
    env.ui.Type(edit->Handle(), L"1a2-x 3\b4\r");
    EXPECT_EQ(seen, L"1a2-x 3\b4\r");
    EXPECT_EQ(edit->Text(), L"12y4");
    // Called directly, KeyPress runs the same handler and returns the resulting character, with 0
    // meaning that it was discarded.
    EXPECT_EQ(edit->KeyPress(L'q'), 0);
    EXPECT_EQ(edit->KeyPress(L'7'), L'7');
}

TEST(TEdit, SettingTheTextAgainReplacesWhatWasTyped) {
    WindowedEnv env;
    TForm form(&env.app);
    auto *edit = Place<TEdit>(form);
    form.CreateHandle();
    edit->SetText(L"1024");
    // Two backspaces turn 1024 into 10 and the 9 makes it 109, so the window now differs from the
    // text last set by the program.
    env.ui.Type(edit->Handle(), L"\b\b9");
    EXPECT_EQ(edit->Text(), L"109");
    // The same value as in the earlier call, on purpose: a setter that skipped its work because
    // the value equals the one last set would leave 109 in the field.
    edit->SetText(L"1024");
    EXPECT_EQ(edit->Text(), L"1024");
}

TEST(TStaticText, BorderStylesAndNoTabStop) {
    // The two borders use different style bits, and each row also names the bits that must be
    // missing, so a border that set both would fail.
    const struct {
        TStaticBorderStyle border;
        std::uint32_t present, absent;
    } cases[] = {{sbsNone, 0, win::WS_BORDER | win::SS_SUNKEN},
                 {sbsSingle, win::WS_BORDER, win::SS_SUNKEN},
                 {sbsSunken, win::SS_SUNKEN, win::WS_BORDER}};
    for (const auto &c : cases) {
        WindowedEnv env;
        TForm form(&env.app);
        auto *text = Place<TStaticText>(form);
        text->SetBorderStyle(c.border);
        form.CreateHandle();
        const std::uint32_t style = env.ui.Window(text->Handle()).style;
        EXPECT_EQ(env.ui.Window(text->Handle()).params.kind, plat::WindowKind::Static);
        EXPECT_EQ(style & c.present, c.present);
        EXPECT_EQ(style & c.absent, 0u);
        EXPECT_EQ(style & (win::WS_TABSTOP | win::SS_NOTIFY), 0u);
    }
    // The loop sets the border before the window exists, so the style is part of its creation.
    // Here the window is live already and the setter has to change its style.
    WindowedEnv env;
    TForm form(&env.app);
    auto *text = Place<TStaticText>(form);
    form.CreateHandle();
    text->SetBorderStyle(sbsSingle);
    EXPECT_NE(env.ui.Window(text->Handle()).style & win::WS_BORDER, 0u);
}

// ---------------------------------------------------------------------------------------------
// Shapes, bevels, panels, images

TEST(TShape, RectangleFilledWithItsBrushAndOutlinedWithItsPen) {
    WindowedEnv env;
    TForm form(&env.app);
    TShape &shape = *Place<TShape>(form);
    shape.SetBounds(256, 291, 73, 9);
    form.CreateHandle();
    env.ui.ClearCalls();
    shape.Brush().SetColor(clMaroon);
    shape.Changed(); // the brush's edit shows: the window is painted again
    // The brush edit and Changed together lead to one Invalidate and nothing else: the drawing
    // itself waits for the next paint.
    EXPECT_EQ(env.ui.Ops(), std::vector<std::string>{"Invalidate"});
    EXPECT_EQ(env.ui.calls.at(0).target, shape.Handle());
    fake::FakeCanvas device;
    shape.PaintTo(device);
    // One rectangle over the whole control, with a solid maroon brush and a black pen 1 wide.
    EXPECT_EQ(Filter(device.Log(), "Rectangle"), std::vector<std::string>{"Rectangle(0, 0, 73, 9)"});
    // The colour 128 is maroon: red 0x80 in the lowest byte, with green and blue at 0.
    EXPECT_EQ(Filter(device.Log(), "SetBrush"), std::vector<std::string>{"SetBrush(128, 1)"});
    EXPECT_EQ(Filter(device.Log(), "SetPen"), std::vector<std::string>{"SetPen(0, 0, 1)"});
}

TEST(TBevel, EdgesByShapeAndStyle) {
    using namespace win;
    // A box covers the full bounds, and its style selects a sunken or a raised edge. The top line
    // gets a rectangle only 2 px high, although the control is 113 high, and BF_TOP limits the
    // edge to its upper side.
    const struct {
        TBevelShape shape;
        TBevelStyle style;
        std::vector<std::int64_t> args;
    } cases[] = {
        {bsBox, bsLowered, {0, 0, 449, 113, BDR_SUNKENOUTER, BF_RECT}},
        {bsBox, bsRaised, {0, 0, 449, 113, BDR_RAISEDINNER, BF_RECT}},
        {bsFrame, bsLowered, {0, 0, 449, 113, EDGE_ETCHED, BF_RECT}},
        {bsTopLine, bsLowered, {0, 0, 449, 2, EDGE_ETCHED, BF_TOP}},
    };
    for (const auto &c : cases) {
        WindowedEnv env;
        TBevel bevel(nullptr);
        bevel.SetBounds(32, 264, 449, 113);
        bevel.SetShape(c.shape);
        bevel.SetStyle(c.style);
        fake::FakeCanvas device;
        bevel.PaintTo(device);
        ASSERT_EQ(device.Of("DrawEdge").size(), 1u);
        EXPECT_EQ(device.Of("DrawEdge")[0].args, c.args) << "case #" << &c - cases;
        EXPECT_EQ(device.Ops().back(), "DrawEdge"); // over the inside
    }
}

TEST(TBevel, LetsTheMouseThroughAndShowsItsParentsColourInside) {
    WindowedEnv env;
    TForm form(&env.app);
    form.SetColor(clSkyBlue);
    auto *bevel = Place<TBevel>(form);
    bevel->SetBounds(32, 264, 449, 113);
    form.CreateHandle();
    // HTTRANSPARENT makes Windows go on looking for a window beneath in the same thread, so
    // controls lying under the bevel can still be clicked.
    EXPECT_EQ(env.ui.Deliver(bevel->Handle(), win::WM_NCHITTEST), win::HTTRANSPARENT);
    fake::FakeCanvas *painted = env.ui.PaintWindow(bevel->Handle());
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(Filter(painted->Log(), "FillRect"), std::vector<std::string>{"FillRect(0, 0, 449, 113)"});
    // The bevel is given no colour in this test; the sky blue set on the form has to reach its
    // fill.
    EXPECT_EQ(painted->Of("SetBrush").at(0).args[0], 0xF0CAA6);
}

TEST(TPanel, FillsThenDrawsOuterAndInnerBevel) {
    WindowedEnv env;
    TPanel panel(nullptr);
    panel.SetBounds(6, 8, 355, 161);
    panel.SetBevelInner(bvRaised);
    panel.SetBevelOuter(bvLowered);
    fake::FakeCanvas device;
    panel.PaintTo(device);
    EXPECT_EQ(Filter(device.Log(), "FillRect"), std::vector<std::string>{"FillRect(0, 0, 355, 161)"});
    // The last two numbers are the edge and its sides: 2 is BDR_SUNKENOUTER, 4 is BDR_RAISEDINNER
    // and 15 is BF_RECT. The inner edge is inset by one pixel on every side, from 0, 0, 355, 161
    // to 1, 1, 354, 160. The outer one is drawn first although the inner property was set first.
    EXPECT_EQ(
        Filter(device.Log(), "DrawEdge"),
        (std::vector<std::string>{"DrawEdge(0, 0, 355, 161, 2, 15)", "DrawEdge(1, 1, 354, 160, 4, 15)"}));
}

TEST(TImage, DecodesItsJpegAtTheFirstPaintAndDrawsItStretchedIntoItsClientArea) {
    WindowedEnv env;
    {
        // The form lives in this inner scope so that the count after it shows whether destroying
        // the image control also frees its picture.
        TForm form(&env.app);
        auto *image = Place<TImage>(form);
        image->SetBounds(8, 8, 65, 57);
        image->SetStretch(true);
        image->LoadJpegResource(L"ABOUTJPG");
        form.CreateHandle();
        // Named, not decoded: a window that is never painted never needs the picture.
        EXPECT_EQ(image->Picture(), plat::ImageHandle{});
        EXPECT_EQ(env.ui.LiveImageCount(), 0);
        fake::FakeCanvas *painted = env.ui.PaintWindow(image->Handle());
        ASSERT_NE(painted, nullptr);
        ASSERT_NE(image->Picture(), plat::ImageHandle{});
        EXPECT_EQ(env.ui.liveImages.at(image->Picture()), L"ABOUTJPG");
        // The complete log is compared, so the image has to be the sole operation: no background
        // fill goes before it, and the picture is stretched to the client size of 65 by 57.
        EXPECT_EQ(painted->Log(), std::vector<std::string>{
                                      "DrawImage(" + std::to_string(plat::HandleValue(image->Picture())) +
                                      ", 0, 0, 65, 57)"});
        // Painted again: the same picture, decoded once.
        const plat::ImageHandle first = image->Picture();
        env.ui.PaintWindow(image->Handle());
        EXPECT_EQ(image->Picture(), first);
        EXPECT_EQ(env.ui.LiveImageCount(), 1);
        // Named again: the old picture is freed, the new one decoded at the next paint.
        image->LoadJpegResource(L"ABOUTJPG");
        // The old picture goes at once even though the resource name is the same, so a handle read
        // from Picture earlier must not be used after loading again.
        EXPECT_EQ(env.ui.LiveImageCount(), 0);
        env.ui.PaintWindow(image->Handle());
        EXPECT_EQ(env.ui.LiveImageCount(), 1);
    }
    EXPECT_EQ(env.ui.LiveImageCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// Image lists, timers, hidden windows

TEST(TImageList, LoadsIconsAtItsSizeAndHandsOutCopies) {
    WindowedEnv env;
    // The environment can hold icons of its own, so the test counts differences from this number.
    const int before = env.ui.LiveIconCount();
    {
        TImageList list(nullptr);
        list.SetSize(16, 16);
        EXPECT_EQ(list.AddIconResource(L"TRAYBULB"), 0);
        EXPECT_EQ(list.AddIconResource(L"TRAYPC"), 1);
        EXPECT_EQ(list.Count(), 2);
        // The application's icon is loaded through the same call at a size that does not concern
        // the list, so it is left out of the check.
        for (const auto &call : env.ui.CallsOf("LoadIconResource"))
            if (call.text != L"MAINICON") {
                EXPECT_EQ(call.args[0], 16);
            }
        TIcon icon;
        list.GetIcon(1, icon);
        ASSERT_FALSE(icon.Empty());
        EXPECT_EQ(env.ui.liveIcons.at(icon.Handle()).resource, L"TRAYPC");
        list.GetIcon(0, icon);
        EXPECT_EQ(env.ui.liveIcons.at(icon.Handle()).resource, L"TRAYBULB");
        // Two icons belong to the list and one copy to the variable. The second GetIcon must have
        // released the first copy; otherwise the count would be four above the start.
        EXPECT_EQ(env.ui.LiveIconCount(), before + 3);
        // 2 is the first index past the end of a list of two. An index out of range empties the
        // icon and raises no error, which also releases the copy it held: the count falls from
        // three extra icons to two.
        for (int outside : {2, 7, -1}) {
            list.GetIcon(outside, icon);
            EXPECT_TRUE(icon.Empty()) << outside;
        }
        EXPECT_EQ(env.ui.LiveIconCount(), before + 2);
    }
    EXPECT_EQ(env.ui.LiveIconCount(), before);
}

TEST(TTimer, RunsASystemTimerWhileEnabledWithAnInterval) {
    WindowedEnv env;
    const int windowsBefore = env.ui.LiveWindowCount();
    {
        TTimer timer(nullptr);
        int ticks = 0;
        timer.SetOnTimer([&](TObject *sender) {
            EXPECT_EQ(sender, &timer);
            ++ticks;
        });
        // Interval and enabled state change step by step on the same timer. An interval of 0 stops
        // it even while enabled, and setting 250 while disabled does not start it; the last step
        // needs both to be right.
        const struct {
            bool enabled;
            unsigned interval;
            bool running;
        } steps[] = {{true, 1000, true}, {true, 0, false}, {false, 250, false}, {true, 250, true}};
        plat::WindowHandle window = 0;
        for (const auto &s : steps) {
            timer.SetInterval(s.interval);
            timer.SetEnabled(s.enabled);
            EXPECT_EQ(timer.Running(), s.running) << &s - steps;
            // The timer's window is recognised by having a system timer. While the timer is
            // stopped no window matches, and the handle found earlier is kept for the checks after
            // the loop.
            for (auto h : env.ui.Windows())
                if (!env.ui.Window(h).timers.empty())
                    window = h;
            if (s.running) {
                ASSERT_NE(window, 0u);
                EXPECT_EQ(env.ui.Window(window).timers.begin()->second, s.interval);
            }
        }
        ASSERT_NE(window, 0u);
        EXPECT_FALSE(env.ui.Window(window).IsChild());
        env.ui.FireTimer(window, env.ui.Window(window).timers.begin()->first);
        EXPECT_EQ(ticks, 1);
        timer.SetInterval(0);
        // Calling Tick directly bypasses the system timer, so this shows that Tick tests the state
        // itself. A tick message that is still on its way when the timer stops is ignored by the
        // same test.
        timer.Tick(); // no ticks while the interval is 0
        EXPECT_EQ(ticks, 1);
        EXPECT_TRUE(env.ui.Window(window).timers.empty());
    }
    EXPECT_EQ(env.ui.LiveWindowCount(), windowsBefore);
}

TEST(TTimer, RunsOnlyOnceItHasAHandlerAndTicksOnlyWhileEnabled) {
    WindowedEnv env;
    TTimer timer(nullptr);
    int ticks = 0;
    EXPECT_FALSE(timer.Running()); // nothing to call yet: no system timer, no window
    EXPECT_EQ(env.ui.CallsOf("SetTimer").size(), 0u);
    timer.SetOnTimer([&](TObject *) { ++ticks; });
    // Neither the interval nor the enabled flag was set here: with their initial values, attaching
    // a handler is enough to start the timer.
    EXPECT_TRUE(timer.Running());
    timer.Tick();
    timer.SetEnabled(false);
    timer.Tick();
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer.Running());
}

// A message receiver that notes what reaches it and can be switched to throw, for testing what
// AllocateHWnd does with a handler's answer and with its errors.
class RecordingSink : public plat::IMessageSink {
  public:
    std::vector<std::uint32_t> messages;
    bool fail = false;
    bool HandleMessage(plat::WindowHandle, plat::Message &m) override {
        // Noted before the possible throw, so a message whose handler fails is still in the list
        // that the test compares at the end.
        messages.push_back(m.msg);
        if (fail)
            throw EOutOfResources(L"handler failed");
        // An answer the test can recognise: Deliver has to return this 7, which shows that the
        // sink's result gets back to the sender.
        m.result = 7;
        return true;
    }
};

TEST(AllocateHWnd, AHiddenTopLevelWindowThatReceivesBroadcastsAndReportsHandlerErrors) {
    WindowedEnv env;
    RecordingSink sink;
    const plat::WindowHandle window = AllocateHWnd(&sink);
    ASSERT_NE(window, 0u);
    const fake::FakeWindow &w = env.ui.Window(window);
    EXPECT_FALSE(w.visible);
    EXPECT_FALSE(w.IsChild());
    EXPECT_EQ(w.parent, 0u);
    EXPECT_EQ(w.params.kind, plat::WindowKind::Frame);
    const std::uint32_t taskbarCreated = env.ui.RegisterWindowMessage(L"TaskbarCreated");
    // Windows gives registered messages numbers from 0xC000 up, and registering the same name
    // again must return the same number, or sender and receiver would not agree.
    EXPECT_GE(taskbarCreated, 0xC000u);
    EXPECT_EQ(env.ui.RegisterWindowMessage(L"TaskbarCreated"), taskbarCreated);
    EXPECT_EQ(env.ui.Deliver(window, taskbarCreated), 7);
    sink.fail = true;
    // The exception must not leave Deliver. It ends up as a message box, whose text gains a full
    // stop that the thrown text does not have.
    env.ui.Deliver(window, 1025, 0, 0x202);
    EXPECT_EQ(env.platform.boxes.Texts(), std::vector<std::wstring>{L"handler failed."});
    DeallocateHWnd(window);
    EXPECT_FALSE(env.ui.Exists(window));
    EXPECT_EQ(sink.messages, (std::vector<std::uint32_t>{taskbarCreated, 1025}));
    // A null receiver is accepted, and a window is still made.
    EXPECT_EQ(AllocateHWnd(nullptr) != 0, true);
}

// ---------------------------------------------------------------------------------------------
// Menus

TEST(TMenuItem, AutoCheckTogglesBeforeOnClickAndTicksMirror) {
    WindowedEnv env;
    TPopupMenu menu(nullptr);
    TMenuItem item(nullptr);
    item.SetCaption(L"更改后出现确认框");
    menu.Items()->Add(&item);
    std::vector<bool> seenChecked;
    item.OnClick = [&](TObject *) { seenChecked.push_back(item.Checked()); };
    item.Click(); // not AutoCheck: only OnClick
    item.SetAutoCheck(true);
    item.SetChecked(true);
    item.Click();
    item.Click();
    // Traced: the first click toggles nothing and sees false. After SetChecked(true), the second
    // click toggles to false before the handler runs, and the third toggles back to true.
    EXPECT_EQ(seenChecked, (std::vector<bool>{false, false, true}));
    menu.Rebuild();
    EXPECT_TRUE(env.ui.FindItem(menu.Handle(), item.Command())->checked);
    item.SetChecked(false);
    EXPECT_FALSE(env.ui.FindItem(menu.Handle(), item.Command())->checked);
    item.SetCaption(L"R&D");
    // An ampersand in menu text marks an access key, so it is doubled on its way to the menu while
    // the caption keeps the single one.
    EXPECT_EQ(env.ui.FindItem(menu.Handle(), item.Command())->text, L"R&&D");
    EXPECT_EQ(item.Caption(), L"R&D");
    // The front item is the same object as item, which is why IsLine is asked of item below. A
    // separator is another kind of entry, so a change of text alone would not do.
    menu.Items()->Items().front()->SetCaption(L"-"); // becomes a separator: built again
    EXPECT_EQ(env.ui.MenuTree(menu.Handle()), std::vector<std::wstring>{L"-"});
    EXPECT_TRUE(item.IsLine());
}

TEST(TPopupMenu, PopupTracksTheMenuAndRunsTheChosenItem) {
    WindowedEnv env;
    TForm form(&env.app);
    auto *menu = new TPopupMenu(&form);
    std::vector<std::string> ran;
    std::vector<TMenuItem *> items;
    for (const wchar_t *caption : {L"800 * 600", L"-", L"退出"}) {
        auto *item = new TMenuItem(&form);
        item->SetCaption(caption);
        // The item pointer is captured by value because the loop variable is gone by the time the
        // handler runs; the vector outlives the handlers' use and is captured by reference.
        item->OnClick = [&ran, item](TObject *) { ran.push_back(fake::Utf8(item->Caption())); };
        menu->Items()->Add(item);
        items.push_back(item);
    }
    // The answers are used in order: the first popup reports the last item as chosen, the second
    // reports 0, meaning that nothing was chosen, and therefore runs no handler.
    env.ui.popupAnswers = {items[2]->Command(), 0};
    menu->Popup(640, 780);
    menu->Popup(10, 20);
    EXPECT_EQ(ran, std::vector<std::string>{"退出"});
    const auto tracks = env.ui.CallsOf("TrackPopupMenu");
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].target, plat::HandleValue(menu->Handle()));
    // The position is passed on unchanged, and the window that owns the popup is the
    // application's, although the menu belongs to the form.
    EXPECT_EQ(tracks[0].args,
              (std::vector<std::int64_t>{640, 780, static_cast<std::int64_t>(env.app.Handle())}));
    EXPECT_EQ(tracks[1].args,
              (std::vector<std::int64_t>{10, 20, static_cast<std::int64_t>(env.app.Handle())}));
    EXPECT_EQ(env.ui.MenuTree(menu->Handle()),
              (std::vector<std::wstring>{L"800 * 600 #" + std::to_wstring(items[0]->Command()), L"-",
                                         L"退出 #" + std::to_wstring(items[2]->Command())}));
}

TEST(TMenu, DispatchCommandFindsItemsAtAnyDepth) {
    WindowedEnv env;
    TMainMenu menu(nullptr);
    TMenuItem top(nullptr), child(nullptr);
    menu.Items()->Add(&top);
    top.Add(&child);
    int clicks = 0;
    child.OnClick = [&](TObject *) { ++clicks; };
    // The command belongs to an item one level down, so the search has to enter submenus. Command
    // 0 stands for no item and must be refused without running anything.
    EXPECT_TRUE(menu.DispatchCommand(child.Command()));
    EXPECT_FALSE(menu.DispatchCommand(0));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(child.Parent(), &top);
    // An item that opens a submenu has a command number of its own too, so a lookup by number
    // cannot confuse it with its child.
    EXPECT_NE(top.Command(), child.Command());
}

// ---------------------------------------------------------------------------------------------
// Clipboard

TEST(TClipboard, ReplacesTheTextOrRaisesCannotOpenClipboard) {
    WindowedEnv env;
    Clipboard()->SetAsText(L"Vorlen屏幕分辨率设置v2.1");
    EXPECT_EQ(env.platform.clipboard.text, L"Vorlen屏幕分辨率设置v2.1");
    env.platform.clipboard.locked = true;
    try {
        Clipboard()->SetAsText(L"other");
        // Reached only if no exception came; without this line the test would pass silently when
        // the error is not raised.
        ADD_FAILURE() << "no error";
    } catch (const EClipboardException &e) {
        EXPECT_EQ(e.Message(), L"Cannot open clipboard");
    }
    // A failed attempt must leave the old text in place: the clipboard may not be emptied before
    // it has been opened successfully.
    EXPECT_EQ(env.platform.clipboard.text, L"Vorlen屏幕分辨率设置v2.1");
}

} // namespace
