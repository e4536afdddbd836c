// vdriver.exe: drives a Win32 program from outside as a user would, one command per run.
//
//   vdriver <command> [arguments...]
//
// Texts on the command line and on stdout are UTF-8. Exit code 0: success; 1: failure or time-out
// (the reason on stderr); 2: wrong usage. Run without arguments for the list of commands.
#include "finder.h"
#include "hookclient.h"
#include "util.h"

#include <cwchar>
#include <functional>
#include <map>

using namespace vdriver;
using vprotocol::Op;

namespace {

using Args = std::vector<std::wstring>;

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
// How long a command looks for the window or control it names before it gives up.
constexpr double kFindTimeout = 10.0;

int Fail(const std::wstring &why) {
    ErrLine(why);
    return kFailed;
}

double TimeoutArg(const Args &args, size_t index, double fallback = kDefaultTimeout) {
    double seconds = fallback;
    if (args.size() > index && !ParseSeconds(args[index], seconds))
        seconds = fallback;
    return seconds;
}

std::wstring TitlesOnDesktop() {
    std::wstring list;
    for (HWND wnd : TopLevelWindows()) {
        if (!IsWindowVisible(wnd) || TitleOf(wnd).empty())
            continue;
        list += L"\n  \"" + TitleOf(wnd) + L"\" (" + ClassOf(wnd) + L")";
    }
    return list;
}

// The first visible window titled `title` that satisfies `fits`, waiting up to kFindTimeout.
HWND FindWindowFor(const std::wstring &title, const std::function<bool(HWND)> &fits) {
    HWND found = nullptr;
    WaitFor(kFindTimeout, [&] {
        for (HWND wnd : VisibleWindowsTitled(title))
            if (fits(wnd)) {
                found = wnd;
                return true;
            }
        return false;
    });
    return found;
}

HWND FindMainWindow(const std::wstring &title) {
    return FindWindowFor(title, [](HWND) { return true; });
}

int NoWindow(const std::wstring &title) {
    return Fail(L"no visible window titled \"" + title + L"\"; visible titled windows:" + TitlesOnDesktop());
}

// ---- windows ----

int CmdWindows(const Args &) {
    for (HWND wnd : TopLevelWindows()) {
        DWORD pid = 0;
        GetWindowThreadProcessId(wnd, &pid);
        RECT rect{};
        GetWindowRect(wnd, &rect);
        OutLine(Hex(reinterpret_cast<UINT_PTR>(wnd)) + L"\t" + std::to_wstring(pid) + L"\t" + ClassOf(wnd) +
                L"\t" + (IsWindowVisible(wnd) ? L"visible" : L"hidden") + L"\t" + RectText(rect) + L"\t" +
                TitleOf(wnd));
    }
    return kOk;
}

int CmdControls(const Args &args) {
    HWND wnd = FindMainWindow(args[0]);
    if (!wnd)
        return NoWindow(args[0]);
    std::map<std::wstring, int> per_class;
    for (HWND child : Descendants(wnd)) {
        std::wstring cls = ClassOf(child);
        std::wstring key = cls;
        CharLowerW(key.data());
        const int index = per_class[key]++;
        RECT rect{};
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT *>(&rect), 2);
        OutLine(cls + L"\t" + std::to_wstring(index) + L"\tid=" + std::to_wstring(GetDlgCtrlID(child)) +
                L"\t" + (IsWindowVisible(child) ? L"visible" : L"hidden") + L"\t" + RectText(rect) + L"\t" +
                TextOf(child));
    }
    return kOk;
}

int CmdWaitWindow(const Args &args) {
    HWND found = nullptr;
    WaitFor(TimeoutArg(args, 1), [&] {
        const auto windows = VisibleWindowsTitled(args[0]);
        found = windows.empty() ? nullptr : windows.front();
        return found != nullptr;
    });
    if (!found)
        return NoWindow(args[0]);
    OutLine(Hex(reinterpret_cast<UINT_PTR>(found)));
    return kOk;
}

int CmdWaitGone(const Args &args) {
    if (!WaitFor(TimeoutArg(args, 1), [&] { return VisibleWindowsTitled(args[0]).empty(); }))
        return Fail(L"a window titled \"" + args[0] + L"\" is still visible");
    OutLine(L"gone");
    return kOk;
}

