// The windowed command host (Vorlen.exe started with arguments): no console; errors in a message
// box; the question whether to keep a new mode in a small dialog that counts the seconds down.
#include "platform/win32/HelpWindow.h"
#include "platform/win32/Win32CommandHost.h"

namespace plat::win32 {

namespace {

constexpr int kKeepId = IDYES;
constexpr int kRevertId = IDNO;
constexpr UINT_PTR kSecondTimer = 1;

bool HasStandardHandle(DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The dialog's state, shared with its window procedure through the window's user data.
struct KeepDialog {
    Win32CommandHost *host = nullptr;
    const KeepQuestion *question = nullptr;
    int left = 0;
    bool done = false;
    KeepAnswer answer = KeepAnswer::TimedOut;
    HWND text = nullptr;

    void Finish(KeepAnswer given) {
        answer = given;
        done = true;
    }
};

LRESULT CALLBACK KeepDialogProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto *dialog = reinterpret_cast<KeepDialog *>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (dialog) {
        switch (msg) {
        case WM_TIMER:
            if (wParam == kSecondTimer && !dialog->done) {
                if (--dialog->left <= 0)
                    dialog->Finish(KeepAnswer::TimedOut);
                else
                    ::SetWindowTextW(dialog->text, dialog->question->prompt(dialog->left).c_str());
            }
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == kKeepId)
                dialog->Finish(KeepAnswer::Keep);
            else if (LOWORD(wParam) == kRevertId || LOWORD(wParam) == IDCANCEL)
                dialog->Finish(KeepAnswer::Revert);
            return 0;
        case WM_CLOSE:
            dialog->Finish(KeepAnswer::Revert);
            return 0;
        case WM_ENDSESSION:
            // The session ends (log-off, shut-down) and the process with it: the mode goes back now,
            // as when the console of Vorlen.com is closed.
            if (wParam)
                dialog->host->EmergencyExitNow();
            return 0;
        case DM_GETDEFID: // Enter, on a screen that may show nothing, goes back
            return MAKELRESULT(kRevertId, DC_HASDEFID);
        default:
            break;
        }
    }
    return ::DefWindowProcW(window, msg, wParam, lParam);
}

// Owns the dialog's font: the system's message font.
class MessageFont {
  public:
    MessageFont() {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            font_ = ::CreateFontIndirectW(&metrics.lfMessageFont);
    }
    ~MessageFont() {
        if (font_)
            ::DeleteObject(font_);
    }
    MessageFont(const MessageFont &) = delete;
    MessageFont &operator=(const MessageFont &) = delete;
    HFONT Get() const { return font_ ? font_ : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)); }

  private:
    HFONT font_ = nullptr;
};

} // namespace

void WindowedCommandHost::Out(const std::wstring &text) {
    // Without a standard output (started from a shortcut) the output has nowhere to go, on purpose:
    // Vorlen.com is the entry for output.
    WriteText(STD_OUTPUT_HANDLE, text);
}

void WindowedCommandHost::Error(const std::wstring &text) {
    // Also to standard error when there is one; the box is what the user sees.
    WriteText(STD_ERROR_HANDLE, text + L"\n");
    ::MessageBoxW(nullptr, text.c_str(), caption_.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void WindowedCommandHost::Notice(const std::wstring &text) {
    // The user just answered the question this tells about: no box, only standard error when there
    // is one (nowhere to go without it, on purpose).
    WriteText(STD_ERROR_HANDLE, text + L"\n");
}

void WindowedCommandHost::Help(const std::wstring &text) {
    if (HasStandardHandle(STD_OUTPUT_HANDLE) && WriteText(STD_OUTPUT_HANDLE, text))
        return;
    ShowHelpWindow(caption_, text);
}

KeepAnswer WindowedCommandHost::AskToKeep(int seconds, const KeepQuestion &question) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &KeepDialogProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"VorlenKeepMode";
    // A class left registered by an earlier question serves as well; a real failure shows below.
    ::RegisterClassExW(&windowClass);

    // Sizes at 96 DPI, scaled to the screen's.
    int dpi = 96;
    if (HDC screen = ::GetDC(nullptr)) {
        dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
    }
    auto px = [dpi](int at96) { return ::MulDiv(at96, dpi, 96); };
    RECT frame{0, 0, px(380), px(112)};
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const DWORD exStyle = WS_EX_TOPMOST | WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // In the middle of the primary screen, at its new size.
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
              y = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;

    KeepDialog dialog;
    dialog.host = this;
    dialog.question = &question;
    dialog.left = seconds;
    HWND window = ::CreateWindowExW(exStyle, windowClass.lpszClassName, question.caption.c_str(), style, x, y,
                                    width, height, nullptr, nullptr, instance, &dialog);
    if (!window) {
        // No dialog, no confirmation: the mode goes back, as when nobody answers.
        return KeepAnswer::TimedOut;
    }
    MessageFont font;
    auto child = [&](const wchar_t *kind, const std::wstring &text, DWORD childStyle, int id, int cx, int cy,
                     int cw, int ch) {
        HWND control = ::CreateWindowExW(
            0, kind, text.c_str(), WS_CHILD | WS_VISIBLE | childStyle, px(cx), px(cy), px(cw), px(ch), window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        if (control)
            ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
        return control;
    };
    dialog.text = child(L"STATIC", question.prompt(seconds), SS_LEFT, -1, 16, 14, 348, 44);
    child(L"BUTTON", question.keepButton, BS_PUSHBUTTON | WS_TABSTOP, kKeepId, 176, 70, 90, 28);
    HWND revert =
        child(L"BUTTON", question.revertButton, BS_DEFPUSHBUTTON | WS_TABSTOP, kRevertId, 274, 70, 90, 28);

    ::ShowWindow(window, SW_SHOWNORMAL);
    ::SetForegroundWindow(window);
    ::SetFocus(revert);
    if (!::SetTimer(window, kSecondTimer, 1000, nullptr))
        dialog.Finish(KeepAnswer::TimedOut); // no countdown would ever end the question
    MSG message;
    while (!dialog.done && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!::IsDialogMessageW(window, &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    ::KillTimer(window, kSecondTimer);
    ::DestroyWindow(window);
    return dialog.answer;
}

std::vector<std::wstring> CommandArguments() {
    std::vector<std::wstring> args;
    int count = 0;
    wchar_t **argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!argv)
        return args;
    for (int i = 1; i < count; ++i)
        args.emplace_back(argv[i]);
    ::LocalFree(argv);
    return args;
}

} // namespace plat::win32
