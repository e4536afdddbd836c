// The processes of the session, as the program watching for listed programs sees them: a list of
// process ids with their image names, and, for the few processes it looks at closer, the full image
// path and the creation time. platform/win32 implements this with CreateToolhelp32Snapshot,
// Process32FirstW/NextW, OpenProcess, QueryFullProcessImageNameW and GetProcessTimes; platform/fake
// answers what a test sets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct ProcessEntry {
    std::uint32_t pid = 0;
    std::wstring image; // the image's file name ("game.exe")
};

class IProcesses {
  public:
    virtual ~IProcesses() = default;
    // Every process running now. False (and `out` empty) when the list cannot be taken.
    virtual bool List(std::vector<ProcessEntry> &out) = 0;
    // The full image path and the creation time (100 ns units since 1601) of a process. False when
    // the process cannot be opened (gone, or not ours to look at); `path` is then empty, `created` 0.
    virtual bool Identify(std::uint32_t pid, std::wstring &path, std::uint64_t &created) = 0;
};

} // namespace plat
