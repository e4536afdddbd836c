#include "platform/win32/Win32Processes.h"

#include "platform/win32/Trace.h"
#include "platform/win32/WinApi.h"

#include <psapi.h> // after windows.h, which it needs

namespace plat::win32 {

bool Win32Processes::Ids(std::vector<std::uint32_t> &out) {
    // Grown until the answer leaves room: a full buffer may have been cut short.
    for (std::size_t size = out.capacity() > 256 ? out.capacity() : 256;; size *= 2) {
        std::vector<std::uint32_t> ids(size);
        DWORD bytes = 0;
        if (!::K32EnumProcesses(reinterpret_cast<DWORD *>(ids.data()),
                                static_cast<DWORD>(size * sizeof(DWORD)), &bytes)) {
            TraceFailure("K32EnumProcesses");
            out.clear();
            return false;
        }
        if (bytes < size * sizeof(DWORD)) {
            ids.erase(ids.begin() + bytes / sizeof(DWORD), ids.end());
            out.swap(ids);
            return true;
        }
    }
}

std::uintptr_t Win32Processes::Open(std::uint32_t pid, std::wstring &path, std::uint64_t &created) {
    path.clear();
    created = 0;
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) {
        // Gone meanwhile, another user's or the system's (id 0): nothing to watch. Not traced: most
        // of the system's own processes answer so at every start.
        return 0;
    }
    path.resize(32768); // the longest path the system has
    DWORD size = static_cast<DWORD>(path.size());
    FILETIME creation{}, exit{}, kernel{}, user{};
    // A process that is still starting has no image yet (Wine answers ERROR_INVALID_HANDLE): it is
    // closed and looked at again at the next look.
    if (!::QueryFullProcessImageNameW(process, 0, path.data(), &size) ||
        !::GetProcessTimes(process, &creation, &exit, &kernel, &user)) {
        TraceFailure("QueryFullProcessImageNameW");
        Close(reinterpret_cast<std::uintptr_t>(process));
        path.clear();
        return 0;
    }
    path.resize(size);
    created = (static_cast<std::uint64_t>(creation.dwHighDateTime) << 32) | creation.dwLowDateTime;
    return reinterpret_cast<std::uintptr_t>(process);
}

void Win32Processes::Close(std::uintptr_t process) {
    if (process && !::CloseHandle(reinterpret_cast<HANDLE>(process)))
        TraceFailure("CloseHandle");
}

} // namespace plat::win32
