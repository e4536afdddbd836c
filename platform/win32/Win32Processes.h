// The session's processes through the Tool Help snapshot, and a closer look at one of them.
#pragma once

#include "platform/Processes.h"

namespace plat::win32 {

class Win32Processes final : public IProcesses {
  public:
    bool List(std::vector<ProcessEntry> &out) override;
    bool Identify(std::uint32_t pid, std::wstring &path, std::uint64_t &created) override;
};

} // namespace plat::win32
