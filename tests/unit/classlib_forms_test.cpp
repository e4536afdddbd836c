#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/ExtCtrls.h"
#include "classlib/Forms.h"
#include "classlib/Menus.h"
#include "classlib/StdCtrls.h"
#include "classlib_env.h"

namespace {

using classlib_test::Filter;
using classlib_test::Place;
using classlib_test::WindowedEnv;

// A form with a size and a position rule, its window made the way the program's forms make it.
class SizedForm : public TForm {
  public:
    SizedForm(TComponent *owner, int width, int height, TPosition position) : TForm(owner) {
        SetBounds(0, 0, width, height);
        SetPosition(position);
        CreateHandle();
        DoCreate();
    }
};

TEST(TForm, IsCreatedHiddenAndShowBringsItToTheFront) {
    WindowedEnv env;
    SizedForm form(&env.app, 300, 200, poDesigned);
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.Showing());
    EXPECT_FALSE(env.ui.IsVisible(form.Handle()));
    form.Show();
    EXPECT_TRUE(form.Visible());
    EXPECT_TRUE(form.Showing());
    EXPECT_EQ(env.ui.foreground, form.Handle());
    // Showing it again only brings it to the front.
    env.ui.foreground = 0;
    env.ui.ClearCalls();
    form.Show();
    EXPECT_EQ(env.ui.foreground, form.Handle());
    EXPECT_TRUE(env.ui.CallsOf("ShowWindow").empty());
    EXPECT_TRUE(env.ui.CallsOf("SetBounds").empty());
}

TEST(TForm, FirstShowingPlacesByPositionWithTheScreenAsItIsThen) {
    const struct {
        TPosition position;
        int screenW, screenH; // at the first showing
        int mainX, mainY, mainW, mainH;
        int w, h;
        int x, y; // expected
    } cases[] = {
        {poScreenCenter, 1280, 800, 0, 0, 0, 0, 544, 486, 368, 157},
        {poScreenCenter, 800, 600, 0, 0, 0, 0, 375, 240, 212, 180},
        {poScreenCenter, 800, 600, 0, 0, 0, 0, 1000, 700, 0, 0},   // larger: its title bar on the screen
        {poScreenCenter, 1280, 800, 0, 0, 0, 0, 1088, 972, 96, 0}, // taller only: centred across
        {poMainFormCenter, 1280, 800, 368, 157, 544, 486, 436, 429, 422, 185},
        {poMainFormCenter, 1280, 800, 0, 0, 300, 200, 436, 429, 0, 0}, // clamped at 0
        {poMainFormCenter, 1280, 800, 10, 700, 544, 486, 436, 429, 64, 728},
        {poDesigned, 1280, 800, 0, 0, 0, 0, 100, 100, 17, 23},
    };
    for (const auto &c : cases) {
        WindowedEnv env;
        SizedForm main(&env.app, c.mainW, c.mainH, poDesigned);
        env.app.AddForm(&main);
        main.SetBounds(c.mainX, c.mainY, c.mainW, c.mainH);
        SizedForm form(&env.app, c.w, c.h, c.position);
        if (c.position == poDesigned)
            form.SetBounds(17, 23, c.w, c.h);
        env.ui.screenWidth = 100; // the screen at creation does not count
        env.ui.screenHeight = 100;
        env.ui.screenWidth = c.screenW;
        env.ui.screenHeight = c.screenH;
        form.Show();
        const fake::FakeWindow &w = env.ui.Window(form.Handle());
        EXPECT_EQ(w.x, c.x) << "case #" << &c - cases;
        EXPECT_EQ(w.y, c.y) << "case #" << &c - cases;
        EXPECT_EQ(form.Left(), c.x);
        EXPECT_EQ(form.Top(), c.y);
    }
}

