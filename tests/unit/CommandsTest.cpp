// The commands against the fake displays and host: what each asks of the display (test, change,
// restore) and in which order, each refusal, the output of list, and run's restore on every way out.
#include <gtest/gtest.h>

#include <stdexcept>

#include "cli/Commands.h"
#include "platform/Platform.h"
#include "platform/fake/FakeCommandLine.h"

using Args = std::vector<std::wstring>;
using plat::DisplayMode;
using plat::ModeRequest;

namespace {

// The two device names the fake displays answer to. Recorded requests are compared with them as
// whole strings, so a request sent to the wrong display fails even when its mode is right.
const std::wstring kFirst = L"\\\\.\\DISPLAY1";
const std::wstring kSecond = L"\\\\.\\DISPLAY2";
// Braced modes give width, height, bits per pixel and then refresh rate, while the text form puts
// the rate before the depth: {1280, 800, 32, 60} is written 1280x800@60:32.
const ModeRequest kBackFirst{1280, 800, 32, 60}; // the change back to the primary display's mode

// A request as the fake records it: "test"/"change"/"restore", the device and the mode.
struct Request {
    std::string op;
    std::wstring device;
    ModeRequest mode;
    // Compares op, device and mode in turn, the mode by ModeRequest's own equality. The
    // comparisons of whole request lists below depend on this operator.
    bool operator==(const Request &) const = default;
};

// GoogleTest prints a Request through this when a comparison fails, and finds it because it stands
// in the same namespace as the type. The device name is narrowed one character at a time, which is
// readable for ASCII names like these. The text form of the mode leaves out any position the
// request carries.
std::ostream &operator<<(std::ostream &os, const Request &r) {
    return os << r.op << " " << std::string(r.device.begin(), r.device.end()) << " " << r.mode.width << "x"
              << r.mode.height << "@" << r.mode.frequency << ":" << r.mode.bitsPerPixel;
}

// GoogleTest builds a new fixture for each test, so displays and host begin fresh there. A test
// that loops over cases has to assign both anew on each pass, or what an earlier case did counts
// in the next.
class CommandsTest : public ::testing::Test {
  protected:
    fake::FakeDisplayDevices displays;
    fake::FakeCommandHost host;

    // Enters at the command line as a whole, so parsing, finding the display and the command
    // itself are tested together. The arguments hold no program name: the first element is already
    // the command.
    int Run(const Args &args) { return cli::RunCommandLine(args, displays, host); }

    // Reduces the fake's records to the three fields compared here. A restore names no mode, so
    // its request is replaced by an empty ModeRequest, and {"restore", kFirst, {}} matches
    // whatever the fake stored with it.
    std::vector<Request> Requests() const {
        std::vector<Request> out;
        for (const auto &c : displays.Requests())
            out.push_back({c.op, c.device, c.op == "restore" ? ModeRequest{} : c.request});
        return out;
    }
    // Looks for a fragment anywhere in the error text. An empty fragment is found in any string,
    // so passing one would check nothing.
    bool ErrorHas(const std::wstring &part) const { return host.errors.find(part) != std::wstring::npos; }
};

} // namespace

// ---- set, restore: the requests, the result and what the display is left at ----------------------

