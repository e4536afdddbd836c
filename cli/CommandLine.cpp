/*
 * Turns the argument list into a Command in one pass from left to right, or into a message saying
 * what is wrong. The first word picks the command and with it the set of options allowed; the loop
 * then takes options, at most one mode and, for run, the "--" that ends the pass. Rules that join
 * several options are checked after the loop, so the order on the line doesn't matter to them. The
 * number readers share a cursor that moves past what they consumed, which lets ParseMode chain
 * them over one text.
 */
#include "cli/CommandLine.h"

#include <cstddef>
#include <iterator>

namespace cli {

namespace {

constexpr long long kLargestCount = 2147483647;

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Reads a run of digits from text[pos]; at least one, and the value must fit.
bool ReadNumber(const std::wstring &text, std::size_t &pos, int &value) {
    long long number = 0;
    const std::size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos])) {
        // The number is at most 2147483647 before this step, so the product can't overflow a long
        // long. "2147483648" is refused at its tenth digit.
        number = number * 10 + (text[pos] - L'0');
        if (number > kLargestCount)
            return false;
        ++pos;
    }
    if (pos == start)
        return false;
    value = static_cast<int>(number);
    return true;
}

// Where the text is among the count names: count for none.
std::size_t IndexIn(const wchar_t *const *names, std::size_t count, const std::wstring &text) {
    std::size_t index = 0;
    while (index < count && text != names[index])
        ++index;
    return index;
}

const wchar_t *const kHelpWords[] = {L"--help", L"-h", L"-?", L"/?", L"help"};

bool IsHelp(const std::wstring &arg) {
    return IndexIn(kHelpWords, std::size(kHelpWords), arg) < std::size(kHelpWords);
}

// Starts from a fresh result, so options read before the error don't reach the caller.
ParseResult Fail(std::wstring error) {
    ParseResult result;
    result.error = std::move(error);
    return result;
}

// Help asked for, wherever on the line: the help command alone.
ParseResult Help() {
    // A default Command is already of kind Help, so only ok needs setting.
    ParseResult result;
    result.ok = true;
    return result;
}

// The options, each a bit in the set of those a command takes and in the set of those seen.
enum Option : unsigned { kDisplay, kJson, kTest, kKeep, kRecorded, kOptionCount };

constexpr unsigned Bit(Option option) {
    return 1u << option;
}

// In the order of Option: the index found here is cast straight to it.
const wchar_t *const kOptionNames[kOptionCount] = {L"--display", L"--json", L"--test", L"--keep",
                                                   L"--recorded"};

// The commands after help, in the order of CommandKind, and the options each takes.
const wchar_t *const kCommandNames[] = {L"list", L"set", L"run", L"restore"};
constexpr unsigned kOptionsOf[std::size(kCommandNames)] = {
    Bit(kDisplay) | Bit(kJson),              // list
    Bit(kDisplay) | Bit(kTest) | Bit(kKeep), // set
    Bit(kDisplay),                           // run
    Bit(kDisplay) | Bit(kRecorded),          // restore
};

} // namespace

bool ParseCount(const std::wstring &text, int &value) {
    std::size_t pos = 0;
    int number = 0;
    // The second test refuses trailing text: "15s" gives 15 but stops at position 2 of 3.
    if (!ReadNumber(text, pos, number) || pos != text.size())
        return false;
    value = number;
    return true;
}

bool ParseMode(const std::wstring &text, ModeArgument &mode) {
    // Filled apart from the caller's mode, which stays untouched when a later part fails.
    ModeArgument read;
    std::size_t pos = 0;
    if (!ReadNumber(text, pos, read.width) || pos >= text.size() || (text[pos] != L'x' && text[pos] != L'X'))
        return false;
    ++pos;
    if (!ReadNumber(text, pos, read.height))
        return false;
    if (pos < text.size() && text[pos] == L'@') {
        ++pos;
        // A written 0 is refused because 0 stands for a rate left out.
        if (!ReadNumber(text, pos, read.frequency) || read.frequency == 0)
            return false;
    }
    if (pos < text.size() && text[pos] == L':') {
        ++pos;
        if (!ReadNumber(text, pos, read.bitsPerPixel) || read.bitsPerPixel == 0)
            return false;
    }
    // Leftover text also catches parts in the wrong order: "1024x768:32@60" stops at the "@".
    if (pos != text.size() || read.width == 0 || read.height == 0)
        return false;
    mode = read;
    return true;
}

