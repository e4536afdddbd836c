#include "platform/win32/HelpWindow.h"

#include <algorithm>

#include "platform/win32/DialogWindow.h"
#include "platform/win32/ScopedWin.h"
#include "platform/win32/Trace.h"
#include "platform/win32/Win32CommandHost.h"
#include "platform/win32/WinApi.h"

namespace plat::win32 {

namespace {

// Layout at 96 DPI, scaled to the screen's.
constexpr int kMargin = 10, kButtonWidth = 88, kButtonHeight = 26, kFontHeight = 12;
constexpr int kMinWidth = 240, kMinHeight = 160;

struct HelpState {
    HWND edit = nullptr, ok = nullptr;
    int dpi = 96;
    bool done = false;
    int Px(int at96) const { return ::MulDiv(at96, dpi, 96); }
};

// The edit fills the client area above the button row; OK sits at its right end.
void Arrange(const HelpState &state, HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    const int margin = state.Px(kMargin), bw = state.Px(kButtonWidth), bh = state.Px(kButtonHeight);
    const int editHeight = std::max(0, static_cast<int>(client.bottom) - 3 * margin - bh);
    ::MoveWindow(state.edit, margin, margin, std::max(0, static_cast<int>(client.right) - 2 * margin),
                 editHeight, TRUE);
    ::MoveWindow(state.ok, client.right - margin - bw, margin * 2 + editHeight, bw, bh, TRUE);
}

LRESULT CALLBACK HelpProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (HelpState *state = DialogState<HelpState>(window, msg, lParam)) {
        switch (msg) {
        case WM_SIZE:
            if (state->edit && state->ok)
                Arrange(*state, window);
            return 0;
        case WM_GETMINMAXINFO:
            reinterpret_cast<MINMAXINFO *>(lParam)->ptMinTrackSize = {state->Px(kMinWidth),
                                                                      state->Px(kMinHeight)};
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
                state->done = true;
            return 0;
        case WM_CLOSE:
            state->done = true;
            return 0;
        default:
            break;
        }
    }
    return ::DefWindowProcW(window, msg, wParam, lParam);
}

// The size in pixels the text takes in the font: its widest line, and its lines' height.
SIZE TextSize(HFONT font, const std::wstring &text) {
    SIZE whole{0, 0};
    ScopedGetDC screen(nullptr);
    ScopedSelectObject selected(screen.Get(), font);
    TEXTMETRICW metrics{};
    if (!screen.Get() || !::GetTextMetricsW(screen.Get(), &metrics))
        return whole; // nothing to measure with: the window takes the work area
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        SIZE line{0, 0};
        if (end > start)
            (void)::GetTextExtentPoint32W(screen.Get(), text.c_str() + start, static_cast<int>(end - start),
                                          &line); // a line not measured counts as empty
        whole.cx = std::max(whole.cx, line.cx);
        whole.cy += metrics.tmHeight;
        start = end + 1;
    }
    return whole;
}

} // namespace

void ShowHelpWindow(const std::wstring &caption, const std::wstring &text) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    constexpr wchar_t kClassName[] = L"VorlenHelp";
    RegisterDialogClass(kClassName, &HelpProc);

    HelpState state;
    state.dpi = ScreenDpi();
    // A fixed-pitch face with Chinese at twice the width of a Latin letter (NSimSun, 新宋体), else the
    // system's fixed-pitch one.
    ScopedGdiObject<HFONT> font(::CreateFontW(-state.Px(kFontHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                              DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                              DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"NSimSun"));
    if (!font)
        TraceFailure("CreateFontW");
    const HFONT shown = font ? font.Get() : static_cast<HFONT>(::GetStockObject(ANSI_FIXED_FONT));
    const std::wstring lines = WithCrLf(text);

    // The whole text and the button row if the work area has room; the work area at most.
    const SIZE textSize = TextSize(shown, text);
    const int margin = state.Px(kMargin);
    const int scrollBars = ::GetSystemMetrics(SM_CXVSCROLL) + state.Px(8); // and the edit's frame
    RECT frame{0, 0, textSize.cx + 2 * margin + scrollBars,
               textSize.cy + 3 * margin + state.Px(kButtonHeight) + scrollBars};
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    ::AdjustWindowRectEx(&frame, style, FALSE, 0);
    RECT work{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
        TraceFailure("SystemParametersInfoW"); // the screen stands in for it
    const int width = std::min<int>(frame.right - frame.left, work.right - work.left);
    const int height = std::min<int>(frame.bottom - frame.top, work.bottom - work.top);
    const int x = work.left + (work.right - work.left - width) / 2;
    const int y = work.top + (work.bottom - work.top - height) / 2;

    HWND window = Traced(::CreateWindowExW(0, kClassName, caption.c_str(), style, x, y, width, height,
                                           nullptr, nullptr, instance, &state),
                         "CreateWindowExW");
    if (!window)
        return; // nowhere to show it: there is nothing else to tell
    state.edit = Traced(::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", lines.c_str(),
                                          WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP |
                                              ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                                          0, 0, 0, 0, window, nullptr, instance, nullptr),
                        "CreateWindowExW");
    state.ok =
        Traced(::CreateWindowExW(0, L"BUTTON", L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                 0, 0, 0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)),
                                 instance, nullptr),
               "CreateWindowExW");
    const HFONT buttonFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (state.edit)
        ::SendMessageW(state.edit, WM_SETFONT, reinterpret_cast<WPARAM>(shown), FALSE);
    if (state.ok)
        ::SendMessageW(state.ok, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont), FALSE);
    if (state.edit && state.ok)
        Arrange(state, window);
    RunDialog(window, state.ok, state.done);
}

} // namespace plat::win32
