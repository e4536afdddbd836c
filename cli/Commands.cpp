#include "cli/Commands.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <utility>

#include "platform/Decimal.h"
#include "platform/DisplayChanges.h"
#include "platform/Platform.h"
#include "platform/RestoreRecord.h"

namespace cli {

namespace {

using plat::Decimal;
using plat::DisplayDevice;
using plat::DisplayMode;
using plat::ModeRequest;

const wchar_t kSynopsis[] = L"用法：\n"
                            L"  Vorlen list [--display N] [--json]\n"
                            L"  Vorlen set 宽x高[@刷新率][:色深] [--display N] [--test] [--keep 秒数]\n"
                            L"  Vorlen run 宽x高[@刷新率][:色深] [--display N] -- 程序 [参数…]\n"
                            L"  Vorlen restore [--display N]\n"
                            L"  Vorlen restore --recorded\n"
                            L"  Vorlen --help\n";

// The reason a display gave for not taking a mode, written as "（BADMODE：不支持该显示模式）".
struct Why {
    explicit Why(long changeResult) : result(changeResult) {}
    long result;
};

// A display by its number in `list` (from 1), written as "显示器 1".
struct DisplayName {
    explicit DisplayName(int displayNumber) : number(displayNumber) {}
    int number;
};

// A text built piece by piece in one string, numbers in decimal.
class Text {
  public:
    Text &operator<<(const wchar_t *piece) {
        text_ += piece;
        return *this;
    }
    Text &operator<<(const std::wstring &piece) {
        text_ += piece;
        return *this;
    }
    Text &operator<<(long long number) {
        text_ += Decimal(number);
        return *this;
    }
    Text &operator<<(wchar_t c) {
        text_ += c;
        return *this;
    }
    Text &operator<<(int number) { return *this << static_cast<long long>(number); }
    Text &operator<<(std::size_t number) { return *this << static_cast<long long>(number); }
    // "1024x768@60:32" (the refresh rate left out when 0 or 1).
    Text &operator<<(const DisplayMode &mode) {
        *this << mode.width << L'x' << mode.height;
        if (mode.frequency > 1)
            *this << L'@' << mode.frequency;
        if (mode.bitsPerPixel != 0)
            *this << L':' << mode.bitsPerPixel;
        return *this;
    }
    Text &operator<<(const ModeRequest &request) {
        return *this << DisplayMode{request.width, request.height, request.bitsPerPixel, request.frequency};
    }
    Text &operator<<(Why why);
    Text &operator<<(DisplayName display) { return *this << L"显示器 " << display.number; }
    const std::wstring &str() const { return text_; }

  private:
    std::wstring text_;
};

// The display a command names: its number in `list` (from 1) and its description.
struct Target {
    int number = 0;
    DisplayDevice device;
};

// True when the texts are the same apart from the case of ASCII letters: device names and IDs are
// compared so.
bool SameFolded(const std::wstring &a, const std::wstring &b) {
    auto folded = [](wchar_t c) {
        return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
    };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i]))
            return false;
    return true;
}

} // namespace

// The index in `devices` of the display --display names: its number in `list`, its device name or
// its monitor's ID (either without regard to case). devices.size() for none.
std::size_t FindNamed(const std::vector<DisplayDevice> &devices, const std::wstring &named) {
    int number = 0;
    if (ParseCount(named, number))
        return number >= 1 && static_cast<std::size_t>(number) <= devices.size()
                   ? static_cast<std::size_t>(number - 1)
                   : devices.size();
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (SameFolded(devices[i].name, named) ||
            (!devices[i].id.empty() && SameFolded(devices[i].id, named)))
            return i;
    return devices.size();
}

namespace {

// Finds the display of --display, or the primary one. False (with the error shown) when there is none.
bool FindTarget(const Command &command, plat::IDisplayDevices &displays, plat::ICommandHost &host,
                Target &target) {
    const std::vector<DisplayDevice> devices = displays.Devices();
    if (command.display) {
        const std::size_t index = FindNamed(devices, *command.display);
        if (index == devices.size()) {
            host.Error((Text() << L"没有显示器 " << *command.display << L"（共有 " << devices.size()
                               << L" 个显示器，见 Vorlen list）。")
                           .str());
            return false;
        }
        target.number = static_cast<int>(index) + 1;
        target.device = devices[index];
        return true;
    }
    if (devices.empty()) {
        host.Error(L"找不到任何显示器。");
        return false;
    }
    std::size_t index = 0;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        if (devices[i].primary) {
            index = i;
            break;
        }
    }
    target.number = static_cast<int>(index) + 1;
    target.device = devices[index];
    return true;
}