constexpr const wchar_t *kRunNeedsSeparator = L"run 命令在程序之前需要 --。";

ParseResult ParseCommandLine(const std::vector<std::wstring> &args) {
    ParseResult result;
    Command &command = result.command;
    if (args.empty())
        return Fail(L"缺少命令。");
    const std::wstring &name = args[0];
    if (IsHelp(name))
        return Help();
    const std::size_t kind = IndexIn(kCommandNames, std::size(kCommandNames), name);
    if (kind == std::size(kCommandNames))
        return Fail(L"未知的命令：" + name);
    // The names leave out Help, which is 0 in CommandKind: "list" at index 0 becomes 1, List.
    command.kind = static_cast<CommandKind>(kind + 1);

    const unsigned allowed = kOptionsOf[kind];
    unsigned seen = 0;
    const bool wantsMode = command.kind == CommandKind::Set || command.kind == CommandKind::Run;
    bool haveMode = false, sawSeparator = false;
    std::size_t i = 1;
    for (; i < args.size(); ++i) {
        const std::wstring &arg = args[i];
        // Reached only for words not taken as an option's value: "--display help" names a display.
        // An error further left is reported first.
        if (IsHelp(arg))
            return Help();
        if (arg == L"--") {
            if (command.kind != CommandKind::Run)
                return Fail(L"只有 run 命令在 -- 之后接程序。");
            sawSeparator = true;
            // Steps past the separator, so that i is where the program starts.
            ++i;
            break;
        }
        // "-800x600" is a (malformed) mode rather than an option.
        const bool looksLikeNumber = arg.size() > 1 && arg[0] == L'-' && IsDigit(arg[1]);
        if (arg.size() > 1 && arg[0] == L'-' && !looksLikeNumber) {
            const std::size_t index = IndexIn(kOptionNames, kOptionCount, arg);
            const Option option = static_cast<Option>(index);
            // The index must be tested first; an option of another command gets the same message
            // as an unknown one.
            if (index == kOptionCount || !(allowed & Bit(option)))
                return Fail(L"未知的选项：" + arg);
            const bool takesValue = option == kDisplay || option == kKeep;
            // Guards the args[++i] reads below.
            if (takesValue && i + 1 >= args.size())
                return Fail(L"选项 " + arg + (option == kDisplay ? L" 后缺少显示器。" : L" 后缺少数字。"));
            if (seen & Bit(option))
                return Fail(L"选项 " + arg + L" 重复。");
            seen |= Bit(option);
            switch (option) {
            case kDisplay:
                if (args[++i].empty())
                    return Fail(L"显示器无效：（空）");
                command.display = args[i]; // a number, a device name or an ID: Commands.cpp finds it
                break;
            case kKeep:
                if (!ParseCount(args[++i], command.keepSeconds) || command.keepSeconds == 0)
                    return Fail(L"秒数无效：" + args[i]);
                break;
            case kRecorded:
                command.recordedOnly = true;
                break;
            case kJson:
                command.json = true;
                break;
            // Only kTest is left here; a new option without its own case would set testOnly.
            default:
                command.testOnly = true;
                break;
            }
            continue;
        }
        // A word after run's mode is the program the user forgot to put behind "--".
        if (command.kind == CommandKind::Run && haveMode)
            return Fail(kRunNeedsSeparator);
        if (!wantsMode || haveMode)
            return Fail(L"多余的参数：" + arg);
        if (!ParseMode(arg, command.mode))
            return Fail(L"显示模式无效：" + arg + L"（应为 宽x高[@刷新率][:色深]，如 1024x768@60:32）");
        haveMode = true;
    }
    if (wantsMode && !haveMode)
        return Fail(L"缺少显示模式（宽x高[@刷新率][:色深]）。");
    if (command.recordedOnly && command.display)
        return Fail(L"--recorded 与 --display 不能同时使用。");
    if (command.testOnly && command.keepSeconds != 0)
        return Fail(L"--test 与 --keep 不能同时使用。");
    if (command.kind == CommandKind::Run) {
        if (!sawSeparator)
            return Fail(kRunNeedsSeparator);
        // Copied as given, so a "--help" behind the separator belongs to the program.
        command.program =
            std::vector<std::wstring>(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
        // Only the program's name must be non-empty; its arguments may be empty.
        if (command.program.empty() || command.program[0].empty())
            return Fail(L"-- 之后缺少要运行的程序。");
    }
    result.ok = true;
    return result;
}

} // namespace cli
