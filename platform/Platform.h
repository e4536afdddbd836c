// The platform seam: every Windows call the program makes goes through one of these interfaces.
// platform/win32 implements them with the real API (the exe); platform/fake records every call
// (native tests on Linux). Nothing above this layer includes <windows.h> or sees a real HWND.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DisplayDevices.h"
#include "platform/Hotkeys.h"
#include "platform/Messages.h"
#include "platform/Processes.h"

namespace plat {

class IRestoreRecords; // platform/RestoreRecord.h

// Opaque handles. 0 means "none". In the exe they carry the real HWND/HMENU/HICON/HFONT/HDC values.
using WindowHandle = std::uintptr_t;
using MenuHandle = std::uintptr_t;
using IconHandle = std::uintptr_t;
using FontHandle = std::uintptr_t;
using ImageHandle = std::uintptr_t;

// ---------------------------------------------------------------------------------------------
// Shell: documents, links, programs, and the notification area
// ---------------------------------------------------------------------------------------------

// The first form of the notification record (NOTIFYICONDATAW_V1): the tip field holds 64 UTF-16
// code units including the terminating NUL.
constexpr std::size_t kNotifyTipUnits = 64;
struct NotifyIconRecord {
    std::uint32_t cbSize = 0;
    WindowHandle hWnd = 0;
    std::uint32_t uID = 0;
    std::uint32_t uFlags = 0;
    std::uint32_t uCallbackMessage = 0;
    IconHandle hIcon = 0;
    char16_t szTip[kNotifyTipUnits] = {};
};

class IShell {
  public:
    virtual ~IShell() = default;
    // ShellExecuteW(parent, verb, file, NULL, NULL, showCmd). Returns the value ShellExecute gives
    // (greater than 32 on success).
    virtual std::intptr_t Execute(WindowHandle parent, const std::wstring &verb, const std::wstring &file,
                                  int showCmd) = 0;
    // Shell_NotifyIconW(message, record). Returns the shell's answer (true on success).
    virtual bool NotifyIcon(std::uint32_t message, const NotifyIconRecord &record) = 0;
    // Shell_NotifyIconW(NIM_MODIFY) of the icon in `record` with NIF_INFO: a balloon with a warning
    // icon, a title and a text at the icon. True when the shell took it.
    virtual bool NotifyBalloon(const NotifyIconRecord &record, const std::wstring &title,
                               const std::wstring &text) = 0;
};

// ---------------------------------------------------------------------------------------------
// Clipboard, files and folders, message boxes
// ---------------------------------------------------------------------------------------------

class IClipboard {
  public:
    virtual ~IClipboard() = default;
    // Replaces the whole clipboard content with the text (CF_UNICODETEXT). False when the clipboard
    // cannot be opened; the clipboard is then left as it was.
    virtual bool SetText(WindowHandle owner, const std::wstring &text) = 0;
};

// The steps of a replace of a file's content, in order, and where one failed.
enum class FileStep { None, Check, CreateTemporary, Write, Flush, Replace };
struct FileError {
    FileStep step = FileStep::None;
    std::uint32_t code = 0; // the system's error code
};

class IFileSystem {
  public:
    virtual ~IFileSystem() = default;
    // The file name of the running program, without its folder ("Vorlen.exe").
    virtual std::wstring ModuleName() = 0;
    // True when a file (not a folder) exists at the path.
    virtual bool FileExists(const std::wstring &path) = 0;
    virtual std::wstring GetCurrentDir() = 0;
    virtual bool SetCurrentDir(const std::wstring &path) = 0;
    // Reads the whole file. False when it cannot be opened or read, with the system's error code in
    // `error`.
    virtual bool ReadFile(const std::wstring &path, std::string &bytes, std::uint32_t &error) = 0;
    // Replaces the content of the existing file at `path` in one step and keeps what the user set on
    // it. Check: a symbolic link is followed (the file it points to is written, the link stays); a
    // read-only file is never written (ERROR_FILE_READ_ONLY). CreateTemporary: a new file beside it.
    // Write, Flush: the bytes into the temporary file. Replace: the temporary file takes the old one's
    // place, with its attributes (hidden, archive ...) and permissions. On any failure the temporary
    // file is removed, `path` keeps its old bytes, and the answer is false with the step and the
    // system's error code in `error`. Paths of any length that the file system accepts work.
    virtual bool ReplaceFileContent(const std::wstring &path, const std::string &bytes, FileError &error) = 0;
    // Makes a new file at `path` in one step: the bytes into a temporary file beside it (Write,
    // Flush), which then takes the name (Replace; it fails, and nothing is written, when a file of
    // that name has appeared meanwhile). On failure no file is left behind. Long paths work.
    virtual bool CreateFileContent(const std::wstring &path, const std::string &bytes, FileError &error) = 0;
};

class IMessageBoxes {
  public:
    virtual ~IMessageBoxes() = default;
    // MessageBoxW(owner, text, caption, flags): modal; returns the button pressed.
    virtual int Show(WindowHandle owner, const std::wstring &text, const std::wstring &caption,
                     std::uint32_t flags) = 0;
    // Brings the message box this thread shows (the innermost, when boxes are nested) to the
    // foreground. False when the thread shows none.
    virtual bool BringOpenBoxForward() = 0;
};

// ---------------------------------------------------------------------------------------------
// Windowing
// ---------------------------------------------------------------------------------------------

// A window message as it arrives, with the answer the handler gives.
struct Message {
    std::uint32_t msg = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    std::intptr_t result = 0;
};

// Receives every message of a window the UI layer created for it. Answer true when the message is
// handled (m.result is then returned); false passes it on to the window's default handling (the
// system's default procedure, or the original procedure of a standard control).
// A sink does not let an error escape: the message came through the system's code, which a C++
// error must not unwind (the class library's guarded sink reports it and the program goes on).
class IMessageSink {
  public:
    virtual ~IMessageSink() = default;
    virtual bool HandleMessage(WindowHandle window, Message &m) = 0;
};

// Window classes the UI layer knows. kFrame: our own top-level/child window class (forms, the
// application window, hidden utility windows, custom-drawn controls); the others are the system's
// standard controls, subclassed so that the sink sees their messages first.
enum class WindowKind { Frame, Button, Edit, Static, Tooltip, Hotkey, ListView, ComboBox };

struct FontDesc {
    std::wstring face = L"MS Sans Serif";
    int height = -11; // character height in pixels at 96 DPI; negative = character height
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct CreateParams {
    WindowKind kind = WindowKind::Frame;
    std::wstring text;
    std::uint32_t style = 0;   // WS_* / BS_* / ES_* / SS_* values
    std::uint32_t exStyle = 0; // WS_EX_* values
    int x = 0, y = 0, width = 0, height = 0;
    WindowHandle parent = 0; // parent for a child window, owner for a top-level one
    int id = 0;              // control id of a child window
    IMessageSink *sink = nullptr;
    IconHandle icon = 0;      // big and small icon of a frame window, 0 for the default
    IconHandle smallIcon = 0; // the small icon when it is another image, 0: `icon`
    MenuHandle menu = 0;      // a top-level window's menu bar, given with the window
    bool messageOnly = false; // a hidden utility window that still receives broadcasts when false
};

// The records list views take and send, laid out as the system's (LVITEMW, LVCOLUMNW, NMHDR); the
// Win32 layer checks the layouts against its headers.
struct ListItem {
    std::uint32_t mask = 0; // LVIF_*
    int item = 0, subItem = 0;
    std::uint32_t state = 0, stateMask = 0; // LVIS_*
    const wchar_t *text = nullptr;
    int textMax = 0, image = 0;
    std::intptr_t param = 0;
    int indent = 0, groupId = 0;
    std::uint32_t columns = 0;
    std::uint32_t *columnList = nullptr;
    int *columnFormats = nullptr;
    int group = 0;
};
struct ListColumn {
    std::uint32_t mask = 0; // LVCF_*
    int format = 0, width = 0;
    const wchar_t *text = nullptr;
    int textMax = 0, subItem = 0, image = 0, order = 0, minWidth = 0, defaultWidth = 0, idealWidth = 0;
};
struct NotifyHeader {
    WindowHandle from = 0;
    std::uintptr_t id = 0;
    std::uint32_t code = 0;
};

// A drawing surface: a window's device context during WM_PAINT. Colours are 0x00BBGGRR.
enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect &) const = default;
};

