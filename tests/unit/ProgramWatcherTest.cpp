// The programs of Vorlen.ini's [Programs] and the watcher that gives them their modes: the lines as
// read, then the process list over time and what each look at it switches and puts back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ProgramList.h"
#include "app/ProgramWatcher.h"
#include "platform/Messages.h"
#include "platform/fake/FakeDisplayDevices.h"
#include "platform/fake/FakeHotkeys.h"
#include "platform/fake/FakeProcesses.h"

namespace {

// ---- The list -------------------------------------------------------------------------------

struct LineCase {
    // Held as narrow UTF-8 text, since TIniText parses bytes; the wide name expected in entry is
    // what the reader makes of it.
    const char *line; // under [Programs]
    bool read;
    // Compared only when read is true, so the refused lines leave it as {}.
    TProgramMode entry;
};

// The numbers in entry run width, height, rate, depth: "1024x768@60:16" becomes {1024, 768, 60,
// 16}. plat::DisplayMode further down puts the depth before the rate, so values can't be copied
// from one to the other as they stand. A 0 marks a part the line doesn't give: "640x480:8,2" has a
// depth and display 2 but no rate, hence {640, 480, 0, 8} and L"2". The flag after the name is
// true when the name contains a folder, with either kind of slash.
const LineCase kLineCases[] = {
    {"game.exe=800x600", true, {L"game.exe", false, {800, 600, 0, 0}, L""}},
    {"  Game.EXE  =  1024x768@75  ", true, {L"Game.EXE", false, {1024, 768, 75, 0}, L""}},
    {"old.exe=1024x768@60:16", true, {L"old.exe", false, {1024, 768, 60, 16}, L""}},
    {"old.exe=640x480:8,2", true, {L"old.exe", false, {640, 480, 0, 8}, L"2"}},
    {"cap.exe=800x600, \\\\.\\DISPLAY2 ", true, {L"cap.exe", false, {800, 600, 0, 0}, L"\\\\.\\DISPLAY2"}},
    {"C:\\Games\\Old\\game.exe=800x600", true, {L"C:\\Games\\Old\\game.exe", true, {800, 600, 0, 0}, L""}},
    {"D:/Spiele/game.exe=800x600", true, {L"D:/Spiele/game.exe", true, {800, 600, 0, 0}, L""}},
    {"游戏.exe=800x600", true, {L"游戏.exe", false, {800, 600, 0, 0}, L""}},
    {"game.exe=1024x", false, {}},
    {"game.exe=x768", false, {}},
    {"game.exe=0x0", false, {}},
    {"game.exe=-800x600", false, {}},
    {"game.exe=99999999999x1", false, {}},
    {"game.exe=", false, {}},
    {"game.exe=800x600,", false, {}},
    {"game.exe=800x600 fast", false, {}},
    {"=800x600", false, {}},
    {"no equals sign", false, {}},
};

TEST(ProgramList, EachLineReadOrSkipped) {
    for (const LineCase &c : kLineCases) {
        SCOPED_TRACE(c.line);
        TIniText ini;
        // last.exe comes after the line under test, so a reader that gave up at a bad line would
        // return nothing. That also fixes the counts below: two entries when the line is good, one
        // when it is skipped.
        ini.Parse(std::string("[Programs]\r\n") + c.line + "\r\nlast.exe=800x600\r\n");
        fake::FakeTrace skipped;
        const std::vector<TProgramMode> list = ReadProgramModes(ini, &skipped);
        ASSERT_EQ(list.size(), c.read ? 2u : 1u);
        EXPECT_EQ(list.back().name, L"last.exe"); // a broken line does not stop the reading
        if (c.read) {
            EXPECT_EQ(list.front(), c.entry);
            EXPECT_TRUE(skipped.lines.empty());
        } else {
            ASSERT_EQ(skipped.lines.size(), 1u); // named in the trace, as far as 40 bytes go
            // substr stops at the end of a shorter line, so each refused line of the table, all
            // under 40 bytes, has to appear whole right after the section's name.
            EXPECT_NE(skipped.lines[0].find("Vorlen.ini [Programs] " + std::string(c.line).substr(0, 40)),
                      std::string::npos);
        }
    }
}

TEST(ProgramList, OnlyTheProgramsSectionAndWrittenBackTheSame) {
    TIniText ini;
    // Section names match in any case, and a section that appears twice counts as one. The decoys
    // are game.exe before the first header and under [Hotkeys], the comment line, and b.exe under
    // [Display]. The value of b.exe shows which of its two lines was read: 800x600:32,2 stands
    // under [PROGRAMS], plain 800x600 under [Display].
    ini.Parse(
        "game.exe=800x600\r\n[Hotkeys]\r\npreset1=Ctrl+Alt+1\r\ngame.exe=1024x768\r\n"
        "[programs]\r\n; a comment\r\na.exe=1024x768@75:16,\\\\.\\DISPLAY2\r\n[Display]\r\nb.exe=800x600\r\n"
        "[PROGRAMS]\r\nb.exe=800x600:32,2\r\n");
    const std::vector<TProgramMode> list = ReadProgramModes(ini);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, L"a.exe");
    EXPECT_EQ(ProgramModeValue(list[0]), "1024x768@75:16,\\\\.\\DISPLAY2");
    EXPECT_EQ(list[1].name, L"b.exe");
    EXPECT_EQ(ProgramModeValue(list[1]), "800x600:32,2");
    // Reading, writing and reading again must give an equal entry; otherwise saving the list would
    // change what a program gets.
    TProgramMode again;
    ASSERT_TRUE(ParseProgramMode("a.exe", ProgramModeValue(list[0]), again));
    EXPECT_EQ(again, list[0]);