int CmdClose(const Args &args) {
    HWND wnd = FindMainWindow(args[0]);
    if (!wnd)
        return NoWindow(args[0]);
    if (!PostMessageW(wnd, WM_CLOSE, 0, 0))
        return Fail(L"PostMessage(WM_CLOSE) failed");
    OutLine(L"close requested");
    return kOk;
}

// The title bar's commands, as the system menu or its buttons send them.
int CmdSysCommand(const Args &args) {
    static const std::map<std::wstring, WPARAM> codes = {{L"minimize", SC_MINIMIZE},
                                                         {L"maximize", SC_MAXIMIZE},
                                                         {L"restore", SC_RESTORE},
                                                         {L"close", SC_CLOSE}};
    const auto code = codes.find(args[1]);
    if (code == codes.end())
        return Fail(L"syscommand takes minimize, maximize, restore or close");
    HWND wnd = FindMainWindow(args[0]);
    if (!wnd)
        return NoWindow(args[0]);
    if (!PostMessageW(wnd, WM_SYSCOMMAND, code->second, 0))
        return Fail(L"PostMessage(WM_SYSCOMMAND) failed");
    std::wstring error;
    if (!DrainQueue(wnd, kDefaultTimeout, error))
        return Fail(error);
    OutLine(L"sent");
    return kOk;
}

int CmdWindowRect(const Args &args) {
    HWND wnd = FindMainWindow(args[0]);
    RECT rect{};
    if (!wnd || !GetWindowRect(wnd, &rect))
        return NoWindow(args[0]);
    OutLine(RectText(rect));
    return kOk;
}

// The client area on the screen (a window's frame and menu bar left out).
int CmdClientRect(const Args &args) {
    HWND wnd = FindMainWindow(args[0]);
    RECT rect{};
    if (!wnd || !GetClientRect(wnd, &rect))
        return NoWindow(args[0]);
    MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT *>(&rect), 2);
    OutLine(RectText(rect));
    return kOk;
}

// The part of the window's title bar that is on the screen, and the first point of it, from the
// screen's side, that the window itself answers is its close button (WM_NCHITTEST, HTCLOSE).
int CmdTitleBar(const Args &args) {
    HWND wnd = FindMainWindow(args[0]);
    TITLEBARINFO info{};
    info.cbSize = sizeof info;
    if (!wnd || !GetTitleBarInfo(wnd, &info))
        return NoWindow(args[0]);
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT shown{};
    if (!IntersectRect(&shown, &info.rcTitleBar, &screen))
        return Fail(L"the title bar " + RectText(info.rcTitleBar) + L" is off the screen " +
                    RectText(screen));
    const int y = (shown.top + shown.bottom) / 2;
    for (int x = shown.right - 1; x >= shown.left; --x) {
        DWORD_PTR hit = 0;
        if (SendMessageTimeoutW(wnd, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 5000, &hit) &&
            hit == HTCLOSE) {
            OutLine(RectText(shown) + L"\tclose " + std::to_wstring(x) + L" " + std::to_wstring(y));
            return kOk;
        }
    }
    return Fail(L"no point of the title bar on the screen " + RectText(shown) + L" is the close button");
}

int CmdIsVisible(const Args &args) {
    const auto windows = WindowsTitled(args[0]);
    if (windows.empty()) {
        OutLine(L"none");
        return 3;
    }
    bool minimized = false;
    for (HWND wnd : windows) {
        if (!IsWindowVisible(wnd) || !HasArea(wnd))
            continue;
        if (IsIconic(wnd)) {
            minimized = true;
            continue;
        }
        OutLine(L"visible");
        return kOk;
    }
    OutLine(minimized ? L"minimized" : L"hidden");
    return kFailed;
}

int CmdIsForeground(const Args &args) {
    HWND fg = GetForegroundWindow();
    if (fg && TitleOf(fg) == args[0]) {
        OutLine(L"foreground");
        return kOk;
    }
    OutLine(L"background (foreground: \"" + (fg ? TitleOf(fg) : std::wstring()) + L"\")");
    return kFailed;
}

// The foreground window, as `windows` shows a window: a box and the window it belongs to may share
// a title.
int CmdForeground(const Args &) {
    HWND fg = GetForegroundWindow();
    if (!fg)
        return Fail(L"no foreground window");
    DWORD pid = 0;
    GetWindowThreadProcessId(fg, &pid);
    OutLine(Hex(reinterpret_cast<UINT_PTR>(fg)) + L"\t" + std::to_wstring(pid) + L"\t" + ClassOf(fg) + L"\t" +
            TitleOf(fg));
    return kOk;
}