class ICanvas {
  public:
    virtual ~ICanvas() = default;
    virtual void SetBrush(std::uint32_t color, bool solid) = 0; // solid false: hollow brush
    virtual void SetPen(PenStyle style, std::uint32_t color, int width) = 0;
    virtual void SetFont(const FontDesc &font, std::uint32_t color) = 0;
    virtual void SetTextTransparent(bool transparent) = 0; // SetBkMode TRANSPARENT / OPAQUE
    virtual void SetBackColor(std::uint32_t color) = 0;    // SetBkColor (opaque text and line gaps)
    virtual void FillRect(const Rect &r) = 0;              // with the current brush; right/bottom excluded
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0; // end point excluded
    virtual void TextOut(int x, int y, const std::wstring &text) = 0;
    // DrawTextW with DT_* flags inside r (the label's own layout).
    virtual void DrawText(const std::wstring &text, Rect &r, std::uint32_t flags) = 0;
    virtual int TextWidth(const std::wstring &text) = 0;
    virtual int TextHeight(const std::wstring &text) = 0;
    virtual std::uint32_t NearestColor(std::uint32_t color) = 0; // GetNearestColor on the device
    // Draws an image stretched into r (HALFTONE stretch).
    virtual void DrawImage(ImageHandle image, const Rect &r) = 0;
    virtual void DrawIcon(IconHandle icon, int x, int y, int size) = 0;
    virtual void DrawEdge(const Rect &r, std::uint32_t edge, std::uint32_t flags) = 0; // DrawEdge
    virtual void Rectangle(const Rect &r) = 0; // pen outline, brush interior
};