TEST_F(CommandsTest, SetAndRestoreAskTheDisplayInOrder) {
    struct Case {
        Args args;
        int exit;
        std::vector<Request> requests;
        DisplayMode first, second; // the displays' modes afterwards
        // Fragments of the two streams. An empty one is found everywhere and asserts nothing by
        // itself; that the unused stream stayed empty is checked at the end of the loop.
        std::wstring outPart, errorPart;
    };
    // start1 and start2 are the modes a new set of fake displays has in force. low differs from
    // both, so a restore from it can be seen.
    const DisplayMode start1{1280, 800, 32, 60}, start2{1024, 768, 32, 60}, low{800, 600, 32, 60};
    // A part left out of the request is filled from the mode in force: on display 1, at
    // 1280x800@60:32, 1024x768 becomes 1024x768@60:32 and 1024x768@75 keeps depth 32. A plain set
    // is a test followed by a change; with --test, or after a refusal, the list ends at the test.
    // The rows with exit 2 or 3 expect no request at all, because parsing and finding the display
    // come before the display is asked anything.
    const std::vector<Case> cases = {
        {{L"set", L"1024x768"},
         0,
         {{"test", kFirst, {1024, 768, 32, 60}}, {"change", kFirst, {1024, 768, 32, 60}}},
         {1024, 768, 32, 60},
         start2,
         L"显示器 1 已设置为 1024x768@60:32。",
         L""},
        {{L"set", L"1024x768@75"},
         0,
         {{"test", kFirst, {1024, 768, 32, 75}}, {"change", kFirst, {1024, 768, 32, 75}}},
         {1024, 768, 32, 75},
         start2,
         L"1024x768@75:32",
         L""},
        {{L"set", L"800x600@60:16"},
         0,
         {{"test", kFirst, {800, 600, 16, 60}}, {"change", kFirst, {800, 600, 16, 60}}},
         {800, 600, 16, 60},
         start2,
         L"800x600@60:16",
         L""},
        {{L"set", L"--test", L"800x600"},
         0,
         {{"test", kFirst, {800, 600, 32, 60}}},
         start1,
         start2,
         L"显示器 1 接受显示模式 800x600@60:32（未更改）。",
         L""},
        {{L"set", L"1024x600"},
         1,
         {{"test", kFirst, {1024, 600, 32, 60}}},
         start1,
         start2,
         L"",
         L"显示器 1 拒绝了显示模式 1024x600@60:32（BADMODE：不支持该显示模式）。"},
        {{L"set", L"--test", L"1024x600"},
         1,
         {{"test", kFirst, {1024, 600, 32, 60}}},
         start1,
         start2,
         L"",
         L"BADMODE"},
        {{L"set", L"800x600", L"--display", L"2"},
         0,
         {{"test", kSecond, {800, 600, 32, 60}}, {"change", kSecond, {800, 600, 32, 60}}},
         start1,
         {800, 600, 32, 60},
         L"显示器 2 已设置为 800x600@60:32。",
         L""},
        {{L"set", L"800x600", L"--display", L"3"},
         3,
         {},
         start1,
         start2,
         L"",
         L"没有显示器 3（共有 2 个显示器"},
        {{L"set", L"800x600", L"--display", L"0"}, 3, {}, start1, start2, L"", L"没有显示器 0"},
        {{L"set", L"1024x"}, 2, {}, start1, start2, L"", L"用法错误：显示模式无效：1024x"},
        // restore: both displays start at 800x600 here.
        {{L"restore"},
         0,
         {{"restore", kFirst, {}}},
         start1,
         low,
         L"显示器 1 已恢复为系统设置中的显示模式。",
         L""},
        {{L"restore", L"--display", L"2"},
         0,
         {{"restore", kSecond, {}}},
         low,
         start2,
         L"显示器 2 已恢复",
         L""},
        {{L"restore", L"--display", L"5"}, 3, {}, low, low, L"", L"没有显示器 5"},
        {{L"list", L"--display", L"3"}, 3, {}, start1, start2, L"", L"没有显示器 3"},
    };
    for (const Case &c : cases) {
        // The row number is the distance of c from the start of the array, so c has to stay a
        // reference into cases; the address of a copy would give a meaningless number.
        SCOPED_TRACE("case " + std::to_string(&c - cases.data()));
        displays = fake::FakeDisplayDevices();
        // Restoring from the start modes would change nothing visible. With both displays at
        // 800x600, the plain restore must bring display 1 to start1 and leave display 2 at low,
        // which shows that one display is restored and not both.
        if (c.args[0] == L"restore")
            displays.Current(0) = displays.Current(1) = low;
        host = fake::FakeCommandHost();
        EXPECT_EQ(Run(c.args), c.exit);
        EXPECT_EQ(Requests(), c.requests);
        EXPECT_EQ(displays.Current(0), c.first);
        EXPECT_EQ(displays.Current(1), c.second);
        EXPECT_NE(host.out.find(c.outPart), std::wstring::npos);
        EXPECT_NE(host.errors.find(c.errorPart), std::wstring::npos);
        // Picks the stream that has to be empty: the errors after exit 0, the normal output after
        // any other code. A refused set may therefore not also print a success line.
        EXPECT_EQ(c.exit == 0 ? host.errors : host.out, L"");
    }
}

