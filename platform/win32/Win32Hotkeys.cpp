/*
 * Forwards hotkey calls to Windows and passes failures, along with notes from the program, to the
 * trace.
 */
#include "platform/win32/Win32Hotkeys.h"

#include "platform/win32/Trace.h"
#include "platform/win32/WinApi.h"

namespace plat::win32 {

std::uint32_t Win32Hotkeys::Register(WindowHandle window, int id, std::uint32_t modifiers,
                                     std::uint32_t virtualKey) {
    if (::RegisterHotKey(reinterpret_cast<HWND>(window), id, modifiers, virtualKey))
        return 0;
    const DWORD code = ::GetLastError();
    TraceFailure("RegisterHotKey", static_cast<long>(code));
    return code != 0 ? code : ERROR_INVALID_PARAMETER;
}

void Win32Hotkeys::Unregister(WindowHandle window, int id) {
    (void)Traced(::UnregisterHotKey(reinterpret_cast<HWND>(window), id), "UnregisterHotKey");
}

void Win32Trace::Note(const std::string &what, std::uint32_t code) {
    TraceFailure(what.c_str(), static_cast<long>(code));
}

} // namespace plat::win32
