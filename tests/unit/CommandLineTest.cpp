// The command line's grammar: every form of each command, and every kind of bad input.
#include <gtest/gtest.h>

#include <optional>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "platform/fake/FakeCommandLine.h"
#include "platform/fake/FakeUi.h"

using cli::Command;
using cli::CommandKind;
using cli::ModeArgument;
using Args = std::vector<std::wstring>;

namespace {

using fake::Utf8; // for messages of failed expectations (the texts are Chinese)

// Builds the command a row expects from the three parts most rows name. Fields it doesn't take,
// such as json, testOnly, keepSeconds and program, keep Command's own defaults; With changes
// those.
Command Make(CommandKind kind, ModeArgument mode = {}, std::optional<std::wstring> display = {}) {
    Command c;
    c.kind = kind;
    c.mode = mode;
    c.display = display;
    return c;
}

// Takes the command by value, so With(list, ...) leaves the shared `list` as it was for later
// rows. The change is a plain function pointer, so the lambdas passed here must capture nothing.
Command With(Command c, void (*change)(Command &)) {
    change(c);
    return c;
}

} // namespace

// Each row is parsed once and compared with the whole expected command or with part of the error
// text. A row that expects an error also goes through RunCommandLine, which ties the parser's
// message to what the user sees and to the exit code.
TEST(CommandLine, ReadsEachFormAndRefusesBadInput) {
    const Command help = Make(CommandKind::Help);
    const Command list = Make(CommandKind::List);
    // The braces hold width, height, refresh rate and depth, with 0 for a part that was not given:
    // 1024x768@75 is {1024, 768, 75, 0} and 1024x768:16 is {1024, 768, 0, 16}.
    const Command set1024 = Make(CommandKind::Set, {1024, 768, 0, 0});
    // An empty `read` makes the row an error row. `errorPart` is used only then, and as a
    // substring, so an error row with L"" there would accept any message.
    struct Case {
        Args args;
        std::optional<Command> read; // none: a usage error
        std::wstring errorPart;      // part of the error text
    };
    // In an error row the second {} is an empty optional; a default-built Command there would
    // instead expect success. The size rows sit on both sides of the 32-bit limit: 2147483647
    // reads and 2147483648 is refused. The rate must come before the depth, so 1024x768@60:32
    // reads and 1024x768:32@60 does not.
    const std::vector<Case> cases = {
        // Help, in its usual spellings, also inside a command.
        {{L"--help"}, help, L""},
        {{L"-h"}, help, L""},
        {{L"/?"}, help, L""},
        {{L"help"}, help, L""},
        {{L"set", L"--help"}, help, L""},
        // list
        {{L"list"}, list, L""},
        {{L"list", L"--json"}, With(list, [](Command &c) { c.json = true; }), L""},
        {{L"list", L"--display", L"2", L"--json"},
         With(Make(CommandKind::List, {}, L"2"), [](Command &c) { c.json = true; }),
         L""},
        {{L"list", L"--display", L"0"}, Make(CommandKind::List, {}, L"0"), L""},
        // --display by device name or by the monitor's ID, kept as given (the commands find it).
        {{L"list", L"--display", L"\\\\.\\display2"}, Make(CommandKind::List, {}, L"\\\\.\\display2"), L""},
        {{L"set", L"800x600", L"--display", L"one"}, Make(CommandKind::Set, {800, 600, 0, 0}, L"one"), L""},
        // set: the mode with and without refresh rate and depth, options before and after it.
        {{L"set", L"1024x768"}, set1024, L""},
        {{L"set", L"1024X768"}, set1024, L""},
        {{L"set", L"1024x768@75"}, Make(CommandKind::Set, {1024, 768, 75, 0}), L""},
        {{L"set", L"1024x768:16"}, Make(CommandKind::Set, {1024, 768, 0, 16}), L""},
        {{L"set", L"1024x768@60:32"}, Make(CommandKind::Set, {1024, 768, 60, 32}), L""},
        {{L"set", L"--test", L"800x600"},
         With(Make(CommandKind::Set, {800, 600, 0, 0}), [](Command &c) { c.testOnly = true; }),
         L""},
        {{L"set", L"800x600", L"--display", L"2", L"--keep", L"15"},
         With(Make(CommandKind::Set, {800, 600, 0, 0}, L"2"), [](Command &c) { c.keepSeconds = 15; }),
         L""},
        {{L"set", L"2147483647x1"}, Make(CommandKind::Set, {2147483647, 1, 0, 0}), L""},
        // run: everything after "--" is the program's, options included.
        {{L"run", L"800x600", L"--", L"cmd", L"/c", L"exit", L"7"},
         With(Make(CommandKind::Run, {800, 600, 0, 0}),
              [](Command &c) {
                  // The "--" itself is not part of the program; the words after it are kept
                  // separate and in order.
                  c.program = {L"cmd", L"/c", L"exit", L"7"};
              }),
         L""},
        {{L"run", L"--display", L"1", L"640x480:8", L"--", L"game.exe", L"--help", L"--"},
         With(Make(CommandKind::Run, {640, 480, 0, 8}, L"1"),
              [](Command &c) {
                  // Only the first "--" divides the line. The later --help and the second "--" go
                  // to the program, whereas `set --help` asks for this tool's own help.
                  c.program = {L"game.exe", L"--help", L"--"};
              }),
         L""},
        // restore
        {{L"restore"}, Make(CommandKind::Restore), L""},
        {{L"restore", L"--display", L"2"}, Make(CommandKind::Restore, {}, L"2"), L""},
        // Malformed modes.
        {{L"set", L"1024x"}, {}, L"显示模式无效：1024x"},
        {{L"set", L"x768"}, {}, L"显示模式无效：x768"},
        {{L"set", L"0x0"}, {}, L"显示模式无效：0x0"},
        {{L"set", L"-800x600"}, {}, L"显示模式无效：-800x600"},
        {{L"set", L"99999999999x1"}, {}, L"显示模式无效：99999999999x1"},
        {{L"set", L"2147483648x1"}, {}, L"显示模式无效"},
        {{L"set", L"1024x768@"}, {}, L"显示模式无效"},
        {{L"set", L"1024x768@0"}, {}, L"显示模式无效"},
        {{L"set", L"1024x768:0"}, {}, L"显示模式无效"},
        {{L"set", L"1024x768:32@60"}, {}, L"显示模式无效"},
        {{L"set", L"+1024x768"}, {}, L"显示模式无效"},
        {{L"set", L"1024 x768"}, {}, L"显示模式无效"},
        {{L"set", L"1024x768x"}, {}, L"显示模式无效"},
        {{L"set"}, {}, L"缺少显示模式"},
        {{L"run", L"--", L"cmd"}, {}, L"缺少显示模式"},
        // Unknown commands and options, options of other commands, values missing or bad.
        {{}, {}, L"缺少命令"},
        {{L"lst"}, {}, L"未知的命令：lst"},
        {{L"set", L"1024x768", L"--bogus"}, {}, L"未知的选项：--bogus"},
        {{L"list", L"--test"}, {}, L"未知的选项：--test"},
        {{L"set", L"1024x768", L"--json"}, {}, L"未知的选项：--json"},
        {{L"restore", L"--keep", L"5"}, {}, L"未知的选项：--keep"},
        {{L"set", L"1024x768", L"--display"}, {}, L"选项 --display 后缺少显示器。"},
        {{L"set", L"1024x768", L"--display", L""}, {}, L"显示器无效"},
        {{L"set", L"1024x768", L"--keep"}, {}, L"选项 --keep 后缺少数字。"},
        // Each option at most once, the repeated one named.
        {{L"set", L"1024x768", L"--display", L"1", L"--display", L"2"}, {}, L"选项 --display 重复。"},
        {{L"set", L"1024x768", L"--keep", L"5", L"--keep", L"6"}, {}, L"选项 --keep 重复。"},
        {{L"set", L"1024x768", L"--test", L"--test"}, {}, L"选项 --test 重复。"},
        {{L"list", L"--json", L"--json"}, {}, L"选项 --json 重复。"},
        {{L"restore", L"--recorded", L"--recorded"}, {}, L"选项 --recorded 重复。"},
        {{L"run", L"800x600", L"--recorded"}, {}, L"未知的选项：--recorded"},
        {{L"restore", L"--json"}, {}, L"未知的选项：--json"},
        {{L"set", L"1024x768", L"--keep", L"0"}, {}, L"秒数无效：0"},
        {{L"set", L"1024x768", L"--keep", L"5", L"--test"}, {}, L"不能同时使用"},
        {{L"set", L"1024x768", L"800x600"}, {}, L"多余的参数：800x600"},
        {{L"list", L"1024x768"}, {}, L"多余的参数"},
        {{L"set", L"1024x768", L"--", L"x"}, {}, L"只有 run"},
        // run without "--" (the program right after the mode, or after an option), or with nothing
        // after it.
        {{L"run", L"800x600", L"cmd", L"/c", L"exit", L"0"}, {}, L"run 命令在程序之前需要 --。"},
        {{L"run", L"800x600", L"notepad"}, {}, L"run 命令在程序之前需要 --。"},
        {{L"run", L"800x600", L"--display", L"1", L"notepad"}, {}, L"run 命令在程序之前需要 --。"},
        {{L"run", L"800x600"}, {}, L"run 命令在程序之前需要 --。"},
        {{L"run", L"800x600", L"--"}, {}, L"缺少要运行的程序"},
    };
    // The checks are EXPECT, not ASSERT, so a failing row does not stop the rows after it.
    for (const Case &c : cases) {
        std::wstring shown;
        for (const auto &a : c.args)
            shown += L"[" + a + L"]";
        // All rows fail at the same source lines, so the trace is what tells which one did. The
        // brackets make an empty argument visible as [] and show where an argument with a space in
        // it ends.
        SCOPED_TRACE(Utf8(shown));
        const cli::ParseResult result = cli::ParseCommandLine(c.args);
        EXPECT_EQ(result.ok, c.read.has_value());
        // The branch follows what the row expects, not what the parser returned; a wrong `ok` is
        // already reported above.
        if (c.read) {
            EXPECT_TRUE(result.command == *c.read);
            // A successful read must leave no error text at all.
            EXPECT_EQ(result.error, L"");
        } else {
            EXPECT_NE(result.error.find(c.errorPart), std::wstring::npos) << Utf8(result.error);
            // Run as a command: the usage error is what the user is told, exit code 2, and no
            // display is touched.
            fake::FakeDisplayDevices displays;
            // Both fakes are made anew for each row, so text or requests recorded for one row
            // cannot satisfy or fail the next.
            fake::FakeCommandHost host;
            EXPECT_EQ(cli::RunCommandLine(c.args, displays, host), cli::kExitUsage);
            // Position 0 means the output starts with the prefix, the parser's full message and a
            // line break; more text may follow. For `lst` it starts with 用法错误：未知的命令：lst.
            EXPECT_EQ(host.errors.find(L"用法错误：" + result.error + L"\n"), 0u) << Utf8(host.errors);
            EXPECT_TRUE(displays.Requests().empty());
        }
    }
}