// Returns once the thread owning the window has taken out of its queue every message posted to it
// before (from any process): what they do has been done.
int CmdDrain(const Args &args) {
    HWND wnd = FindMainWindow(args[0]);
    if (!wnd)
        return NoWindow(args[0]);
    std::wstring error;
    if (!DrainQueue(wnd, TimeoutArg(args, 1), error))
        return Fail(error);
    OutLine(L"drained");
    return kOk;
}

// ---- controls ----

// control-rect <title> <text>: the screen rectangle of the control with that text (labels included).
int CmdControlRect(const Args &args) {
    HWND control = nullptr;
    HWND wnd =
        FindWindowFor(args[0], [&](HWND w) { return (control = ButtonCaptioned(w, args[1])) != nullptr; });
    if (!wnd) {
        if (!FindMainWindow(args[0]))
            return NoWindow(args[0]);
        return Fail(L"no control with the text \"" + args[1] + L"\" in \"" + args[0] + L"\"");
    }
    RECT rect{};
    GetWindowRect(control, &rect);
    OutLine(RectText(rect));
    return kOk;
}

int CmdClick(const Args &args) {
    HWND button = nullptr;
    HWND wnd =
        FindWindowFor(args[0], [&](HWND w) { return (button = ButtonCaptioned(w, args[1])) != nullptr; });
    if (!wnd) {
        if (!FindMainWindow(args[0]))
            return NoWindow(args[0]);
        return Fail(L"no control captioned \"" + args[1] + L"\" in \"" + args[0] + L"\"");
    }
    if (!IsWindowEnabled(button) || !IsWindowVisible(button))
        return Fail(L"the button \"" + args[1] + L"\" is disabled or hidden");
    // Posted: the click may open a modal box, which must not block the driver.
    if (!PostMessageW(button, BM_CLICK, 0, 0))
        return Fail(L"PostMessage(BM_CLICK) failed");
    // Return once the program has taken the click, so that what follows sees its effect.
    std::wstring error;
    if (!DrainQueue(button, kDefaultTimeout, error))
        return Fail(error);
    OutLine(L"clicked");
    return kOk;
}

HWND FindControl(const std::wstring &title, const std::wstring &cls, const std::wstring &index_text) {
    long index = 0;
    if (!ParseInt(index_text, index) || index < 0)
        return nullptr;
    HWND control = nullptr;
    FindWindowFor(title, [&](HWND w) { return (control = NthControl(w, cls, index)) != nullptr; });
    return control;
}

int CmdGetText(const Args &args) {
    HWND control = FindControl(args[0], args[1], args[2]);
    if (!control)
        return Fail(L"no control " + args[1] + L" #" + args[2] + L" in a window titled \"" + args[0] + L"\"");
    OutLine(TextOf(control));
    return kOk;
}

int CmdSetText(const Args &args) {
    HWND edit = FindControl(args[0], L"Edit", args[1]);
    if (!edit)
        return Fail(L"no Edit #" + args[1] + L" in a window titled \"" + args[0] + L"\"");
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(args[2].c_str()), SMTO_NORMAL,
                             10000, &result))
        return Fail(L"WM_SETTEXT timed out");
    OutLine(L"set");
    return kOk;
}

int CmdType(const Args &args) {
    HWND edit = FindControl(args[0], L"Edit", args[1]);
    if (!edit)
        return Fail(L"no Edit #" + args[1] + L" in a window titled \"" + args[0] + L"\"");
    // Posted through the program's message loop like typed characters, so that key filters run.
    for (wchar_t ch : args[2])
        if (!PostMessageW(edit, WM_CHAR, ch, 1))
            return Fail(L"PostMessage(WM_CHAR) failed");
    std::wstring error;
    if (!DrainQueue(edit, kDefaultTimeout, error))
        return Fail(error);
    OutLine(L"typed");
    return kOk;
}

// ---- menus ----

HWND FindMenuWindow(const std::wstring &title) {
    return FindWindowFor(title, [](HWND w) { return GetMenu(w) != nullptr; });
}