// The mode of the list that is in force: the one equal to it, else, when the driver reports the rate in
// force as 0 or 1 ("the hardware's default"), the first of that size and depth. modes.size() for none.
std::size_t CurrentIndex(const std::vector<DisplayMode> &modes, const DisplayMode &current) {
    const auto exact = std::find(modes.begin(), modes.end(), current);
    if (exact != modes.end() || current.frequency > 1)
        return static_cast<std::size_t>(exact - modes.begin());
    const auto sameSize = std::find_if(modes.begin(), modes.end(), [&](const DisplayMode &m) {
        return m.width == current.width && m.height == current.height &&
               m.bitsPerPixel == current.bitsPerPixel;
    });
    return static_cast<std::size_t>(sameSize - modes.begin());
}

bool ModeBefore(const DisplayMode &a, const DisplayMode &b) {
    if (a.width != b.width)
        return a.width < b.width;
    if (a.height != b.height)
        return a.height < b.height;
    if (a.bitsPerPixel != b.bitsPerPixel)
        return a.bitsPerPixel < b.bitsPerPixel;
    return a.frequency < b.frequency;
}

} // namespace

std::vector<DisplayMode> SortedModes(plat::IDisplayDevices &displays, const std::wstring &device) {
    // An insertion sort that keeps each mode once: a driver offers a few hundred modes at most, and
    // std::sort would add a kilobyte of code to the exe.
    std::vector<DisplayMode> modes;
    for (const DisplayMode &mode : displays.Modes(device)) {
        auto at = modes.end();
        while (at != modes.begin() && ModeBefore(mode, *(at - 1)))
            --at;
        if (at == modes.begin() || !(*(at - 1) == mode))
            modes.insert(at, mode);
    }
    return modes;
}

namespace {

// The request for the mode the command line names: fields left out keep the values in force. The
// colour depth and refresh rate are always named: a depth left out is the one in force (some drivers
// refuse a request without it); a rate left out is the one in force where the driver's list offers it
// at the new size and depth, else the nearest one offered (drivers left to choose pick 60 Hz, their
// lowest or their highest rate).
ModeRequest RequestFor(const ModeArgument &wanted, const DisplayMode &current,
                       const std::vector<DisplayMode> &modes) {
    ModeRequest request =
        plat::RequestKeepingRate(modes, current, wanted.width, wanted.height, wanted.bitsPerPixel);
    if (wanted.frequency != 0)
        request.frequency = wanted.frequency;
    return request;
}

using plat::RequestBack;

constexpr const wchar_t *kUnknownResult = L"未知的结果";

// The results of a mode change: the name of each and why the display did not take the mode.
struct ChangeResult {
    long result;
    const wchar_t *name;
    const wchar_t *reason;
};
const ChangeResult kChangeResults[] = {
    {win::DISP_CHANGE_SUCCESSFUL, L"SUCCESSFUL", kUnknownResult}, // no reason: it did take it
    {win::DISP_CHANGE_RESTART, L"RESTART", L"要重新启动计算机才能使用该模式"},
    {win::DISP_CHANGE_FAILED, L"FAILED", L"显卡驱动程序无法设置该模式"},
    {win::DISP_CHANGE_BADMODE, L"BADMODE", L"不支持该显示模式"},
    {win::DISP_CHANGE_NOTUPDATED, L"NOTUPDATED", L"无法写入设置"},
    {win::DISP_CHANGE_BADFLAGS, L"BADFLAGS", L"标志无效"},
    {win::DISP_CHANGE_BADPARAM, L"BADPARAM", L"参数无效"},
    {win::DISP_CHANGE_BADDUALVIEW, L"BADDUALVIEW", L"系统支持 DualView，无法更改"},
};

// The row of a result; null for one the system does not document.
const ChangeResult *FindChangeResult(long result) {
    for (const ChangeResult &row : kChangeResults)
        if (row.result == result)
            return &row;
    return nullptr;
}

Text &Text::operator<<(Why why) {
    const ChangeResult *row = FindChangeResult(why.result);
    return *this << L"（" << ChangeResultName(why.result) << L"：" << (row ? row->reason : kUnknownResult)
                 << L"）";
}

// "显示器 1 拒绝了显示模式 1024x600:32（BADMODE：不支持该显示模式）。"
std::wstring RefusalText(const Target &target, const ModeRequest &request, long result) {
    return (Text() << DisplayName(target.number) << L" 拒绝了显示模式 " << request << Why(result) << L"。")
        .str();
}

// Brings the mode in force before a change back once: at the end of a command, on an early return, on
// an exception, or from the console's close handler (another thread), whichever comes first. With a
// restore record, the record goes once the mode is back or is to stay; a failed restore leaves it for
// the next start.
class ModeRestorer {
  public:
    ModeRestorer(plat::IDisplayDevices &displays, std::wstring device, ModeRequest previous,
                 plat::OwnRecord *record = nullptr)
        : displays_(displays), device_(std::move(device)), previous_(previous), record_(record) {}
    ~ModeRestorer() {
        // On purpose unchecked: this path runs only when the command is already ending on an error
        // of its own (an exception), which is the one reported.
        Restore();
    }
    ModeRestorer(const ModeRestorer &) = delete;
    ModeRestorer &operator=(const ModeRestorer &) = delete;

