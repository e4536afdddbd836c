// What the two small windows of the command line (the help window and the question whether to keep
// a new mode) share: a window class of their own whose procedure finds the window's state in the
// window's user data, the screen's DPI they are laid out at, and a message loop with a dialog's keys.
#pragma once

#include "platform/win32/WinApi.h"

namespace plat::win32 {

// Registers a window class with that procedure, the arrow cursor and the dialog background. A class
// left registered by an earlier window of the process serves as well; a real failure shows as a
// failed CreateWindowExW after it.
void RegisterDialogClass(const wchar_t *name, WNDPROC procedure);

// The state given to CreateWindowExW as its creation parameter: kept in the window's user data from
// WM_NCCREATE on; null for the messages a window receives before it.
template <class State> State *DialogState(HWND window, UINT msg, LPARAM lParam) {
    if (msg == WM_NCCREATE)
        ::SetWindowLongPtrW(
            window, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTW *>(lParam)->lpCreateParams));
    return reinterpret_cast<State *>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

// The screen's DPI; 96 when there is no screen to ask.
int ScreenDpi();

// Shows the window in front with the focus on `focus` (null: the window's own), runs the messages
// (Tab, Enter and Escape as in a dialog) until `done` is set, then destroys the window.
void RunDialog(HWND window, HWND focus, const bool &done);

} // namespace plat::win32