int AskMenu(const Args &args, Op op, const std::wstring &a1, const std::wstring &a2, HWND *asked = nullptr) {
    HWND wnd = FindMenuWindow(args[0]);
    if (asked)
        *asked = wnd;
    if (!wnd)
        return FindMainWindow(args[0]) ? Fail(L"the window \"" + args[0] + L"\" has no menu bar")
                                       : NoWindow(args[0]);
    std::wstring out;
    if (!AskThread(wnd, op, a1, a2, out))
        return Fail(out);
    Out(out.empty() || out.back() == L'\n' ? out : out + L"\n");
    return kOk;
}

// The item's caption, or "<submenu>\x1f<item>" for an item of a submenu.
std::wstring MenuPath(const Args &args) {
    return args.size() > 3 ? args[2] + L'\x1f' + args[3] : args[2];
}

int CmdMenu(const Args &args) {
    HWND wnd = nullptr;
    const int result = AskMenu(args, Op::MenuInvoke, args[1], MenuPath(args), &wnd);
    if (result != kOk)
        return result;
    // The command was posted; return once the program has taken it.
    std::wstring error;
    if (!DrainQueue(wnd, kDefaultTimeout, error))
        return Fail(error);
    return kOk;
}
int CmdMenuState(const Args &args) {
    return AskMenu(args, Op::MenuState, args[1], MenuPath(args));
}
int CmdMenuDump(const Args &args) {
    return AskMenu(args, Op::MenuDump, L"", L"");
}

HWND OpenPopupMenu(double seconds) {
    HWND popup = nullptr;
    WaitFor(seconds, [&] {
        for (HWND wnd : TopLevelWindows())
            if (IsWindowVisible(wnd) && ClassOf(wnd) == L"#32768") {
                popup = wnd;
                return true;
            }
        return false;
    });
    return popup;
}

int CmdTrayMenu(const Args &args) {
    HWND popup = OpenPopupMenu(TimeoutArg(args, 1));
    if (!popup)
        return Fail(L"no popup menu is open");
    std::wstring out;
    if (!AskThread(popup, Op::PopupChoose, args[0], L"", out))
        return Fail(out);
    if (!WaitFor(kDefaultTimeout, [&] { return !IsWindow(popup) || !IsWindowVisible(popup); }))
        return Fail(L"the popup menu stayed open after choosing \"" + args[0] + L"\"");
    OutLine(L"chosen");
    return kOk;
}

int CmdPopupDump(const Args &args) {
    HWND popup = OpenPopupMenu(TimeoutArg(args, 0));
    if (!popup)
        return Fail(L"no popup menu is open");
    std::wstring out;
    if (!AskThread(popup, Op::PopupDump, L"", L"", out))
        return Fail(out);
    Out(out);
    return kOk;
}

// ---- message boxes ----

std::wstring BoxDescription(HWND box) {
    return TitleOf(box) + L"\t" + TextOf(MessageBoxText(box));
}

int CmdMsgboxWait(const Args &args) {
    HWND box = nullptr;
    if (!WaitFor(TimeoutArg(args, 0), [&] { return (box = FirstVisibleMessageBox()) != nullptr; }))
        return Fail(L"no message box appeared");
    OutLine(BoxDescription(box));
    return kOk;
}

int CmdMsgboxOk(const Args &args) {
    HWND box = nullptr;
    if (!WaitFor(TimeoutArg(args, 0), [&] { return (box = FirstVisibleMessageBox()) != nullptr; }))
        return Fail(L"no message box appeared");
    const std::wstring description = BoxDescription(box);
    HWND button = AnswerButton(box);
    if (!button)
        return Fail(L"the message box has several buttons and none is OK or Cancel: " + description);
    if (!PostMessageW(button, BM_CLICK, 0, 0))
        return Fail(L"PostMessage(BM_CLICK) failed");
    if (!WaitFor(kDefaultTimeout, [&] { return !IsWindow(box) || !IsWindowVisible(box); }))
        return Fail(L"the message box did not close: " + description);
    OutLine(description);
    return kOk;
}

// ---- display ----

std::wstring ScreenSize() {
    return std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" +
           std::to_wstring(GetSystemMetrics(SM_CYSCREEN));
}

int CmdScreenSize(const Args &) {
    OutLine(ScreenSize());
    return kOk;
}

int CmdWaitScreen(const Args &args) {
    if (!WaitFor(TimeoutArg(args, 1), [&] { return ScreenSize() == args[0]; }))
        return Fail(L"the screen stayed at " + ScreenSize() + L", not " + args[0]);
    OutLine(ScreenSize());
    return kOk;
}

