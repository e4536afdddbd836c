// The tray icon on the recording fakes: the shell records every notification-area call, the fake
// windowing layer delivers the shell's notifications to the hidden window and records what the
// component does to the application window.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "classlib/Forms.h"
#include "components/TrayIcon/TrayIcon.h"
#include "platform/Messages.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeUi.h"

namespace {

// Short names of the mouse messages for the tables below (they arrive in lParam).
constexpr std::intptr_t kMouseMove = win::WM_MOUSEMOVE, kLDown = win::WM_LBUTTONDOWN,
                        kLUp = win::WM_LBUTTONUP, kLDbl = win::WM_LBUTTONDBLCLK, kRDown = win::WM_RBUTTONDOWN,
                        kRUp = win::WM_RBUTTONUP, kRDbl = win::WM_RBUTTONDBLCLK, kMDown = win::WM_MBUTTONDOWN,
                        kMUp = win::WM_MBUTTONUP, kMDbl = win::WM_MBUTTONDBLCLK, kWheel = win::WM_MOUSEWHEEL;
// As a 16-bit value -128 is 0xFF80: the high bit, which GetKeyState sets while a key is held, is
// on, and the low toggle bit is off.
constexpr short kKeyDown = -128;

// The letter that appears in log entries such as "Down(L)". Whatever is neither left nor right is
// reported as "M".
const char *ButtonName(TMouseButton b) {
    return b == mbLeft ? "L" : b == mbRight ? "R" : "M";
}

// Each test gets fresh fakes, an application, an owner and one tray icon that is not yet visible.
// The fakes are declared first, so they outlive the application and the components that call into
// them.
class TrayIconTest : public ::testing::Test {
  protected:
    fake::FakePlatform platform;
    fake::FakeUi ui;
    std::unique_ptr<TApplication> app;
    std::unique_ptr<TComponent> form; // the owner, as the main window owns TrayIcon1
    // Owned by form, so the fixture does not delete it. A test may delete it early, because a
    // destroyed component leaves its owner's list, but it must then store a new one or null here.
    TTrayIcon *tray = nullptr;
    // Shared by the handlers that LogEvents installs. Entries stand in call order, so comparing
    // the whole vector checks the sequence as well as the content.
    std::vector<std::string> log;

    // The order matters: the fake windowing layer has to be in place before the application is
    // built, and the global Application has to be set before the tray icon, whose constructor
    // copies the application's icon.
    void SetUp() override {
        platform.InstallUi(&ui);
        app = std::make_unique<TApplication>();
        Application = app.get();
        Application->Initialize();
        form = std::make_unique<TComponent>(nullptr);
        tray = new TTrayIcon(form.get());
    }

    void TearDown() override {
        // The owner goes first and takes the tray icon with it. A visible tray icon removes its
        // hook from the application while being destroyed, so the application must still exist at
        // that moment.
        form.reset();
        app.reset();
        Application = nullptr;
    }

    plat::WindowHandle AppWindow() const { return Application->Handle(); }

    // Records every event of the tray icon into the log; OnClick only when asked, since whether
    // it is assigned changes what the icon does.
    void LogEvents(bool withOnClick) {
        // The handlers belong to the tray icon that is current now. A test that replaces tray has
        // to call this again, or the new component logs no events.
        tray->OnRestore = [this](TObject *s) {
            EXPECT_EQ(s, tray);
            log.push_back("Restore");
        };
        tray->OnMinimize = [this](TObject *) { log.push_back("Minimize"); };
        tray->OnDblClick = [this](TObject *s) {
            EXPECT_EQ(s, tray);
            log.push_back("DblClick");
        };
        tray->OnMuuseMove = [this](TObject *, TShiftState, int, int) { log.push_back("Move"); };
        tray->OnMouseDown = [this](TObject *s, TMouseButton b, TShiftState, int, int) {
            EXPECT_EQ(s, tray);
            log.push_back(std::string("Down(") + ButtonName(b) + ")");
        };
        tray->OnMouseUp = [this](TObject *, TMouseButton b, TShiftState, int, int) {
            log.push_back(std::string("Up(") + ButtonName(b) + ")");
        };
        tray->OnMouseEnter = [this](TObject *, TShiftState, int, int) { log.push_back("Enter"); };
        tray->OnMouseExit = [this](TObject *, TShiftState, int, int) { log.push_back("Exit"); };
        if (withOnClick)
            tray->OnClick = [this](TObject *s) {
                EXPECT_EQ(s, tray);
                log.push_back("Click");
            };
        // Popups are logged from the fake's menu tracking and not from a component event, so their
        // place among the events shows when the menu really opened.
        ui.onTrackPopup = [this](plat::MenuHandle, int, int) { log.push_back("Popup"); };
    }

    // Menu and item belong to the form and not to the tray icon, so they survive a test's "delete
    // tray" and are freed with the form. The menu gets one item so that it is not empty.
    TPopupMenu *AttachPopupMenu() {
        auto *menu = new TPopupMenu(form.get());
        auto *item = new TMenuItem(form.get());
        item->SetCaption(L"退出");
        menu->Items()->Add(item);
        tray->SetPopupMenu(menu);
        return menu;
    }

    // Images are added in argument order, so the position of a name is its icon index: with
    // {TRAYBULB, TRAYPC}, index 1 is TRAYPC. The list belongs to the form, like the menu.
    TImageList *AttachImages(std::initializer_list<const wchar_t *> names) {
        auto *list = new TImageList(form.get());
        for (const wchar_t *name : names)
            list->AddIconResource(name);
        tray->SetIcons(list);
        return list;
    }

    // Builds the message as the shell would: the icon's id in wParam and the mouse message in
    // lParam. It goes straight to the hidden window, so the icon need not be visible, and the
    // result is what the window procedure returned.
    std::intptr_t Notify(std::intptr_t mouseMessage) {
        return ui.Deliver(tray->Handle(), WM_TRAYICON, tray->IconData().uID, mouseMessage);
    }

    // The shell calls reduced to their message codes, in order. Refused calls are in the list too:
    // a second NIM_ADD that raises an exception still shows up here.
    std::vector<std::uint32_t> ShellMessages() const {
        std::vector<std::uint32_t> out;
        for (const auto &n : platform.shell.notifies)
            out.push_back(n.message);
        return out;
    }

    // The resource an icon handle shows (copies keep the name of their original).
    std::wstring ResourceOf(plat::IconHandle icon) const {
        auto it = ui.liveIcons.find(icon);
        return it == ui.liveIcons.end() ? L"<none>" : it->second.resource;
    }

    std::wstring AppIconResource() const { return ResourceOf(Application->Icon().Handle()); }

    // Reads the tip up to its terminator. What stands behind the terminator stays unseen, which is
    // why the tail test looks at the raw array.
    std::u16string TipOf(const plat::NotifyIconRecord &r) const { return std::u16string(r.szTip); }

    // Counts the ShowWindow calls for one window and one command, where 0 hides and 9 restores.
    // The check for empty args comes before args[0] is read.
    int ShowWindowCount(plat::WindowHandle window, int command) const {
        int n = 0;
        for (const auto &c : ui.CallsOf("ShowWindow"))
            if (c.target == window && !c.args.empty() && c.args[0] == command)
                ++n;
        return n;
    }