TEST_F(CommandsTest, EveryRefusalIsNamedAndChangesNothing) {
    // RESTART is the odd one: DISP_CHANGE_SUCCESSFUL is 0 and the other codes here are negative,
    // but DISP_CHANGE_RESTART is 1. Code that took just negative values as refusals would let it
    // through as a success.
    const std::vector<std::pair<long, std::wstring>> refusals = {
        {win::DISP_CHANGE_RESTART, L"RESTART"},         {win::DISP_CHANGE_FAILED, L"FAILED"},
        {win::DISP_CHANGE_BADMODE, L"BADMODE"},         {win::DISP_CHANGE_NOTUPDATED, L"NOTUPDATED"},
        {win::DISP_CHANGE_BADFLAGS, L"BADFLAGS"},       {win::DISP_CHANGE_BADPARAM, L"BADPARAM"},
        {win::DISP_CHANGE_BADDUALVIEW, L"BADDUALVIEW"},
    };
    for (const auto &[code, name] : refusals) {
        SCOPED_TRACE(code);
        // Refused when asked (CDS_TEST): no change is made, no program started.
        for (const Args &args : {Args{L"set", L"1024x768"}, Args{L"set", L"1024x768", L"--keep", L"5"},
                                 Args{L"run", L"1024x768", L"--", L"game.exe"}}) {
            displays = fake::FakeDisplayDevices();
            host = fake::FakeCommandHost();
            // Makes the display refuse at the first question, the test. The three commands share
            // that step, so each must stop there in the same way.
            displays.refuseWith = code;
            EXPECT_EQ(Run(args), cli::kExitRefused);
            // The exact list shows that nothing follows the refused test, neither a change nor a
            // change back.
            EXPECT_EQ(Requests(), (std::vector<Request>{{"test", kFirst, {1024, 768, 32, 60}}}));
            // The name is sought between the full-width bracket and the colon, so it must stand
            // whole in the message and directly at the start of the bracket.
            EXPECT_TRUE(ErrorHas(L"（" + name + L"："));
            EXPECT_EQ(host.started, L"");
            // With --keep the question belongs to a mode already in force. No change was made, so
            // nothing may be asked.
            EXPECT_TRUE(host.prompts.empty());
        }
        // Accepted when asked, refused when changed.
        displays = fake::FakeDisplayDevices();
        host = fake::FakeCommandHost();
        // Lets the test pass and refuses the change itself, as a display may accept a mode when
        // asked and still fail to set it.
        displays.refuseChangeWith = code;
        EXPECT_EQ(Run({L"run", L"1024x768", L"--", L"game.exe"}), cli::kExitRefused);
        // No change back is expected: the refused change left the old mode in force, so there is
        // nothing to undo, and the program must not be started in the wrong mode.
        EXPECT_EQ(Requests(), (std::vector<Request>{{"test", kFirst, {1024, 768, 32, 60}},
                                                    {"change", kFirst, {1024, 768, 32, 60}}}));
        EXPECT_TRUE(ErrorHas(name));
        EXPECT_EQ(host.started, L"");
        EXPECT_EQ(displays.Current(0), (DisplayMode{1280, 800, 32, 60}));
        // The stored mode refused.
        displays = fake::FakeDisplayDevices();
        host = fake::FakeCommandHost();
        displays.refuseRestoreWith = code;
        EXPECT_EQ(Run({L"restore"}), cli::kExitRefused);
        EXPECT_TRUE(ErrorHas(L"显示器 1 无法恢复系统设置中的显示模式（" + name));
    }
}

// ---- --display by number, device name or monitor ID ----------------------------------------------

TEST_F(CommandsTest, DisplayIsFoundByNumberDeviceNameOrIdWhateverTheCase) {
    // The ID of display 2 exactly as list prints it, so a user can copy it from there into
    // --display.
    const std::wstring id2 =
        L"\\\\?\\DISPLAY#FAKE0002#4&1a2b3c&0&UID2#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
    std::wstring lowerId = id2;
    // Lowers just the letters A to Z, which turns DISPLAY#FAKE0002 into display#fake0002 and UID2
    // into uid2. Digits, signs and the part in braces, already in lower case, stay as they are.
    for (wchar_t &c : lowerId)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    struct Case {
        std::wstring named;
        int exit;
        std::wstring changed; // the device changed; "" for none
    };
    // A name has to match as a whole apart from case: one more character after the ID, or DISPLAY2
    // without its leading \\.\, finds nothing. A value such as -1 is accepted as an argument to
    // --display and then reported as an unknown display, not as a usage error.
    const std::vector<Case> cases = {
        {L"2", 0, kSecond},
        {L"1", 0, kFirst},
        {L"\\\\.\\DISPLAY2", 0, kSecond},
        {L"\\\\.\\display2", 0, kSecond},
        {id2, 0, kSecond},
        {lowerId, 0, kSecond},
        {L"\\\\.\\DISPLAY3", cli::kExitNoDisplay, L""},
        {id2 + L"x", cli::kExitNoDisplay, L""},
        {L"Fake Monitor B", cli::kExitNoDisplay, L""}, // the monitor's name is not unique: not a name here
        {L"-1", cli::kExitNoDisplay, L""},
        {L"DISPLAY2", cli::kExitNoDisplay, L""},
    };
    for (const Case &c : cases) {
        const std::string trace(c.named.begin(), c.named.end());
        SCOPED_TRACE(trace);
        displays = fake::FakeDisplayDevices();
        host = fake::FakeCommandHost();
        EXPECT_EQ(Run({L"set", L"800x600", L"--display", c.named}), c.exit);
        const auto requests = Requests();
        if (c.changed.empty()) {
            EXPECT_TRUE(requests.empty());
            // The message repeats the name as the user typed it and says how many displays there
            // are, here 2.
            EXPECT_TRUE(ErrorHas(L"没有显示器 " + c.named + L"（共有 2 个显示器"));
            EXPECT_EQ(displays.Current(0), (DisplayMode{1280, 800, 32, 60}));
            EXPECT_EQ(displays.Current(1), (DisplayMode{1024, 768, 32, 60}));
        } else {
            // Has to be an ASSERT: back() on an empty vector is undefined, so the test must stop
            // here if no request was made.
            ASSERT_FALSE(requests.empty());
            EXPECT_EQ(requests.back(), (Request{"change", c.changed, {800, 600, 32, 60}}));
            EXPECT_EQ(host.errors, L"");
        }
    }
    // list and restore find it the same way.
    host = fake::FakeCommandHost();
    EXPECT_EQ(Run({L"list", L"--display", lowerId}), 0);
    EXPECT_NE(host.out.find(L"显示器 2：\\\\.\\DISPLAY2"), std::wstring::npos);
    // Finding display 2 in the output does not show that the list was narrowed to it; the absence
    // of DISPLAY1 does.
    EXPECT_EQ(host.out.find(L"DISPLAY1"), std::wstring::npos);
    host = fake::FakeCommandHost();
    EXPECT_EQ(Run({L"restore", L"--display", L"\\\\.\\Display2"}), 0);
    EXPECT_EQ(Requests().back(), (Request{"restore", kSecond, {}}));
}