    // A file without the section is an ordinary case and gives an empty list.
    TIniText empty;
    empty.Parse("[Hotkeys]\r\npreset1=Ctrl+Alt+1\r\n");
    EXPECT_TRUE(ReadProgramModes(empty).empty());
}

TEST(ProgramList, NamesMatchTheImageAndPathsTheFullPath) {
    // One entry is a bare name and one a full path. The path is written with forward slashes while
    // the cases use backslashes. Reading keeps the slashes as written, so it is the comparison
    // that has to treat both alike.
    TProgramMode byName, byPath;
    ASSERT_TRUE(ParseProgramMode("Game.exe", "800x600", byName));
    ASSERT_TRUE(ParseProgramMode("C:/Games/Old/game.exe", "800x600", byPath));
    struct Case {
        const wchar_t *path;
        // Expected results: name for the entry byName, path_ for the entry byPath.
        bool name, path_;
    } const cases[] = {
        {L"C:\\Games\\Old\\game.exe", true, true},
        {L"c:\\games\\old\\GAME.exe", true, true},
        {L"D:\\Other\\game.exe", true, false},
        {L"game.exe", true, false},
        {L"", false, false}, // its path could not be read
        {L"C:\\Games\\Old\\game.exe.bak", false, false},
        {L"C:\\Games\\Old\\agame.exe", false, false},
        {L"C:\\Games\\Old\\game.exe\\other.exe", false, false},
        {L"ame.exe", false, false},
    };
    // The near misses keep the comparison on whole names: "agame.exe" ends with the listed name,
    // "game.exe.bak" begins with it, "ame.exe" is its tail, and in the last folder case game.exe
    // is a folder and not the image.
    for (const Case &c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.path));
        EXPECT_EQ(ProgramMatches(byName, c.path), c.name);
        EXPECT_EQ(ProgramMatches(byPath, c.path), c.path_);
    }
}

TEST(ProgramList, Utf8BothWays) {
    EXPECT_EQ(WideFromUtf8("\xE6\xB8\xB8\xE6\x88\x8F.exe"), L"游戏.exe");
    EXPECT_EQ(Utf8FromWide(L"游戏.exe"), "\xE6\xB8\xB8\xE6\x88\x8F.exe");
    // The letter after the escape must not be a hex digit: in "\xA9b" the compiler would take b as
    // part of the escape.
    EXPECT_EQ(WideFromUtf8("a\xC3\xA9z"), L"a\u00E9z");
    // A bad sequence gives one U+FFFD per byte and decoding goes on at the next byte, so the z
    // survives here, the two bytes of the cut character give two marks and the three of the
    // surrogate give three.
    EXPECT_EQ(WideFromUtf8("a\xFFz"), L"a\uFFFDz");                 // not UTF-8
    EXPECT_EQ(WideFromUtf8("a\xE6\xB8"), L"a\uFFFD\uFFFD");         // cut short
    EXPECT_EQ(WideFromUtf8("\xC0\xAF"), L"\uFFFD\uFFFD");           // an overlong slash
    EXPECT_EQ(WideFromUtf8("\xED\xA0\x80"), L"\uFFFD\uFFFD\uFFFD"); // a surrogate
}

