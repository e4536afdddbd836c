// What vdriver.exe and vhook.dll exchange.
//
// The driver cannot read menus, tooltips or the colour depth of another process, so it loads vhook.dll
// into the thread that owns a window (a WH_CALLWNDPROC / WH_GETMESSAGE hook), puts a request into a named
// shared-memory block and sends that window a registered message. The hook sees the message inside the
// owning thread, does the work there, writes the answer into the same block and returns; when
// SendMessageTimeout returns in the driver, the answer is ready.
#pragma once

#include <windows.h>

#include <cstdio>

namespace vprotocol {

// Sent (request) or posted (queue marker) to a window of the hooked thread.
inline constexpr wchar_t kRequestMessage[] = L"VorlenE2E.Request";
inline constexpr wchar_t kMarkerMessage[] = L"VorlenE2E.Marker";
// lParam of both messages, so that a stray registered message with the same name is not taken for ours.
inline constexpr LPARAM kMagic = 0x56453245; // "VE2E"

enum class Op : int {
    MenuInvoke = 1, // arg1 top-level caption, arg2 item caption: post the item's command
    MenuState,      // arg1, arg2 as above: out = "checked" / "unchecked"
    MenuDump,       // out = the whole menu bar, one item a line
    Bits,           // out = bits per pixel of the screen as this process sees it
    PopupChoose,    // arg1 item caption: choose it in the open popup menu of this thread with keys
    PopupDump,      // out = the items of the open popup menu of this thread
    TrayIcons,      // out = one line per tooltip tool of this thread: "x y w h<TAB>text" (screen coordinates)
    TooltipText,    // out = the text of the current tool of the tooltip window `target`
    ListRows,       // out = the rows of the list view `target`: "selected|unselected<TAB>cell<TAB>cell..."
    ListRowRect,    // arg1 row: out = "x y w h", the row's rectangle on the screen (scrolled into view)
    ComboItems,     // out = the items of the combo box `target`: "selected|unselected<TAB>text"
    ComboChoose,    // arg1 text: choose that item of the combo box `target` as the user's choice does
};

struct Request {
    Op op;
    UINT64 target; // HWND the request is about (the window the message was sent to, or a tooltip)
    wchar_t arg1[512];
    wchar_t arg2[512];
    // Filled by the hook.
    LONG done;  // 1 once the hook has answered
    int status; // 0: success; otherwise failure, `out` says why
    wchar_t out[16384];
};

// Name of the shared block of the driver process `pid`.
inline void SharedName(DWORD pid, wchar_t (&name)[64]) {
    swprintf(name, 64, L"VorlenE2E.Shared.%lu", static_cast<unsigned long>(pid));
}

// Name of the event the hook signals when it takes the queue marker of driver `pid` out of the queue.
inline void MarkerEventName(DWORD pid, wchar_t (&name)[64]) {
    swprintf(name, 64, L"VorlenE2E.Marker.%lu", static_cast<unsigned long>(pid));
}

} // namespace vprotocol
