// The displays of the machine through EnumDisplayDevicesW, EnumDisplaySettingsExW and
// ChangeDisplaySettingsExW: what the windows and the command line list and change.
#pragma once

#include "platform/DisplayDevices.h"

namespace plat::win32 {

class Win32DisplayDevices final : public IDisplayDevices {
  public:
    std::vector<DisplayDevice> Devices() override;
    std::vector<DisplayMode> Modes(const std::wstring &device) override;
    long Change(const std::wstring &device, const ModeRequest &mode, bool testOnly) override;
    long RestoreStored(const std::wstring &device) override;
};

} // namespace plat::win32