// ---- The watcher ----------------------------------------------------------------------------

using Process = fake::FakeProcesses::Process;
// Width, height, depth, rate. The scenarios set display 1 themselves, but display 2, and both
// displays in the single tests below, are used as the fake sets them up, so these two values must
// stay equal to its defaults.
const plat::DisplayMode kStart{1280, 800, 32, 60};  // display 1 as found
const plat::DisplayMode kSecond{1024, 768, 32, 60}; // display 2 as found

Process P(std::uint32_t pid, const wchar_t *image, std::uint64_t created,
          const wchar_t *folder = L"C:\\Games\\") {
    // The path is folder plus image. With the default folder kGame becomes C:\Games\vgame.exe,
    // which is the path the full-path scenario lists.
    return {pid, image, std::wstring(folder) + image, created};
}

// What happens between the previous look and this one, before the process list is replaced.
enum class Before { Nothing, UserSwitch, Pause, Resume };

struct Step {
    std::vector<Process> running;
    // Modes expected after the look. Display 1 has no default, so each step has to say what it
    // expects there; display 2 is taken as untouched unless given.
    plat::DisplayMode display1;
    plat::DisplayMode display2 = kSecond;
    // Number of refusals told by this look alone, not a running total. A refusal told earlier and
    // still standing counts 0.
    int refusals = 0;
    Before before = Before::Nothing;
};

struct Scenario {
    const char *name;
    const char *programs; // the [Programs] lines
    std::vector<Step> steps;
    // Last, so that a scenario which begins in the usual mode can leave it out.
    plat::DisplayMode start = kStart;
};

// The creation times, 100, 110 and 120, decide who wins: with kGame and kOther both running and
// listed for the same display, kOther was created later and its mode is the one in force.
const Process kLauncher = P(40, L"launcher.exe", 100);
const Process kGame = P(41, L"vgame.exe", 110);
const Process kOther = P(42, L"other.exe", 120);
const plat::DisplayMode k800{800, 600, 32, 60}, k1024{1024, 768, 32, 60};