// list-rows / list-row-rect / combo-items / combo-choose: the index-th list view or combo box of the
// window, asked inside the program's thread (the texts are in its memory).
int AskControl(const Args &args, const wchar_t *cls, Op op, const std::wstring &arg) {
    HWND control = FindControl(args[0], cls, args[1]);
    if (!control)
        return Fail(std::wstring(L"no ") + cls + L" #" + args[1] + L" in a window titled \"" + args[0] +
                    L"\"");
    std::wstring out;
    if (!AskThread(control, op, arg, L"", out))
        return Fail(out);
    if (!out.empty() && out.back() == L'\n')
        out.pop_back();
    if (!out.empty())
        OutLine(out);
    return kOk;
}
int CmdListRows(const Args &args) {
    return AskControl(args, L"SysListView32", Op::ListRows, L"");
}
int CmdListRowRect(const Args &args) {
    return AskControl(args, L"SysListView32", Op::ListRowRect, args[2]);
}
int CmdComboItems(const Args &args) {
    return AskControl(args, L"ComboBox", Op::ComboItems, L"");
}
int CmdComboChoose(const Args &args) {
    return AskControl(args, L"ComboBox", Op::ComboChoose, args[2]);
}

// click-id <title> <id>: BM_CLICK posted to the control with that id (IDOK is 1), as `click` does.
int CmdClickId(const Args &args) {
    long id = 0;
    if (!ParseInt(args[1], id))
        return kUsage;
    HWND button = nullptr;
    if (!FindWindowFor(args[0],
                       [&](HWND w) { return (button = GetDlgItem(w, static_cast<int>(id))) != nullptr; }))
        return Fail(L"no control with id " + args[1] + L" in \"" + args[0] + L"\"");
    // The click may end a system dialog and destroy the button: the queue is drained through the
    // dialog's owner, a window of the same thread that stays.
    HWND stays = GetWindow(GetAncestor(button, GA_ROOT), GW_OWNER);
    if (!stays)
        stays = button;
    if (!PostMessageW(button, BM_CLICK, 0, 0))
        return Fail(L"PostMessage(BM_CLICK) failed");
    std::wstring error;
    if (!DrainQueue(stays, kDefaultTimeout, error))
        return Fail(error);
    OutLine(L"clicked");
    return kOk;
}

int CmdBits(const Args &args) {
    HWND wnd = FindMainWindow(args[0]);
    if (!wnd)
        return NoWindow(args[0]);
    std::wstring out;
    if (!AskThread(wnd, Op::Bits, L"", L"", out))
        return Fail(out);
    OutLine(out);
    return kOk;
}

int CmdChangeMode(const Args &args) {
    long width = 0, height = 0, bits = 0;
    if (!ParseInt(args[0], width) || !ParseInt(args[1], height) ||
        (args.size() > 2 && !ParseInt(args[2], bits)))
        return Fail(L"change-mode wants numbers");
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    if (bits) {
        mode.dmBitsPerPel = static_cast<DWORD>(bits);
        mode.dmFields |= DM_BITSPERPEL;
    }
    const LONG result = ChangeDisplaySettingsW(&mode, 0);
    OutLine(std::to_wstring(result));
    return result == DISP_CHANGE_SUCCESSFUL ? kOk : kFailed;
}

// Another program's lasting change of one display: the mode, written into the system's stored settings
// as well (CDS_UPDATEREGISTRY), as a settings dialog does it.
int CmdStoreMode(const Args &args) {
    long width = 0, height = 0, rate = 0;
    if (!ParseInt(args[1], width) || !ParseInt(args[2], height) || !ParseInt(args[3], rate))
        return Fail(L"store-mode wants numbers");
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmDisplayFrequency = static_cast<DWORD>(rate);
    mode.dmBitsPerPel = 32;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY | DM_BITSPERPEL;
    const LONG result =
        ChangeDisplaySettingsExW(args[0].c_str(), &mode, nullptr, CDS_UPDATEREGISTRY, nullptr);
    OutLine(std::to_wstring(result));
    return result == DISP_CHANGE_SUCCESSFUL ? kOk : kFailed;
}