// A window larger than the work area (here 800 x 600 with a 28-pixel taskbar) keeps its title bar
// inside it; one that fits is placed as ever, the taskbar notwithstanding.
TEST(TForm, AWindowLargerThanTheWorkAreaIsPlacedWithItsTitleBarThere) {
    const struct {
        TPosition position;
        plat::Rect workArea;
        int w, h;
        int x, y; // expected
    } cases[] = {
        {poScreenCenter, {0, 0, 800, 572}, 544, 486, 128, 57},  // fits: centred on the screen
        {poScreenCenter, {0, 0, 800, 572}, 816, 729, 0, 0},     // wider and taller
        {poScreenCenter, {0, 0, 800, 572}, 700, 580, 50, 0},    // taller only: stays centred across
        {poScreenCenter, {0, 0, 800, 572}, 820, 300, 0, 150},   // wider only
        {poScreenCenter, {0, 30, 800, 600}, 816, 729, 0, 30},   // the taskbar at the top
        {poScreenCenter, {0, 30, 800, 600}, 300, 590, 250, 30}, // clamped to the work area's top
        {poMainFormCenter, {0, 0, 800, 572}, 654, 644, 0, 0},   // over the main form, too tall
        {poMainFormCenter, {0, 0, 800, 572}, 436, 429, 54, 28}, // over the main form, fits
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << &c - cases);
        WindowedEnv env;
        env.ui.screenWidth = 800;
        env.ui.screenHeight = 600;
        env.ui.workArea = c.workArea;
        SizedForm main(&env.app, 544, 486, poDesigned);
        env.app.AddForm(&main);
        main.SetBounds(0, 0, 544, 486);
        SizedForm form(&env.app, c.w, c.h, c.position);
        form.Show();
        const fake::FakeWindow &w = env.ui.Window(form.Handle());
        EXPECT_EQ(w.x, c.x);
        EXPECT_EQ(w.y, c.y);
        EXPECT_EQ(w.width, c.w);
        EXPECT_EQ(w.height, c.h);
    }
}

// After a display change a window now larger than the work area is moved so that its title bar is
// there; the others stay where they are.
TEST(TForm, ADisplayChangeKeepsTheTitleBarOfALargeWindowOnTheScreen) {
    const struct {
        int x, y, w, h;      // placed on 1280 x 800
        plat::Rect workArea; // after the change
        int newX, newY;      // expected
    } cases[] = {
        {232, 35, 816, 729, {0, 0, 800, 572}, 0, 0},
        {368, 157, 544, 486, {0, 0, 800, 572}, 368, 157},  // fits (partly off the screen): left alone
        {96, 0, 1088, 729, {0, 0, 1024, 740}, 0, 0},       // wider only: fits the height, stays inside
        {100, 200, 300, 760, {0, 0, 1024, 740}, 100, 0},   // taller only: to the top, across as it was
        {100, 200, 300, 700, {0, 0, 1024, 740}, 100, 200}, // fits, though it runs off the bottom
        {232, 35, 816, 729, {0, 0, 1280, 772}, 232, 35},   // back on a large screen: not moved
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << &c - cases);
        WindowedEnv env;
        SizedForm form(&env.app, c.w, c.h, poDesigned);
        form.SetBounds(c.x, c.y, c.w, c.h);
        form.Show();
        env.ui.screenWidth = c.workArea.right;
        env.ui.screenHeight = c.workArea.bottom + 28;
        env.ui.workArea = c.workArea;
        env.ui.Deliver(form.Handle(), win::WM_DISPLAYCHANGE, 32, 0);
        const fake::FakeWindow &w = env.ui.Window(form.Handle());
        EXPECT_EQ(w.x, c.newX);
        EXPECT_EQ(w.y, c.newY);
        EXPECT_EQ(w.width, c.w);
        EXPECT_EQ(w.height, c.h);
        EXPECT_EQ(form.Left(), c.newX);
        EXPECT_EQ(form.Top(), c.newY);
    }
}

TEST(TForm, ACentredFormIsMadeWhereItsFirstShowingPutsIt) {
    WindowedEnv env;
    env.ui.screenWidth = 1280;
    env.ui.screenHeight = 800;
    SizedForm form(&env.app, 544, 486, poScreenCenter);
    const fake::FakeWindow &w = env.ui.Window(form.Handle());
    EXPECT_EQ(w.x, 368);
    EXPECT_EQ(w.y, 157);
    EXPECT_EQ(form.Left(), 0); // stored only when placed
    env.ui.ClearCalls();
    form.Show();
    EXPECT_TRUE(env.ui.CallsOf("SetBounds").empty()); // nothing to move
    EXPECT_EQ(form.Left(), 368);
    EXPECT_EQ(form.Top(), 157);
}

