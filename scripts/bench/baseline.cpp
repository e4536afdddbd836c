// The bare program the start-up benchmark compares Vorlen.exe with: one top-level window with the
// same title and one notification-area icon, nothing else. It ends on a close request.
#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

#include "BuildInfo.h" // the program's title, from the build's version

namespace {

constexpr UINT kTrayMessage = WM_APP + 1;
constexpr wchar_t kTitle[] = L"" VORLEN_TITLE;
NOTIFYICONDATAW g_icon{};

LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY) {
        // At the end of the process the shell forgets the icon anyway.
        ::Shell_NotifyIconW(NIM_DELETE, &g_icon);
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, msg, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"VorlenBenchBaseline";
    if (!::RegisterClassW(&windowClass))
        return 1;
    HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, kTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                    CW_USEDEFAULT, 520, 330, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;

    g_icon.cbSize = NOTIFYICONDATAW_V1_SIZE;
    g_icon.hWnd = window;
    g_icon.uID = 1;
    g_icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    g_icon.uCallbackMessage = kTrayMessage;
    g_icon.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    ::lstrcpynW(g_icon.szTip, kTitle, 64);
    // A benchmark run without a notification area still measures the window.
    ::Shell_NotifyIconW(NIM_ADD, &g_icon);

    ::ShowWindow(window, SW_SHOWNORMAL);
    ::UpdateWindow(window);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