// Each step is the process list, display 1 after the look, then optionally display 2, the refusals
// and the event before it. A process with an empty path and creation time 0 is one that could not
// be opened. The user's switch, traced: look 1 sets 800x600 over 1280x800; the user picks
// 1024x768; look 2 finds a mode that is not the watcher's and lets go; at look 3 the program has
// ended and 1024x768 stays; look 4 finds it started again and remembers 1024x768, which look 5
// puts back.
const Scenario kScenarios[] = {
    {"a listed program switches while it runs, then the mode comes back",
     "vgame.exe=800x600\r\n",
     {{{}, kStart},
      {{kLauncher}, kStart},
      {{kLauncher, kGame}, k800},
      {{kLauncher, kGame}, k800},
      {{kLauncher}, kStart}}},
    {"its id given to another program after its end: not taken for it",
     "vgame.exe=800x600\r\n",
     {{{kGame}, k800}, {{}, kStart}, {{P(kGame.pid, L"notepad.exe", 900)}, kStart}}},
    {"the id of another program that ended given to a listed one: its mode",
     "vgame.exe=800x600\r\n",
     {{{P(77, L"notepad.exe", 10)}, kStart}, {{}, kStart}, {{P(77, L"vgame.exe", 900)}, k800}, {{}, kStart}}},
    {"a process that cannot be opened (yet: still starting) is looked at again at each look",
     "vgame.exe=800x600\r\n",
     {{{{44, L"vgame.exe", L"", 0}}, kStart},
      {{{44, L"vgame.exe", L"", 0}}, kStart},
      {{P(44, L"vgame.exe", 130)}, k800},
      {{}, kStart}}},
    {"matched without regard to case",
     "VGame.Exe=800x600\r\n",
     {{{P(7, L"VGAME.EXE", 5)}, k800}, {{}, kStart}}},
    {"the launcher that started it exits: the mode stays until the program ends",
     "vgame.exe=800x600\r\n",
     {{{kLauncher}, kStart}, {{kLauncher, kGame}, k800}, {{kGame}, k800}, {{kGame}, k800}, {{}, kStart}}},
    {"A then B: B wins, the mode comes back after both, A's again in between",
     "vgame.exe=800x600\r\nother.exe=1024x768\r\n",
     {{{kGame}, k800}, {{kGame, kOther}, k1024}, {{kOther}, k1024}, {{kGame, kOther}, k1024}, {{}, kStart}}},
    {"B then A ends: A's mode while it alone runs",
     "vgame.exe=800x600\r\nother.exe=1024x768\r\n",
     {{{kGame, kOther}, k1024}, {{kGame}, k800}, {{}, kStart}}},
    {"two found in one look: the one created last wins, whatever the list's or the pids' order",
     "other.exe=1024x768\r\nvgame.exe=800x600\r\n",
     {{{P(90, L"vgame.exe", 300), P(10, L"other.exe", 200)}, k800}, {{}, kStart}}},
    {"a user's switch while it runs: nothing is put back; its next start comes back to the user's mode",
     "vgame.exe=800x600\r\n",
     {{{kGame}, k800},
      {{kGame}, k1024, kSecond, 0, Before::UserSwitch},
      {{}, k1024},
      {{kGame}, k800},
      {{}, k1024}}},
    {"a user's switch, then another listed program: its mode, and still nothing put back",
     "vgame.exe=800x600\r\nother.exe=1280x800\r\n",
     {{{kGame}, k800},
      {{kGame}, k1024, kSecond, 0, Before::UserSwitch},
      {{kGame, kOther}, kStart},
      {{}, kStart}}},
    {"a refused mode is told once per start of the program and changes nothing",
     "vgame.exe=1024x600\r\n",
     {{{kGame}, kStart, kSecond, 1},
      {{kGame}, kStart},
      {{}, kStart},
      {{P(43, L"vgame.exe", 500)}, kStart, kSecond, 1}}},
    {"a refused mode of the later one leaves the earlier one's",
     "vgame.exe=800x600\r\nother.exe=1024x600\r\n",
     {{{kGame}, k800}, {{kGame, kOther}, k800, kSecond, 1}, {{kGame}, k800}, {{}, kStart}}},
    {"a display that is not there is told once",
     "vgame.exe=800x600,7\r\n",
     {{{kGame}, kStart, kSecond, 1}, {{kGame}, kStart}, {{}, kStart}}},
    {"the display by number: display 2 only",
     "vgame.exe=800x600,2\r\n",
     {{{kGame}, kStart, k800}, {{}, kStart, kSecond}}},
    {"the display by device name, in any case",
     "vgame.exe=800x600,\\\\.\\display2\r\n",
     {{{kGame}, kStart, k800}, {{}, kStart, kSecond}}},
    {"the display by its monitor's stable ID, in any case",
     "vgame.exe=800x600,\\\\?\\display#fake0002#4&1a2b3c&0&uid2#{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7}\r\n",
     {{{kGame}, kStart, k800}, {{}, kStart, kSecond}}},
    {"two displays, two programs: each its own, each put back",
     "vgame.exe=800x600,2\r\nother.exe=1024x768\r\n",
     {{{kGame, kOther}, k1024, k800}, {{kOther}, k1024, kSecond}, {{}, kStart, kSecond}}},
    {"a full path: that program only",
     "C:\\Games\\vgame.exe=800x600\r\n",
     {{{P(50, L"vgame.exe", 10, L"D:\\Other\\")}, kStart},
      {{P(50, L"vgame.exe", 10, L"D:\\Other\\"), kGame}, k800},
      {{}, kStart}}},
    {"the depth named and put back",
     "vgame.exe=1024x768:16\r\n",
     {{{kGame}, {1024, 768, 16, 60}}, {{}, kStart}}},
    {"the rate in force before comes back with the size",
     "vgame.exe=800x600\r\n",
     {{{kGame}, k800}, {{}, {1024, 768, 32, 75}}},
     {1024, 768, 32, 75}},
    {"paused: the mode goes back, nothing is switched; resumed: the running program's mode again",
     "vgame.exe=800x600\r\n",
     {{{kGame}, k800},
      {{kGame}, kStart, kSecond, 0, Before::Pause},
      {{kGame, kOther}, kStart},
      {{}, kStart},
      {{kGame}, kStart},
      {{kGame}, k800, kSecond, 0, Before::Resume},
      {{}, kStart}}},
};