TEST(TForm, LaterShowingsKeepThePlaceTheUserLeftItAt) {
    WindowedEnv env;
    SizedForm form(&env.app, 369, 240, poScreenCenter);
    form.Show();
    form.Hide();
    // The user drags the window; the window tells its new place.
    env.ui.SetBounds(form.Handle(), 5, 6, 369, 240);
    env.ui.Deliver(form.Handle(), win::WM_MOVE, 0, 0);
    env.ui.screenWidth = 800; // and the resolution changes
    env.ui.ClearCalls();
    form.Show();
    EXPECT_TRUE(env.ui.CallsOf("SetBounds").empty());
    EXPECT_EQ(form.Left(), 5);
    EXPECT_EQ(form.Top(), 6);
}

TEST(TForm, CloseRunsOnCloseThenHidesOrTerminatesForTheMainForm) {
    WindowedEnv env;
    SizedForm main(&env.app, 300, 200, poDesigned);
    SizedForm dialog(&env.app, 300, 200, poDesigned);
    env.app.AddForm(&main);
    env.app.AddForm(&dialog);
    std::vector<std::string> journal;
    for (SizedForm *f : {&main, &dialog}) {
        f->Show();
        f->OnClose = [&journal, f, &main](TObject *sender, TCloseAction &action) {
            journal.push_back(std::string(f == &main ? "main" : "dialog") +
                              (sender == f ? " sender ok" : " wrong") +
                              (action == caHide ? " caHide" : " other"));
        };
    }
    // The close box: the system command becomes WM_CLOSE.
    env.ui.Deliver(dialog.Handle(), win::WM_SYSCOMMAND, win::SC_CLOSE);
    EXPECT_TRUE(env.ui.Exists(dialog.Handle()));
    EXPECT_FALSE(dialog.Visible());
    EXPECT_FALSE(env.ui.IsVisible(dialog.Handle()));
    EXPECT_FALSE(env.app.Terminated());
    // WM_CLOSE sent to the main form, delivered at once.
    main.Perform(win::WM_CLOSE);
    EXPECT_TRUE(env.app.Terminated());
    EXPECT_EQ(env.ui.CallsOf("Quit").size(), 1u);
    EXPECT_TRUE(env.ui.Exists(main.Handle()));
    EXPECT_EQ(journal, (std::vector<std::string>{"dialog sender ok caHide", "main sender ok caHide"}));
}

TEST(TForm, ACloseActionOfNoneKeepsTheForm) {
    WindowedEnv env;
    SizedForm main(&env.app, 300, 200, poDesigned);
    env.app.AddForm(&main);
    main.Show();
    main.OnClose = [](TObject *, TCloseAction &action) { action = caNone; };
    env.ui.Deliver(main.Handle(), win::WM_CLOSE);
    EXPECT_FALSE(env.app.Terminated());
    EXPECT_TRUE(main.Showing());
}

TEST(TForm, BorderStyleAndIconsGiveTheWindowStyles) {
    using namespace win;
    const struct {
        TFormBorderStyle border;
        TBorderIcons icons;
        std::uint32_t present, absent, exPresent;
    } cases[] = {
        {bsSizeable, biSystemMenu | biMinimize | biMaximize, WS_OVERLAPPEDWINDOW, WS_CHILD | WS_VISIBLE,
         WS_EX_CONTROLPARENT},
        {bsSizeable, biSystemMenu | biMinimize, WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
         WS_MAXIMIZEBOX, 0},
        {bsSizeable, biMinimize | biMaximize, WS_CAPTION | WS_THICKFRAME,
         WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0},
        {bsDialog, biSystemMenu | biMinimize | biMaximize, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
         WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_EX_DLGMODALFRAME},
        {bsSingle, biSystemMenu, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0},
        {bsNone, biSystemMenu, WS_POPUP, WS_CAPTION | WS_THICKFRAME, 0},
    };
    for (const auto &c : cases) {
        WindowedEnv env;
        TForm form(&env.app);
        form.SetBorderStyle(c.border);
        form.SetBorderIcons(c.icons);
        form.CreateHandle();
        const std::uint32_t style = env.ui.Window(form.Handle()).style;
        EXPECT_EQ(style & c.present, c.present) << "case #" << &c - cases;
        EXPECT_EQ(style & c.absent, 0u) << "case #" << &c - cases;
        EXPECT_EQ(env.ui.Window(form.Handle()).exStyle & c.exPresent, c.exPresent) << "case #" << &c - cases;
        EXPECT_EQ(env.ui.Window(form.Handle()).parent, env.app.Handle());
    }
}

