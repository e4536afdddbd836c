#include "platform/win32/Win32Ui.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include <commdlg.h>

#include "platform/Decimal.h"
#include "platform/win32/GdiCanvas.h"
#include "platform/win32/ScopedWin.h"
#include "platform/win32/Trace.h"
#include "platform/win32/WicImage.h"

namespace plat::win32 {

namespace {

constexpr wchar_t kFrameClassName[] = L"VorlenFrame";

HWND ToHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}
HMENU ToHmenu(MenuHandle menu) {
    return reinterpret_cast<HMENU>(menu);
}
WindowHandle FromHwnd(HWND window) {
    return reinterpret_cast<WindowHandle>(window);
}
Rect FromRect(const RECT &r) {
    return Rect{r.left, r.top, r.right, r.bottom};
}
HINSTANCE ThisModule() {
    return ::GetModuleHandleW(nullptr);
}

// A function of a system DLL that older Windows versions lack; null when absent.
template <class Function> Function SystemFunction(const wchar_t *module, const char *name) {
    HMODULE dll = ::GetModuleHandleW(module);
    FARPROC address = dll ? ::GetProcAddress(dll, name) : nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

// What the dialog-like keyboard handling remembers of a top-level Frame window. One user-interface
// thread: no locking.
struct DialogState {
    int defaultButtonId = 0;  // the button Enter presses; 0: none
    HWND lastFocus = nullptr; // the control that had the focus when the window was deactivated
};
FlatMap<HWND, DialogState> g_dialogStates;
LRESULT CALLBACK FrameProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// A window of one of our frame classes (with or without class icons): its class runs FrameProc.
bool IsFrame(HWND window) {
    return window && reinterpret_cast<WNDPROC>(::GetClassLongPtrW(window, GCLP_WNDPROC)) == FrameProc;
}

// Hands a message to the sink; true when the sink handled it (its answer is then in `result`).
// Sinks let no error escape; noexcept ends the program on one that does instead of unwinding
// through user32.
bool Deliver(IMessageSink *sink, HWND window, UINT msg, WPARAM wParam, LPARAM lParam,
             LRESULT &result) noexcept {
    if (!sink)
        return false;
    Message m;
    m.msg = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    if (!sink->HandleMessage(FromHwnd(window), m))
        return false;
    result = m.result;
    return true;
}

HWND FindDescendantById(HWND root, int id) {
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    ::EnumChildWindows(
        root,
        [](HWND child, LPARAM data) -> BOOL {
            auto *s = reinterpret_cast<Search *>(data);
            if (::GetDlgCtrlID(child) != s->id)
                return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool IsPushButton(HWND window) {
    return window &&
           (::SendMessageW(window, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
}

// IsDialogMessageW takes the default look from a button when the focus moves on to a control
// that is not a push button (only a dialog's own procedure gives it back): give it back.
void RestoreDefaultButtonLook(HWND root) {
    const DialogState *state = g_dialogStates.Find(root);
    if (!state || state->defaultButtonId == 0)
        return;
    HWND button = FindDescendantById(root, state->defaultButtonId);
    if (!button || IsPushButton(::GetFocus()))
        return;
    if (!(::SendMessageW(button, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
        ::SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// The default handling of a Frame window: DefWindowProcW, plus the part of a dialog's handling that
// the keyboard navigation of the message loop relies on.
LRESULT FrameDefault(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case DM_GETDEFID: {
        const DialogState *state = g_dialogStates.Find(window);
        if (!state || state->defaultButtonId == 0)
            return 0;
        return MAKELRESULT(state->defaultButtonId, DC_HASDEFID);
    }
    case DM_SETDEFID:
        if (!(::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) {
            g_dialogStates[window].defaultButtonId = static_cast<int>(wParam);
            return TRUE;
        }
        break;
    case WM_SETFOCUS:
        if (!(::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) && ::GetWindow(window, GW_CHILD)) {
            HWND target = nullptr;
            if (const DialogState *state = g_dialogStates.Find(window))
                target = state->lastFocus;
            if (!target || !::IsWindow(target) || !::IsChild(window, target) || !::IsWindowVisible(target) ||
                !::IsWindowEnabled(target))
                target = ::GetNextDlgTabItem(window, nullptr, FALSE);
            if (target && ::IsChild(window, target))
                ::SetFocus(target);
            return 0;
        }
        break;
    default:
        break;
    }
    return ::DefWindowProcW(window, msg, wParam, lParam);
}

LRESULT CALLBACK FrameProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    IMessageSink *sink;
    if (msg == WM_NCCREATE) {
        sink = static_cast<IMessageSink *>(reinterpret_cast<const CREATESTRUCTW *>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(sink));
    } else {
        sink = reinterpret_cast<IMessageSink *>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    }

    if (msg == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(window, focus))
            g_dialogStates[window].lastFocus = focus;
    }

    LRESULT result = 0;
    const bool handled = Deliver(sink, window, msg, wParam, lParam, result);
    if (msg == WM_NCCREATE)
        return ::DefWindowProcW(window, msg, wParam, lParam);
    if (msg == WM_DESTROY && !(::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) && ::GetMenu(window)) {
        // The system would destroy the menu bar with the window; the bar belongs to whoever created
        // it, who destroys it in turn.
        ::SetMenu(window, nullptr);
    }
    if (msg == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        g_dialogStates.Erase(window);
        return ::DefWindowProcW(window, msg, wParam, lParam);
    }
    return handled ? result : FrameDefault(window, msg, wParam, lParam);
}

// A subclassed standard control: its own window procedure and the sink that sees its messages first.
// The subclassing goes through the window procedure itself (user32), not SetWindowSubclass, so that the
// common controls library is not loaded for the standard controls.
struct ControlSubclass {
    WNDPROC original = nullptr;
    IMessageSink *sink = nullptr;
};
FlatMap<HWND, ControlSubclass> g_controlSubclasses;

LRESULT CALLBACK ControlProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    const ControlSubclass *found = g_controlSubclasses.Find(window);
    if (!found || !found->original)
        return ::DefWindowProcW(window, msg, wParam, lParam); // not reached: set before the procedure
    // A copy: the sink may create or destroy other windows, and so change the table.
    const ControlSubclass subclass = *found;
    LRESULT result = 0;
    const bool handled = Deliver(subclass.sink, window, msg, wParam, lParam, result);
    if (msg == WM_NCDESTROY) {
        g_controlSubclasses.Erase(window);
        return ::CallWindowProcW(subclass.original, window, msg, wParam, lParam);
    }
    return handled ? result : ::CallWindowProcW(subclass.original, window, msg, wParam, lParam);
}

bool SubclassControl(HWND window, IMessageSink *sink) {
    g_controlSubclasses[window].sink = sink;
    const LONG_PTR original =
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProc));
    if (!original) {
        TraceFailure("SetWindowLongPtrW(GWLP_WNDPROC)");
        g_controlSubclasses.Erase(window);
        return false;
    }
    g_controlSubclasses[window].original = reinterpret_cast<WNDPROC>(original);
    return true;
}

// The tooltip and hotkey classes are the common controls library's, the only parts of it the program
// uses: the library is loaded and its classes registered before the first of them, not at start
// (loading it takes a noticeable part of the start).
void PrepareCommonControls() {
    static bool done = false;
    if (done)
        return;
    done = true;
    using InitFunction = BOOL(WINAPI *)(const INITCOMMONCONTROLSEX *);
    // The manifest's activation context makes this the version 6 library. A system library: it stays
    // loaded until the process ends.
    HMODULE library = ::LoadLibraryW(L"comctl32.dll");
    FARPROC address = library ? ::GetProcAddress(library, "InitCommonControlsEx") : nullptr;
    if (!address)
        return; // without it only the tooltips and hotkey fields are missing; the program runs on
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    // Tooltips and the hotkey field among them.
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_HOTKEY_CLASS;
    // A refusal too leaves only the tooltips missing.
    (void)reinterpret_cast<InitFunction>(reinterpret_cast<void (*)()>(address))(&controls);
}

const wchar_t *StandardClassName(WindowKind kind) {
    switch (kind) {
    case WindowKind::Button:
        return L"BUTTON";
    case WindowKind::Edit:
        return L"EDIT";
    case WindowKind::Static:
        return L"STATIC";
    case WindowKind::Tooltip:
        return TOOLTIPS_CLASSW;
    case WindowKind::Hotkey:
        return HOTKEY_CLASSW;
    case WindowKind::ListView:
        return WC_LISTVIEWW;
    case WindowKind::ComboBox:
        return L"COMBOBOX";
    case WindowKind::Frame:
        break;
    }
    return nullptr;
}

// The top-level window whose keyboard navigation a message takes part in, or null.
HWND DialogRootFor(HWND target) {
    if (!target)
        return nullptr;
    HWND root = ::GetAncestor(target, GA_ROOT);
    if (!IsFrame(root) || !::GetWindow(root, GW_CHILD))
        return nullptr;
    return root;
}

void DispatchOne(MSG &message) {
    if (HWND root = DialogRootFor(message.hwnd)) {
        if (::IsDialogMessageW(root, &message)) {
            if (message.message == WM_KEYDOWN && message.wParam == VK_TAB)
                RestoreDefaultButtonLook(root);
            return;
        }
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

// Registers a frame window class: our window procedure, no background brush (the sink paints the
// whole client area), and the class icons given (none: null).
ATOM RegisterFrameClass(const wchar_t *name, HICON big, HICON small) {
    WNDCLASSEXW frame{};
    frame.cbSize = sizeof frame;
    frame.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    frame.lpfnWndProc = FrameProc;
    frame.hInstance = ThisModule();
    frame.hIcon = big;
    frame.hIconSm = small;
    frame.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    frame.lpszClassName = name;
    return Traced(::RegisterClassExW(&frame), "RegisterClassExW");
}

} // namespace

Win32Ui::Win32Ui() {
    // When registration fails, creating a Frame window fails and CreateWindow answers 0.
    frameClass_ = RegisterFrameClass(kFrameClassName, nullptr, nullptr);
}

Win32Ui::~Win32Ui() {
    // Fails harmlessly when windows of the class still exist at the end of the process.
    for (const IconClass &c : iconClasses_)
        ::UnregisterClassW(MAKEINTATOM(c.atom), ThisModule());
    if (frameClass_)
        ::UnregisterClassW(kFrameClassName, ThisModule());
}

// The frame class with these class icons, registered when first asked for; 0 when it cannot be
// registered (the window then takes the plain class and its icons by WM_SETICON).
ATOM Win32Ui::FrameClassWithIcons(HICON big, HICON small) {
    for (const IconClass &c : iconClasses_)
        if (c.big == big && c.small == small)
            return c.atom;
    // VorlenFrame.1, VorlenFrame.2, ...
    const std::wstring name = std::wstring(kFrameClassName) + L"." + Decimal(iconClasses_.size() + 1);
    const ATOM atom = RegisterFrameClass(name.c_str(), big, small);
    if (atom)
        iconClasses_.push_back({big, small, atom});
    return atom;
}

WindowHandle Win32Ui::CreateWindow(const CreateParams &params) {
    HWND parent = ToHwnd(params.parent);
    DWORD style = params.style;
    DWORD exStyle = params.exStyle;
    const bool child = (style & WS_CHILD) != 0;
    // A child window's menu argument is its control id, a top-level window's its menu bar: given
    // with the window, the bar costs no second layout of the frame.
    HMENU idOrMenu = child ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(params.id)) : ToHmenu(params.menu);
    HWND window = nullptr;

    if (params.kind == WindowKind::Frame) {
        if (params.messageOnly)
            parent = HWND_MESSAGE;
        const HICON big = reinterpret_cast<HICON>(params.icon);
        const HICON small = reinterpret_cast<HICON>(params.smallIcon ? params.smallIcon : params.icon);
        const ATOM withIcons = big && !child ? FrameClassWithIcons(big, small) : 0;
        window = Traced(::CreateWindowExW(exStyle, withIcons ? MAKEINTATOM(withIcons) : kFrameClassName,
                                          params.text.c_str(), style, params.x, params.y, params.width,
                                          params.height, parent, idOrMenu, ThisModule(), params.sink),
                        "CreateWindowExW(frame)");
        if (window && !child && params.menu)
            menuBars_[ToHmenu(params.menu)] = window;
        if (window && big && !withIcons) {
            ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
            ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
        }
    } else {
        if (params.kind == WindowKind::Hotkey || params.kind == WindowKind::ListView)
            PrepareCommonControls();
        if (params.kind == WindowKind::Tooltip) {
            PrepareCommonControls();
            // A tooltip is a topmost popup owned by `parent`, never a child.
            style = (style & ~WS_CHILD) | WS_POPUP;
            exStyle |= WS_EX_TOPMOST;
            idOrMenu = nullptr;
        }
        window = Traced(::CreateWindowExW(exStyle, StandardClassName(params.kind),
                                          params.kind == WindowKind::Tooltip ? nullptr : params.text.c_str(),
                                          style, params.x, params.y, params.width, params.height, parent,
                                          idOrMenu, ThisModule(), nullptr),
                        "CreateWindowExW(control)");
        if (window && params.sink && !SubclassControl(window, params.sink)) {
            // A control whose messages its object would not see is worse than none.
            ::DestroyWindow(window);
            window = nullptr;
        }
        if (window && params.kind == WindowKind::Tooltip)
            ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (window && params.kind == WindowKind::Button && child &&
            (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            HWND root = ::GetAncestor(parent, GA_ROOT);
            if (IsFrame(root) && g_dialogStates[root].defaultButtonId == 0)
                g_dialogStates[root].defaultButtonId = params.id;
        }
    }
    return FromHwnd(window);
}

void Win32Ui::DestroyWindow(WindowHandle window) {
    if (HWND hwnd = ToHwnd(window); hwnd && ::IsWindow(hwnd)) {
        HMENU bar = ::GetMenu(hwnd);
        if (bar && !(::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD))
            menuBars_.Erase(bar); // detached at WM_DESTROY
        Traced(::DestroyWindow(hwnd), "DestroyWindow");
    }
}

std::intptr_t Win32Ui::SendMessage(WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                                   std::intptr_t lParam) {
    const LRESULT result = ::SendMessageW(ToHwnd(window), msg, wParam, lParam);
    return result;
}

bool Win32Ui::PostMessage(WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                          std::intptr_t lParam) {
    return ::PostMessageW(ToHwnd(window), msg, wParam, lParam) != FALSE;
}

void Win32Ui::SetText(WindowHandle window, const std::wstring &text) {
    Traced(::SetWindowTextW(ToHwnd(window), text.c_str()), "SetWindowTextW");
}

std::wstring Win32Ui::GetText(WindowHandle window) {
    HWND hwnd = ToHwnd(window);
    const int length = ::GetWindowTextLengthW(hwnd);
    std::wstring text;
    if (length > 0) {
        std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
        const int copied = ::GetWindowTextW(hwnd, buffer.data(), length + 1);
        text.assign(buffer.data(), copied > 0 ? static_cast<std::size_t>(copied) : 0);
    }
    return text;
}

void Win32Ui::SetBounds(WindowHandle window, int x, int y, int width, int height) {
    // A move only, when the size stays: asked to size as well, the default handling holds a top-level
    // window to the largest size the user could drag it to, about the screen's, and a window larger
    // than the screen (moved into its corner after a change of resolution) would lose its bottom.
    // (A window that cannot be asked is sized as asked; SetWindowPos then tells why.)
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    RECT now{};
    if (::GetWindowRect(ToHwnd(window), &now) && now.right - now.left == width &&
        now.bottom - now.top == height)
        flags |= SWP_NOSIZE;
    Traced(::SetWindowPos(ToHwnd(window), nullptr, x, y, width, height, flags), "SetWindowPos");
}

Rect Win32Ui::GetWindowRect(WindowHandle window) {
    RECT r{};
    ::GetWindowRect(ToHwnd(window), &r);
    return FromRect(r);
}

Rect Win32Ui::GetClientRect(WindowHandle window) {
    RECT r{};
    ::GetClientRect(ToHwnd(window), &r);
    return FromRect(r);
}

bool Win32Ui::ShowWindow(WindowHandle window, int command) {
    const bool wasVisible = ::ShowWindow(ToHwnd(window), command) != FALSE;
    return wasVisible;
}

bool Win32Ui::IsVisible(WindowHandle window) {
    return ::IsWindowVisible(ToHwnd(window)) != FALSE;
}

bool Win32Ui::IsIconic(WindowHandle window) {
    return ::IsIconic(ToHwnd(window)) != FALSE;
}

bool Win32Ui::SetForegroundWindow(WindowHandle window) {
    const bool done = ::SetForegroundWindow(ToHwnd(window)) != FALSE;
    return done;
}

WindowHandle Win32Ui::GetForegroundWindow() {
    return FromHwnd(::GetForegroundWindow());
}

void Win32Ui::SetFocus(WindowHandle window) {
    ::SetFocus(ToHwnd(window));
}

void Win32Ui::Invalidate(WindowHandle window) {
    ::InvalidateRect(ToHwnd(window), nullptr, TRUE);
}

void Win32Ui::SetFont(WindowHandle window, const FontDesc &font) {
    // FontDesc heights are at 96 DPI: the cache scales them by this window's DPI.
    HFONT handle = fonts_.Get(font, DpiForWindow(window));
    // A window not on the screen yet (the controls of a form being made) is painted with the font when
    // it shows: no repaint is asked for now.
    HWND hwnd = ToHwnd(window);
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(handle), ::IsWindowVisible(hwnd));
}

void Win32Ui::SetStyle(WindowHandle window, std::uint32_t style, std::uint32_t exStyle) {
    HWND hwnd = ToHwnd(window);
    // Visibility is ShowWindow's business: the window keeps its WS_VISIBLE state.
    const LONG_PTR visible = ::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE;
    ::SetWindowLongPtrW(hwnd, GWL_STYLE,
                        static_cast<LONG_PTR>(style & ~static_cast<DWORD>(WS_VISIBLE)) | visible);
    ::SetWindowLongPtrW(hwnd, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
    ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                       SWP_NOOWNERZORDER);
    ::InvalidateRect(hwnd, nullptr, TRUE);
}

void Win32Ui::SetWindowIcons(WindowHandle window, IconHandle big, IconHandle small) {
    // The answers are the icons set before, which their owners destroy themselves.
    ::SendMessageW(ToHwnd(window), WM_SETICON, ICON_BIG, static_cast<LPARAM>(big));
    ::SendMessageW(ToHwnd(window), WM_SETICON, ICON_SMALL, static_cast<LPARAM>(small));
}

int Win32Ui::DpiForWindow(WindowHandle window) {
    using GetDpiForWindowFunction = UINT(WINAPI *)(HWND);
    static const auto getDpiForWindow =
        SystemFunction<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
    HWND hwnd = ToHwnd(window);
    if (getDpiForWindow && hwnd) {
        if (const UINT dpi = getDpiForWindow(hwnd); dpi != 0)
            return static_cast<int>(dpi);
    }
    // No window yet (or a system before per-window DPI): the system's DPI, which stays the same for
    // the life of the process, so it is asked once. Every question about the screen's device costs
    // the start-up several calls to the system.
    static const int systemDpi = [] {
        using GetDpiForSystemFunction = UINT(WINAPI *)();
        if (const auto getDpiForSystem =
                SystemFunction<GetDpiForSystemFunction>(L"user32.dll", "GetDpiForSystem")) {
            if (const UINT dpi = getDpiForSystem(); dpi != 0)
                return static_cast<int>(dpi);
        }
        ScopedGetDC dc(nullptr);
        const int dpi = dc.Get() ? ::GetDeviceCaps(dc.Get(), LOGPIXELSX) : 0;
        return dpi > 0 ? dpi : 96;
    }();
    return systemDpi;
}

int Win32Ui::SmallIconSize(WindowHandle window) {
    using MetricsForDpiFunction = int(WINAPI *)(int, UINT);
    static const auto metricsForDpi =
        SystemFunction<MetricsForDpiFunction>(L"user32.dll", "GetSystemMetricsForDpi");
    if (metricsForDpi) {
        if (const int size = metricsForDpi(SM_CXSMICON, static_cast<UINT>(DpiForWindow(window))); size > 0)
            return size;
    }
    const int size = ::GetSystemMetrics(SM_CXSMICON);
    return size > 0 ? size : 16;
}

void Win32Ui::GetCursorPos(int &x, int &y) {
    POINT p{0, 0};
    ::GetCursorPos(&p);
    x = p.x;
    y = p.y;
}

short Win32Ui::GetKeyState(int virtualKey) {
    return ::GetKeyState(virtualKey);
}

int Win32Ui::ScreenWidth() {
    return ::GetSystemMetrics(SM_CXSCREEN);
}
int Win32Ui::ScreenHeight() {
    return ::GetSystemMetrics(SM_CYSCREEN);
}

Rect Win32Ui::WorkArea(WindowHandle window) {
    const HMONITOR monitor = window ? ::MonitorFromWindow(ToHwnd(window), MONITOR_DEFAULTTONEAREST)
                                    : ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!Traced(::GetMonitorInfoW(monitor, &info), "GetMonitorInfoW"))
        return {0, 0, ScreenWidth(), ScreenHeight()}; // the primary screen, as the placement knows it
    // Right after a display change the work area may still be the old one: never beyond the monitor.
    const RECT &work = info.rcWork, &screen = info.rcMonitor;
    const Rect area{std::max(work.left, screen.left), std::max(work.top, screen.top),
                    std::min(work.right, screen.right), std::min(work.bottom, screen.bottom)};
    if (area.right <= area.left || area.bottom <= area.top)
        return {screen.left, screen.top, screen.right, screen.bottom};
    return area;
}

// --- Menus ---------------------------------------------------------------------------------

MenuHandle Win32Ui::CreateMenu(bool popup) {
    return reinterpret_cast<MenuHandle>(
        Traced(popup ? ::CreatePopupMenu() : ::CreateMenu(), popup ? "CreatePopupMenu" : "CreateMenu"));
}

void Win32Ui::DestroyMenu(MenuHandle menu) {
    // DestroyMenu also destroys the submenus attached to the menu.
    menuBars_.Erase(ToHmenu(menu));
    Traced(::DestroyMenu(ToHmenu(menu)), "DestroyMenu");
}

void Win32Ui::AppendMenuItem(MenuHandle menu, std::uint32_t flags, int id, MenuHandle submenu,
                             const std::wstring &text) {
    HMENU hmenu = ToHmenu(menu);
    const bool separator = (flags & MF_SEPARATOR) != 0;
    const bool popup = (flags & MF_POPUP) != 0;
    const UINT_PTR item =
        popup ? static_cast<UINT_PTR>(submenu) : static_cast<UINT_PTR>(static_cast<UINT>(id));
    if (!::AppendMenuW(hmenu, flags, item, separator ? nullptr : text.c_str())) {
        TraceFailure("AppendMenuW");
        return;
    }
    if (popup && id != 0) {
        // A submenu item's identifier is its menu handle; give it the command id as well, so that it
        // is found by id like every other item (for a change of its text).
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID;
        info.wID = static_cast<UINT>(id);
        Traced(::SetMenuItemInfoW(hmenu, ::GetMenuItemCount(hmenu) - 1, TRUE, &info), "SetMenuItemInfoW");
    }
    RedrawIfMenuBar(hmenu);
}

void Win32Ui::SetMenuItemText(MenuHandle menu, int id, const std::wstring &text) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING; // the text only: check mark and state stay
    info.dwTypeData = const_cast<wchar_t *>(text.c_str());
    Traced(::SetMenuItemInfoW(ToHmenu(menu), static_cast<UINT>(id), FALSE, &info), "SetMenuItemInfoW");
    RedrawIfMenuBar(ToHmenu(menu));
}

void Win32Ui::RedrawIfMenuBar(HMENU menu) {
    const HWND *bar = menuBars_.Find(menu);
    if (!bar)
        return;
    // The window may have gone, or taken another bar, since the bar was given to it.
    if (const HWND window = *bar; ::IsWindow(window) && ::GetMenu(window) == menu)
        ::DrawMenuBar(window);
    else
        menuBars_.Erase(menu);
}

void Win32Ui::SetMenuItemChecked(MenuHandle menu, int id, bool checked) {
    ::CheckMenuItem(ToHmenu(menu), static_cast<UINT>(id),
                    MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void Win32Ui::SetWindowMenu(WindowHandle window, MenuHandle menu) {
    HWND hwnd = ToHwnd(window);
    menuBars_.EraseValuesIf([hwnd](HWND barWindow) { return barWindow == hwnd; });
    Traced(::SetMenu(hwnd, ToHmenu(menu)), "SetMenu");
    if (menu)
        menuBars_[ToHmenu(menu)] = hwnd;
    // A hidden window draws its bar when it shows.
    if (::IsWindowVisible(hwnd))
        ::DrawMenuBar(hwnd);
}

int Win32Ui::TrackPopupMenu(MenuHandle menu, int x, int y, WindowHandle owner) {
    HWND hwnd = ToHwnd(owner);
    // Without the foreground the menu would not close when the user clicks elsewhere.
    ::SetForegroundWindow(hwnd);
    const int command = static_cast<int>(::TrackPopupMenuEx(
        ToHmenu(menu), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, x, y, hwnd, nullptr));
    return command;
}

// --- Timers --------------------------------------------------------------------------------

bool Win32Ui::SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t milliseconds) {
    return Traced(::SetTimer(ToHwnd(window), id, milliseconds, nullptr), "SetTimer") != 0;
}

void Win32Ui::KillTimer(WindowHandle window, std::uintptr_t id) {
    ::KillTimer(ToHwnd(window), id);
}

// --- Icons and pictures --------------------------------------------------------------------

IconHandle Win32Ui::LoadIconResource(const std::wstring &name, int size) {
    const UINT flags = size == 0 ? LR_DEFAULTCOLOR | LR_DEFAULTSIZE : LR_DEFAULTCOLOR;
    return reinterpret_cast<IconHandle>(
        Traced(::LoadImageW(ThisModule(), name.c_str(), IMAGE_ICON, size, size, flags), "LoadImageW(icon)"));
}

IconHandle Win32Ui::CopyIcon(IconHandle icon) {
    return icon ? reinterpret_cast<IconHandle>(Traced(::CopyIcon(reinterpret_cast<HICON>(icon)), "CopyIcon"))
                : 0;
}

void Win32Ui::DestroyIcon(IconHandle icon) {
    if (icon)
        Traced(::DestroyIcon(reinterpret_cast<HICON>(icon)), "DestroyIcon");
}

ImageHandle Win32Ui::LoadJpegResource(const std::wstring &name) {
    HMODULE module = ThisModule();
    HRSRC found =
        Traced(::FindResourceW(module, name.c_str(), MAKEINTRESOURCEW(10)), "FindResourceW"); // RT_RCDATA
    if (!found)
        return 0;
    HGLOBAL loaded = Traced(::LoadResource(module, found), "LoadResource");
    const void *bytes = loaded ? ::LockResource(loaded) : nullptr;
    return reinterpret_cast<ImageHandle>(DecodePicture(bytes, ::SizeofResource(module, found)));
}

void Win32Ui::FreeImage(ImageHandle image) {
    if (image)
        Traced(::DeleteObject(reinterpret_cast<HBITMAP>(image)), "DeleteObject(picture)");
}

// --- The file-open dialog -------------------------------------------------------------------

// The class library's list-view records are the system's.
static_assert(offsetof(ListItem, state) == offsetof(LVITEMW, state) &&
              offsetof(ListItem, stateMask) == offsetof(LVITEMW, stateMask) &&
              offsetof(ListItem, text) == offsetof(LVITEMW, pszText) &&
              offsetof(ListItem, subItem) == offsetof(LVITEMW, iSubItem) &&
              sizeof(ListItem) >= sizeof(LVITEMW));
static_assert(offsetof(ListColumn, width) == offsetof(LVCOLUMNW, cx) &&
              offsetof(ListColumn, text) == offsetof(LVCOLUMNW, pszText) &&
              sizeof(ListColumn) >= sizeof(LVCOLUMNW));
static_assert(offsetof(NotifyHeader, code) == offsetof(NMHDR, code) && sizeof(NotifyHeader) == sizeof(NMHDR));

bool Win32Ui::ChooseFile(WindowHandle owner, const wchar_t *title, const wchar_t *filter,
                         std::wstring &path) {
    // comdlg32 is loaded when the dialog is first asked for, not at start; a system library, it stays.
    using OpenFunction = BOOL(WINAPI *)(OPENFILENAMEW *);
    HMODULE library = ::LoadLibraryW(L"comdlg32.dll");
    auto open = reinterpret_cast<OpenFunction>(
        reinterpret_cast<void (*)()>(library ? ::GetProcAddress(library, "GetOpenFileNameW") : nullptr));
    if (!open) {
        TraceFailure("GetOpenFileNameW");
        return false;
    }
    std::vector<wchar_t> file(32768, L'\0'); // the longest path the system takes
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = ToHwnd(owner);
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrTitle = title;
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
                   OFN_DONTADDTORECENT;
    if (!open(&dialog)) {
        using ErrorFunction = DWORD(WINAPI *)();
        auto error = reinterpret_cast<ErrorFunction>(
            reinterpret_cast<void (*)()>(::GetProcAddress(library, "CommDlgExtendedError")));
        if (const DWORD code = error ? error() : 0; code != 0)
            TraceFailure("GetOpenFileNameW", static_cast<long>(code)); // 0: the user cancelled
        return false;
    }
    path = file.data();
    return true;
}

// --- Tooltips ------------------------------------------------------------------------------

void Win32Ui::AddTool(WindowHandle tooltip, WindowHandle control, const std::wstring &text) {
    HWND tip = ToHwnd(tooltip);
    HWND tool = ToHwnd(control);
    TOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE; // understood by every version of the common controls
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    HWND parent = ::GetParent(tool);
    info.hwnd = parent ? parent : tool;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    // A tool added again (a changed hint) keeps its place and takes the new text.
    const bool known = ::SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)) != FALSE;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.lpszText = const_cast<wchar_t *>(text.c_str());
    ::SendMessageW(tip, known ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

// --- Painting ------------------------------------------------------------------------------

std::unique_ptr<IPaintScope> Win32Ui::BeginPaint(WindowHandle window) {
    // The canvas restores the device context and calls EndPaint when it goes.
    return std::make_unique<GdiCanvas>(ToHwnd(window), fonts_, DpiForWindow(window));
}

std::uint32_t Win32Ui::SysColor(int index) {
    return ::GetSysColor(index);
}

std::uint32_t Win32Ui::RegisterWindowMessage(const std::wstring &name) {
    return Traced(::RegisterWindowMessageW(name.c_str()), "RegisterWindowMessageW");
}

// --- The message loop ----------------------------------------------------------------------

int Win32Ui::RunMessageLoop() {
    MSG message{};
    for (;;) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0)
            break; // WM_QUIT
        if (got == -1)
            return -1; // only with an invalid window filter, which is never given
        DispatchOne(message);
    }
    return static_cast<int>(message.wParam);
}

void Win32Ui::Quit(int exitCode) {
    ::PostQuitMessage(exitCode);
}

void Win32Ui::ProcessMessages() {
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Left for the message loop, which ends on it.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        DispatchOne(message);
    }
}

} // namespace plat::win32
