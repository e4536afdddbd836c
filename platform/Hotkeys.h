// System-wide hotkeys of a window, and the developer's trace of what the program skipped.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

using WindowHandle = std::uintptr_t;

// RegisterHotKey's modifier flags (MOD_*).
inline constexpr std::uint32_t kModAlt = 0x0001;
inline constexpr std::uint32_t kModControl = 0x0002;
inline constexpr std::uint32_t kModShift = 0x0004;
inline constexpr std::uint32_t kModWin = 0x0008;
inline constexpr std::uint32_t kModNoRepeat = 0x4000;
// WM_HOTKEY: wParam is the id the key was registered with.
inline constexpr std::uint32_t kWmHotkey = 0x0312;
// The hotkey field's messages (HKM_SETHOTKEY, HKM_GETHOTKEY): the key in the low byte, HOTKEYF_*
// flags in the high byte.
inline constexpr std::uint32_t kHkmSetHotkey = 0x0401;
inline constexpr std::uint32_t kHkmGetHotkey = 0x0402;
inline constexpr std::uint32_t kHotkeyfShift = 0x01, kHotkeyfControl = 0x02, kHotkeyfAlt = 0x04;
// ERROR_HOTKEY_ALREADY_REGISTERED: another program holds the key.
inline constexpr std::uint32_t kErrorHotkeyTaken = 1409;
// ERROR_ALREADY_EXISTS, ERROR_INVALID_DATA.
inline constexpr std::uint32_t kErrorAlreadyExists = 183;
inline constexpr std::uint32_t kErrorInvalidData = 13;

class IHotkeys {
  public:
    virtual ~IHotkeys() = default;
    // RegisterHotKey(window, id, modifiers, virtualKey): 0 when the key is the window's now, else the
    // system's error code (ERROR_HOTKEY_ALREADY_REGISTERED: another program holds it). WM_HOTKEY
    // with wParam `id` then reaches the window when the key is pressed.
    virtual std::uint32_t Register(WindowHandle window, int id, std::uint32_t modifiers,
                                   std::uint32_t virtualKey) = 0;
    // UnregisterHotKey(window, id).
    virtual void Unregister(WindowHandle window, int id) = 0;
};

// The trace of failed calls (see platform/win32/Trace.h): a line "<what> failed: error <code>".
class ITrace {
  public:
    virtual ~ITrace() = default;
    virtual void Note(const std::string &what, std::uint32_t code) = 0;
};

} // namespace plat