    // Finds the animation timer by type among the tray icon's own components. The pointer lives no
    // longer than that tray icon, so it is looked up again at each use; null means there is no
    // timer.
    TTimer *Timer() const {
        for (TComponent *c : tray->Components())
            if (auto *t = dynamic_cast<TTimer *>(c))
                return t;
        return nullptr;
    }
};

// ---------------------------------------------------------------------------------------------
// Construction and the record

TEST_F(TrayIconTest, ConstructionFillsTheRecordAndSendsNothing) {
    const plat::NotifyIconRecord &r = tray->IconData();
    // On 64 bits: size 4, padding 4, window 8, three 32-bit fields 12, padding 4, icon 8 make 40
    // bytes, and 64 tip units of 2 bytes add 128, giving 168. On 32 bits six 4-byte fields make
    // 24, plus 128 gives 152.
    EXPECT_EQ(r.cbSize, sizeof(void *) == 8 ? 168u : 152u); // NOTIFYICONDATAW_V1_SIZE
    EXPECT_EQ(r.cbSize, sizeof(plat::NotifyIconRecord));    // the record is the shell's first form
    EXPECT_NE(tray->Handle(), 0u);
    EXPECT_TRUE(ui.Exists(tray->Handle()));
    EXPECT_EQ(r.hWnd, tray->Handle());
    // The id is the component's address cut to its low 32 bits, so on 64 bits it cannot be turned
    // back into a pointer.
    EXPECT_EQ(r.uID, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(tray)));
    EXPECT_EQ(r.uFlags, win::NIF_MESSAGE | win::NIF_ICON);
    EXPECT_EQ(r.uCallbackMessage, 1025u);
    EXPECT_NE(r.hIcon, Application->Icon().Handle()); // a copy of its own
    EXPECT_EQ(ResourceOf(r.hIcon), AppIconResource());
    EXPECT_EQ(r.szTip[0], u'\0');
    EXPECT_TRUE(platform.shell.notifies.empty());