    // The result of the restore (DISP_CHANGE_SUCCESSFUL when it was done before).
    long Restore() {
        if (done_.exchange(true))
            return win::DISP_CHANGE_SUCCESSFUL;
        const long result = plat::ChangeKeepingOthers(displays_, device_, previous_);
        if (result == win::DISP_CHANGE_SUCCESSFUL && record_)
            record_->Remove();
        return result;
    }
    // The new mode stays (or was never set).
    void Dismiss() {
        if (!done_.exchange(true) && record_)
            record_->Remove();
    }
    const ModeRequest &Previous() const { return previous_; }

  private:
    plat::IDisplayDevices &displays_;
    std::wstring device_;
    ModeRequest previous_;
    plat::OwnRecord *record_;
    std::atomic<bool> done_{false};
};

// Sets the emergency action for the lifetime of the object.
class EmergencyExit {
  public:
    EmergencyExit(plat::ICommandHost &host, ModeRestorer &restorer) : host_(host) {
        host_.SetEmergencyExit([&restorer] {
            // On purpose unchecked: the process ends right after this, with nobody left to tell.
            restorer.Restore();
        });
    }
    ~EmergencyExit() { host_.SetEmergencyExit({}); }
    EmergencyExit(const EmergencyExit &) = delete;
    EmergencyExit &operator=(const EmergencyExit &) = delete;