TEST(ProgramWatcher, SnapshotsOverTime) {
    for (const Scenario &s : kScenarios) {
        SCOPED_TRACE(s.name);
        fake::FakeDisplayDevices displays;
        displays.Current(0) = s.start;
        fake::FakeProcesses processes;
        TIniText ini;
        ini.Parse(std::string("[Programs]\r\n") + s.programs);
        TProgramWatcher watcher(displays, processes);
        watcher.SetList(ReadProgramModes(ini));
        for (std::size_t i = 0; i < s.steps.size(); ++i) {
            SCOPED_TRACE("look " + std::to_string(i + 1));
            const Step &step = s.steps[i];
            if (step.before == Before::UserSwitch) {
                // Goes straight to the displays, past the watcher, which can learn of it only from
                // the mode it finds. The mode is fixed, so a step with UserSwitch has to expect a
                // result that fits 1024x768. A return of 0 is success.
                ASSERT_EQ(displays.Change(L"\\\\.\\DISPLAY1", {1024, 768, 32, 60}, false), 0);
            }
            // The modes are compared after Poll, so a step doesn't show whether SetPaused or the
            // look that follows does the switching.
            if (step.before == Before::Pause)
                watcher.SetPaused(true);
            if (step.before == Before::Resume)
                watcher.SetPaused(false);
            // The whole list is replaced: a program ends by being absent from the next step.
            processes.running = step.running;
            const std::wstring told = watcher.Poll();
            EXPECT_EQ(displays.Current(0), step.display1);
            EXPECT_EQ(displays.Current(1), step.display2);
            // Refusals are separated by line breaks with none at the end, so the count is the
            // breaks plus one: two refusals have one break. Empty text has to be told apart, or it
            // would count as 1.
            EXPECT_EQ(told.empty() ? 0 : 1 + std::count(told.begin(), told.end(), L'\n'), step.refusals);
            EXPECT_TRUE(processes.IdsKept()); // no id given to another process while it was open
            // Processes that ended must be closed by the same look that misses them. Fewer than
            // running is allowed, because one that could not be opened is not held.
            EXPECT_LE(processes.open.size(), step.running.size());
        }
        // Some scenarios end with a process still running, such as the one with notepad.exe, so
        // this also checks that RestoreAll lets go of the processes it holds.
        watcher.RestoreAll();
        EXPECT_TRUE(processes.open.empty());
    }
}

TEST(ProgramWatcher, ARefusalSaysWhatWasAskedAndWhy) {
    fake::FakeDisplayDevices displays;
    fake::FakeProcesses processes;
    TProgramWatcher watcher(displays, processes);
    // Two different refusals in one look: a mode display 1 doesn't offer, and a display 3 where
    // the fake has two. The text names the mode without the rate and depth the entry leaves at 0.
    watcher.SetList(
        {{L"vgame.exe", false, {1024, 600, 0, 0}, L""}, {L"other.exe", false, {800, 600, 0, 0}, L"3"}});
    processes.running = {kGame, kOther};
    EXPECT_EQ(watcher.Poll(), L"显示器不接受 vgame.exe 的显示模式 1024x600（BADMODE）。\n"
                              L"找不到 other.exe 的显示器 3。");
    // Nothing was applied, so there is nothing to put back; the second look stays silent although
    // both programs still run and are still refused.
    EXPECT_FALSE(watcher.Switched());
    EXPECT_EQ(watcher.Poll(), L"");
}

