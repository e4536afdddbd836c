#include "platform/win32/Win32CommandHost.h"

#include <cstddef>

#include "platform/Decimal.h"

namespace plat::win32 {

namespace {

// The host whose Ctrl+C and close handling is in force (one per process).
std::atomic<Win32CommandHost *> g_host{nullptr};

} // namespace

std::wstring SystemMessage(DWORD code) {
    wchar_t *text = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::wstring message;
    if (length != 0 && text) {
        message.assign(text, length);
        ::LocalFree(text);
    }
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' '))
        message.pop_back();
    if (message.empty()) {
        // The code in decimal when the system has no text for it.
        message = L"Windows error " + Decimal(code);
    }
    return message;
}

bool WriteText(DWORD standardHandle, const std::wstring &text) {
    const HANDLE handle = ::GetStdHandle(standardHandle);
    if (!Usable(handle) || text.empty())
        return Usable(handle);
    if (IsConsole(handle)) {
        std::size_t done = 0;
        while (done < text.size()) {
            const DWORD chunk = static_cast<DWORD>(text.size() - done > 8192 ? 8192 : text.size() - done);
            DWORD written = 0;
            if (!::WriteConsoleW(handle, text.data() + done, chunk, &written, nullptr) || written == 0)
                return false;
            done += written;
        }
        return true;
    }
    std::wstring lines;
    lines.reserve(text.size() + text.size() / 16);
    for (wchar_t c : text) {
        if (c == L'\n')
            lines += L'\r';
        lines += c;
    }
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, lines.data(), static_cast<int>(lines.size()), nullptr,
                                            0, nullptr, nullptr);
    if (bytes <= 0)
        return false;
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, lines.data(), static_cast<int>(lines.size()), utf8.data(), bytes,
                          nullptr, nullptr);
    std::size_t done = 0;
    while (done < utf8.size()) {
        DWORD written = 0;
        if (!::WriteFile(handle, utf8.data() + done, static_cast<DWORD>(utf8.size() - done), &written,
                         nullptr) ||
            written == 0)
            return false;
        done += written;
    }
    return true;
}

// ---- Both hosts: the job, Ctrl+C, the close of the console -------------------------------------

Win32CommandHost::Win32CommandHost() : interrupt_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    g_host = this;
    // Without a console (Vorlen.exe) this has nothing to watch; its failure is of no consequence.
    ::SetConsoleCtrlHandler(&Win32CommandHost::OnConsoleControl, TRUE);
}

Win32CommandHost::~Win32CommandHost() {
    ::SetConsoleCtrlHandler(&Win32CommandHost::OnConsoleControl, FALSE);
    g_host = nullptr;
    if (process_)
        ::CloseHandle(process_);
    // Closing the job leaves its processes running (no kill-on-close limit).
    if (job_)
        ::CloseHandle(job_);
    if (interrupt_)
        ::CloseHandle(interrupt_);
}

BOOL WINAPI Win32CommandHost::OnConsoleControl(DWORD event) {
    Win32CommandHost *host = g_host;
    if (!host)
        return FALSE;
    if ((event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) && host->waiting_) {
        ::SetEvent(host->interrupt_);
        return TRUE;
    }
    // Ctrl+C outside a wait, the console closed, the session ending: the process ends when this
    // returns, after the emergency action has put back what the command changed.
    host->EmergencyExitNow();
    return FALSE;
}

void Win32CommandHost::EmergencyExitNow() {
    std::function<void()> action;
    ::AcquireSRWLockExclusive(&emergencyLock_);
    action = emergency_;
    ::ReleaseSRWLockExclusive(&emergencyLock_);
    if (action)
        action();
}

void Win32CommandHost::SetEmergencyExit(std::function<void()> action) {
    ::AcquireSRWLockExclusive(&emergencyLock_);
    emergency_.swap(action);
    ::ReleaseSRWLockExclusive(&emergencyLock_);
}

bool Win32CommandHost::StartProgram(const std::wstring &commandLine, OwnRecord *record, std::wstring &error) {
    // From here Ctrl+C ends the wait instead of the process.
    SetWaiting(true);
    job_ = ::CreateJobObjectW(nullptr, nullptr);
    if (!job_) {
        error = SystemMessage(::GetLastError());
        return false;
    }
    std::wstring line = commandLine; // CreateProcessW may write into it
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // The program writes where this process writes (Vorlen.exe has standard handles only when it was
    // given some, say by a redirection); without any, a console program opens a console of its own.
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE), output = ::GetStdHandle(STD_OUTPUT_HANDLE),
                 errors = ::GetStdHandle(STD_ERROR_HANDLE);
    if (Usable(input) || Usable(output) || Usable(errors)) {
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdInput = input;
        startup.hStdOutput = output;
        startup.hStdError = errors;
    }
    PROCESS_INFORMATION process{};
    // Suspended until it is in the job, so that nothing it starts can escape the job.
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr,
                          &startup, &process)) {
        error = SystemMessage(::GetLastError());
        return false;
    }
    if (!::AssignProcessToJobObject(job_, process.hProcess)) {
        // Windows 7 does not nest jobs: when this process is in a job already, the program runs
        // without one, and the wait covers the program alone.
        ::CloseHandle(job_);
        job_ = nullptr;
    }
    process_ = process.hProcess;
    if (record)
        record->AddKeeper(IdentityOf(process_));
    if (::ResumeThread(process.hThread) == static_cast<DWORD>(-1)) {
        error = SystemMessage(::GetLastError());
        if (job_)
            ::TerminateJobObject(job_, 1);
        else
            ::TerminateProcess(process_, 1);
        ::CloseHandle(process.hThread);
        return false;
    }
    ::CloseHandle(process.hThread);
    return true;
}

ProgramEnd Win32CommandHost::WaitForProgram() {
    ProgramEnd end;
    SetWaiting(true);
    // First the program itself, then whatever it started: the job is empty when no process in it is
    // active any more. The job gives no handle to wait on for that, so it is asked every 100 ms.
    const HANDLE first[] = {process_, interrupt_};
    end.interrupted = ::WaitForMultipleObjects(2, first, FALSE, INFINITE) == WAIT_OBJECT_0 + 1;
    while (!end.interrupted && job_) {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
        if (!::QueryInformationJobObject(job_, JobObjectBasicAccountingInformation, &accounting,
                                         sizeof accounting, nullptr) ||
            accounting.ActiveProcesses == 0)
            break;
        end.interrupted = ::WaitForSingleObject(interrupt_, 100) == WAIT_OBJECT_0;
    }
    SetWaiting(false);
    DWORD code = 0;
    if (::GetExitCodeProcess(process_, &code))
        end.exitCode = code;
    return end;
}

} // namespace plat::win32