// Arguments are quoted when they are empty or hold a space, a tab or a quote. Backslashes double
// only before a quote, including the closing one: a\\b stays as it is, c\"d becomes "c\\\"d" (one
// backslash doubled, one more for the quote), and a trailing backslash in a quoted path is doubled
// so that it doesn't escape the closing quote.
TEST(CommandLine, JoinsArgumentsAsTheSystemSplitsThem) {
    const std::vector<std::pair<Args, std::wstring>> cases = {
        {{L"cmd", L"/c", L"exit", L"7"}, L"cmd /c exit 7"},
        {{L"C:\\Program Files\\Game\\game.exe", L"-w"}, L"\"C:\\Program Files\\Game\\game.exe\" -w"},
        {{L"a", L""}, L"a \"\""},
        {{L"say \"hi\""}, L"\"say \\\"hi\\\"\""},
        {{L"C:\\dir with space\\"}, L"\"C:\\dir with space\\\\\""},
        {{L"a\\\\b", L"c\\\"d"}, L"a\\\\b \"c\\\\\\\"d\""},
        {{L"tab\there"}, L"\"tab\there\""},
        {{L"中文 参数"}, L"\"中文 参数\""},
    };
    for (const auto &[args, line] : cases)
        EXPECT_EQ(cli::JoinArguments(args), line);
}