// One painting of a window: its canvas while the scope lives; the painting ends with the scope.
class IPaintScope {
  public:
    virtual ~IPaintScope() = default;
    virtual ICanvas *Canvas() = 0; // null when the system gave no device to paint on
};

// Painting: the sink of a Frame window receives WM_PAINT; it begins the painting with BeginPaint and
// ends it, before returning, by letting the scope go.
class IUi {
  public:
    virtual ~IUi() = default;

    virtual WindowHandle CreateWindow(const CreateParams &params) = 0;
    virtual void DestroyWindow(WindowHandle window) = 0;
    virtual std::intptr_t SendMessage(WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                                      std::intptr_t lParam) = 0;
    virtual bool PostMessage(WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                             std::intptr_t lParam) = 0;
    virtual void SetText(WindowHandle window, const std::wstring &text) = 0;
    virtual std::wstring GetText(WindowHandle window) = 0;
    // Outer rectangle (top-level: screen coordinates; child: parent client coordinates).
    virtual void SetBounds(WindowHandle window, int x, int y, int width, int height) = 0;
    virtual Rect GetWindowRect(WindowHandle window) = 0; // screen coordinates
    virtual Rect GetClientRect(WindowHandle window) = 0;
    virtual bool ShowWindow(WindowHandle window, int command) = 0; // SW_* values
    virtual bool IsVisible(WindowHandle window) = 0;
    virtual bool IsIconic(WindowHandle window) = 0;
    virtual bool SetForegroundWindow(WindowHandle window) = 0;
    virtual WindowHandle GetForegroundWindow() = 0;
    virtual void SetFocus(WindowHandle window) = 0;
    virtual void Invalidate(WindowHandle window) = 0;
    virtual void SetFont(WindowHandle window, const FontDesc &font) = 0; // WM_SETFONT with a cached font
    virtual void SetStyle(WindowHandle window, std::uint32_t style, std::uint32_t exStyle) = 0;
    // WM_SETICON ICON_BIG and ICON_SMALL of a frame window (the window does not own them).
    virtual void SetWindowIcons(WindowHandle window, IconHandle big, IconHandle small) = 0;
    virtual int DpiForWindow(WindowHandle window) = 0; // 96 at 100 %
    // The size of a small icon (title bar, notification area) at the window's DPI, the system's for
    // window 0 (GetSystemMetricsForDpi SM_CXSMICON): 16 at 100 %.
    virtual int SmallIconSize(WindowHandle window) = 0;

    virtual void GetCursorPos(int &x, int &y) = 0;
    virtual short GetKeyState(int virtualKey) = 0;
    virtual int ScreenWidth() = 0; // of the primary screen as it is now
    virtual int ScreenHeight() = 0;
    // The work area (the screen without the taskbar), screen coordinates, of the monitor the window is
    // on, of the primary one for window 0: the monitor's work area as it is now, never beyond the
    // monitor (GetMonitorInfoW rcWork; the taskbar may set it after a display change).
    virtual Rect WorkArea(WindowHandle window) = 0;