TEST(TForm, BorderChangesAfterCreationReachTheWindow) {
    WindowedEnv env;
    TForm form(&env.app);
    form.CreateHandle();
    form.SetBorderIcons(biSystemMenu | biMinimize);
    EXPECT_EQ(env.ui.Window(form.Handle()).style & win::WS_MAXIMIZEBOX, 0u);
    EXPECT_NE(env.ui.Window(form.Handle()).style & win::WS_MINIMIZEBOX, 0u);
}

TEST(TForm, ClientSizeSetsTheOuterSizeFromTheFrame) {
    WindowedEnv env;
    // Fake frame: dialog border 3, caption 23; sizeable border 8; menu bar 20.
    TForm dialog(&env.app);
    dialog.SetBorderStyle(bsDialog);
    dialog.SetClientSize(369, 213);
    dialog.CreateHandle();
    EXPECT_EQ(env.ui.GetClientRect(dialog.Handle()), (plat::Rect{0, 0, 369, 213}));
    EXPECT_EQ(dialog.Width(), 375);
    EXPECT_EQ(dialog.Height(), 242);

    TForm withMenu(&env.app);
    auto *menu = new TMainMenu(&withMenu);
    auto *file = new TMenuItem(&withMenu);
    file->SetCaption(L"文件");
    menu->Items()->Add(file);
    withMenu.SetMenu(menu);
    withMenu.SetClientSize(400, 300);
    withMenu.CreateHandle();
    EXPECT_EQ(env.ui.GetClientRect(withMenu.Handle()), (plat::Rect{0, 0, 400, 300}));
    EXPECT_EQ(withMenu.ClientWidth(), 400);
    EXPECT_EQ(withMenu.ClientHeight(), 300);
}

TEST(TForm, ClientSizeSetBeforeTheWindowGetsTheWindowsFrame) {
    WindowedEnv env;
    TForm form(&env.app);
    form.SetBorderStyle(bsDialog);
    form.SetClientSize(369, 213);
    EXPECT_EQ(form.ClientWidth(), 369);
    EXPECT_EQ(form.ClientHeight(), 213);
    form.CreateHandle();
    EXPECT_EQ(form.ClientWidth(), 369);
    EXPECT_EQ(form.ClientHeight(), 213);
    EXPECT_GT(form.Width(), 369);
    EXPECT_GT(form.Height(), 213 + 20);
}

