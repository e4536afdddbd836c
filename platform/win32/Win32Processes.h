// The session's process ids (K32EnumProcesses: far cheaper under Wine than a Tool Help snapshot,
// which copies every process's record), and a closer look at one process, kept open.
#pragma once

#include "platform/Processes.h"

namespace plat::win32 {

class Win32Processes final : public IProcesses {
  public:
    bool Ids(std::vector<std::uint32_t> &out) override;
    std::uintptr_t Open(std::uint32_t pid, std::wstring &path, std::uint64_t &created) override;
    void Close(std::uintptr_t process) override;
};

} // namespace plat::win32