// A set on one display leaves the other one as it was, even when the system moves or changes it.
TEST_F(CommandsTest, SetOnOneDisplayLeavesTheOtherAsItWas) {
    // The hook is given the index of the display just changed. It acts for display 2 alone, so
    // that a change putting display 1 back does not upset display 1 once more.
    displays.afterChange = [](fake::FakeDisplayDevices &d, std::size_t index) {
        if (index == 1)
            d.Current(0).frequency = 75, d.Device(0).x = 1024; // the system resets display 1 and moves it
    };
    EXPECT_EQ(Run({L"set", L"1024x768@60", L"--display", L"2"}), 0);
    EXPECT_EQ(displays.Current(1), (DisplayMode{1024, 768, 32, 60}));
    // The hook took display 1 from 60 to 75 Hz and from x = 0 to x = 1024. Both must be undone by
    // the time the command returns.
    EXPECT_EQ(displays.Current(0), (DisplayMode{1280, 800, 32, 60}));
    EXPECT_EQ(displays.Device(0).x, 0);
}

// ---- set --keep ------------------------------------------------------------------------------

TEST_F(CommandsTest, KeepStaysOnlyWhenConfirmed) {
    // Where the closing text goes: the normal output, an error (a box in Vorlen.exe), or a notice
    // (standard error only: the user chose it).
    enum class Told { Out, Error, Notice };
    struct Case {
        plat::KeepAnswer answer;
        int exit;
        bool changedBack;
        Told told;
        std::wstring text;
    };
    // Choosing to go back ends with 1 just like running out of time, since in both cases the mode
    // asked for is not in force at the end. The two differ in where the closing text goes.
    const std::vector<Case> cases = {
        {plat::KeepAnswer::Keep, 0, false, Told::Out, L"显示器 1 保留显示模式 1024x768@60:32。"},
        {plat::KeepAnswer::TimedOut, 1, true, Told::Error,
         L"未在 3 秒内确认，显示器 1 已恢复为 1280x800@60:32。"},
        {plat::KeepAnswer::Revert, 1, true, Told::Notice, L"未保留，显示器 1 已恢复为 1280x800@60:32。"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.exit);
        displays = fake::FakeDisplayDevices();
        host = fake::FakeCommandHost();
        host.keepAnswer = c.answer;
        DisplayMode whileAsked;
        // Reads the mode during the question, which shows that the change comes before it: the
        // user judges the new mode by seeing it. The hook holds whileAsked by reference, so it
        // must not be called after this pass of the loop.
        host.whileAsking = [&] { whileAsked = displays.Current(0); };
        EXPECT_EQ(Run({L"set", L"1024x768", L"--keep", L"3"}), c.exit);
        EXPECT_EQ(whileAsked, (DisplayMode{1024, 768, 32, 60}));
        std::vector<Request> expected = {{"test", kFirst, {1024, 768, 32, 60}},
                                         {"change", kFirst, {1024, 768, 32, 60}}};
        // Going back is an ordinary change to the mode in force before, here 1280x800@60:32, and
        // not a "restore", which would take the mode from the system settings.
        if (c.changedBack)
            expected.push_back({"change", kFirst, kBackFirst});
        EXPECT_EQ(Requests(), expected);
        EXPECT_EQ(displays.Current(0),
                  (c.changedBack ? DisplayMode{1280, 800, 32, 60} : DisplayMode{1024, 768, 32, 60}));
        // Indexed by the value of Told, so the order must stay that of the enumerators: Out is 0,
        // Error is 1, Notice is 2.
        const std::wstring *texts[] = {&host.out, &host.errors, &host.notices};
        for (Told where : {Told::Out, Told::Error, Told::Notice}) {
            const std::wstring &written = *texts[static_cast<int>(where)];
            if (where == c.told)
                EXPECT_EQ(written, c.text + L"\n");
            else
                EXPECT_EQ(written, L"") << static_cast<int>(where);
        }
        // One text for each second left: --keep 3 gives 3, 2 and 1, with none for 0. The list is
        // the same for the three answers, as the fake goes through the whole countdown before any
        // of them counts.
        EXPECT_EQ(host.prompts,
                  (std::vector<std::wstring>{L"保留新的显示模式吗？按 Y 保留，按 N 恢复；3 秒后自动恢复。",
                                             L"保留新的显示模式吗？按 Y 保留，按 N 恢复；2 秒后自动恢复。",
                                             L"保留新的显示模式吗？按 Y 保留，按 N 恢复；1 秒后自动恢复。"}));
        // The & marks the letter Windows uses as the button's access key, so the buttons answer to
        // the same Y and N that the prompt names.
        EXPECT_EQ(host.question.keepButton, L"保留(&Y)");
        EXPECT_EQ(host.question.revertButton, L"恢复(&N)");
        EXPECT_FALSE(host.emergency); // the close handler is cleared again
    }
}