  private:
    plat::ICommandHost &host_;
};

// Writes the restore record of a change that is to be undone. False, with the error shown, when it
// cannot be written: the change is then not made.
bool WriteRecord(plat::OwnRecord &record, const Target &target, const ModeRequest &request,
                 plat::IDisplayDevices &displays, plat::ICommandHost &host) {
    std::uint32_t error = 0;
    if (record.Write(displays.Devices(), target.device.name, request, error))
        return true;
    host.Error(RecordNotWritten(error));
    return false;
}

// Asks the display whether it takes the mode (CDS_TEST), then, unless only asking, changes to it,
// leaving the other displays as they were; with a record, the record is written between the two.
// Answers kExitSuccess or, with the refusal shown, kExitRefused.
int TestAndChange(const Target &target, const ModeRequest &request, bool testOnly,
                  plat::IDisplayDevices &displays, plat::ICommandHost &host,
                  plat::OwnRecord *record = nullptr) {
    long result = displays.Change(target.device.name, request, true);
    if (result == win::DISP_CHANGE_SUCCESSFUL && !testOnly && record &&
        !WriteRecord(*record, target, request, displays, host))
        return kExitRefused;
    if (result == win::DISP_CHANGE_SUCCESSFUL && !testOnly)
        result = plat::ChangeKeepingOthers(displays, target.device.name, request);
    if (result != win::DISP_CHANGE_SUCCESSFUL) {
        host.Error(RefusalText(target, request, result));
        return kExitRefused;
    }
    return kExitSuccess;
}

// ---- list -------------------------------------------------------------------------------------

void AppendJsonString(Text &out, const std::wstring &text) {
    static const wchar_t hex[] = L"0123456789abcdef";
    out << L"\"";
    for (wchar_t c : text) {
        if (c == L'"' || c == L'\\')
            out << L'\\' << c;
        else if (static_cast<unsigned>(c) < 0x20)
            out << L"\\u00" << hex[(c >> 4) & 0xF] << hex[c & 0xF];
        else
            out << c;
    }
    out << L"\"";
}

// The fields of a mode, without the closing brace.
void AppendJsonMode(Text &out, const DisplayMode &mode) {
    out << L"{\"width\": " << mode.width << L", \"height\": " << mode.height << L", \"bitsPerPixel\": "
        << mode.bitsPerPixel << L", \"frequency\": " << mode.frequency;
}

void AppendJson(Text &out, int number, const DisplayDevice &device, const std::vector<DisplayMode> &modes,
                std::size_t currentIndex) {
    out << L"    {\n      \"number\": " << number << L",\n      \"device\": ";
    AppendJsonString(out, device.name);
    out << L",\n      \"adapter\": ";
    AppendJsonString(out, device.description);
    out << L",\n      \"monitor\": ";
    AppendJsonString(out, device.monitor);
    out << L",\n      \"id\": ";
    AppendJsonString(out, device.id);
    out << L",\n      \"primary\": " << (device.primary ? L"true" : L"false") << L",\n      \"x\": "
        << device.x << L",\n      \"y\": " << device.y << L",\n      \"current\": ";
    AppendJsonMode(out, device.current);
    out << L"},\n      \"modes\": [";
    for (std::size_t m = 0; m < modes.size(); ++m) {
        out << (m == 0 ? L"\n        " : L",\n        ");
        AppendJsonMode(out, modes[m]);
        out << L", \"current\": " << (m == currentIndex ? L"true" : L"false") << L"}";
    }
    out << (modes.empty() ? L"]\n    }" : L"\n      ]\n    }");
}

void AppendText(Text &out, int number, const DisplayDevice &device, const std::vector<DisplayMode> &modes,
                std::size_t currentIndex) {
    out << DisplayName(number) << L"：" << device.name << (device.primary ? L"，主显示器" : L"")
        << L"，位置 (" << device.x << L", " << device.y << L")，当前 " << device.current << L"\n";
    if (!device.description.empty())
        out << L"适配器：" << device.description << L"\n";
    if (!device.monitor.empty())
        out << L"监视器：" << device.monitor << L"\n";
    if (!device.id.empty())
        out << L"ID：" << device.id << L"\n";
    out << L"驱动程序提供的模式（" << modes.size() << L" 个，* 为当前模式）：\n";
    for (std::size_t m = 0; m < modes.size(); ++m) {
        const bool current = m == currentIndex;
        out << (current ? L"  * " : L"    ") << modes[m] << (current ? L"（当前）\n" : L"\n");
    }
}

int List(const Command &command, plat::IDisplayDevices &displays, plat::ICommandHost &host) {
    std::vector<DisplayDevice> devices;
    int first = 1;
    if (command.display) {
        Target target;
        if (!FindTarget(command, displays, host, target))
            return kExitNoDisplay;
        devices.push_back(std::move(target.device));
        first = target.number;
    } else {
        devices = displays.Devices();
    }
    Text out;
    if (command.json)
        out << L"{\n  \"displays\": [";
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const std::vector<DisplayMode> modes = SortedModes(displays, devices[i].name);
        const std::size_t currentIndex = CurrentIndex(modes, devices[i].current);
        const int number = first + static_cast<int>(i);
        if (command.json) {
            out << (i == 0 ? L"\n" : L",\n");
            AppendJson(out, number, devices[i], modes, currentIndex);
        } else {
            out << (i == 0 ? L"" : L"\n");
            AppendText(out, number, devices[i], modes, currentIndex);
        }
    }
    if (command.json)
        out << (devices.empty() ? L"]\n}\n" : L"\n  ]\n}\n");
    host.Out(out.str());
    return kExitSuccess;
}

