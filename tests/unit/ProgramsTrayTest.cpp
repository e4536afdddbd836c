// The tray program with listed programs: nothing of it without a list, the watching once the window is
// up, the tray item that pauses it, a refusal in a balloon, and what exit puts back.
#include "AppFixture.h"

#include <algorithm>

namespace {

const std::wstring kIni = L"C:\\Vorlen\\Vorlen.ini";
const plat::DisplayMode kStart{1280, 800, 32, 60}, k800{800, 600, 32, 60};
const fake::FakeProcesses::Process kGame{41, L"vgame.exe", L"C:\\Games\\vgame.exe", 110};

class ProgramsTrayTest : public AppTest {
  protected:
    // The ini has to be in the fake files before Start. The pass over the messages then runs what
    // the program posted to its own window, such as the start of the watching.
    void StartWith(const std::string &ini) {
        platform.files.files[kIni] = ini;
        Start();
        ui.ProcessMessages();
    }
    // Rebuilds the popup before reading it, so that items added since the last look show.
    // Separators come out as empty texts.
    std::vector<std::wstring> TrayTexts() {
        std::vector<std::wstring> texts;
        Form1->PopupMenu1->Rebuild();
        for (const auto &item : ui.Menu(Form1->PopupMenu1->Handle()).items)
            texts.push_back(item.text);
        return texts;
    }
    // A fatal assertion here ends this helper and not the test that called it; it keeps the next
    // line from following a null pointer.
    void Tick() {
        ASSERT_NE(Form1->ProgramTimer, nullptr);
        Form1->ProgramTimer->Tick();
    }
};

// Thirteen texts, the exit item last with a separator before it. The test of the listed program
// relies on that when it inserts two more at end() - 1.
const std::vector<std::wstring> kUsualTray = {
    L"恢复系统原来的设置", L"", L"800 * 600",        L"", L"1024 * 768", L"", L"1280 * 800", L"",
    L"自定义 1024 * 600",  L"", L"自定义 800 * 480", L"", L"退出"};

} // namespace

TEST_F(ProgramsTrayTest, WithoutListedProgramsNothingIsWatched) {
    const char *const files[] = {nullptr, "[Display]\r\nnumber=2\r\n", "[Programs]\r\n; none yet\r\n",
                                 "[Programs]\r\nvgame.exe=800x\r\n"};
    for (const char *file : files) {
        SCOPED_TRACE(file ? file : "no Vorlen.ini");
        platform.files.files.erase(kIni);
        if (file)
            platform.files.files[kIni] = file;
        // The game runs in all four rounds, so a list count of 0 means that nobody looked, not
        // that nothing was found.
        platform.processes.running = {kGame};
        Start();
        ui.ProcessMessages();
        EXPECT_EQ(Form1->ProgramTimer, nullptr);
        EXPECT_EQ(Form1->zanting, nullptr);
        const auto posts = ui.CallsOf("PostMessage"); // nothing put off until the window is up
        EXPECT_TRUE(std::none_of(posts.begin(), posts.end(),
                                 [](const fake::UiCall &c) { return c.target == Form1->Handle(); }));
        EXPECT_EQ(TrayTexts(), kUsualTray);
        EXPECT_EQ(platform.processes.lists, 0);
        EXPECT_TRUE(platform.displays.calls.empty());
        // The framework tears down once, after the test body, so each round closes and resets by
        // hand. After the last round TearDown therefore runs a second time.
        Close();
        TearDown();
        ResetProgramState();
    }
}

TEST_F(ProgramsTrayTest, AListedProgramSwitchesOnTheTimerAndExitPutsItBack) {
    platform.processes.running = {kGame};
    StartWith("[Programs]\r\nvgame.exe=800x600\r\n");
    ASSERT_NE(Form1->ProgramTimer, nullptr);
    EXPECT_TRUE(Form1->ProgramTimer->Running());
    EXPECT_EQ(Form1->ProgramTimer->Interval(), 1000u);
    EXPECT_EQ(platform.displays.Current(0), kStart); // the first look comes with the timer's first tick
    EXPECT_EQ(platform.processes.lists, 0);
    Tick();
    EXPECT_EQ(platform.displays.Current(0), k800);
    std::vector<std::wstring> tray = kUsualTray;
    tray.insert(tray.end() - 1, {L"暂停程序专用分辨率", L""});
    EXPECT_EQ(TrayTexts(), tray);

    platform.processes.running.clear();
    Tick();
    EXPECT_EQ(platform.displays.Current(0), kStart);
    // The game is left running from here on, so the return to 1280x800 at the end comes from
    // closing, not from a tick that missed the program.
    platform.processes.running = {kGame};
    Tick();
    EXPECT_EQ(platform.displays.Current(0), k800);
    Close();
    EXPECT_EQ(platform.displays.Current(0), kStart);
    EXPECT_TRUE(platform.shell.balloons.empty());
}

TEST_F(ProgramsTrayTest, PausingPutsTheModeBackAndStopsSwitching) {
    platform.processes.running = {kGame};
    StartWith("[Programs]\r\nvgame.exe=800x600\r\n");
    Tick();
    ASSERT_EQ(platform.displays.Current(0), k800);
    // The mode goes back on the click itself. The two ticks after it, with the game still running,
    // must not switch again.
    UserClick(Form1->zanting);
    EXPECT_TRUE(Form1->zanting->Checked());
    EXPECT_EQ(platform.displays.Current(0), kStart);
    Tick();
    Tick();
    EXPECT_EQ(platform.displays.Current(0), kStart);
    UserClick(Form1->zanting);
    EXPECT_FALSE(Form1->zanting->Checked());
    Tick();
    EXPECT_EQ(platform.displays.Current(0), k800);
}

TEST_F(ProgramsTrayTest, ARefusedModeIsToldOnceInABalloonAndABrokenLineNoted) {
    platform.processes.running = {kGame};
    StartWith("[Programs]\r\nbroken.exe=800\r\nvgame.exe=1024x600\r\n");
    // Both ticks find the game with a mode the display refuses, and the second must stay silent.
    // The line without a height goes to the trace and does not spoil the good line after it.
    Tick();
    Tick();
    ASSERT_EQ(platform.shell.balloons.size(), 1u);
    EXPECT_EQ(platform.shell.balloons[0].text, L"显示器不接受 vgame.exe 的显示模式 1024x600（BADMODE）。");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(platform.displays.Current(0), kStart);
    ASSERT_EQ(platform.trace.lines.size(), 1u);
    EXPECT_NE(platform.trace.lines[0].find("broken.exe=800"), std::string::npos);
}