// Every display attached to the desktop as this process sees it, one a line:
// "device<TAB>WxH@HZ:BPP<TAB>x y<TAB>primary|secondary".
int CmdDisplays(const Args &) {
    bool any = false;
    DISPLAY_DEVICEW device{};
    device.cb = sizeof device;
    for (DWORD index = 0; EnumDisplayDevicesW(nullptr, index, &device, 0);
         ++index, device.cb = sizeof device) {
        if (!(device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP))
            continue;
        DEVMODEW mode{};
        mode.dmSize = sizeof mode;
        if (!EnumDisplaySettingsExW(device.DeviceName, ENUM_CURRENT_SETTINGS, &mode, 0))
            return Fail(L"no current mode for " + std::wstring(device.DeviceName));
        OutLine(std::wstring(device.DeviceName) + L"\t" + std::to_wstring(mode.dmPelsWidth) + L"x" +
                std::to_wstring(mode.dmPelsHeight) + L"@" + std::to_wstring(mode.dmDisplayFrequency) + L":" +
                std::to_wstring(mode.dmBitsPerPel) + L"\t" + std::to_wstring(mode.dmPosition.x) + L" " +
                std::to_wstring(mode.dmPosition.y) + L"\t" +
                (device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE ? L"primary" : L"secondary"));
        any = true;
    }
    return any ? kOk : Fail(L"no display attached to the desktop");
}

// ---- notification area ----

HWND TrayWindow() {
    HWND tray = nullptr;
    WaitFor(kFindTimeout, [&] { return (tray = FindWindowW(L"Shell_TrayWnd", nullptr)) != nullptr; });
    return tray;
}

int CmdTaskbarRect(const Args &) {
    HWND tray = TrayWindow();
    RECT rect{};
    if (!tray || !GetWindowRect(tray, &rect))
        return Fail(L"no Shell_TrayWnd on this desktop");
    OutLine(RectText(rect));
    return kOk;
}

// Wine's explorer gives each window with a taskbar button an owner-drawn Button child of
// Shell_TrayWnd whose control id is that window's handle; a button it keeps hidden is no button on
// the screen. One line per button: "visible|hidden<TAB>x y w h<TAB>window<TAB>pid<TAB>title".
int CmdTaskbarButtons(const Args &) {
    HWND tray = TrayWindow();
    if (!tray)
        return Fail(L"no Shell_TrayWnd on this desktop");
    std::vector<HWND> buttons;
    EnumChildWindows(
        tray,
        [](HWND child, LPARAM list) {
            if (_wcsicmp(ClassOf(child).c_str(), L"Button") == 0)
                reinterpret_cast<std::vector<HWND> *>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&buttons));
    for (HWND button : buttons) {
        const HWND target = reinterpret_cast<HWND>(GetWindowLongPtrW(button, GWLP_ID));
        DWORD pid = 0;
        if (target)
            GetWindowThreadProcessId(target, &pid);
        RECT rect{};
        GetWindowRect(button, &rect);
        OutLine(std::wstring(IsWindowVisible(button) ? L"visible" : L"hidden") + L"\t" + RectText(rect) +
                L"\t" + Hex(reinterpret_cast<UINT_PTR>(target)) + L"\t" + std::to_wstring(pid) + L"\t" +
                (target ? TitleOf(target) : L""));
    }
    return kOk;
}

// Lines "x y w h<TAB>tip", one per notification icon, asked of explorer's tray thread.
bool TrayIconLines(std::wstring &out) {
    HWND tray = TrayWindow();
    if (!tray) {
        out = L"no Shell_TrayWnd on this desktop";
        return false;
    }
    return AskThread(tray, Op::TrayIcons, L"", L"", out);
}

int CmdTrayIcons(const Args &) {
    std::wstring out;
    if (!TrayIconLines(out))
        return Fail(out);
    Out(out);
    return kOk;
}

// The rectangle that holds every notification icon.
int CmdTrayRect(const Args &) {
    std::wstring out;
    if (!TrayIconLines(out))
        return Fail(out);
    RECT all{};
    bool any = false;
    size_t start = 0;
    while (start < out.size()) {
        const size_t end = out.find(L'\n', start);
        const std::wstring line =
            out.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        start = end == std::wstring::npos ? out.size() : end + 1;
        long x = 0, y = 0, w = 0, h = 0;
        if (swscanf(line.c_str(), L"%ld %ld %ld %ld", &x, &y, &w, &h) != 4)
            continue;
        const RECT icon{x, y, x + w, y + h};
        if (any)
            UnionRect(&all, &all, &icon);
        else
            all = icon;
        any = true;
    }
    if (!any)
        return Fail(L"the notification area shows no icon");
    OutLine(RectText(all));
    return kOk;
}