TEST(ProgramWatcher, AsksFirstThenChangesAndLooksCloserOnlyAtNewIds) {
    fake::FakeDisplayDevices displays;
    fake::FakeProcesses processes;
    TProgramWatcher watcher(displays, processes);
    watcher.SetList({{L"vgame.exe", false, {800, 600, 0, 0}, L""}});
    // Pids 100 to 299, 200 processes, none of them listed.
    for (std::uint32_t pid = 100; pid < 300; ++pid)
        processes.running.push_back(P(pid, L"svchost.exe", pid));
    watcher.Poll();
    watcher.Poll();
    EXPECT_TRUE(displays.calls.empty());      // no listed program: no display is asked about
    EXPECT_EQ(processes.opened.size(), 200u); // each once, at the look that found it
    EXPECT_EQ(processes.open.size(), 200u);   // and kept open, so that its id stays its own

    processes.running.push_back(kGame);
    processes.running.erase(processes.running.begin()); // pid 100 ends
    watcher.Poll();
    watcher.Poll();
    // The 200 from before plus kGame, over four looks: neither the second look nor the fourth
    // opens anything again.
    ASSERT_EQ(processes.opened.size(), 201u);
    EXPECT_EQ(processes.opened.back(), kGame.pid);
    EXPECT_EQ(processes.open.size(), 200u); // 100 closed once it ended
    const std::vector<fake::FakeDisplayDevices::Call> requests = displays.Requests();
    // Both requests come from the third look; the fourth finds the mode in force and asks nothing.
    // The entry left depth and rate at 0, and the request carries 32 and 60, taken from the mode
    // in force before.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].op, "test");
    EXPECT_EQ(requests[1].op, "change");
    EXPECT_EQ(requests[1].request, (plat::ModeRequest{800, 600, 32, 60}));
    EXPECT_TRUE(watcher.Switched());
}

// The record as the watcher writes it: what it was asked, and whether it may be written.
struct RecordLog : IProgramRecord {
    std::vector<std::wstring> calls;
    // 0 lets the write succeed; any other value is handed back as the error code and makes Write
    // return false.
    std::uint32_t failWith = 0;
    bool Write(const std::wstring &device, const plat::DisplayMode &before, const plat::ModeRequest &request,
               std::uint32_t &error) override {
        // Logged before the outcome is decided, so calls holds failed attempts too.
        calls.push_back(L"write " + device + L" " + std::to_wstring(before.width) + L" -> " +
                        std::to_wstring(request.width));
        error = failWith;
        return failWith == 0;
    }
    void Remove() override { calls.push_back(L"remove"); }
};

TEST(ProgramWatcher, EachSwitchRecordedFirstAndTheRecordDoneWithAfterTheRestore) {
    fake::FakeDisplayDevices displays;
    fake::FakeProcesses processes;
    // Declared before the watcher, which keeps its address, so it is destroyed after it.
    RecordLog record;
    TProgramWatcher watcher(displays, processes, &record);
    watcher.SetList(
        {{L"vgame.exe", false, {800, 600, 0, 0}, L""}, {L"other.exe", false, {1024, 768, 0, 0}, L""}});
    processes.running = {kGame};
    watcher.Poll();
    EXPECT_EQ(record.calls, std::vector<std::wstring>{L"write \\\\.\\DISPLAY1 1280 -> 800"});
    const auto ops = displays.Ops();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "test"), 1);
    processes.running = {kGame, kOther};
    watcher.Poll(); // the mode before the first program is still what is put back
    processes.running.clear();
    watcher.Poll();
    EXPECT_EQ(displays.Current(0), kStart);
    // The second write still gives 1280 as the mode before, although the display stood at 800 by
    // then: the record has to lead back to the mode from before the first switch. Removal comes
    // once, after the last program's end.
    EXPECT_EQ(record.calls, (std::vector<std::wstring>{L"write \\\\.\\DISPLAY1 1280 -> 800",
                                                       L"write \\\\.\\DISPLAY1 1280 -> 1024", L"remove"}));
    watcher.Poll();
    watcher.RestoreAll();
    EXPECT_EQ(record.calls.size(), 3u); // nothing recorded since: nothing to remove
}

TEST(ProgramWatcher, ARecordThatCannotBeWrittenStopsTheSwitchAndIsToldOnce) {
    fake::FakeDisplayDevices displays;
    fake::FakeProcesses processes;
    RecordLog record;
    record.failWith = 5;
    TProgramWatcher watcher(displays, processes, &record);
    watcher.SetList({{L"vgame.exe", false, {800, 600, 0, 0}, L""}});
    processes.running = {kGame};
    EXPECT_EQ(watcher.Poll(), L"无法写入恢复记录（错误代码 5），vgame.exe 的显示模式没有设置。");
    EXPECT_EQ(displays.Current(0), kStart);
    // Checked besides the mode itself: without a record no change may even be tried, not just
    // tried and undone.
    EXPECT_TRUE(displays.Changes().empty());
    EXPECT_EQ(watcher.Poll(), L"");
    record.failWith = 0; // asked again at every look, as a refused mode is
    watcher.Poll();
    EXPECT_EQ(displays.Current(0), k800);
    watcher.RestoreAll();
    EXPECT_EQ(displays.Current(0), kStart);
    EXPECT_EQ(record.calls.back(), L"remove");
}

