// The processes of the session, as the program watching for listed programs sees them: the ids of
// every process, and a closer look (its image path and creation time) at each id not seen before.
// A process looked at is kept open until the watcher is done with it: while it is open the system
// gives its id to no other process, so an id still in the list is the process seen before, and only
// new ids need a closer look. platform/win32 implements this with K32EnumProcesses, OpenProcess,
// QueryFullProcessImageNameW and GetProcessTimes; platform/fake answers what a test sets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class IProcesses {
  public:
    virtual ~IProcesses() = default;
    // The ids of every process running now, in no particular order. False (and `out` empty) when the
    // list cannot be taken.
    virtual bool Ids(std::vector<std::uint32_t> &out) = 0;
    // Opens the process for a look at it: its full image path and its creation time (100 ns units
    // since 1601). Answers what Close takes, 0 when the process cannot be opened or its image not read
    // (gone, not ours to look at, or still starting: `path` is then empty and `created` 0).
    virtual std::uintptr_t Open(std::uint32_t pid, std::wstring &path, std::uint64_t &created) = 0;
    // Closes what Open answered (nothing for 0).
    virtual void Close(std::uintptr_t process) = 0;
};

} // namespace plat