TEST_F(CommandsTest, KeepGoesBackOnceWhenTheConsoleClosesDuringTheQuestion) {
    // Plays the console closing while the question is open: the handler changes the mode back at
    // once. The command still returns from the question afterwards, and the exact request list
    // below shows that it does not change back a second time.
    host.whileAsking = [&] {
        // Calling an empty std::function throws, so a handler not yet set is reported here first.
        // Inside the lambda the ASSERT leaves just the lambda, not the test.
        ASSERT_TRUE(host.emergency);
        host.emergency();
    };
    EXPECT_EQ(Run({L"set", L"1024x768", L"--keep", L"3"}), 1);
    EXPECT_EQ(Requests(), (std::vector<Request>{{"test", kFirst, {1024, 768, 32, 60}},
                                                {"change", kFirst, {1024, 768, 32, 60}},
                                                {"change", kFirst, kBackFirst}}));
}

TEST_F(CommandsTest, KeepReportsAChangeBackThatFails) {
    // Also after the user chose to go back: the display still shows the mode not wanted.
    for (plat::KeepAnswer answer : {plat::KeepAnswer::TimedOut, plat::KeepAnswer::Revert}) {
        SCOPED_TRACE(static_cast<int>(answer));
        displays = fake::FakeDisplayDevices();
        host = fake::FakeCommandHost();
        host.keepAnswer = answer;
        // Although named for the restore, this also refuses the change back, which goes out as a
        // "change" request. The first change to 1024x768 still succeeds.
        displays.refuseRestoreWith = win::DISP_CHANGE_FAILED;
        EXPECT_EQ(Run({L"set", L"1024x768", L"--keep", L"1"}), 1);
        const std::wstring why = answer == plat::KeepAnswer::Revert ? L"未保留" : L"未在 1 秒内确认";
        EXPECT_TRUE(ErrorHas(why + L"，但显示器 1 无法恢复为 1280x800@60:32（FAILED："));
        // A successful return at the user's wish is told as a notice. Once it fails the text must
        // go to the errors instead, whichever answer led to it.
        EXPECT_EQ(host.notices, L"");
    }
}

// ---- run -------------------------------------------------------------------------------------

