// The restore records in the volatile registry key HKCU\Software\Vorlen\RestoreRecords, one REG_BINARY
// value per owner; the process identity through GetProcessTimes. The key is volatile
// (REG_OPTION_VOLATILE): the system drops it at log-off and restart, when a dynamic display mode ends
// as well, so a record never outlives the mode it was written for. (Wine keeps it until its server
// ends: `wineserver -k`.)
#pragma once

#include "platform/RestoreRecord.h"
#include "platform/win32/WinApi.h"

namespace plat::win32 {

// The id and creation time of an open process (a creation time of 0 when it cannot be read).
ProcessIdentity IdentityOf(HANDLE process);

class Win32RestoreRecords final : public IRestoreRecords {
  public:
    ProcessIdentity Self() override;
    bool IsRunning(const ProcessIdentity &process) override;
    bool Write(const std::wstring &name, const std::string &bytes, std::uint32_t &error) override;
    bool At(std::uint32_t index, std::wstring &name, std::string &bytes) override;
    bool Remove(const std::wstring &name) override;
    bool Discard(const std::wstring &name) override;
};

} // namespace plat::win32
