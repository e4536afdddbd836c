#include "platform/win32/DialogWindow.h"

#include "platform/win32/ScopedWin.h"

namespace plat::win32 {

void RegisterDialogClass(const wchar_t *name, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    (void)::RegisterClassExW(&windowClass); // see the header: a failure shows at CreateWindowExW
}

int ScreenDpi() {
    ScopedGetDC screen(nullptr);
    return screen.Get() ? ::GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
}

void RunDialog(HWND window, HWND focus, const bool &done) {
    ::ShowWindow(window, SW_SHOWNORMAL);
    (void)::SetForegroundWindow(window); // a window started by the user may take it; else it flashes
    ::SetFocus(focus ? focus : window);
    MSG message;
    while (!done && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!::IsDialogMessageW(window, &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    ::DestroyWindow(window); // its timers go with it
}

} // namespace plat::win32
