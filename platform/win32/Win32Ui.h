// The real windowing layer: windows of our own class and subclassed standard controls whose
// messages go to their sinks, menus, timers, icons, pictures, tooltips, painting and the message
// loop.
//
// How messages reach a sink:
// - A WindowKind::Frame window belongs to the one window class registered here. Its procedure stores
//   the sink given in CreateParams at WM_NCCREATE and hands it every message from then on; when the
//   sink answers false the message goes to DefWindowProcW (with the additions below). The messages a
//   window receives before WM_NCCREATE (WM_GETMINMAXINFO of an overlapped window) go straight to
//   DefWindowProcW. WM_NCCREATE and WM_NCDESTROY always get the default handling too, whatever the
//   sink answers: it sets the window text at creation and frees the system's data at the end.
// - Standard controls are created with their system class and subclassed through their window
//   procedure (user32's GWLP_WNDPROC), so their sink sees every message first and the control's own
//   procedure handles what the sink passes on. Messages the control sends before the subclass is in
//   place (WM_NCCREATE, WM_CREATE) reach only the control. As always, a control reports WM_COMMAND,
//   WM_NOTIFY and WM_CTLCOLOR* to its parent, so they arrive at the parent's sink.
// - During CreateWindow the sink already receives messages (WM_CREATE, WM_SIZE...) with the new
//   window's handle, before CreateWindow returns it.
// - A sink lets no error escape (the class library's guarded sink reports it): one that did would
//   end the program at the window procedure rather than unwind through the system's code.
//
// Keyboard handling like a dialog's: the message loop passes each message to IsDialogMessageW for
// its top-level window when that window is a Frame with child windows, so Tab and Shift+Tab move
// between controls with WS_TABSTOP (into children of WS_EX_CONTROLPARENT containers too), arrow
// keys move within a WS_GROUP, Enter presses the default button (the BS_DEFPUSHBUTTON created on
// the window, or the one named by DM_SETDEFID) and Escape sends WM_COMMAND IDCANCEL. A Frame's
// default handling answers DM_GETDEFID / DM_SETDEFID for that, and on WM_SETFOCUS gives the focus
// back to the control that had it when the window was deactivated (or the first tab stop).
//
// Menus: a menu belongs to whoever created it. A menu bar given to a window with SetWindowMenu is
// taken off the window when the window is destroyed (the system would destroy it otherwise), so its
// creator destroys it with DestroyMenu, which also destroys the submenus attached to it.
//
// Fonts: FontDesc heights are at 96 DPI; SetFont and the canvas scale them by the window's DPI.
#pragma once

#include <vector>

#include "platform/FlatMap.h"
#include "platform/win32/GdiFonts.h"
#include "platform/win32/WinApi.h"

namespace plat::win32 {

class Win32Ui final : public IUi {
  public:
    Win32Ui();
    ~Win32Ui() override;
    Win32Ui(const Win32Ui &) = delete;
    Win32Ui &operator=(const Win32Ui &) = delete;

    WindowHandle CreateWindow(const CreateParams &params) override;
    void DestroyWindow(WindowHandle window) override;
    std::intptr_t SendMessage(WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                              std::intptr_t lParam) override;
    bool PostMessage(WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                     std::intptr_t lParam) override;
    void SetText(WindowHandle window, const std::wstring &text) override;
    std::wstring GetText(WindowHandle window) override;
    void SetBounds(WindowHandle window, int x, int y, int width, int height) override;
    Rect GetWindowRect(WindowHandle window) override;
    Rect GetClientRect(WindowHandle window) override;
    bool ShowWindow(WindowHandle window, int command) override;
    bool IsVisible(WindowHandle window) override;
    bool IsIconic(WindowHandle window) override;
    bool SetForegroundWindow(WindowHandle window) override;
    WindowHandle GetForegroundWindow() override;
    void SetFocus(WindowHandle window) override;
    void Invalidate(WindowHandle window) override;
    void SetFont(WindowHandle window, const FontDesc &font) override;
    void SetStyle(WindowHandle window, std::uint32_t style, std::uint32_t exStyle) override;
    void SetWindowIcons(WindowHandle window, IconHandle big, IconHandle small) override;
    int DpiForWindow(WindowHandle window) override;

    void GetCursorPos(int &x, int &y) override;
    short GetKeyState(int virtualKey) override;
    int SmallIconSize(WindowHandle window) override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    Rect WorkArea(WindowHandle window) override;

    MenuHandle CreateMenu(bool popup) override;
    void DestroyMenu(MenuHandle menu) override;
    void AppendMenuItem(MenuHandle menu, std::uint32_t flags, int id, MenuHandle submenu,
                        const std::wstring &text) override;
    void SetMenuItemText(MenuHandle menu, int id, const std::wstring &text) override;
    void SetMenuItemChecked(MenuHandle menu, int id, bool checked) override;
    void SetWindowMenu(WindowHandle window, MenuHandle menu) override;
    int TrackPopupMenu(MenuHandle menu, int x, int y, WindowHandle owner) override;

    bool SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t milliseconds) override;
    void KillTimer(WindowHandle window, std::uintptr_t id) override;

    IconHandle LoadIconResource(const std::wstring &name, int size) override;
    IconHandle CopyIcon(IconHandle icon) override;
    void DestroyIcon(IconHandle icon) override;
    ImageHandle LoadJpegResource(const std::wstring &name) override;
    void FreeImage(ImageHandle image) override;

    bool ChooseFile(WindowHandle owner, const wchar_t *title, const wchar_t *filter,
                    std::wstring &path) override;
    void AddTool(WindowHandle tooltip, WindowHandle control, const std::wstring &text) override;

    std::unique_ptr<IPaintScope> BeginPaint(WindowHandle window) override;

    std::uint32_t SysColor(int index) override;
    std::uint32_t RegisterWindowMessage(const std::wstring &name) override;

    int RunMessageLoop() override;
    void Quit(int exitCode) override;
    void ProcessMessages() override;

  private:
    void RedrawIfMenuBar(HMENU menu);
    ATOM FrameClassWithIcons(HICON big, HICON small);

    // Frame classes that carry a pair of icons, each registered for the first window with that pair.
    // The system gives a window its class icons as it makes the window; icons set once it is made
    // (WM_SETICON) are prepared for the desktop a second time, a round of system calls per icon that
    // the start-up would otherwise pay for the application window and the main window.
    struct IconClass {
        HICON big = nullptr;
        HICON small = nullptr;
        ATOM atom = 0;
    };
    std::vector<IconClass> iconClasses_;

    FontCache fonts_;
    FlatMap<HMENU, HWND> menuBars_; // bars given to a window: redrawn when an item changes
    ATOM frameClass_ = 0;
};

} // namespace plat::win32