// ---- set --------------------------------------------------------------------------------------

int Set(const Command &command, plat::IDisplayDevices &displays, plat::ICommandHost &host) {
    Target target;
    if (!FindTarget(command, displays, host, target))
        return kExitNoDisplay;
    const DisplayName name(target.number);
    const ModeRequest request =
        RequestFor(command.mode, target.device.current, displays.Modes(target.device.name));
    // Only a mode that may go back again is recorded: a plain set is meant to stay.
    plat::OwnRecord record(host.Records());
    ModeRestorer restorer(displays, target.device.name, RequestBack(target.device.current), &record);
    const int tested = TestAndChange(target, request, command.testOnly, displays, host,
                                     command.keepSeconds != 0 ? &record : nullptr);
    if (tested != kExitSuccess || command.testOnly || command.keepSeconds == 0)
        restorer.Dismiss(); // nothing to put back
    if (tested != kExitSuccess)
        return tested;
    if (command.testOnly) {
        host.Out((Text() << name << L" 接受显示模式 " << request << L"（未更改）。\n").str());
        return kExitSuccess;
    }
    if (command.keepSeconds == 0) {
        host.Out((Text() << name << L" 已设置为 " << request << L"。\n").str());
        return kExitSuccess;
    }

    plat::KeepAnswer answer;
    {
        EmergencyExit emergency(host, restorer);
        plat::KeepQuestion question;
        question.caption = kCommandCaption;
        question.keepButton = L"保留(&Y)";
        question.revertButton = L"恢复(&N)";
        question.prompt = [](int secondsLeft) {
            return (Text() << L"保留新的显示模式吗？按 Y 保留，按 N 恢复；" << secondsLeft
                           << L" 秒后自动恢复。")
                .str();
        };
        answer = host.AskToKeep(command.keepSeconds, question);
    }
    if (answer == plat::KeepAnswer::Keep) {
        restorer.Dismiss();
        host.Out((Text() << name << L" 保留显示模式 " << request << L"。\n").str());
        return kExitSuccess;
    }
    const long result = restorer.Restore();
    const bool restored = result == win::DISP_CHANGE_SUCCESSFUL;
    Text why;
    if (answer == plat::KeepAnswer::TimedOut)
        why << L"未在 " << command.keepSeconds << L" 秒内确认";
    else
        why << L"未保留";
    if (!restored)
        why << L"，但" << name << L" 无法恢复为 " << restorer.Previous() << Why(result) << L"。";
    else
        why << L"，" << name << L" 已恢复为 " << restorer.Previous() << L"。";
    // Going back as the user chose is no error to show in a box; a time-out or a failed restore is.
    if (answer == plat::KeepAnswer::Revert && restored)
        host.Notice(why.str());
    else
        host.Error(why.str());
    return kExitRefused;
}

// ---- run --------------------------------------------------------------------------------------

int Run(const Command &command, plat::IDisplayDevices &displays, plat::ICommandHost &host) {
    Target target;
    if (!FindTarget(command, displays, host, target))
        return kExitNoDisplay;
    const ModeRequest request =
        RequestFor(command.mode, target.device.current, displays.Modes(target.device.name));
    plat::OwnRecord record(host.Records());
    ModeRestorer restorer(displays, target.device.name, RequestBack(target.device.current), &record);
    EmergencyExit emergency(host, restorer);
    const int changed = TestAndChange(target, request, false, displays, host, &record);
    if (changed != kExitSuccess) {
        restorer.Dismiss(); // nothing was changed
        return changed;
    }

    // Whatever happens from here, the mode in force before comes back: below, or in the restorer's
    // destructor when an exception leaves, or in the emergency action when the console goes away.
    const DisplayName name(target.number);
    auto restore = [&] {
        const long result = restorer.Restore();
        if (result != win::DISP_CHANGE_SUCCESSFUL)
            host.Error(
                (Text() << name << L" 无法恢复为 " << restorer.Previous() << Why(result) << L"。").str());
        return result == win::DISP_CHANGE_SUCCESSFUL;
    };
    std::wstring error;
    // The record names the program before it runs: its mode while it runs, whatever becomes of this
    // process.
    if (!host.StartProgram(JoinArguments(command.program), &record, error)) {
        restore();
        host.Error((Text() << L"无法启动程序 " << command.program[0] << L"：" << error).str());
        return kExitCannotStart;
    }
    const plat::ProgramEnd end = host.WaitForProgram();
    const bool restored = restore();
    if (end.interrupted) {
        Text interrupted;
        interrupted << L"已中断";
        if (restored)
            interrupted << L"；" << name << L" 已恢复为 " << restorer.Previous();
        host.Error((interrupted << L"。").str());
        return static_cast<int>(plat::kControlCExitCode);
    }
    return static_cast<int>(end.exitCode);
}

