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