    // Menus. A bar (CreateMenu) or popup (CreatePopupMenu); items are addressed by command id.
    virtual MenuHandle CreateMenu(bool popup) = 0;
    virtual void DestroyMenu(MenuHandle menu) = 0;
    // Appends an item: MF_STRING with text, MF_SEPARATOR, or MF_POPUP with `submenu`; MF_CHECKED ticks.
    virtual void AppendMenuItem(MenuHandle menu, std::uint32_t flags, int id, MenuHandle submenu,
                                const std::wstring &text) = 0;
    virtual void SetMenuItemText(MenuHandle menu, int id, const std::wstring &text) = 0;
    virtual void SetMenuItemChecked(MenuHandle menu, int id, bool checked) = 0;
    virtual void SetWindowMenu(WindowHandle window, MenuHandle menu) = 0;
    // TrackPopupMenu at the screen point, owned by `owner`; answers the command id of the chosen item
    // (0: none).
    virtual int TrackPopupMenu(MenuHandle menu, int x, int y, WindowHandle owner) = 0;

    virtual bool SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t milliseconds) = 0;
    virtual void KillTimer(WindowHandle window, std::uintptr_t id) = 0;

    // Icons and pictures from the exe's resources (by resource name).
    virtual IconHandle LoadIconResource(const std::wstring &name, int size) = 0;
    virtual IconHandle CopyIcon(IconHandle icon) = 0;
    virtual void DestroyIcon(IconHandle icon) = 0;
    virtual ImageHandle LoadJpegResource(const std::wstring &name) = 0; // decoded by the imaging component
    virtual void FreeImage(ImageHandle image) = 0;

    // The system's dialog that opens a file (GetOpenFileNameW), owned by `owner` and modal to it. The
    // filter as the system takes it: pairs of a name as shown and a pattern, each ended by a NUL, the
    // list by one more (L"程序 (*.exe)\0*.exe\0"). It leaves the current folder as it was. True with
    // the full path of the file the user chose; false when the user cancelled (or the dialog could not
    // be shown).
    virtual bool ChooseFile(WindowHandle owner, const wchar_t *title, const wchar_t *filter,
                            std::wstring &path) = 0;

    // Tooltips: a tool on `control` with text, in the tooltip window `tooltip` (a WindowKind::Tooltip).
    virtual void AddTool(WindowHandle tooltip, WindowHandle control, const std::wstring &text) = 0;

    // Painting (inside WM_PAINT of a window the UI layer created).
    virtual std::unique_ptr<IPaintScope> BeginPaint(WindowHandle window) = 0;

    virtual std::uint32_t SysColor(int index) = 0; // GetSysColor
    virtual std::uint32_t RegisterWindowMessage(const std::wstring &name) = 0;

    // The message loop: runs until Quit; answers the exit code given to Quit.
    virtual int RunMessageLoop() = 0;
    virtual void Quit(int exitCode) = 0;
    // Processes pending messages without waiting (the tests' and modal waits' helper).
    virtual void ProcessMessages() = 0;
};

// ---------------------------------------------------------------------------------------------
// One copy of the program at a time
// ---------------------------------------------------------------------------------------------

class IInstances {
  public:
    virtual ~IInstances() = default;
    // True when this process is the first copy of the program called `name` in the user's session
    // (a named mutex, held until the process ends); false when another copy holds it.
    virtual bool ClaimFirstCopy(const std::wstring &name) = 0;
    // Asks the running copy to come forward: lets it take the foreground and posts the registered
    // window message `message` to every top-level window (HWND_BROADCAST).
    virtual void CallFirstCopy(const std::wstring &message) = 0;
};

// ---------------------------------------------------------------------------------------------
// The platform as one object
// ---------------------------------------------------------------------------------------------

struct Platform {
    IDisplayDevices *displays = nullptr; // every display, by device (platform/DisplayDevices.h)
    IShell *shell = nullptr;
    IClipboard *clipboard = nullptr;
    IFileSystem *files = nullptr;
    IMessageBoxes *messageBoxes = nullptr;
    IUi *ui = nullptr;               // the windows: the class library needs them (the command line does not)
    IInstances *instances = nullptr; // null: every start runs as the first copy
    IHotkeys *hotkeys = nullptr;     // null: no hotkeys
    ITrace *trace = nullptr;         // null: nothing is noted
    IRestoreRecords *records = nullptr; // the restore records (platform/RestoreRecord.h)
    IProcesses *processes = nullptr;    // the process list; null: no programs are watched
};

// The platform in force. The exe installs the Win32 one at start; tests install a fake.
Platform &Current();
void Install(const Platform &platform);

} // namespace plat