TEST_F(CommandsTest, RunRestoresTheModeOnEveryWayOut) {
    enum class Way { Ends, Crashes, CannotStart, Interrupted, ConsoleClosed };
    struct Case {
        Way way;
        int exit;
        std::wstring errorPart;
    };
    // A program's exit code is handed on with its bits unchanged: 0xC0000005 does not fit a
    // positive int and arrives as -1073741819. After the console closes, the 0 is the fake
    // program's own code, not a result of the restore.
    const std::vector<Case> cases = {
        {Way::Ends, 7, L""},
        {Way::Crashes, static_cast<int>(0xC0000005u), L""},
        {Way::CannotStart, cli::kExitCannotStart, L"无法启动程序 cmd：系统找不到指定的文件。"},
        {Way::Interrupted, static_cast<int>(plat::kControlCExitCode),
         L"已中断；显示器 1 已恢复为 1280x800@60:32。"},
        {Way::ConsoleClosed, 0, L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.way));
        displays = fake::FakeDisplayDevices();
        host = fake::FakeCommandHost();
        host.startFails = c.way == Way::CannotStart;
        // An interrupted program also reports 0 here, yet the command must return
        // kControlCExitCode, so the interruption takes precedence over the program's code.
        host.programEnd.exitCode = c.way == Way::Ends ? 7 : c.way == Way::Crashes ? 0xC0000005u : 0;
        host.programEnd.interrupted = c.way == Way::Interrupted;
        DisplayMode whileRunning;
        // The mode is read before the close handler runs; read after it, the mode would already be
        // the old one and the check of whileRunning would fail.
        host.whileWaiting = [&] {
            whileRunning = displays.Current(0);
            if (c.way == Way::ConsoleClosed)
                host.emergency();
        };
        EXPECT_EQ(Run({L"run", L"800x600", L"--", L"cmd", L"/c", L"exit 7"}), c.exit);
        // The arguments after -- are joined into one command line, and just the one holding a
        // space is quoted: cmd, /c and exit 7 become cmd /c "exit 7". A program that cannot be
        // started has been tried with the same line.
        EXPECT_EQ(host.started, L"cmd /c \"exit 7\"");
        EXPECT_EQ(host.waits, c.way == Way::CannotStart ? 0 : 1);
        // whileRunning is filled by the hook during the wait. Without a started program there is
        // no wait, and it would still hold its initial value.
        if (c.way != Way::CannotStart) {
            EXPECT_EQ(whileRunning, (DisplayMode{800, 600, 32, 60}));
        }
        // Test, change, and exactly one change back to the mode in force before.
        EXPECT_EQ(Requests(), (std::vector<Request>{{"test", kFirst, {800, 600, 32, 60}},
                                                    {"change", kFirst, {800, 600, 32, 60}},
                                                    {"change", kFirst, kBackFirst}}));
        EXPECT_EQ(displays.Current(0), (DisplayMode{1280, 800, 32, 60}));
        EXPECT_NE(host.errors.find(c.errorPart), std::wstring::npos);
        // An empty errorPart is found in any text, so the search above passes for it regardless.
        // These ways out must write no error at all, which needs a check of its own.
        if (c.errorPart.empty()) {
            EXPECT_EQ(host.errors, L"");
        }
        // The handler must be cleared on every way out, also when the program could not be started
        // or the handler has already run. Left set, it could change the display after the command
        // is done.
        EXPECT_FALSE(host.emergency);
    }
}

TEST_F(CommandsTest, RunRestoresTheModeWhenAnErrorEndsTheWait) {
    // The error arises after the change and before the normal restore. It has to reach the caller,
    // and the mode must already be back when it does.
    host.whileWaiting = [] { throw std::runtime_error("out of memory"); };
    EXPECT_THROW(Run({L"run", L"800x600", L"--", L"game.exe"}), std::runtime_error);
    EXPECT_EQ(Requests().back(), (Request{"change", kFirst, kBackFirst}));
    EXPECT_EQ(displays.Current(0), (DisplayMode{1280, 800, 32, 60}));
}

TEST_F(CommandsTest, RunOnTheSecondDisplayRestoresThatDisplay) {
    // The same number that the command itself uses for a missing display. It is still handed on as
    // it is, because it comes from the program.
    host.programEnd.exitCode = 3;
    EXPECT_EQ(Run({L"run", L"800x600", L"--display", L"2", L"--", L"game.exe"}), 3);
    // The change back goes to display 2 with that display's own earlier mode, 1024x768, and not
    // with the mode of the primary display.
    EXPECT_EQ(Requests(), (std::vector<Request>{{"test", kSecond, {800, 600, 32, 60}},
                                                {"change", kSecond, {800, 600, 32, 60}},
                                                {"change", kSecond, {1024, 768, 32, 60}}}));
}

TEST_F(CommandsTest, RunKeepsTheProgramsExitCodeWhenTheRestoreFails) {
    host.programEnd.exitCode = 7;
    displays.refuseRestoreWith = win::DISP_CHANGE_FAILED;
    // The failed restore is reported as an error text, while the exit code stays the program's 7,
    // so a script calling run can rely on it.
    EXPECT_EQ(Run({L"run", L"800x600", L"--", L"game.exe"}), 7);
    EXPECT_TRUE(ErrorHas(L"显示器 1 无法恢复为 1280x800@60:32（FAILED："));
}

TEST_F(CommandsTest, RunWithBadInputStartsNothing) {
    for (const Args &args :
         {Args{L"run", L"800x600", L"game.exe"}, Args{L"run", L"-800x600", L"--", L"game.exe"},
          Args{L"run", L"800x600", L"--display", L"7", L"--", L"game.exe"}}) {
        host = fake::FakeCommandHost();
        displays.calls.clear();
        // Just the row naming display 7 has six arguments, and it is well formed, so it fails at
        // finding the display. The other two fail at parsing: one lacks the -- before the program,
        // the other has a mode beginning with a minus sign.
        EXPECT_EQ(Run(args), args.size() == 6 ? cli::kExitNoDisplay : cli::kExitUsage);
        EXPECT_TRUE(Requests().empty());
        EXPECT_EQ(host.started, L"");
    }
}