// ---- restore ----------------------------------------------------------------------------------

// Acts on the restore records of gone owners, and says what it did: as the output of restore
// --recorded (also when there was nothing to do), or else as a note before the command's own work.
int Recover(plat::IDisplayDevices &displays, plat::ICommandHost &host, bool asOutput) {
    static const wchar_t *const outcomes[] = {L" 恢复为 ", L" 已被他人更改，保持不变，未恢复为 ",
                                              L" 已不在桌面上，未恢复为 ", L" 无法恢复为 "};
    const plat::RecoveryReport report = plat::RecoverGoneOwners(host.Records(), displays);
    Text text;
    int exitCode = kExitSuccess;
    for (const plat::RecoveredDisplay &display : report.displays) {
        const bool restored = display.outcome == plat::RecoveryOutcome::Restored;
        const bool failed = display.outcome == plat::RecoveryOutcome::Failed;
        text << (text.str().empty() ? L"" : L"\n") << (restored ? L"已恢复上次未能恢复的显示模式：" : L"")
             << display.device << outcomes[static_cast<int>(display.outcome)] << display.before;
        if (failed) {
            text << Why(display.result);
            exitCode = kExitRefused;
        }
        text << L"。";
    }
    if (!asOutput) {
        if (!text.str().empty())
            host.Notice(text.str()); // standard error only: Vorlen.exe shows no box for it
        return exitCode;
    }
    if (report.records == 0)
        text << L"没有需要恢复的显示模式记录。";
    if (report.stillOwned != 0)
        text << L"\n另有 " << report.stillOwned << L" 个记录的程序仍在运行，其显示模式保持不变。";
    host.Out((text << L"\n").str());
    return exitCode;
}

int Restore(const Command &command, plat::IDisplayDevices &displays, plat::ICommandHost &host) {
    if (command.recordedOnly)
        return Recover(displays, host, true);
    Target target;
    if (!FindTarget(command, displays, host, target))
        return kExitNoDisplay;
    const long result = displays.RestoreStored(target.device.name);
    if (result != win::DISP_CHANGE_SUCCESSFUL) {
        host.Error(
            (Text() << DisplayName(target.number) << L" 无法恢复系统设置中的显示模式" << Why(result) << L"。")
                .str());
        return kExitRefused;
    }
    host.Out((Text() << DisplayName(target.number) << L" 已恢复为系统设置中的显示模式。\n").str());
    return kExitSuccess;
}

} // namespace

std::wstring JoinArguments(const std::vector<std::wstring> &args) {
    std::wstring line;
    for (const std::wstring &arg : args) {
        if (!line.empty())
            line += L' ';
        if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
            line += arg;
            continue;
        }
        // Backslashes are literal unless they come before a quote: then each one is doubled, and the
        // quote escaped. The closing quote counts as such a quote.
        line += L'"';
        std::size_t backslashes = 0;
        for (wchar_t c : arg) {
            if (c == L'\\') {
                ++backslashes;
                continue;
            }
            line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
            backslashes = 0;
            line += c;
        }
        line.append(backslashes * 2, L'\\');
        line += L'"';
    }
    return line;
}

std::wstring ModeText(const DisplayMode &mode) {
    return (Text() << mode).str();
}

