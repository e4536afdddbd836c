// The fake windowing layer itself: the class-library tests (and the program's) lean on its default
// handling, so it is checked against what Windows does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/FakeUi.h"

namespace {

using namespace fake;

// Records the number of each message it is handed, in order, and answers with handleAll: false
// leaves the message to the fake's default handling, true claims it.
class CountingSink : public plat::IMessageSink {
  public:
    std::vector<std::uint32_t> seen;
    bool handleAll = false;
    bool HandleMessage(plat::WindowHandle, plat::Message &m) override {
        seen.push_back(m.msg);
        return handleAll;
    }
};

// With no WS_CHILD in the style, `parent` names an owner, not a containing window. WS_VISIBLE is
// left out too, so a window stays hidden until ShowWindow. The client-area checks depend on the
// size of 200 x 100.
plat::CreateParams TopLevel(plat::WindowHandle owner = 0, plat::IMessageSink *sink = nullptr) {
    plat::CreateParams p;
    p.style = win::WS_CAPTION | win::WS_THICKFRAME;
    p.parent = owner;
    p.sink = sink;
    p.width = 200;
    p.height = 100;
    return p;
}

TEST(FakeUi, OwnedWindowsHideWithTheirMinimisedOwnerAndComeBackWithIt) {
    FakeUi ui;
    const auto owner = ui.CreateWindow(TopLevel());
    const auto shown = ui.CreateWindow(TopLevel(owner));
    // Never shown, so that restoring the owner must bring back just the windows that its
    // minimising hid.
    const auto hidden = ui.CreateWindow(TopLevel(owner));
    ui.ShowWindow(owner, win::SW_SHOW);
    ui.ShowWindow(shown, win::SW_SHOW);
    ui.ShowWindow(owner, win::SW_MINIMIZE);
    EXPECT_TRUE(ui.IsIconic(owner));
    EXPECT_FALSE(ui.IsVisible(shown));
    ui.ShowWindow(owner, win::SW_HIDE); // hidden while minimised: still iconic
    EXPECT_TRUE(ui.IsIconic(owner));
    EXPECT_FALSE(ui.IsVisible(owner));
    ui.ShowWindow(owner, win::SW_RESTORE);
    EXPECT_TRUE(ui.IsVisible(owner));
    EXPECT_FALSE(ui.IsIconic(owner));
    EXPECT_TRUE(ui.IsVisible(shown));
    EXPECT_FALSE(ui.IsVisible(hidden));
}

TEST(FakeUi, UnhandledMessagesGetTheDefaultHandling) {
    FakeUi ui;
    CountingSink sink;
    const auto window = ui.CreateWindow(TopLevel(0, &sink));
    plat::CreateParams edit;
    edit.kind = plat::WindowKind::Edit;
    edit.style = win::WS_CHILD | win::WS_VISIBLE;
    edit.parent = window;
    const auto field = ui.CreateWindow(edit);
    // The backspace takes the b away again and the carriage return adds nothing to the text, which
    // leaves "ac".
    ui.Type(field, L"ab\bc\r");
    EXPECT_EQ(ui.GetText(field), L"ac");
    plat::CreateParams button = edit;
    button.kind = plat::WindowKind::Button;
    button.id = 123;
    const auto press = ui.CreateWindow(button);
    ui.ClickButton(press);
    ASSERT_FALSE(ui.deliveries.empty());
    const auto &command = ui.deliveries[ui.deliveries.size() - 2]; // the parent's WM_COMMAND, then BM_CLICK
    EXPECT_EQ(command.window, window);
    EXPECT_EQ(command.msg, win::WM_COMMAND);
    // WM_COMMAND carries the control's id in the low word and the notification in the high word. A
    // click is notification 0, so the whole value equals the id.
    EXPECT_EQ(command.wParam, 123u);
    EXPECT_EQ(command.lParam, static_cast<std::intptr_t>(press));
    ui.Deliver(window, win::WM_SYSCOMMAND, win::SC_MINIMIZE);
    EXPECT_TRUE(ui.IsIconic(window));
    ui.Deliver(window, win::WM_SYSCOMMAND, win::SC_CLOSE); // becomes WM_CLOSE, which destroys
    EXPECT_FALSE(ui.Exists(window));
    EXPECT_FALSE(ui.Exists(field));
    EXPECT_EQ(sink.seen.back(), win::WM_DESTROY);
}

TEST(FakeUi, AHandledMessageKeepsItsResultAndSkipsTheDefault) {
    FakeUi ui;
    CountingSink sink;
    sink.handleAll = true;
    const auto window = ui.CreateWindow(TopLevel(0, &sink));
    ui.Deliver(window, win::WM_CLOSE);
    // By default WM_CLOSE would have destroyed the window.
    EXPECT_TRUE(ui.Exists(window));
    EXPECT_TRUE(ui.deliveries.back().handled);
}

TEST(FakeUi, ClientRectLeavesTheFrameCaptionAndMenuBarOut) {
    FakeUi ui;
    const auto window = ui.CreateWindow(TopLevel());
    // The sizeable border takes 8 pixels on each side and the caption 23: 200 - 16 = 184 across
    // and 100 - 16 - 23 = 61 down. A menu bar takes 20 more off the height, even without items,
    // which gives the 41 below.
    EXPECT_EQ(ui.GetClientRect(window), (plat::Rect{0, 0, 184, 61}));
    ui.SetWindowMenu(window, ui.CreateMenu(false));
    EXPECT_EQ(ui.GetClientRect(window), (plat::Rect{0, 0, 184, 41}));
}

TEST(FakeUi, PostedMessagesWaitForTheLoopWhichRunsTheUsersActionsUntilQuit) {
    FakeUi ui;
    CountingSink sink;
    const auto window = ui.CreateWindow(TopLevel(0, &sink));
    ui.PostMessage(window, 0x400, 0, 0);
    EXPECT_TRUE(sink.seen.empty());
    std::vector<std::string> order;
    ui.loopActions.push_back([&] { order.push_back("first"); });
    ui.loopActions.push_back([&] {
        order.push_back("second");
        // The code given here is what RunMessageLoop returns, and the action still queued behind
        // this one is not run.
        ui.Quit(3);
    });
    ui.loopActions.push_back([&] { order.push_back("never"); });
    EXPECT_EQ(ui.RunMessageLoop(), 3);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(sink.seen, std::vector<std::uint32_t>{0x400});
    EXPECT_FALSE(ui.loopEndedIdle);
}

TEST(FakeUi, MenusAreTreesThatGoWithTheirParent) {
    FakeUi ui;
    const auto bar = ui.CreateMenu(false);
    const auto sub = ui.CreateMenu(true);
    // Starts checked, so the missing [x] in the tree below proves that unchecking it through the
    // bar reached the submenu.
    ui.AppendMenuItem(sub, win::MF_STRING | win::MF_CHECKED, 12, {}, L"保存");
    ui.AppendMenuItem(sub, win::MF_SEPARATOR, 0, {}, L"");
    ui.AppendMenuItem(bar, win::MF_POPUP, 11, sub, L"文件");
    ui.SetMenuItemChecked(bar, 12, false); // found in the submenu
    ui.SetMenuItemText(bar, 12, L"另存");
    EXPECT_EQ(ui.MenuTree(bar), (std::vector<std::wstring>{L"文件", L"  另存 #12", L"  -"}));
    ui.DestroyMenu(bar);
    // Destroying the bar took the attached submenu along, so neither of the two menus is left.
    EXPECT_EQ(ui.LiveMenuCount(), 0);
    // Each popup uses up one answer; with none left it returns 0, as when the user picks nothing.
    ui.popupAnswers = {12};
    EXPECT_EQ(ui.TrackPopupMenu(sub, 1, 2, 0), 12);
    EXPECT_EQ(ui.TrackPopupMenu(sub, 1, 2, 0), 0);
}

TEST(FakeUi, CanvasMeasuresWithFixedCharacterSizes) {
    FakeCanvas canvas;
    canvas.charWidth = 10;
    plat::Rect r{5, 5, 45, 100};
    // The width of 40 is kept and only the bottom moves: 10 characters break into 4, 4 and 2, so
    // it becomes 5 + 3 * 16 = 53.
    canvas.DrawText(L"abcdefghij", r, win::DT_CALCRECT | win::DT_WORDBREAK);
    EXPECT_EQ(r, (plat::Rect{5, 5, 45, 53})); // 4 characters a line: 3 lines of 16
    EXPECT_EQ(canvas.TextWidth(L"宋体"), 20);
    // The log holds the rectangle as it was passed in, its bottom still 100; 1040 is DT_CALCRECT
    // (1024) plus DT_WORDBREAK (16).
    EXPECT_EQ(canvas.Log().front(), "DrawText(5, 5, 45, 100, 1040, \"abcdefghij\")");
}

} // namespace