int CmdTooltipTexts(const Args &) {
    for (HWND wnd : TopLevelWindows()) {
        if (!IsWindowVisible(wnd) || lstrcmpiW(ClassOf(wnd).c_str(), L"tooltips_class32") != 0)
            continue;
        std::wstring out;
        if (AskThread(wnd, Op::TooltipText, L"", L"", out))
            OutLine(out);
    }
    return kOk;
}

// ---- keeper ----

// Log-off as the system does it to a program: every top-level window of the process that owns the
// window titled `title` is asked (WM_QUERYENDSESSION), then told (WM_ENDSESSION with TRUE), and then
// the process is ended. A message box the program shows meanwhile would hold up the session's end: it
// fails the command (with its text) once the windows have had their time.
int CmdEndSession(const Args &args) {
    HWND wnd = FindMainWindow(args[0]);
    if (!wnd)
        return NoWindow(args[0]);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (!process)
        return Fail(L"cannot open process " + std::to_wstring(pid));
    std::vector<HWND> windows;
    for (HWND top : TopLevelWindows()) {
        DWORD owner = 0;
        GetWindowThreadProcessId(top, &owner);
        if (owner == pid)
            windows.push_back(top);
    }
    int agreed = 0;
    for (HWND top : windows) {
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutW(top, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000,
                                &answer) &&
            answer == 0) {
            CloseHandle(process);
            return Fail(L"window " + Hex(reinterpret_cast<UINT_PTR>(top)) + L" refused the log-off");
        }
        ++agreed;
    }
    for (HWND top : windows) {
        DWORD_PTR answer = 0;
        // A window the program destroyed meanwhile (it is ending) answers nothing: that is fine. Windows
        // gives a window about five seconds before it tells the user that a program holds up the end.
        SendMessageTimeoutW(top, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 10000, &answer);
    }
    std::wstring boxes;
    for (HWND top : TopLevelWindows()) {
        DWORD owner = 0;
        GetWindowThreadProcessId(top, &owner);
        if (owner == pid && IsWindowVisible(top) && IsMessageBox(top))
            boxes += L" \"" + TextOf(MessageBoxText(top)) + L"\"";
    }
    TerminateProcess(process, 0); // fails only when the process has ended by itself already
    const bool ended = WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
    CloseHandle(process);
    if (!ended)
        return Fail(L"the process did not end");
    if (!boxes.empty())
        return Fail(L"the program showed a message box during the log-off:" + boxes);
    OutLine(L"ended: " + std::to_wstring(agreed) + L" windows agreed");
    return kOk;
}

int CmdKeep(const Args &) {
    // A hidden window and a message loop: a program on the desktop that keeps it open.
    WNDCLASSW cls{};
    cls.lpfnWndProc = DefWindowProcW;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"VorlenE2EKeeper";
    RegisterClassW(&cls);
    CreateWindowExW(0, cls.lpszClassName, L"vdriver keep", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                    cls.hInstance, nullptr);
    OutLine(L"keeping");
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return kOk;
}

struct Command {
    const wchar_t *usage;
    size_t min_args;
    size_t max_args;
    int (*run)(const Args &);
};

