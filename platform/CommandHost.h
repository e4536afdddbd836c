// What a command of the command line needs from the process around it besides the displays: where
// its texts go, the question whether to keep a new mode, and a program started in a job object; and
// what starts the tray program (Vorlen.com with no arguments).
// platform/win32 has two: the console one (Vorlen.com) and the windowed one (Vorlen.exe with
// arguments: no console, errors in a message box, the question in a small dialog).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/RestoreRecord.h"

namespace plat {

// The texts of the question whether to keep a new display mode.
struct KeepQuestion {
    std::wstring caption;                    // of the dialog (Vorlen.exe)
    std::wstring keepButton, revertButton;   // its buttons
    std::function<std::wstring(int)> prompt; // the text with the seconds left
};

// The answer to the question whether to keep a new display mode.
enum class KeepAnswer {
    Keep,   // the user confirmed in time
    Revert, // the user asked to go back
    TimedOut,
};

// How a program started by StartProgram ended.
struct ProgramEnd {
    bool interrupted = false;   // Ctrl+C or Ctrl+Break came before every process of the job ended
    std::uint32_t exitCode = 0; // of the program started (not of the processes it started itself)
};

class ICommandHost {
  public:
    virtual ~ICommandHost() = default;

    // The command's normal output (standard output; a console gets WriteConsoleW, anything else UTF-8).
    virtual void Out(const std::wstring &text) = 0;
    // An error: standard error; without a console also a message box.
    virtual void Error(const std::wstring &text) = 0;
    // How a command ended that the user chose (a mode not kept): standard error only, never a box.
    virtual void Notice(const std::wstring &text) = 0;
    // The help text: standard output; without a console and without a standard output a message box.
    virtual void Help(const std::wstring &text) = 0;

    // Asks whether to keep the mode just set, for at most `seconds` seconds, showing question.prompt(n)
    // with the seconds n that are left (again each second). The console reads Y or N; Vorlen.exe shows
    // a small dialog with two buttons.
    virtual KeepAnswer AskToKeep(int seconds, const KeepQuestion &question) = 0;

    // Starts the command line's program (found as CreateProcessW finds it: the program's folder, the
    // current one, the system's, then PATH) in a new job object. Before it runs, `record` (if any)
    // names it as the program that keeps the mode while it runs (OwnRecord::AddKeeper), so that the
    // record holds it whenever this process ends. False with the system's description of the error in
    // `error` when it cannot start.
    virtual bool StartProgram(const std::wstring &commandLine, OwnRecord *record, std::wstring &error) = 0;
    // Waits until every process of the job has ended, or until Ctrl+C / Ctrl+Break.
    virtual ProgramEnd WaitForProgram() = 0;

    // Called once, from another thread, when the console window is closed or the session ends while a
    // command runs: the process ends right after it returns. Empty: nothing to do.
    virtual void SetEmergencyExit(std::function<void()> action) = 0;

    // The restore records of every owner, and this process's identity.
    virtual IRestoreRecords &Records() = 0;
};

// What Vorlen.com with no arguments needs to start the tray program beside it.
class IProgramStarter {
  public:
    virtual ~IProgramStarter() = default;

    // The full path of the running exe; empty when the system does not give it.
    virtual std::wstring ProgramFile() = 0;
    // Starts the program at `path` (a full path: nothing is searched) with that command line, on its
    // own: in no job of ours, inheriting no handles, not waited for. False with the system's
    // description of the error in `error` when it cannot start.
    virtual bool StartDetached(const std::wstring &path, const std::wstring &commandLine,
                               std::wstring &error) = 0;
};

// Exit code of a process ended by Ctrl+C (STATUS_CONTROL_C_EXIT).
constexpr std::uint32_t kControlCExitCode = 0xC000013A;

} // namespace plat
