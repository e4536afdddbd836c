// The displays of the machine, one by one: what the windows and the command line list, test and
// change. Each display is named by its device ("\\.\DISPLAY1"); a change names every field of a mode
// it wants kept. platform/win32 implements this with EnumDisplayDevicesW, EnumDisplaySettingsExW and
// ChangeDisplaySettingsExW; platform/fake records it. platform/DisplayChanges.h holds the rules the
// program's changes follow over it (the refresh rate, the other displays left as they were).
#pragma once

#include <string>
#include <vector>

namespace plat {

// A display mode as the driver reports it. A frequency of 0 or 1 means the hardware's default.
struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int frequency = 0;
    bool operator==(const DisplayMode &) const = default;
};

// A display device attached to the desktop.
struct DisplayDevice {
    std::wstring name;        // "\\.\DISPLAY1": what the other calls take
    std::wstring description; // the adapter's name
    std::wstring monitor;     // the monitor's name ("" when the system names none)
    std::wstring id;          // the monitor's device interface ID: stays when the numbering changes
    bool primary = false;
    int x = 0, y = 0;    // position of its top-left corner on the desktop
    DisplayMode current; // the mode in force (ENUM_CURRENT_SETTINGS)
};

// What a change asks for: the fields named here and no others (the system keeps the others).
struct ModeRequest {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;    // 0: not named
    int frequency = 0;       // 0: not named
    bool positioned = false; // DM_POSITION: the display's top-left corner goes to (x, y)
    int x = 0, y = 0;
    bool operator==(const ModeRequest &) const = default;
};

class IDisplayDevices {
  public:
    virtual ~IDisplayDevices() = default;
    // EnumDisplayDevicesW: the devices attached to the desktop, in the system's order, each with its
    // monitor (EnumDisplayDevicesW on the device, EDD_GET_DEVICE_INTERFACE_NAME), position and mode in
    // force.
    virtual std::vector<DisplayDevice> Devices() = 0;
    // EnumDisplaySettingsExW(device, 0, 1, 2, ...): every mode the driver offers, as it lists them
    // (duplicates and all). Empty when the list cannot be read.
    virtual std::vector<DisplayMode> Modes(const std::wstring &device) = 0;
    // ChangeDisplaySettingsExW(device, mode, NULL, CDS_TEST or 0, NULL). Flags 0 change the running
    // session only, never the stored settings. Returns DISP_CHANGE_*.
    virtual long Change(const std::wstring &device, const ModeRequest &mode, bool testOnly) = 0;
    // ChangeDisplaySettingsExW(device, NULL, NULL, 0, NULL): back to the mode stored in the system's
    // settings for the device. Returns DISP_CHANGE_*.
    virtual long RestoreStored(const std::wstring &device) = 0;
};

} // namespace plat
