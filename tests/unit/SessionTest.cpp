// The program among others: log-off and shut-down run the shut-down without a word, and a second start
// calls the running copy forward instead of running beside it.
#include "AppFixture.h"

#include "app/Program.h"

namespace {

constexpr std::uint32_t kTrue = 1;

class SessionTest : public AppTest {
  protected:
    // A resolution, a colour depth and an option changed, as a user leaves them before logging off.
    void ChangeThings() {
        UserClick(Form1->gengaiqueren); // unticked: no confirmations, and the save writes 0 for it
        UserClick(Form1->Button3);      // 1024 * 768
        UserClick(Form1->clzen16);
        ASSERT_EQ(platform.displays.Current(0), Mode(1024, 768, 16));
        platform.displays.calls.clear();
        platform.boxes.shown.clear();
    }

    // As the system ends a session: every top-level window is asked, then told.
    std::vector<std::intptr_t> EndSession(std::uintptr_t ending) {
        // The dialog and the About box have windows only once they have been shown.
        std::vector<plat::WindowHandle> windows = {Application->Handle(), Form1->Handle()};
        for (plat::WindowHandle w : {Form2->Handle(), AboutBox->Handle()})
            if (w != 0)
                windows.push_back(w);
        std::vector<std::intptr_t> answers;
        for (plat::WindowHandle w : windows)
            answers.push_back(ui.Deliver(w, win::WM_QUERYENDSESSION, 0, 0));
        for (plat::WindowHandle w : windows)
            ui.Deliver(w, win::WM_ENDSESSION, ending, 0);
        return answers;
    }
};

} // namespace

TEST_F(SessionTest, LogOffRestoresTheDisplaySavesAndEndsWithoutAMessage) {
    Start();
    ChangeThings();
    EXPECT_EQ(EndSession(kTrue), (std::vector<std::intptr_t>{1, 1})); // every window agrees
    EXPECT_EQ(platform.displays.Current(0), Mode(1280, 800, 32));
    EXPECT_EQ(platform.displays.Changes().size(), 2u); // the restore ran once, not once per window
    EXPECT_EQ(SetFile(), "1024 600\r\n800 480\r\n1 1 0");
    EXPECT_EQ(platform.files.replaceCalls.size(), 1u);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(SessionTest, LogOffFollowsTheTwoRestoreOptions) {
    Start();
    UserClick(Form1->tuicuzidonghuifu); // unticked: the resolution stays
    ChangeThings();
    EndSession(kTrue);
    EXPECT_EQ(platform.displays.Current(0), Mode(1024, 768, 32));
    EXPECT_EQ(SetFile(), "1024 600\r\n800 480\r\n0 1 0");
}

// Whether the settings file is there but read-only, or missing.
class LogOffSave : public SessionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LogOffSave, AFailureIsNotShown) {
    const bool readOnly = GetParam();
    if (readOnly)
        platform.files.attributes[L"C:\\Vorlen\\set"] = fake::FakeFiles::kReadOnly;
    else
        platform.files.files.clear(); // no settings file at all
    Start();
    EndSession(kTrue);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(platform.files.files.size(), readOnly ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, LogOffSave, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? "ReadOnly" : "Missing";
                         });

TEST_F(SessionTest, ACancelledLogOffChangesNothing) {
    Start();
    ChangeThings();
    EndSession(0);
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(platform.displays.Changes().empty());
    EXPECT_TRUE(platform.files.replaceCalls.empty());
    // The program runs on and shows its messages as before.
    UserClick(Form1->baocun);
    platform.files.files.clear();
    UserClick(Form1->baocun);
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"设置文件不存在,无法保存  C:\\Vorlen\\set"});
}

