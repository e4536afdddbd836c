/*
 * Lists the display adapters of the desktop, lists the modes of one of them, and changes or
 * restores its mode. The adapter name that Devices puts in each entry is the kind of name the
 * other methods hand to Windows. Nothing is kept between calls, so each answer is read afresh from
 * the system. The two changing methods answer the raw DISP_CHANGE code, and trace it when it is
 * not success.
 */
#include "platform/win32/Win32DisplayDevices.h"

#include "platform/win32/Trace.h"
#include "platform/win32/WinApi.h"

namespace plat::win32 {

namespace {

DisplayMode ModeOf(const DEVMODEW &mode) {
    DisplayMode out;
    out.width = static_cast<int>(mode.dmPelsWidth);
    out.height = static_cast<int>(mode.dmPelsHeight);
    out.bitsPerPixel = static_cast<int>(mode.dmBitsPerPel);
    out.frequency = static_cast<int>(mode.dmDisplayFrequency);
    return out;
}

// Windows reads dmSize to learn which version of the structure it was given, so it must be set
// before each call. The zeroed rest means no private driver data and no fields selected.
DEVMODEW EmptyMode() {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    return mode;
}

} // namespace

std::vector<DisplayDevice> Win32DisplayDevices::Devices() {
    std::vector<DisplayDevice> devices;
    for (DWORD index = 0;; ++index) {
        DISPLAY_DEVICEW adapter{};
        adapter.cb = sizeof adapter;
        if (!::EnumDisplayDevicesW(nullptr, index, &adapter, 0))
            break;
        // Skipped adapters still use up an index, so a position in the returned list need not
        // match the system's adapter number.
        if (!(adapter.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) ||
            (adapter.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER))
            continue;
        DisplayDevice device;
        device.name = adapter.DeviceName;
        device.description = adapter.DeviceString;
        device.primary = (adapter.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0;
        // The monitor on the device: its name, and its device interface ID, which stays the same when
        // the displays are numbered anew. A device without a monitor has neither.
        DISPLAY_DEVICEW monitor{};
        monitor.cb = sizeof monitor;
        if (::EnumDisplayDevicesW(adapter.DeviceName, 0, &monitor, EDD_GET_DEVICE_INTERFACE_NAME)) {
            device.monitor = monitor.DeviceString;
            device.id = monitor.DeviceID;
        }
        DEVMODEW mode = EmptyMode();
        // When the current mode cannot be read, the device is still listed, with the mode and
        // position that a new DisplayDevice starts with.
        if (::EnumDisplaySettingsExW(adapter.DeviceName, ENUM_CURRENT_SETTINGS, &mode, 0)) {
            device.current = ModeOf(mode);
            // The position counts only if the driver marked it as filled in.
            if (mode.dmFields & DM_POSITION) {
                device.x = mode.dmPosition.x;
                device.y = mode.dmPosition.y;
            }
        } else {
            TraceFailure("EnumDisplaySettingsExW");
        }
        devices.push_back(device);
    }
    return devices;
}

// Asks for mode 0, 1, 2 and so on until Windows refuses an index. A name it does not know fails at
// index 0 and gives an empty list. Modes are kept in the system's order, duplicates included.
std::vector<DisplayMode> Win32DisplayDevices::Modes(const std::wstring &device) {
    std::vector<DisplayMode> modes;
    for (DWORD index = 0;; ++index) {
        DEVMODEW mode = EmptyMode();
        if (!::EnumDisplaySettingsExW(device.c_str(), index, &mode, 0))
            break;
        modes.push_back(ModeOf(mode));
    }
    return modes;
}

// Only the fields flagged in dmFields are requested; zero depth or frequency leaves that choice to
// Windows. A request for 1920 x 1080 with depth 0 and frequency 60 flags width, height and
// frequency, but not depth. With testOnly, Windows checks the mode and the screen stays as it is.
long Win32DisplayDevices::Change(const std::wstring &device, const ModeRequest &request, bool testOnly) {
    DEVMODEW mode = EmptyMode();
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = static_cast<DWORD>(request.width);
    mode.dmPelsHeight = static_cast<DWORD>(request.height);
    if (request.bitsPerPixel != 0) {
        mode.dmFields |= DM_BITSPERPEL;
        mode.dmBitsPerPel = static_cast<DWORD>(request.bitsPerPixel);
    }
    if (request.frequency != 0) {
        mode.dmFields |= DM_DISPLAYFREQUENCY;
        mode.dmDisplayFrequency = static_cast<DWORD>(request.frequency);
    }
    if (request.positioned) {
        mode.dmFields |= DM_POSITION;
        mode.dmPosition.x = request.x;
        mode.dmPosition.y = request.y;
    }
    // Flags 0: the running session only, never the stored settings.
    const LONG answer =
        ::ChangeDisplaySettingsExW(device.c_str(), &mode, nullptr, testOnly ? CDS_TEST : 0, nullptr);
    if (answer != DISP_CHANGE_SUCCESSFUL)
        TraceFailure(testOnly ? "ChangeDisplaySettingsExW(CDS_TEST)" : "ChangeDisplaySettingsExW", answer);
    return answer;
}

// A null mode with flags 0 tells Windows to go back to the settings stored in the registry, which
// undoes a session-only change made by Change.
long Win32DisplayDevices::RestoreStored(const std::wstring &device) {
    const LONG answer = ::ChangeDisplaySettingsExW(device.c_str(), nullptr, nullptr, 0, nullptr);
    if (answer != DISP_CHANGE_SUCCESSFUL)
        TraceFailure("ChangeDisplaySettingsExW(NULL)", answer);
    return answer;
}

} // namespace plat::win32