TEST(CommandLine, WritesModesAndResultsAsTheyAreRead) {
    // The order here is width, height, depth, rate, the reverse of ModeArgument's last two: {1024,
    // 768, 32, 60} is written as @60:32. Swapped numbers would still compile.
    EXPECT_EQ(cli::ModeText({1024, 768, 32, 60}), L"1024x768@60:32");
    EXPECT_EQ(cli::ModeText({1024, 768, 16, 1}), L"1024x768:16"); // 1: the hardware's default rate
    // A depth or rate of 0 is left out together with its sign, which gives the short form the
    // parser accepts.
    EXPECT_EQ(cli::ModeText({800, 600, 0, 0}), L"800x600");
    // Codes 1 to -6 have names; -7 has none and checks that an unknown code comes out as its
    // number.
    const std::vector<std::pair<long, std::wstring>> names = {
        {0, L"SUCCESSFUL"}, {1, L"RESTART"},   {-1, L"FAILED"},      {-2, L"BADMODE"}, {-3, L"NOTUPDATED"},
        {-4, L"BADFLAGS"},  {-5, L"BADPARAM"}, {-6, L"BADDUALVIEW"}, {-7, L"-7"},
    };
    for (const auto &[code, name] : names)
        EXPECT_EQ(cli::ChangeResultName(code), name);
}