TEST(ProgramWatcher, ARefusalThatPassesIsToldOnceAndTheModeComesAtTheNextLook) {
    fake::FakeDisplayDevices displays;
    fake::FakeProcesses processes;
    TProgramWatcher watcher(displays, processes);
    watcher.SetList({{L"vgame.exe", false, {800, 600, 0, 0}, L""}});
    processes.running = {kGame};
    // Unlike a mode the display doesn't offer, this refusal can pass, so the watcher has to keep
    // trying while staying silent after the first message.
    displays.refuseWith = win::DISP_CHANGE_FAILED; // the desktop still settling after another change
    EXPECT_NE(watcher.Poll(), L"");
    EXPECT_EQ(watcher.Poll(), L"");
    EXPECT_EQ(displays.Current(0), kStart);
    displays.refuseWith = 0;
    EXPECT_EQ(watcher.Poll(), L"");
    EXPECT_EQ(displays.Current(0), k800);
    processes.running.clear();
    watcher.Poll();
    EXPECT_EQ(displays.Current(0), kStart);
}

TEST(ProgramWatcher, ADisplayStillShowingTheModeBeforeIsNoOnesSwitch) {
    fake::FakeDisplayDevices displays;
    fake::FakeProcesses processes;
    TProgramWatcher watcher(displays, processes);
    watcher.SetList(
        {{L"vgame.exe", false, {800, 600, 0, 0}, L""}, {L"other.exe", false, {1024, 768, 0, 0}, L""}});
    processes.running = {kGame};
    watcher.Poll();
    ASSERT_EQ(displays.Current(0), k800);
    // Set directly, without a Change call. A mode other than the watcher's own normally means the
    // user switched and nothing is put back, but here it is the very mode in force before the
    // switch, 1280x800, so the watcher must keep its claim.
    displays.Current(0) = kStart; // a virtual desktop that has not resized yet
    watcher.Poll();
    displays.Current(0) = k800;
    processes.running = {kGame, kOther};
    watcher.Poll();
    ASSERT_EQ(displays.Current(0), k1024);
    // The same for a second switch: 800x600 was in force before 1024x768 was set. If either late
    // display were taken for the user's doing, the last look would not return to kStart.
    displays.Current(0) = k800; // the later switch not shown yet
    watcher.Poll();
    displays.Current(0) = k1024;
    processes.running.clear();
    watcher.Poll();
    EXPECT_EQ(displays.Current(0), kStart);
}

TEST(ProgramWatcher, AListThatCannotBeTakenEndsNothing) {
    fake::FakeDisplayDevices displays;
    fake::FakeProcesses processes;
    TProgramWatcher watcher(displays, processes);
    watcher.SetList({{L"vgame.exe", false, {800, 600, 0, 0}, L""}});
    processes.running = {kGame};
    watcher.Poll();
    // A failed listing is not an empty one. Taken as empty, it would look as if the program had
    // ended, and the mode would go back while it still runs.
    processes.listFails = true;
    watcher.Poll();
    EXPECT_EQ(displays.Current(0), k800);
    processes.listFails = false;
    processes.running.clear();
    watcher.Poll();
    EXPECT_EQ(displays.Current(0), kStart);
}

TEST(ProgramWatcher, RestoreAllPutsBackWhatIsInForce) {
    fake::FakeDisplayDevices displays;
    fake::FakeProcesses processes;
    TProgramWatcher watcher(displays, processes);
    watcher.SetList(
        {{L"vgame.exe", false, {800, 600, 0, 0}, L""}, {L"other.exe", false, {800, 600, 0, 0}, L"2"}});
    processes.running = {kGame, kOther};
    watcher.Poll();
    ASSERT_EQ(displays.Current(0), k800);
    ASSERT_EQ(displays.Current(1), k800);
    // Called with both programs still running: the restore doesn't wait for their end, and it
    // covers both displays, each returning to its own earlier mode.
    watcher.RestoreAll();
    EXPECT_EQ(displays.Current(0), kStart);
    EXPECT_EQ(displays.Current(1), kSecond);
    EXPECT_FALSE(watcher.Switched());
}

} // namespace
