#include "platform/win32/Win32CommandHost.h"

#include <cstddef>

#include "platform/Decimal.h"
#include "platform/win32/Trace.h"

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

std::wstring WithCrLf(const std::wstring &text) {
    std::wstring lines;
    lines.reserve(text.size() + text.size() / 16);
    for (wchar_t c : text) {
        if (c == L'\n')
            lines += L'\r';
        lines += c;
    }
    return lines;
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
    const std::wstring lines = WithCrLf(text);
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

// Without the event a wait cannot be interrupted: Ctrl+C then ends the process, after the emergency
// action.
Win32CommandHost::Win32CommandHost()
    : interrupt_(Traced(::CreateEventW(nullptr, TRUE, FALSE, nullptr), "CreateEventW")) {
    g_host = this;
    // Without a console (Vorlen.exe) this has nothing to watch; its failure is of no consequence.
    (void)Traced(::SetConsoleCtrlHandler(&Win32CommandHost::OnConsoleControl, TRUE), "SetConsoleCtrlHandler");
}

// The handles close with their owners; closing the job leaves its processes running (no kill-on-close
// limit).
Win32CommandHost::~Win32CommandHost() {
    (void)Traced(::SetConsoleCtrlHandler(&Win32CommandHost::OnConsoleControl, FALSE),
                 "SetConsoleCtrlHandler");
    g_host = nullptr;
}

BOOL WINAPI Win32CommandHost::OnConsoleControl(DWORD event) {
    Win32CommandHost *host = g_host;
    if (!host)
        return FALSE;
    if ((event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) && host->waiting_ && host->interrupt_.Valid()) {
        // The event is ours and open: a failure here is not expected, and nothing else could wake the wait.
        (void)Traced(::SetEvent(host->interrupt_.Get()), "SetEvent");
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
    job_.Reset(::CreateJobObjectW(nullptr, nullptr));
    if (!job_.Valid()) {
        const DWORD code = ::GetLastError();
        TraceFailure("CreateJobObjectW", static_cast<long>(code));
        error = SystemMessage(code);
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
        const DWORD code = ::GetLastError();
        TraceFailure("CreateProcessW", static_cast<long>(code));
        error = SystemMessage(code);
        return false;
    }
    process_.Reset(process.hProcess);
    const ScopedHandle thread(process.hThread);
    if (!Traced(::AssignProcessToJobObject(job_.Get(), process.hProcess), "AssignProcessToJobObject")) {
        // Windows 7 does not nest jobs: when this process is in a job already, the program runs
        // without one, and the wait covers the program alone.
        job_.Reset(INVALID_HANDLE_VALUE);
    }
    if (record)
        record->AddKeeper(IdentityOf(process_.Get()));
    if (::ResumeThread(thread.Get()) == static_cast<DWORD>(-1)) {
        const DWORD code = ::GetLastError();
        TraceFailure("ResumeThread", static_cast<long>(code));
        error = SystemMessage(code);
        // Whether the suspended program goes or not, the command ends with the error.
        if (job_.Valid())
            (void)Traced(::TerminateJobObject(job_.Get(), 1), "TerminateJobObject");
        else
            (void)Traced(::TerminateProcess(process_.Get(), 1), "TerminateProcess");
        return false;
    }
    return true;
}

ProgramEnd Win32CommandHost::WaitForProgram() {
    ProgramEnd end;
    SetWaiting(true);
    // First the program itself, then whatever it started: the job is empty when no process in it is
    // active any more. The job gives no handle to wait on for that, so it is asked every 100 ms.
    // Without the interrupt event only the program is waited for.
    const HANDLE first[] = {process_.Get(), interrupt_.Get()};
    const DWORD woken = ::WaitForMultipleObjects(interrupt_.Valid() ? 2 : 1, first, FALSE, INFINITE);
    if (woken == WAIT_FAILED)
        TraceFailure("WaitForMultipleObjects"); // the program's end is then asked of the job below
    end.interrupted = woken == WAIT_OBJECT_0 + 1;
    while (!end.interrupted && job_.Valid()) {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
        if (!Traced(::QueryInformationJobObject(job_.Get(), JobObjectBasicAccountingInformation, &accounting,
                                                sizeof accounting, nullptr),
                    "QueryInformationJobObject") ||
            accounting.ActiveProcesses == 0)
            break;
        if (interrupt_.Valid())
            end.interrupted = ::WaitForSingleObject(interrupt_.Get(), 100) == WAIT_OBJECT_0;
        else
            ::Sleep(100);
    }
    SetWaiting(false);
    DWORD code = 0;
    if (Traced(::GetExitCodeProcess(process_.Get(), &code), "GetExitCodeProcess"))
        end.exitCode = code;
    return end;
}

} // namespace plat::win32
