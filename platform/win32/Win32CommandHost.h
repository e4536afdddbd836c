// The command hosts of the two entry points: the console one (Vorlen.com) and the windowed one
// (Vorlen.exe with arguments). Both start `run`'s program in a job object and wait for the job.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "platform/CommandHost.h"
#include "platform/win32/Win32RestoreRecords.h"
#include "platform/win32/WinApi.h"

namespace plat::win32 {

// A standard handle that is set (neither null nor INVALID_HANDLE_VALUE).
inline bool Usable(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// A handle of a console (not a pipe or a file).
inline bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return ::GetConsoleMode(handle, &mode) != FALSE;
}

// The system's text for an error code (FormatMessageW), without the line end it carries.
std::wstring SystemMessage(DWORD code);

// Writes the text to a standard handle: WriteConsoleW to a console, else UTF-8 with CR LF line ends.
// False when there is no such handle or the write fails.
bool WriteText(DWORD standardHandle, const std::wstring &text);

// The process's arguments after its own name (CommandLineToArgvW of GetCommandLineW).
std::vector<std::wstring> CommandArguments();

// What both hosts share: the program in its job, Ctrl+C and the close of the console.
class Win32CommandHost : public ICommandHost {
  public:
    Win32CommandHost();
    ~Win32CommandHost() override;
    Win32CommandHost(const Win32CommandHost &) = delete;
    Win32CommandHost &operator=(const Win32CommandHost &) = delete;

    bool StartProgram(const std::wstring &commandLine, OwnRecord *record, std::wstring &error) override;
    ProgramEnd WaitForProgram() override;
    void SetEmergencyExit(std::function<void()> action) override;
    IRestoreRecords &Records() override { return records_; }
    // Runs the emergency action now (the console's close, the session's end): the process ends next.
    void EmergencyExitNow();

  protected:
    // Signalled by Ctrl+C / Ctrl+Break while a wait of ours runs.
    HANDLE Interrupt() const { return interrupt_; }
    // Set while Ctrl+C should wake a wait instead of ending the process.
    void SetWaiting(bool waiting) { waiting_ = waiting; }

  private:
    static BOOL WINAPI OnConsoleControl(DWORD event);

    HANDLE interrupt_ = nullptr;
    HANDLE job_ = nullptr;
    HANDLE process_ = nullptr;
    std::atomic<bool> waiting_{false};
    SRWLOCK emergencyLock_ = SRWLOCK_INIT;
    std::function<void()> emergency_;
    Win32RestoreRecords records_;
};

// Vorlen.com's host (platform/win32/console, not linked into Vorlen.exe).
class ConsoleCommandHost final : public Win32CommandHost {
  public:
    void Out(const std::wstring &text) override;
    void Error(const std::wstring &text) override;
    void Notice(const std::wstring &text) override;
    void Help(const std::wstring &text) override;
    KeepAnswer AskToKeep(int seconds, const KeepQuestion &question) override;
};

// Vorlen.com's starter of the tray program (platform/win32/console, as its host).
class Win32ProgramStarter final : public IProgramStarter {
  public:
    std::wstring ProgramFile() override;
    bool StartDetached(const std::wstring &path, const std::wstring &commandLine,
                       std::wstring &error) override;
};

class WindowedCommandHost final : public Win32CommandHost {
  public:
    explicit WindowedCommandHost(std::wstring caption) : caption_(std::move(caption)) {}
    void Out(const std::wstring &text) override;
    void Error(const std::wstring &text) override;
    void Notice(const std::wstring &text) override;
    void Help(const std::wstring &text) override;
    KeepAnswer AskToKeep(int seconds, const KeepQuestion &question) override;

  private:
    std::wstring caption_;
};

} // namespace plat::win32