std::wstring ChangeResultName(long result) {
    const ChangeResult *row = FindChangeResult(result);
    return row ? std::wstring(row->name) : Decimal(result);
}

std::wstring RecordNotWritten(std::uint32_t error) {
    return (Text() << L"无法写入恢复记录（错误代码 " << static_cast<long long>(error)
                   << L"），显示模式未更改。")
        .str();
}

std::wstring HelpText() {
    return std::wstring(L"" VORLEN_TITLE
                        " 的命令行。不带参数即为托盘程序（Vorlen.com 启动同一文件夹中的 Vorlen.exe）。\n\n") +
           kSynopsis +
           L"\n"
           L"命令：\n"
           L"  list      列出显示器（编号、设备名、监视器名称和 ID、是否主显示器、位置、当前模式）\n"
           L"            和驱动程序提供的显示模式（去掉重复、排好序，* 为当前模式）；--json 输出一个\n"
           L"            JSON 文档。\n"
           L"  set       先询问显示器是否接受该模式（CDS_TEST），再更改（只对本次登录有效）。\n"
           L"            省略色深则保持当前色深；省略刷新率则用当前刷新率，新模式不提供该刷新率时用\n"
           L"            最接近的：不高于它的最高刷新率，没有则高于它的最低刷新率。更改一个显示器时\n"
           L"            其他显示器保持原来的模式和位置。--test 只询问，不更改；--keep 秒数：更改后\n"
           L"            请确认，未在限定时间内确认则恢复原来的模式。\n"
           L"  run       更改显示模式，在作业对象中运行程序，等程序及其启动的所有进程都结束后恢复\n"
           L"            原来的模式（程序崩溃、无法启动或按 Ctrl+C 时也恢复）。省略的刷新率和色深与\n"
           L"            set 相同。\n"
           L"  restore   先按恢复记录（run、set --keep 和托盘程序在更改前写下，注销后失效）恢复未能\n"
           L"            恢复就结束的程序留下的模式，再恢复系统设置中保存的模式；--recorded 只做前者。\n"
           L"  --display N   第 N 个显示器（编号见 list），也可写设备名（如 \\\\.\\DISPLAY2）或 list 列出的\n"
           L"            监视器 ID（不区分大小写），编号改变后脚本照样可用；默认为主显示器。\n"
           L"\n"
           L"退出代码：\n"
           L"  0  成功\n"
           L"  1  显示器拒绝了该模式（消息中注明原因：BADMODE、FAILED、RESTART、NOTUPDATED、\n"
           L"     BADFLAGS、BADPARAM、BADDUALVIEW），或 --keep 未确认而已恢复，或无法写入恢复记录\n"
           L"  2  用法错误\n"
           L"  3  没有这个显示器\n"
           L"  4  程序无法启动\n"
           L"  run 命令的退出代码是所运行程序的退出代码。\n"
           L"\n"
           L"例：Vorlen set 1024x768@60:32 --keep 15\n"
           L"    Vorlen run 1024x768 -- game.exe -windowed\n";
}

int RunCommand(const Command &command, plat::IDisplayDevices &displays, plat::ICommandHost &host) {
    // First what an owner that is gone left behind (restore --recorded does only that, as its output).
    if (!(command.kind == CommandKind::Restore && command.recordedOnly))
        Recover(displays, host, false); // its failures are told; the command goes on
    switch (command.kind) {
    case CommandKind::Help:
        host.Help(HelpText());
        return kExitSuccess;
    case CommandKind::List:
        return List(command, displays, host);
    case CommandKind::Set:
        return Set(command, displays, host);
    case CommandKind::Run:
        return Run(command, displays, host);
    case CommandKind::Restore:
        return Restore(command, displays, host);
    }
    return kExitUsage;
}

int RunCommandLine(const std::vector<std::wstring> &args, plat::IDisplayDevices &displays,
                   plat::ICommandHost &host) {
    const ParseResult parsed = ParseCommandLine(args);
    if (!parsed.ok) {
        host.Error(L"用法错误：" + parsed.error + L"\n\n" + kSynopsis + L"详见 Vorlen --help。");
        return kExitUsage;
    }
    return RunCommand(parsed.command, displays, host);
}

} // namespace cli