TEST(TForm, MenuBarIsBuiltAndItsCommandsRunTheItems) {
    WindowedEnv env;
    TForm form(&env.app);
    auto *menu = new TMainMenu(&form);
    auto *options = new TMenuItem(&form);
    options->SetCaption(L"选项");
    auto *restore = new TMenuItem(&form);
    restore->SetCaption(L"退出时自动恢复系统原来的设置（分辨率）");
    restore->SetAutoCheck(true);
    restore->SetChecked(true);
    auto *line = new TMenuItem(&form);
    line->SetCaption(L"-");
    auto *confirm = new TMenuItem(&form);
    confirm->SetCaption(L"A&B");
    int clicks = 0;
    confirm->OnClick = [&](TObject *sender) {
        EXPECT_EQ(sender, confirm);
        ++clicks;
    };
    menu->Items()->Add(options);
    options->Add(restore);
    options->Add(line);
    options->Add(confirm);
    form.SetMenu(menu);
    form.CreateHandle();
    ASSERT_NE(menu->Handle(), plat::MenuHandle{});
    EXPECT_EQ(env.ui.Window(form.Handle()).menu, menu->Handle());
    EXPECT_TRUE(env.ui.CallsOf("SetWindowMenu").empty()); // the bar came with the window
    EXPECT_EQ(
        env.ui.MenuTree(menu->Handle()),
        (std::vector<std::wstring>{
            L"选项", L"  退出时自动恢复系统原来的设置（分辨率） [x] #" + std::to_wstring(restore->Command()),
            L"  -", L"  A&&B #" + std::to_wstring(confirm->Command())}));
    env.ui.Deliver(form.Handle(), win::WM_COMMAND, static_cast<std::uintptr_t>(confirm->Command()), 0);
    EXPECT_EQ(clicks, 1);
    env.ui.Deliver(form.Handle(), win::WM_COMMAND, static_cast<std::uintptr_t>(restore->Command()), 0);
    EXPECT_FALSE(restore->Checked());
    EXPECT_FALSE(env.ui.FindItem(menu->Handle(), restore->Command())->checked);
}

TEST(TForm, ButtonClicksArriveAsNotificationsFromTheChild) {
    WindowedEnv env;
    TForm form(&env.app);
    auto *button = Place<TButton>(form);
    form.CreateHandle();
    int clicks = 0;
    button->OnClick = [&](TObject *sender) {
        EXPECT_EQ(sender, button);
        ++clicks;
    };
    env.ui.ClickButton(button->Handle());
    EXPECT_EQ(clicks, 1);
    // Another notification of the button (focus, say) is not a click.
    env.ui.Deliver(form.Handle(), win::WM_COMMAND, win::MakeWParam(button->ControlId(), 6 /* BN_SETFOCUS */),
                   static_cast<std::intptr_t>(button->Handle()));
    EXPECT_EQ(clicks, 1);
}

TEST(TForm, DefaultButtonAnswersTheDialogsDefaultIdQuery) {
    WindowedEnv env;
    TForm form(&env.app);
    Place<TButton>(form); // a button that is not the default one
    auto *ok = Place<TButton>(form);
    form.CreateHandle();
    EXPECT_EQ(env.ui.Deliver(form.Handle(), win::DM_GETDEFID), 0);
    ok->SetDefault(true);
    EXPECT_EQ(env.ui.Window(ok->Handle()).style & 0xF, win::BS_DEFPUSHBUTTON);
    const std::intptr_t answer = env.ui.Deliver(form.Handle(), win::DM_GETDEFID);
    EXPECT_EQ(win::LoWord(static_cast<std::uintptr_t>(answer)), static_cast<std::uint32_t>(ok->ControlId()));
    EXPECT_EQ(win::HiWord(static_cast<std::uintptr_t>(answer)), win::DC_HASDEFID);
    // A default button made before the window has the style from the start.
    TForm second(&env.app);
    auto *preset = new TButton(&second);
    preset->SetDefault(true);
    preset->SetParent(&second);
    second.CreateHandle();
    EXPECT_EQ(env.ui.Window(preset->Handle()).params.style & 0xF, win::BS_DEFPUSHBUTTON);
}

TEST(TForm, ChildWindowsAreCreatedInTabOrderSoTheTabOrderIsTheCreationOrder) {
    WindowedEnv env;
    TForm form(&env.app);
    auto *bevel = Place<TBevel>(form);
    auto *edit1 = Place<TEdit>(form);
    auto *label = Place<TLabel>(form);
    auto *edit2 = Place<TEdit>(form);
    auto *ok = Place<TButton>(form);
    auto *text = Place<TStaticText>(form);
    ok->SetTabOrder(0);
    edit1->SetTabOrder(1);
    edit2->SetTabOrder(2);
    form.CreateHandle();
    const std::vector<plat::WindowHandle> expected{ok->Handle(),    edit1->Handle(), edit2->Handle(),
                                                   label->Handle(), text->Handle(),  bevel->Handle()};
    EXPECT_EQ(env.ui.Children(form.Handle()), expected);
    for (TControl *c : std::vector<TControl *>{ok, edit1, edit2})
        EXPECT_NE(env.ui.Window(c->Handle()).style & win::WS_TABSTOP, 0u);
    for (TControl *c : std::vector<TControl *>{label, text, bevel})
        EXPECT_EQ(env.ui.Window(c->Handle()).style & win::WS_TABSTOP, 0u);
}