// ---- list and help ---------------------------------------------------------------------------

TEST_F(CommandsTest, ListShowsEveryDisplayWithItsModesSortedOnceAndTheCurrentOneMarked) {
    EXPECT_EQ(Run({L"list"}), 0);
    // Compared as a whole, so the order, the blank line between displays and the markers all
    // count. The number in the heading is that of the rows printed: for display 1, two of 800x600,
    // three of 1024x768 and two of 1280x800 make 7.
    EXPECT_EQ(host.out,
              L"显示器 1：\\\\.\\DISPLAY1，主显示器，位置 (0, 0)，当前 1280x800@60:32\n"
              L"适配器：Fake Adapter\n"
              L"监视器：Fake Monitor\n"
              L"ID：\\\\?\\DISPLAY#FAKE0001#4&1a2b3c&0&UID1#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}\n"
              L"驱动程序提供的模式（7 个，* 为当前模式）：\n"
              L"    800x600@60:16\n"
              L"    800x600@60:32\n"
              L"    1024x768@60:16\n"
              L"    1024x768@60:32\n"
              L"    1024x768@75:32\n"
              L"    1280x800@60:16\n"
              L"  * 1280x800@60:32（当前）\n"
              L"\n"
              L"显示器 2：\\\\.\\DISPLAY2，位置 (1280, 0)，当前 1024x768@60:32\n"
              L"适配器：Fake Adapter \"B\"\n"
              L"监视器：Fake Monitor B\n"
              L"ID：\\\\?\\DISPLAY#FAKE0002#4&1a2b3c&0&UID2#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}\n"
              L"驱动程序提供的模式（2 个，* 为当前模式）：\n"
              L"    800x600@60:32\n"
              L"  * 1024x768@60:32（当前）\n");
    // Listing reads the displays and must not ask any of them for a test, a change or a restore.
    EXPECT_TRUE(Requests().empty());
}

TEST_F(CommandsTest, ListAsJsonIsOneDocumentOfAStableShape) {
    displays.Current(1) = {800, 600, 32, 1}; // a hardware-default rate still matches the listed mode
    EXPECT_EQ(Run({L"list", L"--display", L"2", L"--json"}), 0);
    // The rate of 1 is reported as it is under "current", while the 60 Hz row of the same size and
    // depth is marked true. Naming one display keeps the array and the number 2, so a reader of
    // the document needs no second shape. The device \\.\DISPLAY2 has its backslashes doubled for
    // JSON and doubled again by the C++ literal, hence eight at its start.
    EXPECT_EQ(
        host.out,
        L"{\n"
        L"  \"displays\": [\n"
        L"    {\n"
        L"      \"number\": 2,\n"
        L"      \"device\": \"\\\\\\\\.\\\\DISPLAY2\",\n"
        L"      \"adapter\": \"Fake Adapter \\\"B\\\"\",\n"
        L"      \"monitor\": \"Fake Monitor B\",\n"
        L"      \"id\": "
        L"\"\\\\\\\\?\\\\DISPLAY#FAKE0002#4&1a2b3c&0&UID2#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}\",\n"
        L"      \"primary\": false,\n"
        L"      \"x\": 1280,\n"
        L"      \"y\": 0,\n"
        L"      \"current\": {\"width\": 800, \"height\": 600, \"bitsPerPixel\": 32, \"frequency\": 1},\n"
        L"      \"modes\": [\n"
        L"        {\"width\": 800, \"height\": 600, \"bitsPerPixel\": 32, \"frequency\": 60, \"current\": "
        L"true},\n"
        L"        {\"width\": 1024, \"height\": 768, \"bitsPerPixel\": 32, \"frequency\": 60, \"current\": "
        L"false}\n"
        L"      ]\n"
        L"    }\n"
        L"  ]\n"
        L"}\n");
}

TEST_F(CommandsTest, ListMarksNoModeWhenTheModeInForceIsNotListed) {
    // No row of display 2 has this size or depth, so nothing in the list can match it.
    displays.Current(1) = {640, 480, 8, 60};
    EXPECT_EQ(Run({L"list", L"--display", L"2"}), 0);
    EXPECT_EQ(host.out.find(L"*"), host.out.find(L"* 为当前模式")); // the heading's only
    // The mode in force is still shown in the display's first line, even though no row stands for
    // it.
    EXPECT_NE(host.out.find(L"当前 640x480@60:8\n"), std::wstring::npos);
    host = fake::FakeCommandHost();
    EXPECT_EQ(Run({L"list", L"--display", L"2", L"--json"}), 0);
    EXPECT_EQ(host.out.find(L"\"current\": true"), std::wstring::npos);
}