const std::map<std::wstring, Command> &Commands() {
    static const std::map<std::wstring, Command> commands = {
        {L"windows", {L"windows", 0, 0, CmdWindows}},
        {L"controls", {L"controls <title>", 1, 1, CmdControls}},
        {L"wait-window", {L"wait-window <title> [timeout-s]", 1, 2, CmdWaitWindow}},
        {L"wait-gone", {L"wait-gone <title> [timeout-s]", 1, 2, CmdWaitGone}},
        {L"close", {L"close <title>", 1, 1, CmdClose}},
        {L"syscommand", {L"syscommand <title> minimize|maximize|restore|close", 2, 2, CmdSysCommand}},
        {L"window-rect", {L"window-rect <title>", 1, 1, CmdWindowRect}},
        {L"client-rect", {L"client-rect <title>", 1, 1, CmdClientRect}},
        {L"title-bar", {L"title-bar <title>", 1, 1, CmdTitleBar}},
        {L"is-visible", {L"is-visible <title>", 1, 1, CmdIsVisible}},
        {L"is-foreground", {L"is-foreground <title>", 1, 1, CmdIsForeground}},
        {L"foreground", {L"foreground", 0, 0, CmdForeground}},
        {L"drain", {L"drain <title> [timeout-s]", 1, 2, CmdDrain}},
        {L"click", {L"click <title> <button-caption>", 2, 2, CmdClick}},
        {L"click-id", {L"click-id <title> <control-id>", 2, 2, CmdClickId}},
        {L"control-rect", {L"control-rect <title> <text>", 2, 2, CmdControlRect}},
        {L"list-rows", {L"list-rows <title> <list-index>", 2, 2, CmdListRows}},
        {L"list-row-rect", {L"list-row-rect <title> <list-index> <row>", 3, 3, CmdListRowRect}},
        {L"combo-items", {L"combo-items <title> <combo-index>", 2, 2, CmdComboItems}},
        {L"combo-choose", {L"combo-choose <title> <combo-index> <item>", 3, 3, CmdComboChoose}},
        {L"get-text", {L"get-text <title> <class|*> <index>", 3, 3, CmdGetText}},
        {L"set-text", {L"set-text <title> <edit-index> <text>", 3, 3, CmdSetText}},
        {L"type", {L"type <title> <edit-index> <chars>", 3, 3, CmdType}},
        {L"menu", {L"menu <title> <top-menu> <item> [<submenu item>]", 3, 4, CmdMenu}},
        {L"menu-state", {L"menu-state <title> <top-menu> <item> [<submenu item>]", 3, 4, CmdMenuState}},
        {L"menu-dump", {L"menu-dump <title>", 1, 1, CmdMenuDump}},
        {L"tray-menu", {L"tray-menu <item> [timeout-s]", 1, 2, CmdTrayMenu}},
        {L"popup-dump", {L"popup-dump [timeout-s]", 0, 1, CmdPopupDump}},
        {L"msgbox-wait", {L"msgbox-wait [timeout-s]", 0, 1, CmdMsgboxWait}},
        {L"msgbox-ok", {L"msgbox-ok [timeout-s]", 0, 1, CmdMsgboxOk}},
        {L"screen-size", {L"screen-size", 0, 0, CmdScreenSize}},
        {L"wait-screen", {L"wait-screen <W>x<H> [timeout-s]", 1, 2, CmdWaitScreen}},
        {L"bits", {L"bits <title>", 1, 1, CmdBits}},
        {L"change-mode", {L"change-mode <W> <H> [bits]", 2, 3, CmdChangeMode}},
        {L"displays", {L"displays", 0, 0, CmdDisplays}},
        {L"store-mode", {L"store-mode <device> <W> <H> <HZ>", 4, 4, CmdStoreMode}},
        {L"taskbar-rect", {L"taskbar-rect", 0, 0, CmdTaskbarRect}},
        {L"taskbar-buttons", {L"taskbar-buttons", 0, 0, CmdTaskbarButtons}},
        {L"tray-rect", {L"tray-rect", 0, 0, CmdTrayRect}},
        {L"tray-icons", {L"tray-icons", 0, 0, CmdTrayIcons}},
        {L"tooltip-texts", {L"tooltip-texts", 0, 0, CmdTooltipTexts}},
        {L"end-session", {L"end-session <title>", 1, 1, CmdEndSession}},
        {L"keep", {L"keep", 0, 0, CmdKeep}},
    };
    return commands;
}

int Usage() {
    ErrLine(L"usage: vdriver <command> [arguments]; commands:");
    for (const auto &[name, command] : Commands())
        ErrLine(L"  " + std::wstring(command.usage));
    return kUsage;
}

} // namespace

// VDRIVER_STARTED names a file the driver creates as its first act, so that the harness can tell a
// driver that ran and failed from a start of the process that never reached it.
void MarkStarted() {
    wchar_t path[1024];
    const DWORD length = GetEnvironmentVariableW(L"VDRIVER_STARTED", path, 1024);
    if (length == 0 || length >= 1024)
        return;
    const HANDLE file =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}

int wmain(int argc, wchar_t **argv) {
    MarkStarted();
    if (argc < 2)
        return Usage();
    const auto found = Commands().find(argv[1]);
    if (found == Commands().end())
        return Usage();
    const Args args(argv + 2, argv + argc);
    const Command &command = found->second;
    if (args.size() < command.min_args || args.size() > command.max_args) {
        ErrLine(L"usage: vdriver " + std::wstring(command.usage));
        return kUsage;
    }
    return command.run(args);
}