TEST(TForm, TabStopsGetTabOrdersInTheOrderTheyArePlaced) {
    WindowedEnv env;
    TForm form(&env.app);
    auto *a = new TButton(&form);
    auto *label = new TLabel(&form);
    auto *b = new TEdit(&form);
    a->SetParent(&form);
    label->SetParent(&form);
    b->SetParent(&form);
    EXPECT_EQ(a->TabOrder(), 0);
    EXPECT_EQ(b->TabOrder(), 1);
    EXPECT_EQ(label->TabOrder(), -1);
}

// The form owns where the focus goes, on activation and when the window itself gets the focus
// (activated while minimised, brought forward by the application): to the control that had it last,
// or to the first tab stop when that one can no longer take it; a form without controls keeps it.
TEST(TForm, TheFocusGoesToTheControlThatHadItLastElseToTheFirstTabStop) {
    WindowedEnv env;
    TForm form(&env.app);
    auto *first = Place<TEdit>(form);
    auto *second = Place<TEdit>(form);
    form.CreateHandle();
    form.Show();
    env.ui.Deliver(form.Handle(), win::WM_ACTIVATE, win::WA_ACTIVE);
    EXPECT_EQ(env.ui.focus, first->Handle());
    env.ui.Deliver(second->Handle(), win::WM_SETFOCUS);
    EXPECT_EQ(form.ActiveControl(), second);
    env.ui.Deliver(form.Handle(), win::WM_ACTIVATE, win::WA_INACTIVE);
    env.ui.Deliver(form.Handle(), win::WM_ACTIVATE, win::WA_CLICKACTIVE);
    EXPECT_EQ(env.ui.focus, second->Handle());
    env.ui.focus = form.Handle();
    env.ui.Deliver(form.Handle(), win::WM_SETFOCUS);
    EXPECT_EQ(env.ui.focus, second->Handle());
    second->SetEnabled(false);
    env.ui.Deliver(form.Handle(), win::WM_SETFOCUS);
    EXPECT_EQ(env.ui.focus, first->Handle());
    // Activated while minimised the window keeps the focus until it is restored.
    env.ui.focus = form.Handle();
    env.ui.Deliver(form.Handle(), win::WM_ACTIVATE, win::MakeWParam(win::WA_ACTIVE, 1));
    EXPECT_EQ(env.ui.focus, form.Handle());

    TForm empty(&env.app);
    empty.CreateHandle();
    env.ui.focus = empty.Handle();
    env.ui.Deliver(empty.Handle(), win::WM_SETFOCUS);
    EXPECT_EQ(env.ui.focus, empty.Handle());
}

TEST(TForm, DestroyingAFormRemovesAllItsWindowsAndMenus) {
    WindowedEnv env;
    const int windowsBefore = env.ui.LiveWindowCount();
    auto *form = new TForm(&env.app);
    auto *menu = new TMainMenu(form);
    auto *item = new TMenuItem(form);
    item->SetCaption(L"帮助");
    menu->Items()->Add(item);
    form->SetMenu(menu);
    auto *panel = new TPanel(form);
    panel->SetParent(form);
    auto *label = new TLabel(form);
    label->SetParent(panel);
    label->SetHint(L"双击复制");
    label->SetShowHint(true);
    form->CreateHandle();
    env.ui.Deliver(label->Handle(), win::WM_MOUSEMOVE); // the pointer over the label: the tooltip too
    EXPECT_GT(env.ui.LiveWindowCount(), windowsBefore + 3);
    delete form;
    EXPECT_EQ(env.ui.LiveWindowCount(), windowsBefore);
    EXPECT_EQ(env.ui.LiveMenuCount(), 0);
}

} // namespace