    EXPECT_FALSE(tray->Visible());
    // Hide starts out true although the icon is not shown. Tests that want to see SetVisible force
    // it therefore write false first.
    EXPECT_TRUE(tray->Hide());
    EXPECT_EQ(tray->RestoreOn(), imDoubleClick);
    EXPECT_EQ(tray->PopupMenuOn(), imNone);
    EXPECT_EQ(tray->IconIndex(), 0);
    EXPECT_EQ(tray->AnimateInterval(), 1000);
    EXPECT_FALSE(tray->Animate());
    ASSERT_NE(Timer(), nullptr);
    EXPECT_FALSE(Timer()->Enabled());
    EXPECT_EQ(Timer()->Interval(), 1000u);
    EXPECT_EQ(app->HookCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// Visibility rule

TEST_F(TrayIconTest, VisibleTrueAddsTheIconForcesHideAndInstallsTheHook) {
    // Hide is true after construction, so it is cleared here; otherwise the check for the forced
    // true below would pass without proving anything.
    tray->SetHide(false);
    tray->SetVisible(true);
    ASSERT_EQ(ShellMessages(), (std::vector<std::uint32_t>{win::NIM_ADD}));
    const plat::NotifyIconRecord &added = platform.shell.notifies[0].record;
    EXPECT_EQ(added.hWnd, tray->Handle());
    EXPECT_EQ(added.uFlags, win::NIF_MESSAGE | win::NIF_ICON);
    EXPECT_EQ(platform.shell.icons.size(), 1u);
    EXPECT_TRUE(tray->Hide());
    EXPECT_EQ(app->HookCount(), 1);

    tray->SetVisible(false);
    EXPECT_EQ(ShellMessages(), (std::vector<std::uint32_t>{win::NIM_ADD, win::NIM_DELETE}));
    EXPECT_TRUE(platform.shell.icons.empty());
    // Removing the icon forces Hide the other way, to false, and takes the hook out, so a later
    // minimise goes the ordinary way.
    EXPECT_FALSE(tray->Hide());
    EXPECT_EQ(app->HookCount(), 0);
}

TEST_F(TrayIconTest, ABalloonComesOnlyAtTheIconShown) {
    EXPECT_FALSE(tray->ShowBalloon(L"标题", L"正文")); // no icon yet: the shell is not asked
    EXPECT_TRUE(platform.shell.balloons.empty());
    tray->SetVisible(true);
    EXPECT_TRUE(tray->ShowBalloon(L"标题", L"正文"));
    ASSERT_EQ(platform.shell.balloons.size(), 1u);
    // The balloon carries the same window and id pair that the icon was added with, since that
    // pair is how the shell finds the icon it belongs to.
    EXPECT_EQ(platform.shell.balloons[0].record.hWnd, tray->Handle());
    EXPECT_EQ(platform.shell.balloons[0].record.uID, tray->IconData().uID);
    EXPECT_EQ(platform.shell.balloons[0].title, L"标题");
    EXPECT_EQ(platform.shell.balloons[0].text, L"正文");
    tray->SetVisible(false);
    EXPECT_FALSE(tray->ShowBalloon(L"标题", L"正文"));
    EXPECT_EQ(platform.shell.balloons.size(), 1u);
}

// Writing the value Visible already has is not skipped. The shell is asked to add again, refuses
// because the icon is there, and the refusal comes out as an exception, while the flag and the
// single hook stay as they were.
TEST_F(TrayIconTest, WritingVisibleTwiceRaisesAndKeepsOneHook) {
    tray->SetVisible(true);
    try {
        tray->SetVisible(true);
        FAIL() << "the second add should be refused";
    } catch (const EOutOfResources &e) {
        EXPECT_EQ(e.Message(), L"Cannot Create System Shell Notification Icon");
    }
    EXPECT_TRUE(tray->Visible());
    EXPECT_EQ(app->HookCount(), 1);
    EXPECT_EQ(ShellMessages(), (std::vector<std::uint32_t>{win::NIM_ADD, win::NIM_ADD}));
}

// Shows the order inside SetVisible: the flag is stored before the shell is asked, while Hide and
// the hook change after the shell has agreed. A failed add therefore leaves Visible true with Hide
// still false and no hook.
TEST_F(TrayIconTest, RefusedAddLeavesHideAndHookAlone) {
    platform.shell.refuseAdd = true;
    tray->SetHide(false);
    EXPECT_THROW(tray->SetVisible(true), EOutOfResources);
    EXPECT_TRUE(tray->Visible());
    EXPECT_FALSE(tray->Hide());
    EXPECT_EQ(app->HookCount(), 0);
}

// Visible is already false here, yet writing false still sends a delete, which the shell refuses
// because no icon was added. Hide keeps its initial true, as it is forced to false after a
// successful delete.
TEST_F(TrayIconTest, VisibleFalseOnANewComponentRaises) {
    try {
        tray->SetVisible(false);
        FAIL() << "deleting an icon never added should be refused";
    } catch (const EOutOfResources &e) {
        EXPECT_EQ(e.Message(), L"Cannot Remove System Shell Notification Icon");
    }
    EXPECT_FALSE(tray->Visible());
    EXPECT_TRUE(tray->Hide());
}

// The mirror of the refused add: Visible already reads false when the exception leaves SetVisible,
// but Hide and the hook are still those of a shown icon.
TEST_F(TrayIconTest, RefusedDeleteKeepsHideAndHook) {
    tray->SetVisible(true);
    platform.shell.refuseDelete = true;
    EXPECT_THROW(tray->SetVisible(false), EOutOfResources);
    EXPECT_FALSE(tray->Visible());
    EXPECT_TRUE(tray->Hide());
    EXPECT_EQ(app->HookCount(), 1);
}

// The end of the session removes the icon from the shell but leaves Visible and the hook alone.
// The next add is accepted, unlike a plain second write, and must not install the hook a second
// time.
TEST_F(TrayIconTest, AddingAgainAfterTheSessionEndedKeepsOneHook) {
    tray->SetVisible(true);
    ui.Deliver(tray->Handle(), win::WM_ENDSESSION, 1, 0);
    tray->SetVisible(true); // the icon is gone, so the shell accepts it
    EXPECT_EQ(app->HookCount(), 1);
    EXPECT_EQ(platform.shell.icons.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Hide rule

struct HideCase {
    // The state before the write, visible and iconic, followed by the value written to Hide.
    bool visible, iconic, value;
    int expectedShow; // -1: no ShowWindow on the application window
};

TEST_F(TrayIconTest, HideRuleActsOnlyWhileVisible) {
    const HideCase cases[] = {
        {true, true, true, 0},   // minimised: the taskbar button goes
        {true, false, false, 9}, // shown: restored
        {true, true, false, -1}, // minimised and hidden stays hidden until the next Restore
        {true, false, true, -1}, {false, true, true, -1}, {false, false, false, -1},
    };
    for (const HideCase &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "visible " << c.visible << " iconic " << c.iconic << " value " << c.value);
        // Each row needs a new component, since Visible and Hide would carry over.
        // SetVisible(true) also forces Hide to true, so a visible row that writes false is a real
        // change, and one that writes true repeats the value.
        delete tray;
        tray = new TTrayIcon(form.get());
        if (c.visible)
            tray->SetVisible(true);
        // The minimised state is set directly on the fake window, without Minimize, which would
        // make ShowWindow calls of its own. Calls made by the set-up are then dropped, so what
        // follows comes from SetHide alone.
        ui.Window(AppWindow()).iconic = c.iconic;
        ui.ClearCalls();
        tray->SetHide(c.value);
        EXPECT_EQ(tray->Hide(), c.value);
        std::vector<std::int64_t> shows;
        for (const auto &call : ui.CallsOf("ShowWindow"))
            if (call.target == AppWindow())
                shows.push_back(call.args.at(0));
        if (c.expectedShow < 0) {
            EXPECT_TRUE(shows.empty());
        } else {
            EXPECT_EQ(shows, (std::vector<std::int64_t>{c.expectedShow}));
        }
    }
}

// Hide is true once the icon is visible, so Minimize hides the application window. Clearing Hide
// in that state must not bring the window back; it returns, no longer iconic, with Restore.
TEST_F(TrayIconTest, HideFalseWhileInTheTrayWaitsForRestore) {
    tray->SetVisible(true);
    tray->Minimize();
    ASSERT_FALSE(ui.Window(AppWindow()).visible);
    tray->SetHide(false);
    EXPECT_FALSE(ui.Window(AppWindow()).visible);
    tray->Restore();
    EXPECT_TRUE(ui.Window(AppWindow()).visible);
    EXPECT_FALSE(ui.Window(AppWindow()).iconic);
}

// ---------------------------------------------------------------------------------------------
// Tip rule

std::u16string Utf16(const std::wstring &text) {
    std::u16string out;
    for (wchar_t c : text) {
        auto code = static_cast<std::uint32_t>(c);
        // Taken where wchar_t is wide enough to hold a character above 0xFFFF. Example: 0x1F600
        // less 0x10000 is 0xF600; its upper part 0x3D gives 0xD83D and its low ten bits 0x200 give
        // 0xDE00, so one character becomes two units.
        if (code > 0xFFFF) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 | (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 | (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

// Joins the piece to itself the given number of times; zero gives an empty string.
std::wstring Repeat(const std::wstring &piece, int times) {
    std::wstring out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// The tip field has 64 units and one is the terminator, so 63 units are the most that fit. What
// counts is units and not characters: 31 astral characters and one letter make 62 + 1 = 63 and are
// taken, 32 astral characters make 64 and are refused.
TEST_F(TrayIconTest, TipLimitCountsUtf16Units) {
    const std::wstring grin = std::wstring(1, static_cast<wchar_t>(0x1F600)); // two units
    struct Case {
        const char *what;
        std::wstring text;
        std::size_t units;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"63 ASCII", Repeat(L"A", 63), 63, true},
        {"64 ASCII", Repeat(L"A", 64), 64, false},
        {"63 Chinese", Repeat(L"设", 63), 63, true},
        {"64 Chinese", Repeat(L"设", 64), 64, false},
        {"31 astral + 1", Repeat(grin, 31) + L"A", 63, true},
        {"32 astral", Repeat(grin, 32), 64, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        delete tray;
        tray = new TTrayIcon(form.get());
        tray->SetVisible(true);
        // Gives a refused text something to leave untouched. The shell calls up to here are
        // cleared, so a taken text shows as exactly one modify and a refused one as none.
        tray->SetHint(L"before");
        platform.shell.notifies.clear();
        // Checks the table itself: if the text did not have the stated number of units, the result
        // of the case would say nothing about the limit.
        ASSERT_EQ(Utf16(c.text).size(), c.units);

        tray->SetHint(c.text);
        if (c.taken) {
            EXPECT_EQ(tray->Hint(), c.text);
            EXPECT_EQ(TipOf(tray->IconData()), Utf16(c.text));
            ASSERT_EQ(ShellMessages(), (std::vector<std::uint32_t>{win::NIM_MODIFY}));
            EXPECT_EQ(TipOf(platform.shell.notifies[0].record), Utf16(c.text));
        } else {
            // A text that is too long is dropped whole. It is not shortened to fit, it raises no
            // exception, and hint, record and shell all keep the former text.
            EXPECT_EQ(tray->Hint(), L"before");
            EXPECT_EQ(TipOf(tray->IconData()), u"before");
            EXPECT_TRUE(platform.shell.notifies.empty());
        }
    }
}

TEST_F(TrayIconTest, TipFlagFollowsTheHint) {
    tray->SetHint(L"Vorlen"); // not shown yet: the record changes, nothing is sent
    EXPECT_TRUE(platform.shell.notifies.empty());
    // The tip flag is set in the record even while the icon is not shown, so that a later add
    // carries the tip with it.
    EXPECT_EQ(tray->IconData().uFlags, win::NIF_MESSAGE | win::NIF_ICON | win::NIF_TIP);

    tray->SetVisible(true);
    platform.shell.notifies.clear();
    tray->SetHint(L"Vorlen"); // the same text again
    EXPECT_TRUE(platform.shell.notifies.empty());

    // An empty hint is a change like any other and is sent, but the tip flag goes out of the
    // record and the text is cleared.
    tray->SetHint(L"");
    ASSERT_EQ(ShellMessages(), (std::vector<std::uint32_t>{win::NIM_MODIFY}));
    const plat::NotifyIconRecord &sent = platform.shell.notifies[0].record;
    EXPECT_EQ(sent.uFlags, win::NIF_MESSAGE | win::NIF_ICON);
    EXPECT_EQ(sent.szTip[0], u'\0');
    EXPECT_EQ(tray->Hint(), L"");
}

TEST_F(TrayIconTest, ShorterHintLeavesNoTailOfTheLongerOne) {
    tray->SetHint(L"Vorlen屏幕分辨率设置v2.1");
    tray->SetHint(L"短");
    const plat::NotifyIconRecord &r = tray->IconData();
    EXPECT_EQ(TipOf(r), u"短");
    // TipOf stops at the first zero and could not see remains of the longer text, so every unit
    // after the first is checked up to the end of the field.
    EXPECT_TRUE(std::all_of(r.szTip + 1, r.szTip + plat::kNotifyTipUnits, [](char16_t u) { return u == 0; }));
}

// ---------------------------------------------------------------------------------------------
// The window procedure and the gesture table

struct GestureCase {
    // One row: the message and lParam delivered, the gestures chosen for restoring and for the
    // menu, whether OnClick is assigned, and the exact log expected.
    std::uint32_t msg;
    std::intptr_t lParam;
    TTrayIconMessage restoreOn, popupOn;
    bool withOnClick;
    std::vector<std::string> expected;
};

TEST_F(TrayIconTest, WindowProcedureAndGestureTable) {
    const std::uint32_t N = WM_TRAYICON;
    // The rows fix an order. On a left release: the imClick actions, OnClick, the imMouseUp
    // actions, OnMouseUp, then the imLeftClickUp actions. So imMouseUp with imLeftClickUp gives
    // Click, Restore, Up(L), Popup. On a double click the general gesture acts before OnDblClick
    // and the one for a given button after it. Where both actions share a gesture, Restore
    // precedes Popup. The imClick gesture needs OnClick to be assigned; without it the release
    // logs Up(L) alone.
    const GestureCase cases[] = {
        // Mouse moves: only while OnClick is assigned, never an action.
        {N, kMouseMove, imNone, imNone, false, {}},
        {N, kMouseMove, imNone, imNone, true, {"Move"}},
        {N, kMouseMove, imMouseUp, imClick, true, {"Move"}},
        // Left button.
        {N, kLDown, imNone, imNone, false, {"Down(L)"}},
        {N, kLDown, imMouseDown, imMouseDown, true, {"Restore", "Popup", "Down(L)"}},
        {N, kLUp, imNone, imNone, false, {"Up(L)"}},
        {N, kLUp, imNone, imNone, true, {"Click", "Up(L)"}},
        {N, kLUp, imClick, imClick, false, {"Up(L)"}},
        {N, kLUp, imClick, imClick, true, {"Restore", "Popup", "Click", "Up(L)"}},
        {N, kLUp, imClick, imNone, true, {"Restore", "Click", "Up(L)"}},
        {N, kLUp, imNone, imClick, true, {"Popup", "Click", "Up(L)"}},
        {N, kLUp, imMouseUp, imNone, false, {"Restore", "Up(L)"}},
        {N, kLUp, imLeftClickUp, imLeftClickUp, true, {"Click", "Up(L)", "Restore", "Popup"}},
        {N, kLUp, imMouseUp, imLeftClickUp, true, {"Click", "Restore", "Up(L)", "Popup"}},
        {N, kLUp, imRightClickUp, imMouseDown, true, {"Click", "Up(L)"}},
        {N, kLDbl, imDoubleClick, imDoubleClick, true, {"Restore", "Popup", "DblClick"}},
        {N, kLDbl, imLeftDoubleClick, imLeftDoubleClick, true, {"DblClick", "Restore", "Popup"}},
        {N, kLDbl, imRightDoubleClick, imClick, true, {"DblClick"}},
        // Right button: never a click.
        {N, kRDown, imNone, imNone, true, {"Down(R)"}},
        {N, kRDown, imMouseDown, imRightClickUp, true, {"Restore", "Down(R)"}},
        {N, kRUp, imRightClickUp, imRightClickUp, true, {"Up(R)", "Restore", "Popup"}},
        {N, kRUp, imLeftClickUp, imClick, true, {"Up(R)"}},
        {N, kRUp, imMouseUp, imNone, true, {"Restore", "Up(R)"}},
        {N, kRDbl, imRightDoubleClick, imDoubleClick, true, {"Popup", "DblClick", "Restore"}},
        {N, kRDbl, imLeftDoubleClick, imNone, true, {"DblClick"}},
        // Middle button: never a click, no gesture of its own.
        {N, kMDown, imMouseDown, imNone, true, {"Restore", "Down(M)"}},
        {N, kMUp, imMouseUp, imMouseUp, true, {"Restore", "Popup", "Up(M)"}},
        {N, kMUp, imLeftClickUp, imRightClickUp, true, {"Up(M)"}},
        {N, kMDbl, imDoubleClick, imNone, true, {"Restore", "DblClick"}},
        {N, kMDbl, imLeftDoubleClick, imRightDoubleClick, true, {"DblClick"}},
        // Anything else does nothing.
        {N, kWheel, imMouseUp, imMouseDown, true, {}},
        {N, 0, imMouseUp, imMouseDown, true, {}},
        {static_cast<std::uint32_t>(kLUp), 0, imMouseUp, imMouseUp, true, {}},
        {N + 1, kLUp, imMouseUp, imMouseUp, true, {}},
    };
    int row = 0;
    for (const GestureCase &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "row " << row++ << ": message " << c.msg << " lParam " << c.lParam << " restoreOn "
                     << int(c.restoreOn) << " popupOn " << int(c.popupOn) << " onClick " << c.withOnClick);
        // The order of the set-up matters: the new component comes first, because menu, gestures
        // and handlers are all attached to it. The icon is never made visible, so the table also
        // shows that notifications are handled without that.
        delete tray;
        tray = new TTrayIcon(form.get());
        AttachPopupMenu();
        tray->SetRestoreOn(c.restoreOn);
        tray->SetPopupMenuOn(c.popupOn);
        LogEvents(c.withOnClick);
        log.clear();
        ui.ClearCalls();

        // Sent directly and not through Notify, because the last rows use other messages than the
        // tray one. The wParam of 7 is not the icon's id, so the outcome cannot depend on a
        // matching id.
        const std::intptr_t result = ui.Deliver(tray->Handle(), c.msg, 7, c.lParam);

        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(result, 0);
        // The logged actions are the real ones: a restore shows and fronts the application window,
        // a popup opens the attached menu.
        const auto restores = std::count(c.expected.begin(), c.expected.end(), "Restore");
        const auto popups = std::count(c.expected.begin(), c.expected.end(), "Popup");
        // Opening the menu brings a window to the front as well, either the active form or the
        // hidden window. Counting only the calls aimed at the application window keeps restores
        // apart from popups.
        int fronted = 0;
        for (const auto &call : ui.CallsOf("SetForegroundWindow"))
            if (call.target == AppWindow())
                ++fronted;
        EXPECT_EQ(fronted, restores);
        EXPECT_EQ(tray->PopupMenu()->PopupCount(), popups);
    }
}

// Windows sends the second press of a double click as a double-click message and not as another
// button-down. The log therefore has one Down but two Clicks, one for each release. No Popup
// appears although a menu is attached, since PopupMenuOn is still imNone.
TEST_F(TrayIconTest, LeftDoubleClickOrder) {
    AttachPopupMenu();
    LogEvents(true);
    for (std::intptr_t m : {kLDown, kLUp, kLDbl, kLUp})
        Notify(m);
    // RestoreOn keeps its value after construction, imDoubleClick.
    EXPECT_EQ(log, (std::vector<std::string>{"Down(L)", "Click", "Up(L)", "Restore", "DblClick", "Click",
                                             "Up(L)"}));
}

TEST_F(TrayIconTest, ShiftStateAndPositionAreReadWhenHandled) {
    struct Case {
        std::vector<int> keysDown;
        std::intptr_t mouseMessage;
        TShiftState expected;
    };
    const Case cases[] = {
        {{}, kMouseMove, 0},
        {{win::VK_SHIFT}, kMouseMove, ssShift},
        {{win::VK_CONTROL}, kLUp, ssCtrl | ssLeft},
        {{}, kLDown, ssLeft},
        {{win::VK_SHIFT, win::VK_MENU}, kRDown, ssShift | ssAlt | ssRight},
        {{win::VK_SHIFT, win::VK_CONTROL, win::VK_MENU}, kMUp, ssShift | ssCtrl | ssAlt | ssMiddle},
    };
    // Start values that no case expects, so a handler that was never called makes the first
    // comparison fail.
    TShiftState seenShift = 0xFFFF;
    int seenX = -1, seenY = -1;
    // Mouse moves are reported only while OnClick is assigned, so an empty handler is enough to
    // let the move cases through.
    tray->OnClick = [](TObject *) {};
    tray->OnMuuseMove = [&](TObject *, TShiftState s, int x, int y) {
        seenShift = s;
        seenX = x;
        seenY = y;
    };
    // Down and up pass their arguments on to the move handler, so all three events are checked
    // through the same three variables.
    tray->OnMouseDown = [&](TObject *sender, TMouseButton, TShiftState s, int x, int y) {
        tray->OnMuuseMove(sender, s, x, y);
    };
    tray->OnMouseUp = tray->OnMouseDown;
    int step = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << step);
        ui.keyStates.clear();
        for (int key : c.keysDown)
            ui.keyStates[key] = kKeyDown;
        // The position differs in each case: step 2 expects 102 and 698. A value left over from
        // the case before would not match.
        ui.cursorX = 100 + step;
        ui.cursorY = 700 - step;
        ui.ClearCalls();
        Notify(c.mouseMessage);
        EXPECT_EQ(seenShift, c.expected);
        EXPECT_EQ(seenX, 100 + step);
        EXPECT_EQ(seenY, 700 - step);
        // Shift, Ctrl, Alt asked in that order, then the cursor.
        std::vector<std::string> asked;
        // Comparing the complete list also proves that the state is read once per message. No
        // mouse button is asked for, so the button's flag in the shift state must come from the
        // message: a left release with Ctrl held gives ssCtrl | ssLeft.
        for (const auto &call : ui.calls)
            if (call.op == "GetKeyState")
                asked.push_back("key " + std::to_string(call.args.at(0)));
            else if (call.op == "GetCursorPos")
                asked.push_back("cursor");
        EXPECT_EQ(asked, (std::vector<std::string>{"key 16", "key 17", "key 18", "cursor"}));
        ++step;
    }
}

TEST_F(TrayIconTest, SessionMessages) {
    tray->SetVisible(true);
    // The answer 1 agrees to the end of the session. The icon stays, since the session may still
    // go on.
    EXPECT_EQ(ui.Deliver(tray->Handle(), win::WM_QUERYENDSESSION, 0, 0), 1);
    EXPECT_EQ(platform.shell.icons.size(), 1u);

    // wParam tells whether the session is really ending. The icon is removed for 0 as well as for
    // 1.
    for (std::uintptr_t endingNow : {0u, 1u}) {
        SCOPED_TRACE(testing::Message() << "WParam " << endingNow);
        // Makes the fake forget the icon, as otherwise the add on the next line would be refused
        // and raise an exception. Visible is still true from before, which does not stop
        // SetVisible from adding again.
        platform.shell.icons.clear();
        tray->SetVisible(true);
        platform.shell.notifies.clear();
        EXPECT_EQ(ui.Deliver(tray->Handle(), win::WM_ENDSESSION, endingNow, 0), 0);
        EXPECT_EQ(ShellMessages(), (std::vector<std::uint32_t>{win::NIM_DELETE}));
        EXPECT_TRUE(platform.shell.icons.empty());
        EXPECT_TRUE(tray->Visible());
    }
}

// ---------------------------------------------------------------------------------------------
// The notification area restarted

TEST_F(TrayIconTest, TaskbarCreatedAddsTheIconAgain) {
    AttachImages({L"TRAYBULB", L"TRAYPC"});
    tray->SetVisible(true);
    tray->SetHint(L"Vorlen屏幕分辨率设置v2.1");
    tray->SetIconIndex(1);
    // Registering the same name twice gives the same number, so this is the message the tray icon
    // itself listens for.
    const std::uint32_t taskbarCreated = ui.RegisterWindowMessage(L"TaskbarCreated");

    platform.shell.icons.clear(); // Explorer ended: its icons are gone
    platform.shell.notifies.clear();
    EXPECT_EQ(ui.Deliver(tray->Handle(), taskbarCreated, 0, 0), 0);
    ASSERT_EQ(ShellMessages(), (std::vector<std::uint32_t>{win::NIM_ADD}));
    const plat::NotifyIconRecord &added = platform.shell.notifies[0].record;
    EXPECT_EQ(TipOf(added), u"Vorlen屏幕分辨率设置v2.1");
    EXPECT_EQ(added.uFlags, win::NIF_MESSAGE | win::NIF_ICON | win::NIF_TIP);
    // The icon is added again from the current record, with the tip, its flag and the image chosen
    // last, not with what the first add carried.
    EXPECT_EQ(ResourceOf(added.hIcon), L"TRAYPC");
    EXPECT_EQ(platform.shell.icons.size(), 1u);
    EXPECT_EQ(app->HookCount(), 1);

    // A refused add is not reported.
    platform.shell.icons.clear();
    platform.shell.refuseAdd = true;
    // An exception would otherwise leave the window procedure in the middle of a message. The
    // refusal is swallowed, and Visible keeps the value the user of the component set.
    EXPECT_NO_THROW(ui.Deliver(tray->Handle(), taskbarCreated, 0, 0));
    EXPECT_TRUE(tray->Visible());
}

// The icon is shown and hidden again first, so the hidden window and the earlier add are behind
// it; Visible alone has to keep the component from adding.
TEST_F(TrayIconTest, TaskbarCreatedLeavesAHiddenIconHidden) {
    tray->SetVisible(true);
    tray->SetVisible(false);
    platform.shell.notifies.clear();
    ui.Deliver(tray->Handle(), ui.RegisterWindowMessage(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(platform.shell.notifies.empty());
    EXPECT_TRUE(platform.shell.icons.empty());
}

// ---------------------------------------------------------------------------------------------
// The application hook, Minimize and Restore

TEST_F(TrayIconTest, HookActsOnTheExactCommandCodes) {
    // The codes are compared whole, without masking the low four bits: 61472 is 0xF020 and
    // minimises, while 61473, 0xF021, does nothing. The same goes for 61728, 0xF120, and its
    // neighbour 61729.
    struct Case {
        std::uintptr_t command;
        int minimises, restores;
    };
    const Case cases[] = {
        {61472, 1, 0},                                              // SC_MINIMIZE
        {61473, 0, 0}, {61475, 0, 0}, {61487, 0, 0}, {61488, 0, 0}, // SC_MAXIMIZE
        {61728, 0, 1},                                              // SC_RESTORE
        {61729, 0, 0}, {61743, 0, 0},
    };
    // The hook is installed when the icon is shown; without this line the commands sent to the
    // application window would not reach the tray icon.
    tray->SetVisible(true);
    int minimised = 0, restored = 0;
    tray->OnMinimize = [&](TObject *) { ++minimised; };
    tray->OnRestore = [&](TObject *) { ++restored; };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command);
        // The direct AppHook call at the end of each pass runs the same handling again and raises
        // the counters once more, so they have to start from zero.
        minimised = restored = 0;
        ui.Deliver(AppWindow(), win::WM_SYSCOMMAND, c.command, 0);
        EXPECT_EQ(minimised, c.minimises);
        EXPECT_EQ(restored, c.restores);
        plat::Message m{win::WM_SYSCOMMAND, c.command, 0, 0};
        EXPECT_FALSE(tray->AppHook(m)); // the application's own handling always follows
    }
}

TEST_F(TrayIconTest, MinimizeHidesTheTaskbarButtonOnlyWithHide) {
    for (bool hide : {true, false}) {
        SCOPED_TRACE(testing::Message() << "Hide " << hide);
        tray->SetHide(hide);
        std::string lastCall;
        // The handler notes the last windowing call made before it ran. It refers to a variable of
        // this pass, so the next pass must assign a new handler before it minimises.
        tray->OnMinimize = [&](TObject *s) {
            EXPECT_EQ(s, tray);
            lastCall = ui.calls.empty() ? "" : ui.calls.back().Describe();
        };
        ui.ClearCalls();
        tray->Minimize();
        EXPECT_TRUE(app->IsMinimized());
        EXPECT_EQ(ShowWindowCount(AppWindow(), 0), hide ? 1 : 0);
        if (hide) {
            // If OnMinimize came before the hiding, the call it saw last would not be the
            // ShowWindow that hid the window.
            EXPECT_EQ(lastCall, ui.CallsOf("ShowWindow").back().Describe()); // OnMinimize last
        }
        // Brings the application back, so that the second pass also starts from a window that is
        // not minimised.
        tray->Restore();
    }
}

TEST_F(TrayIconTest, RestoreShowsAndFrontsTheApplicationWindow) {
    tray->SetHide(false);
    tray->Minimize();
    std::vector<std::string> tail;
    tray->OnRestore = [&](TObject *) {
        // Copies the last two calls at the moment OnRestore runs, which shows that both were made
        // before the event. With fewer than two calls the unsigned subtraction would wrap round to
        // a huge index, so the loop then starts at 0.
        for (std::size_t i = ui.calls.size() >= 2 ? ui.calls.size() - 2 : 0; i < ui.calls.size(); ++i)
            tail.push_back(ui.calls[i].op + " " + std::to_string(ui.calls[i].target) +
                           (ui.calls[i].args.empty() ? "" : " " + std::to_string(ui.calls[i].args[0])));
    };
    ui.ClearCalls();
    tray->Restore();
    EXPECT_FALSE(app->IsMinimized());
    const std::string w = std::to_string(AppWindow());
    EXPECT_EQ(tail, (std::vector<std::string>{"ShowWindow " + w + " 9", "SetForegroundWindow " + w}));
    EXPECT_EQ(ui.foreground, AppWindow());
    EXPECT_TRUE(ui.Window(AppWindow()).visible);
}

// ---------------------------------------------------------------------------------------------
// PopupAtCursor

TEST_F(TrayIconTest, PopupOwnerIsBroughtToTheFront) {
    // The application owns this form and frees it in TearDown.
    TForm *active = new TForm(Application);
    active->CreateHandle();
    ASSERT_NE(active->Handle(), 0u);
    struct Case {
        bool activeForm, menu;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "active form " << c.activeForm << " menu " << c.menu);
        Screen->SetActiveForm(c.activeForm ? active : nullptr);
        tray->SetPopupMenu(c.menu ? AttachPopupMenu() : nullptr);
        // The window that owns the menu is the active form if there is one, otherwise the tray
        // icon's hidden window.
        const plat::WindowHandle owner = c.activeForm ? active->Handle() : tray->Handle();
        ui.cursorX = 640;
        ui.cursorY = 790;
        plat::WindowHandle foregroundAtPopup = 0;
        // Takes the foreground window while the menu opens. Checking after the call would not be
        // enough: a popup menu whose owner is not in front at that time does not close when the
        // user clicks elsewhere. The handler refers to variables of this pass and is replaced in
        // the next.
        ui.onTrackPopup = [&](plat::MenuHandle, int, int) { foregroundAtPopup = ui.foreground; };
        ui.foreground = 0;
        ui.ClearCalls();

        tray->PopupAtCursor();

        // The owner comes to the front even when there is no menu to open.
        EXPECT_EQ(ui.foreground, owner);
        const auto tracks = ui.CallsOf("TrackPopupMenu");
        if (c.menu) {
            EXPECT_EQ(tray->PopupMenu()->PopupCount(), 1);
            EXPECT_EQ(tray->PopupMenu()->LastX(), 640);
            EXPECT_EQ(tray->PopupMenu()->LastY(), 790);
            EXPECT_EQ(foregroundAtPopup, owner);
            ASSERT_EQ(tracks.size(), 1u);
            EXPECT_EQ(tracks[0].args,
                      (std::vector<std::int64_t>{640, 790, static_cast<std::int64_t>(owner)}));
        } else {
            EXPECT_TRUE(tracks.empty());
        }
    }
    Screen->SetActiveForm(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Icons and animation

TEST_F(TrayIconTest, IconIndexWriterAndSetIconIndex) {
    AttachImages({L"TRAYBULB", L"TRAYPC"});
    tray->SetVisible(true);
    platform.shell.notifies.clear();
    const plat::IconHandle before = tray->IconData().hIcon;

    tray->SetIconIndexValue(1); // stores the number only
    EXPECT_EQ(tray->IconIndex(), 1);
    EXPECT_EQ(tray->IconData().hIcon, before);
    EXPECT_TRUE(platform.shell.notifies.empty());

    // The stored index is already 1, but SetIconIndex does not compare: it loads the image and
    // tells the shell anyway.
    tray->SetIconIndex(1);
    ASSERT_EQ(ShellMessages(), (std::vector<std::uint32_t>{win::NIM_MODIFY}));
    EXPECT_EQ(ResourceOf(platform.shell.notifies[0].record.hIcon), L"TRAYPC");
    tray->SetIconIndex(0);
    EXPECT_EQ(ResourceOf(platform.shell.notifies.back().record.hIcon), L"TRAYBULB");

    tray->SetDefaultIcon();
    EXPECT_EQ(ResourceOf(platform.shell.notifies.back().record.hIcon), AppIconResource());
    // One modify each for index 1, index 0 and the default icon.
    EXPECT_EQ(platform.shell.notifies.size(), 3u);
}

TEST_F(TrayIconTest, AnimationSteps) {
    struct Case {
        int start;
        std::vector<int> indexes;
    };
    // With three images the index moves up by one and goes to 0 once it would pass the last: 1
    // gives 2, 0, 1, 2. A start outside the list, such as 7, also leads to 0 and then 1, without
    // an error.
    const Case cases[] = {{1, {2, 0, 1, 2}}, {7, {0, 1}}, {2, {0}}};
    const std::wstring names[] = {L"TRAYBULB", L"TRAYPC", L"THIRD"};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start);
        delete tray;
        tray = new TTrayIcon(form.get());
        AttachImages({names[0].c_str(), names[1].c_str(), names[2].c_str()});
        tray->SetVisible(true);
        // Sets the starting number without loading an image, which is what allows a start of 7 in
        // a list of three.
        tray->SetIconIndexValue(c.start);
        tray->SetAnimate(true);
        EXPECT_TRUE(tray->Animate());
        EXPECT_TRUE(Timer()->Enabled());
        platform.shell.notifies.clear();
        std::vector<int> indexes;
        std::vector<std::wstring> shown, expectedShown;
        for (std::size_t i = 0; i < c.indexes.size(); ++i) {
            // The timer event is raised by hand, so the test waits for no real time. Index and
            // icon sent are both read after each step, because the number could advance without
            // the shell hearing of it.
            Timer()->Tick();
            indexes.push_back(tray->IconIndex());
            shown.push_back(ResourceOf(platform.shell.notifies.back().record.hIcon));
            expectedShown.push_back(names[c.indexes[i]]);
        }
        EXPECT_EQ(indexes, c.indexes);
        EXPECT_EQ(shown, expectedShown);
    }
}

TEST_F(TrayIconTest, AnimateNeedsAnImageList) {
    // With no image list the request is dropped, not kept for later: attaching a list does not
    // start the animation, so SetAnimate has to be called again below.
    tray->SetAnimate(true);
    EXPECT_FALSE(tray->Animate());
    EXPECT_FALSE(Timer()->Enabled());

    AttachImages({L"TRAYBULB", L"TRAYPC"});
    tray->SetAnimate(true);
    EXPECT_TRUE(tray->Animate());
    EXPECT_TRUE(Timer()->Enabled());
    tray->SetAnimate(false);
    EXPECT_FALSE(Timer()->Enabled());

    // The interval goes to the timer at once, even though the animation has just been stopped.
    tray->SetAnimateInterval(250);
    EXPECT_EQ(Timer()->Interval(), 250u);
    EXPECT_EQ(tray->AnimateInterval(), 250);
}

TEST_F(TrayIconTest, AssignedOnAnimateIsNeverCalled) {
    AttachImages({L"TRAYBULB", L"TRAYPC"});
    tray->SetAnimate(true);
    int called = 0;
    tray->OnAnimate = [&](TObject *) { ++called; };
    EXPECT_TRUE(static_cast<bool>(tray->OnAnimate));
    Timer()->Tick();
    EXPECT_EQ(called, 0);
    EXPECT_EQ(tray->IconIndex(), 1); // the timer still steps the icon
}

// The tray icon does not own its image list and menu, so it must drop its pointer when either is
// destroyed, or the next tick or popup would use freed memory.
TEST_F(TrayIconTest, RemovedComponentsAreForgotten) {
    TImageList *images = AttachImages({L"TRAYBULB", L"TRAYPC"});
    TPopupMenu *menu = AttachPopupMenu();
    tray->SetVisible(true);
    tray->SetAnimate(true);
    tray->SetIconIndex(1);
    const plat::IconHandle shown = tray->IconData().hIcon;

    // The notice that a component was inserted must not be taken for a removal, even when it names
    // the list in use.
    tray->Notification(images, opInsert);
    EXPECT_EQ(tray->Icons(), images);

    delete images;
    EXPECT_EQ(tray->Icons(), nullptr);
    EXPECT_EQ(tray->PopupMenu(), menu);
    // The icon shown is a copy of the tray icon's own, so it outlives the list it was taken from.
    EXPECT_EQ(tray->IconData().hIcon, shown);
    // Losing the images does not stop the animation. The timer keeps running, and a tick has to
    // cope with having no list: index and shell stay as they are.
    EXPECT_TRUE(tray->Animate());
    EXPECT_TRUE(Timer()->Enabled());
    platform.shell.notifies.clear();
    Timer()->Tick(); // nothing to step through
    EXPECT_EQ(tray->IconIndex(), 1);
    EXPECT_TRUE(platform.shell.notifies.empty());

    delete menu;
    EXPECT_EQ(tray->PopupMenu(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Loading and destruction

TEST_F(TrayIconTest, LoadingAppliesTheStoredFormThenLoaded) {
    TImageList *images = nullptr;
    TPopupMenu *menu = nullptr;
    int clicks = 0;
    const plat::IconHandle constructed = tray->IconData().hIcon; // replaced (and freed) at Loaded
    ASSERT_EQ(ResourceOf(constructed), AppIconResource());
    // The setters run here while the component counts as loading, and Loaded follows once the
    // block returns. The order is part of the test: images and menu come last, so what depends on
    // them has to wait for Loaded.
    form->LoadStored([&] {
        // The main window's stored settings, in declaration order; the references come last.
        tray->SetVisible(true);
        tray->SetHint(L"Vorlen屏幕分辨率设置v2.1");
        tray->SetHide(true);
        tray->SetRestoreOn(imNone);
        tray->SetPopupMenuOn(imRightClickUp);
        tray->SetIconIndexValue(0);
        tray->SetAnimateInterval(0);
        tray->OnClick = [&](TObject *) { ++clicks; };
        images = new TImageList(form.get());
        images->AddIconResource(L"TRAYBULB");
        images->AddIconResource(L"TRAYPC");
        menu = new TPopupMenu(form.get());
        tray->SetPopupMenu(menu);
        tray->SetIcons(images);
    });
    const auto &n = platform.shell.notifies;
    // The add comes from SetVisible, the first modify from SetHint and the second from Loaded. The
    // other setters, attaching the list included, send nothing while loading.
    ASSERT_EQ(ShellMessages(), (std::vector<std::uint32_t>{win::NIM_ADD, win::NIM_MODIFY, win::NIM_MODIFY}));
    // Added first with the application's icon and no tip.
    EXPECT_EQ(n[0].record.uFlags, win::NIF_MESSAGE | win::NIF_ICON);
    EXPECT_EQ(n[0].record.szTip[0], u'\0');
    EXPECT_EQ(n[0].record.hIcon, constructed);
    // Then the tip.
    EXPECT_EQ(n[1].record.uFlags, win::NIF_MESSAGE | win::NIF_ICON | win::NIF_TIP);
    EXPECT_EQ(TipOf(n[1].record), u"Vorlen屏幕分辨率设置v2.1");
    EXPECT_EQ(n[1].record.hIcon, constructed);
    // Then, at Loaded, image IconIndex of the list.
    EXPECT_EQ(ResourceOf(n[2].record.hIcon), L"TRAYBULB");
    EXPECT_EQ(TipOf(n[2].record), u"Vorlen屏幕分辨率设置v2.1");
    // Animate was not among the stored settings, so the timer stays off although there are images;
    // the stored interval of 0 is passed on unchanged.
    EXPECT_FALSE(Timer()->Enabled());
    EXPECT_EQ(Timer()->Interval(), 0u);
    EXPECT_FALSE(tray->IsLoading());

    // The start-up handler's tray set-up.
    tray->SetHide(true);
    tray->SetIconIndex(1);
    EXPECT_EQ(ResourceOf(platform.shell.notifies.back().record.hIcon), L"TRAYPC");

    // The stored gestures in effect: left release clicks, right release pops the menu, nothing restores.
    ui.ClearCalls();
    for (std::intptr_t m : {kLDown, kLUp, kLDbl, kLUp, kRDown, kRUp})
        Notify(m);
    // The two left releases make two clicks, the second one after the double click. The right
    // release opens the menu once.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(menu->PopupCount(), 1);
    // The popup itself brings a window to the front, so the check is that none of those calls aims
    // at the application window, as a restore would.
    for (const auto &call : ui.CallsOf("SetForegroundWindow"))
        EXPECT_NE(call.target, AppWindow());
}

TEST_F(TrayIconTest, LoadedWithoutImagesFallsBackToTheApplicationIcon) {
    TImageList *images = AttachImages({L"TRAYBULB", L"TRAYPC"});
    tray->SetIconIndex(1);
    // The list is detached before it is deleted, and the icon still shows TRAYPC from index 1. The
    // application's icon seen at the end must therefore have been put there by Loaded.
    tray->SetIcons(nullptr);
    delete images;
    form->LoadStored([&] {
        tray->SetAnimate(true); // stored while loading, even without images
        EXPECT_TRUE(tray->Animate());
    });
    // Loaded withdraws the stored flag when there are no images, so Animate and the timer agree
    // again.
    EXPECT_FALSE(tray->Animate());
    EXPECT_FALSE(Timer()->Enabled());
    EXPECT_EQ(ResourceOf(tray->IconData().hIcon), AppIconResource());
    EXPECT_TRUE(platform.shell.notifies.empty()); // not visible: nothing to tell the shell
}

// The flag is stored before the images exist, an order that would be refused outside loading.
// Loaded looks at both together and starts the timer.
TEST_F(TrayIconTest, LoadedStartsTheAnimationFromTheStoredFlag) {
    form->LoadStored([&] {
        tray->SetAnimate(true);
        AttachImages({L"TRAYBULB", L"TRAYPC"});
    });
    EXPECT_TRUE(tray->Animate());
    EXPECT_TRUE(Timer()->Enabled());
}

TEST_F(TrayIconTest, DestroyingAVisibleComponentRemovesIconHookAndWindow) {
    tray->SetVisible(true);
    int minimised = 0;
    tray->OnMinimize = [&](TObject *) { ++minimised; };
    const plat::WindowHandle hidden = tray->Handle();
    const int iconsBefore = ui.LiveIconCount();
    ASSERT_EQ(app->HookCount(), 1);

    delete tray;
    // The component has already left the form's list, so TearDown does not free it again.
    tray = nullptr;
    EXPECT_EQ(platform.shell.notifies.back().message, win::NIM_DELETE);
    EXPECT_TRUE(platform.shell.icons.empty());
    EXPECT_EQ(app->HookCount(), 0);
    EXPECT_FALSE(ui.Exists(hidden));
    EXPECT_EQ(ui.LiveIconCount(), iconsBefore - 1); // its icon went with it
    EXPECT_EQ(form->ComponentCount(), 0);

    // A hook left behind would call into the destroyed component on this command. Neither the
    // event nor the hiding of the window may happen now.
    ui.ClearCalls();
    ui.Deliver(AppWindow(), win::WM_SYSCOMMAND, win::SC_MINIMIZE, 0);
    EXPECT_EQ(minimised, 0);
    EXPECT_EQ(ShowWindowCount(AppWindow(), 0), 0);
}

TEST_F(TrayIconTest, DesignModeTouchesNeitherShellNorWindows) {
    // The hidden window comes only outside design (the timer, not animating, makes none either way).
    ui.ClearCalls();
    // Creates and destroys a running component to get the number to compare with: it makes one
    // window, so the designed one must make running - 1 = 0.
    delete new TTrayIcon(form.get());
    const int running = static_cast<int>(ui.CallsOf("CreateWindow").size());
    EXPECT_EQ(running, 1); // its hidden window; a timer that does not animate needs none
    EXPECT_TRUE(ui.CallsOf("SetTimer").empty());
    ui.ClearCalls();
    platform.shell.notifies.clear();

    // Owns the designed tray icon and its images. It is destroyed at the end of the test body,
    // before TearDown, while the application still exists.
    TComponent designer(nullptr);
    designer.SetDesigning(true);
    const int windowsBefore = ui.LiveWindowCount();
    auto *designed = new TTrayIcon(&designer);
    ASSERT_TRUE(designed->IsDesigning());
    EXPECT_EQ(designed->Handle(), 0u);
    // The record is not even given its size in design mode, just as there is no hidden window to
    // put in it.
    EXPECT_EQ(designed->IconData().cbSize, 0u);
    EXPECT_EQ(static_cast<int>(ui.CallsOf("CreateWindow").size()), running - 1);
    EXPECT_EQ(ui.LiveWindowCount(), windowsBefore + running - 1);
    EXPECT_TRUE(ui.CallsOf("RegisterWindowMessage").empty());

    // In design mode the setters store their values and the shell is not asked, so hiding an icon
    // that was never added raises no exception here.
    designed->SetVisible(true);
    EXPECT_TRUE(designed->Visible());
    designed->SetHint(L"tip");
    designed->SetVisible(false);
    EXPECT_FALSE(designed->Visible());

    auto *images = new TImageList(&designer);
    images->AddIconResource(L"TRAYBULB");
    designed->SetIcons(images);
    designed->SetAnimate(true);
    EXPECT_TRUE(designed->Animate());
    TTimer *timer = nullptr;
    for (TComponent *c : designed->Components())
        if (auto *t = dynamic_cast<TTimer *>(c))
            timer = t;
    ASSERT_NE(timer, nullptr);
    // SetAnimate keeps the flag but leaves the timer alone in design mode, unlike the call to
    // Loaded that follows.
    EXPECT_FALSE(timer->Enabled());
    designed->Loaded(); // sets the timer in design mode too
    EXPECT_TRUE(timer->Enabled());

    // Visible is false by now and no icon was ever added, so the destructor has no delete to send;
    // the empty list of shell calls covers the whole life of the designed component.
    delete designed;
    EXPECT_TRUE(platform.shell.notifies.empty());
    EXPECT_EQ(app->HookCount(), 0);
}

} // namespace