TEST_F(CommandsTest, ListAsJsonEscapesControlCharactersAndShowsNoDisplays) {
    displays.displays.resize(1);
    displays.displays[0].device.description = L"a\tb\x01";
    displays.displays[0].modes.clear();
    EXPECT_EQ(Run({L"list", L"--json"}), 0);
    EXPECT_NE(host.out.find(L"\"adapter\": \"a\\u0009b\\u0001\",\n"), std::wstring::npos);
    EXPECT_NE(host.out.find(L"\"modes\": []\n    }\n  ]\n}\n"), std::wstring::npos);
    // Without any display the command still succeeds and writes a complete document, so a program
    // reading it needs no special case for empty output.
    displays.displays.clear();
    host = fake::FakeCommandHost();
    EXPECT_EQ(Run({L"list", L"--json"}), 0);
    EXPECT_EQ(host.out, L"{\n  \"displays\": []\n}\n");
}

TEST_F(CommandsTest, HelpAndUsageErrorsNameTheCommandsAndExitCodes) {
    // The help text is asked for, so it ends with success. It arrives in host.help, apart from the
    // normal output and the errors.
    EXPECT_EQ(Run({L"--help"}), 0);
    for (const wchar_t *part :
         {L"Vorlen list [--display N] [--json]",
          L"Vorlen set 宽x高[@刷新率][:色深] [--display N] [--test] [--keep 秒数]",
          L"Vorlen run 宽x高[@刷新率][:色深] [--display N] -- 程序 [参数…]", L"Vorlen restore [--display N]",
          L"  0  成功", L"  2  用法错误", L"  3  没有这个显示器", L"  4  程序无法启动",
          L"BADMODE、FAILED、RESTART、NOTUPDATED、", L"BADDUALVIEW"})
        EXPECT_NE(host.help.find(part), std::wstring::npos) << std::wstring(part).size();
    EXPECT_TRUE(displays.calls.empty());
    EXPECT_EQ(Run({L"set", L"--bogus"}), 2);
    // The error names the option as typed, then a blank line and the usage follow in the same
    // stream, closing with a pointer to --help.
    EXPECT_NE(host.errors.find(L"用法错误：未知的选项：--bogus\n\n用法：\n  Vorlen list"),
              std::wstring::npos);
    EXPECT_NE(host.errors.find(L"详见 Vorlen --help。"), std::wstring::npos);
    EXPECT_TRUE(displays.calls.empty());
}

// ---- no arguments: the tray program ---------------------------------------------------------

TEST(TrayProgram, StartedFromTheFolderOfTheRunningExeOnly) {
    struct Case {
        std::wstring programFile; // what the system gives as the running exe
        bool startFails;
        int exit;
        std::wstring path; // the program started; empty: none
        std::wstring error;
    };
    const std::vector<Case> cases = {
        {L"C:\\Program Files\\Vorlen\\Vorlen.com", false, cli::kExitSuccess,
         L"C:\\Program Files\\Vorlen\\Vorlen.exe", L""},
        {L"\\\\server\\tools\\vorlen.com", false, cli::kExitSuccess, L"\\\\server\\tools\\Vorlen.exe", L""},
        {L"D:/portable/Vorlen.com", false, cli::kExitSuccess, L"D:/portable/Vorlen.exe", L""},
        {L"R:\\Vorlen.com", false, cli::kExitSuccess, L"R:\\Vorlen.exe", L""}, // a drive's root
        {L"\\\\?\\C:\\Vorlen.com", false, cli::kExitSuccess, L"\\\\?\\C:\\Vorlen.exe", L""},
        {L"D:\\tools\\Vorlen.com", true, cli::kExitCannotStart, L"D:\\tools\\Vorlen.exe",
         L"无法启动托盘程序 D:\\tools\\Vorlen.exe：系统找不到指定的文件。\n"},
        {L"", false, cli::kExitCannotStart, L"",
         L"无法启动托盘程序 Vorlen.exe：找不到本程序所在的文件夹。\n"},
    };
    for (const Case &c : cases) {
        // This test has no fixture, so both fakes are made anew for each row and nothing carries
        // over from the one before.
        fake::FakeProgramStarter starter;
        fake::FakeCommandHost host;
        starter.programFile = c.programFile;
        starter.startFails = c.startFails;
        EXPECT_EQ(cli::StartTrayProgram(starter, host), c.exit) << c.programFile.size();
        if (c.path.empty())
            EXPECT_TRUE(starter.started.empty());
        else // by its full path, nothing searched; its command line that path alone, quoted
            EXPECT_EQ(starter.started, (std::vector<std::wstring>{c.path, L"\"" + c.path + L"\""}));
        // Compares the whole text including the line end, so a successful start must write no
        // error at all.
        EXPECT_EQ(host.errors, c.error);
        EXPECT_EQ(host.out, L"");
        EXPECT_EQ(host.started, L""); // not in a job of the command's, and not waited for
        EXPECT_EQ(host.waits, 0);
    }
}