TEST_F(SessionTest, ASecondStartCallsTheFirstCopyAndTouchesNothing) {
    platform.instances.firstCopy = false;
    ui.loopActions.push_back([] { FAIL() << "a second copy never runs its message loop"; });
    EXPECT_EQ(ProgramMain(), 0);
    EXPECT_EQ(platform.instances.claims, std::vector<std::wstring>{kAppTitle});
    EXPECT_EQ(platform.instances.calls, std::vector<std::wstring>{kComeForwardMessage});
    EXPECT_TRUE(platform.displays.calls.empty());
    EXPECT_TRUE(platform.files.replaceCalls.empty());
    EXPECT_TRUE(platform.shell.notifies.empty());
    EXPECT_EQ(ui.LiveWindowCount(), 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SessionTest, TheFirstCopyComesForwardWhenCalled) {
    Start();
    Application->Run(); // shows the main form; the fake's loop returns at once
    const std::uint32_t call = ui.RegisterWindowMessage(kComeForwardMessage);
    struct Case {
        const char *name;
        std::function<void()> before;
    };
    const std::vector<Case> cases = {
        {"in the tray", [] { Form1->TrayIcon1Click(nullptr); }},
        {"behind another window", [this] { ui.foreground = 0; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        ui.Deliver(Application->Handle(), call, 0, 0);
        EXPECT_FALSE(Application->IsMinimized());
        EXPECT_TRUE(ui.IsVisible(Form1->Handle()));
        EXPECT_TRUE(ui.IsVisible(Application->Handle())); // the taskbar button is back
        EXPECT_EQ(ui.foreground, Form1->Handle());
    }
    EXPECT_EQ(platform.shell.icons.size(), 1u); // the tray icon stays, once
    EXPECT_TRUE(platform.displays.calls.empty());
}

// A second start while the first copy shows a box of its start-up (the settings file missing or
// broken, a colour depth it does not know): the box comes forward, nothing is shown early, no
// command reaches a window not made yet, and the start goes on as without the second start.
TEST_F(SessionTest, ASecondStartDuringAStartUpBoxBringsTheBoxForwardAndShowsNothing) {
    struct Case {
        const char *name;
        std::function<void()> fault;
        std::wstring box;
    };
    const std::vector<Case> cases = {
        {"no settings file", [this] { platform.files.files.clear(); },
         L"设置文件不存在,无法读取  C:\\Vorlen\\set"},
        {"a broken settings file", [this] { platform.files.files[L"C:\\Vorlen\\set"] = "1024 x"; },
         L"设置文件数据有错误！  C:\\Vorlen\\set"},
        {"an unknown colour depth", [this] { platform.displays.Current(0).bitsPerPixel = 15; },
         L"我认不出你的显示器颜色质量，例如 真彩色 16位或32位，你真够牛的！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        platform.files.files[L"C:\\Vorlen\\set"] = kDefaultSettings;
        platform.displays.Current(0) = Mode(1280, 800, 32);
        platform.boxes.shown.clear();
        platform.boxes.broughtForward = 0;
        ResetProgramState();
        Form1 = nullptr; // as the program loads: no window made yet
        Form2 = nullptr;
        AboutBox = nullptr;
        c.fault();
        int calls = 0;
        platform.boxes.whileShown = [&](const fake::FakeMessageBoxes::Box &box) {
            if (box.text != c.box)
                return win::IDOK;
            ++calls;
            ui.foreground = 0; // the second start has the foreground
            ui.Deliver(Application->Handle(), ui.RegisterWindowMessage(kComeForwardMessage), 0, 0);
            EXPECT_EQ(platform.boxes.broughtForward, 1);
            EXPECT_FALSE(ui.IsVisible(Form1->Handle()));
            EXPECT_EQ(ui.foreground, 0u);
            // Every command that opens the dialog or the About box, while they are not made yet.
            EXPECT_EQ(Form2, nullptr);
            EXPECT_EQ(AboutBox, nullptr);
            UserClick(Form1->BitBtn1);
            UserClick(Form1->BitBtn2);
            UserClick(Form1->N13);
            EXPECT_EQ(Form2, nullptr);
            return win::IDOK;
        };
        // Then the user goes on: every button that opens a window works.
        ui.loopActions.push_back([this] {
            EXPECT_TRUE(ui.IsVisible(Form1->Handle()));
            EXPECT_EQ(ui.foreground, Form1->Handle());
            EXPECT_EQ(platform.shell.icons.size(), 1u); // one tray icon
            UserClick(Form1->BitBtn1);
            EXPECT_TRUE(ui.IsVisible(Form2->Handle()));
            EXPECT_EQ(Form2->Edit1->Text(), L"1024");
            UserClick(Form2->Button2);
            UserClick(Form1->BitBtn2);
            EXPECT_TRUE(ui.IsVisible(Form2->Handle()));
            EXPECT_EQ(Form2->Edit1->Text(), L"800");
            UserClick(Form2->Button2);
            UserClick(Form1->N13);
            EXPECT_TRUE(ui.IsVisible(AboutBox->Handle()));
            UserClick(AboutBox->OKButton);
            Form1->Perform(win::WM_CLOSE);
        });
        EXPECT_EQ(ProgramMain(), 0);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(platform.boxes.broughtForward, 1);
        EXPECT_TRUE(platform.shell.icons.empty());
        platform.boxes.whileShown = nullptr;
    }
}

// A box of the running program ("resolution set"): a second start, or the application window's
// activation (its taskbar button), brings the box forward and leaves the windows beneath it as
// they are, in the tray or not.
TEST_F(SessionTest, ASecondStartDuringABoxBringsTheBoxForward) {
    Start();
    Application->Run();
    const std::uint32_t call = ui.RegisterWindowMessage(kComeForwardMessage);
    struct Case {
        const char *name;
        bool inTray;
        std::function<void()> during;
    };
    const std::vector<Case> cases = {
        {"a second start", false, [&] { ui.Deliver(Application->Handle(), call, 0, 0); }},
        {"a second start, in the tray", true, [&] { ui.Deliver(Application->Handle(), call, 0, 0); }},
        {"the taskbar button", false,
         [&] { ui.Deliver(Application->Handle(), win::WM_ACTIVATE, win::WA_ACTIVE, 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.inTray)
            Form1->TrayIcon1Click(nullptr);
        platform.boxes.broughtForward = 0;
        platform.boxes.shown.clear();
        bool mainShown = false;
        platform.boxes.whileShown = [&](const fake::FakeMessageBoxes::Box &) {
            mainShown = ui.IsVisible(Form1->Handle());
            ui.foreground = 0;
            c.during();
            EXPECT_EQ(platform.boxes.broughtForward, 1);
            EXPECT_EQ(ui.foreground, 0u); // the main window did not come over its box
            EXPECT_EQ(ui.IsVisible(Form1->Handle()), mainShown);
            EXPECT_EQ(Application->IsMinimized(), c.inTray);
            return win::IDOK;
        };
        UserClick(Form1->Button3);
        EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"当前屏幕分辨率设置为：1024*768"});
        EXPECT_EQ(mainShown, !c.inTray);
        platform.boxes.whileShown = nullptr;
        // With the box answered, the call brings the main window forward again.
        ui.Deliver(Application->Handle(), call, 0, 0);
        EXPECT_EQ(ui.foreground, Form1->Handle());
        EXPECT_FALSE(Application->IsMinimized());
        EXPECT_EQ(platform.boxes.broughtForward, 1);
    }
    EXPECT_EQ(platform.shell.icons.size(), 1u);
}

// The tray menu's exit chosen while a start-up box is open: the program ends without showing its
// window, and the start-up's later steps do not run a second shut-down.
TEST_F(SessionTest, AnExitFromTheTrayDuringAStartUpBoxShowsNothing) {
    platform.files.files.clear();
    bool exited = false;
    platform.boxes.whileShown = [&](const fake::FakeMessageBoxes::Box &box) {
        if (box.text.rfind(L"设置文件不存在,无法读取", 0) == 0) {
            UserClick(Form1->N5);
            exited = true;
        }
        return win::IDOK;
    };
    ui.loopActions.push_back([] { FAIL() << "the message loop does not run after the exit"; });
    EXPECT_EQ(ProgramMain(), 0);
    EXPECT_TRUE(exited);
    for (const fake::UiCall &call : ui.CallsOf("ShowWindow"))
        EXPECT_EQ(call.args, std::vector<std::int64_t>{win::SW_HIDE}) << call.Describe();
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"设置文件不存在,无法读取  C:\\Vorlen\\set",
                                                  L"设置文件不存在,无法保存  C:\\Vorlen\\set"}));
    EXPECT_TRUE(platform.shell.icons.empty());
}
