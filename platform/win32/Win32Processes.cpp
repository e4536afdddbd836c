#include "platform/win32/Win32Processes.h"

#include "platform/win32/ScopedWin.h"
#include "platform/win32/Trace.h"
#include "platform/win32/WinApi.h"

#include <tlhelp32.h> // after windows.h, which it needs

namespace plat::win32 {

bool Win32Processes::List(std::vector<ProcessEntry> &out) {
    out.clear();
    ScopedHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.Valid()) {
        TraceFailure("CreateToolhelp32Snapshot");
        return false;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    BOOL more = ::Process32FirstW(snapshot.Get(), &entry);
    for (; more; more = ::Process32NextW(snapshot.Get(), &entry))
        out.push_back({entry.th32ProcessID, entry.szExeFile});
    if (const DWORD code = ::GetLastError(); code != ERROR_NO_MORE_FILES) {
        TraceFailure("Process32NextW", static_cast<long>(code));
        out.clear();
        return false;
    }
    return true;
}

bool Win32Processes::Identify(std::uint32_t pid, std::wstring &path, std::uint64_t &created) {
    path.clear();
    created = 0;
    ScopedHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process.Valid()) {
        TraceFailure("OpenProcess"); // gone meanwhile, or another user's
        return false;
    }
    std::wstring buffer(32768, L'\0'); // the longest path the system has
    DWORD size = static_cast<DWORD>(buffer.size());
    if (!::QueryFullProcessImageNameW(process.Get(), 0, buffer.data(), &size)) {
        TraceFailure("QueryFullProcessImageNameW");
        return false;
    }
    buffer.resize(size);
    FILETIME creation{}, exit{}, kernel{}, user{};
    if (!::GetProcessTimes(process.Get(), &creation, &exit, &kernel, &user)) {
        TraceFailure("GetProcessTimes");
        return false;
    }
    path = std::move(buffer);
    created = (static_cast<std::uint64_t>(creation.dwHighDateTime) << 32) | creation.dwLowDateTime;
    return true;
}

} // namespace plat::win32
