#include "platform/win32/Win32RestoreRecords.h"

#include "platform/win32/Trace.h"
#include "platform/win32/WinApi.h"

namespace plat::win32 {

namespace {

const wchar_t kProgramKey[] = L"Software\\Vorlen";
const wchar_t kRecordsKey[] = L"Software\\Vorlen\\RestoreRecords";

std::uint64_t Ticks(const FILETIME &time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The creation time of an open process; 0 when it cannot be read.
std::uint64_t CreationTime(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!::GetProcessTimes(process, &created, &exited, &kernel, &user)) {
        TraceFailure("GetProcessTimes");
        return 0;
    }
    return Ticks(created);
}

// An open registry key, closed at the end of its scope.
class ScopedKey {
  public:
    ScopedKey() = default;
    ~ScopedKey() {
        if (key_)
            (void)::RegCloseKey(key_); // on purpose unchecked: nothing is left to do about it
    }
    ScopedKey(const ScopedKey &) = delete;
    ScopedKey &operator=(const ScopedKey &) = delete;
    HKEY *Out() { return &key_; }
    HKEY Get() const { return key_; }

  private:
    HKEY key_ = nullptr;
};

// Opens the records' key; false (untraced) when it does not exist: no record was ever written.
bool OpenRecords(ScopedKey &key, REGSAM access) {
    const LSTATUS status = ::RegOpenKeyExW(HKEY_CURRENT_USER, kRecordsKey, 0, access, key.Out());
    if (status == ERROR_SUCCESS)
        return true;
    if (status != ERROR_FILE_NOT_FOUND)
        TraceFailure("RegOpenKeyExW", status);
    return false;
}

} // namespace

ProcessIdentity IdentityOf(HANDLE process) {
    return {::GetProcessId(process), CreationTime(process)};
}

ProcessIdentity Win32RestoreRecords::Self() {
    return IdentityOf(::GetCurrentProcess());
}

bool Win32RestoreRecords::IsRunning(const ProcessIdentity &process) {
    HANDLE handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process.pid);
    if (!handle) {
        // No such process answers ERROR_INVALID_PARAMETER. Any other refusal (access denied: a
        // process of another user) is a process that runs, and not ours to judge.
        return ::GetLastError() != ERROR_INVALID_PARAMETER;
    }
    DWORD code = 0;
    const bool sameProcess = CreationTime(handle) == process.created;
    const bool active =
        ::GetExitCodeProcess(handle, &code) ? code == STILL_ACTIVE : Traced(false, "GetExitCodeProcess");
    ::CloseHandle(handle);
    return sameProcess && active;
}

bool Win32RestoreRecords::Write(const std::wstring &name, const std::string &bytes, std::uint32_t &error) {
    // The program's own key is an ordinary one (a volatile key could never hold a lasting one); the
    // records' key below it is volatile.
    ScopedKey program, records;
    LSTATUS status = ::RegCreateKeyExW(HKEY_CURRENT_USER, kProgramKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_CREATE_SUB_KEY, nullptr, program.Out(), nullptr);
    if (status == ERROR_SUCCESS)
        status = ::RegCreateKeyExW(program.Get(), L"RestoreRecords", 0, nullptr, REG_OPTION_VOLATILE,
                                   KEY_SET_VALUE, nullptr, records.Out(), nullptr);
    if (status == ERROR_SUCCESS)
        status =
            ::RegSetValueExW(records.Get(), name.c_str(), 0, REG_BINARY,
                             reinterpret_cast<const BYTE *>(bytes.data()), static_cast<DWORD>(bytes.size()));
    if (status != ERROR_SUCCESS) {
        TraceFailure("RegSetValueExW (restore record)", status);
        error = static_cast<std::uint32_t>(status);
        return false;
    }
    return true;
}

bool Win32RestoreRecords::At(std::uint32_t index, std::wstring &name, std::string &bytes) {
    ScopedKey key;
    if (!OpenRecords(key, KEY_QUERY_VALUE))
        return false;
    // A record's name and bytes are far smaller than these; a longer name or a larger value is not one.
    wchar_t text[64];
    char data[8192];
    DWORD length = 64, type = 0, size = sizeof data;
    const LSTATUS status = ::RegEnumValueW(key.Get(), index, text, &length, nullptr, &type,
                                           reinterpret_cast<BYTE *>(data), &size);
    name.clear();
    bytes.clear();
    if (status == ERROR_MORE_DATA)
        return true;
    if (status != ERROR_SUCCESS) {
        if (status != ERROR_NO_MORE_ITEMS)
            TraceFailure("RegEnumValueW", status);
        return false;
    }
    name.assign(text, length);
    if (type == REG_BINARY)
        bytes.assign(data, size);
    return true;
}

bool Win32RestoreRecords::Remove(const std::wstring &name) {
    ScopedKey key;
    if (!OpenRecords(key, KEY_SET_VALUE))
        return true;
    const LSTATUS status = ::RegDeleteValueW(key.Get(), name.c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        TraceFailure("RegDeleteValueW", status);
        return false;
    }
    return true;
}

bool Win32RestoreRecords::Discard(const std::wstring &name) {
    // Not a failed call, but as worth a line: a record that did not read is dropped.
    TraceFailure("restore record unreadable, removed; reading it", static_cast<long>(ERROR_INVALID_DATA));
    return Remove(name); // a failure there is traced by Remove
}

} // namespace plat::win32
