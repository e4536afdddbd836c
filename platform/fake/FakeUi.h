// A recording fake of the windowing layer for native tests. Windows are plain records with
// increasing handles; every call is logged in order; messages reach a window's sink through
// Deliver, the way a window procedure would receive them, and what the sink leaves unhandled gets a
// small default handling (close, minimise and restore commands, typing into edit fields, button
// clicks). Drawing goes to FakeCanvas, which records every operation with its arguments.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "platform/Platform.h"

namespace fake {

// One recorded call: the operation's name, the window (or menu/icon) it addressed, its numbers and
// its text. Describe() gives a readable line such as `ShowWindow(3, 0)` or `SetText(4, "OK")`.
struct UiCall {
    std::string op;
    std::uintptr_t target = 0;
    std::vector<std::int64_t> args;
    std::wstring text;
    bool hasText = false;
    std::string Describe() const;
};

// A device context that records every operation. State setters also keep the current state so
// tests can look at what a painting left behind.
class FakeCanvas : public plat::ICanvas {
  public:
    struct Call {
        std::string op;
        std::vector<std::int64_t> args; // numbers in the order of the operation's parameters
        std::wstring text;
        plat::FontDesc font; // SetFont only
        std::string Describe() const;
    };

    explicit FakeCanvas(plat::WindowHandle window = 0) : window(window) {}

    plat::WindowHandle window; // the window painted, 0 for a canvas a test made
    std::vector<Call> calls;

    // Measurements: every character is `charWidth` wide; a line is `lineHeight` high.
    int charWidth = 8;
    int lineHeight = 16;
    // NearestColor answers the colour itself unless mapped here.
    std::map<std::uint32_t, std::uint32_t> nearest;

    // The state in force (what the last setter of each kind set).
    std::uint32_t brushColor = 0xFFFFFF;
    bool brushSolid = true;
    plat::PenStyle penStyle = plat::PenStyle::Solid;
    std::uint32_t penColor = 0;
    int penWidth = 1;
    plat::FontDesc font;
    std::uint32_t fontColor = 0;
    bool textTransparent = false;
    std::uint32_t backColor = 0xFFFFFF;
    int penX = 0, penY = 0;

    void SetBrush(std::uint32_t color, bool solid) override;
    void SetPen(plat::PenStyle style, std::uint32_t color, int width) override;
    void SetFont(const plat::FontDesc &font, std::uint32_t color) override;
    void SetTextTransparent(bool transparent) override;
    void SetBackColor(std::uint32_t color) override;
    void FillRect(const plat::Rect &r) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, const std::wstring &text) override;
    void DrawText(const std::wstring &text, plat::Rect &r, std::uint32_t flags) override;
    int TextWidth(const std::wstring &text) override;
    int TextHeight(const std::wstring &text) override;
    std::uint32_t NearestColor(std::uint32_t color) override;
    void DrawImage(plat::ImageHandle image, const plat::Rect &r) override;
    void DrawIcon(plat::IconHandle icon, int x, int y, int size) override;
    void DrawEdge(const plat::Rect &r, std::uint32_t edge, std::uint32_t flags) override;
    void Rectangle(const plat::Rect &r) override;

    std::vector<std::string> Ops() const;              // operation names in order
    std::vector<std::string> Log() const;              // Describe() of every call
    std::vector<Call> Of(const std::string &op) const; // the calls of one operation
    void Clear() { calls.clear(); }
};

struct FakeWindow {
    plat::WindowHandle handle = 0;
    plat::CreateParams params; // as created
    std::wstring text;
    int x = 0, y = 0, width = 0, height = 0; // outer rectangle as last set
    bool visible = false;
    bool iconic = false;
    bool maximized = false;
    bool hiddenByOwner = false; // hidden because its owner was minimised
    std::uint32_t style = 0, exStyle = 0;
    plat::FontDesc font;
    bool hasFont = false;
    int fontDpi = 0; // the DPI the font was made for (the platform scales its 96-DPI height by it)
    plat::IconHandle bigIcon = 0, smallIcon = 0; // as last set (at creation from the parameters)
    plat::WindowHandle parent = 0;               // parent (child window) or owner (top-level)
    plat::IMessageSink *sink = nullptr;
    plat::MenuHandle menu = 0;
    bool destroyed = false;
    int invalidations = 0;
    std::vector<std::pair<plat::WindowHandle, std::wstring>> tools; // tooltip windows: their tools
    std::map<std::uintptr_t, std::uint32_t> timers;                 // id -> interval
    std::uintptr_t hotkey = 0; // a hotkey field's key (HKM_SETHOTKEY / HKM_GETHOTKEY)
    // A list view's columns and rows (each row its cells), the selected row (-1: none); a combo
    // box's items and the chosen one (-1: none).
    std::vector<std::wstring> columns;
    std::vector<int> columnWidths; // device pixels, as given
    std::vector<std::vector<std::wstring>> rows;
    int selectedRow = -1;
    std::vector<std::wstring> items;
    int itemIndex = -1;
    bool IsChild() const { return (style & win::WS_CHILD) != 0; }
};

struct FakeMenuItem {
    std::uint32_t flags = 0;
    int id = 0;
    plat::MenuHandle submenu = 0;
    std::wstring text;
    bool checked = false;
};

struct FakeMenu {
    plat::MenuHandle handle = 0;
    bool popup = false;
    bool destroyed = false;
    std::vector<FakeMenuItem> items;
};

class FakeUi : public plat::IUi {
  public:
    FakeUi();
    ~FakeUi() override;

    // ---- settable state ----
    int dpi = 96;
    int screenWidth = 1280, screenHeight = 800;
    plat::Rect workArea{}; // WorkArea's answer; empty: the whole screen (screenWidth x screenHeight)
    int cursorX = 0, cursorY = 0;
    std::map<int, short> keyStates; // virtual key -> GetKeyState answer (negative: down)
    std::deque<int> popupAnswers;   // TrackPopupMenu answers these in turn, then 0
    std::function<void(plat::MenuHandle, int, int)> onTrackPopup; // runs inside TrackPopupMenu
    std::map<int, std::uint32_t> sysColors;                       // overrides of SysColor
    std::set<std::wstring> missingResources; // LoadIconResource / LoadJpegResource answer 0 for these
    // Frame metrics of the fake: border of a sizeable frame, of a fixed frame, caption and menu bar.
    int sizeableBorder = 8, fixedBorder = 3, captionHeight = 23, menuBarHeight = 20;

    // ---- what happened ----
    std::vector<UiCall> calls;
    std::vector<std::string> Ops() const;
    std::vector<std::string> Log() const;
    std::vector<UiCall> CallsOf(const std::string &op) const;
    std::vector<UiCall> CallsTo(plat::WindowHandle window) const;
    void ClearCalls() { calls.clear(); }

    // ---- windows ----
    FakeWindow &Window(plat::WindowHandle handle); // throws std::out_of_range for an unknown handle
    const FakeWindow *Find(plat::WindowHandle handle) const;
    bool Exists(plat::WindowHandle handle) const;    // created and not destroyed
    std::vector<plat::WindowHandle> Windows() const; // live windows in creation order
    std::vector<plat::WindowHandle> Children(plat::WindowHandle parent) const; // live, creation order
    std::vector<plat::WindowHandle> WindowsOfKind(plat::WindowKind kind) const;
    plat::WindowHandle FindByText(const std::wstring &text) const; // first live window, 0 when none
    int LiveWindowCount() const;
    plat::WindowHandle focus = 0;
    plat::WindowHandle foreground = 0;

    // Delivers a message to the window's sink as its window procedure would; what the sink leaves
    // unhandled gets the default handling. Answers the result.
    std::intptr_t Deliver(plat::WindowHandle window, std::uint32_t msg, std::uintptr_t wParam = 0,
                          std::intptr_t lParam = 0);
    struct Delivery {
        plat::WindowHandle window;
        std::uint32_t msg;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        bool handled; // the sink answered true
        std::intptr_t result;
    };
    std::vector<Delivery> deliveries;
    // Conveniences built on Deliver.
    void ClickButton(plat::WindowHandle button);                   // BM_CLICK: BN_CLICKED to the parent
    void Type(plat::WindowHandle edit, const std::wstring &chars); // WM_CHAR for each character
    void ClickWindow(plat::WindowHandle window);                   // WM_LBUTTONDOWN, WM_LBUTTONUP
    void DoubleClickWindow(plat::WindowHandle window);             // down, up, double click, up
    FakeCanvas *PaintWindow(plat::WindowHandle window);            // WM_PAINT; the canvas it painted on
    void FireTimer(plat::WindowHandle window, std::uintptr_t id);  // WM_TIMER
    void ClickRow(plat::WindowHandle listView, int row);           // selects it, as a click does
    void ChooseItem(plat::WindowHandle comboBox, int index);       // as the user's choice in the list
    void PressKey(plat::WindowHandle window, int virtualKey);      // WM_KEYDOWN, WM_KEYUP

    // ChooseFile answers these paths in turn ("" or none left: the user cancels).
    std::deque<std::wstring> fileAnswers;

    // Canvases handed out by BeginPaint, kept for inspection (last one = last painting).
    std::vector<std::unique_ptr<FakeCanvas>> canvases;
    int openPaints = 0; // BeginPaint without EndPaint yet

    // ---- menus ----
    FakeMenu &Menu(plat::MenuHandle menu);
    const FakeMenuItem *FindItem(plat::MenuHandle menu, int id) const; // searches submenus too
    // The menu as indented lines ("文件", "  保存 [x] #12", "  -"): easy to compare.
    std::vector<std::wstring> MenuTree(plat::MenuHandle menu) const;
    int LiveMenuCount() const;

    // ---- icons and pictures ----
    struct IconInfo {
        std::wstring resource; // the resource it was loaded from (copies keep it)
        int size;
    };
    std::map<plat::IconHandle, IconInfo> liveIcons;
    std::map<plat::ImageHandle, std::wstring> liveImages;
    int LiveIconCount() const { return static_cast<int>(liveIcons.size()); }
    int LiveImageCount() const { return static_cast<int>(liveImages.size()); }

    // ---- message loop ----
    std::deque<std::function<void()>> loopActions; // RunMessageLoop runs these in turn (the "user")
    bool quitRequested = false;
    int quitCode = 0;
    bool inLoop = false;
    bool loopEndedIdle = false; // the loop ran out of actions and messages without a Quit
    int PendingMessages() const { return static_cast<int>(posted_.size()); }

    // ---- plat::IUi ----
    plat::WindowHandle CreateWindow(const plat::CreateParams &params) override;
    void DestroyWindow(plat::WindowHandle window) override;
    std::intptr_t SendMessage(plat::WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                              std::intptr_t lParam) override;
    bool PostMessage(plat::WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                     std::intptr_t lParam) override;
    void SetText(plat::WindowHandle window, const std::wstring &text) override;
    std::wstring GetText(plat::WindowHandle window) override;
    void SetBounds(plat::WindowHandle window, int x, int y, int width, int height) override;
    plat::Rect GetWindowRect(plat::WindowHandle window) override;
    plat::Rect GetClientRect(plat::WindowHandle window) override;
    bool ShowWindow(plat::WindowHandle window, int command) override;
    bool IsVisible(plat::WindowHandle window) override;
    bool IsIconic(plat::WindowHandle window) override;
    bool SetForegroundWindow(plat::WindowHandle window) override;
    plat::WindowHandle GetForegroundWindow() override;
    void SetFocus(plat::WindowHandle window) override;
    void Invalidate(plat::WindowHandle window) override;
    void SetFont(plat::WindowHandle window, const plat::FontDesc &font) override;
    void SetStyle(plat::WindowHandle window, std::uint32_t style, std::uint32_t exStyle) override;
    void SetWindowIcons(plat::WindowHandle window, plat::IconHandle big, plat::IconHandle small) override;
    int DpiForWindow(plat::WindowHandle window) override;
    void GetCursorPos(int &x, int &y) override;
    short GetKeyState(int virtualKey) override;
    int SmallIconSize(plat::WindowHandle window) override; // 16 scaled by `dpi`
    int ScreenWidth() override;
    int ScreenHeight() override;
    plat::Rect WorkArea(plat::WindowHandle window) override;
    plat::MenuHandle CreateMenu(bool popup) override;
    void DestroyMenu(plat::MenuHandle menu) override;
    void AppendMenuItem(plat::MenuHandle menu, std::uint32_t flags, int id, plat::MenuHandle submenu,
                        const std::wstring &text) override;
    void SetMenuItemText(plat::MenuHandle menu, int id, const std::wstring &text) override;
    void SetMenuItemChecked(plat::MenuHandle menu, int id, bool checked) override;
    void SetWindowMenu(plat::WindowHandle window, plat::MenuHandle menu) override;
    int TrackPopupMenu(plat::MenuHandle menu, int x, int y, plat::WindowHandle owner) override;
    bool SetTimer(plat::WindowHandle window, std::uintptr_t id, std::uint32_t milliseconds) override;
    void KillTimer(plat::WindowHandle window, std::uintptr_t id) override;
    plat::IconHandle LoadIconResource(const std::wstring &name, int size) override;
    plat::IconHandle CopyIcon(plat::IconHandle icon) override;
    void DestroyIcon(plat::IconHandle icon) override;
    plat::ImageHandle LoadJpegResource(const std::wstring &name) override;
    void FreeImage(plat::ImageHandle image) override;
    // Records the title and the filter's texts, joined by |.
    bool ChooseFile(plat::WindowHandle owner, const wchar_t *title, const wchar_t *filter,
                    std::wstring &path) override;
    void AddTool(plat::WindowHandle tooltip, plat::WindowHandle control, const std::wstring &text) override;
    // The painting records "EndPaint" when its scope ends.
    std::unique_ptr<plat::IPaintScope> BeginPaint(plat::WindowHandle window) override;
    std::uint32_t SysColor(int index) override;
    std::uint32_t RegisterWindowMessage(const std::wstring &name) override;
    int RunMessageLoop() override;
    void Quit(int exitCode) override;
    void ProcessMessages() override;

  private:
    void Record(const std::string &op, std::uintptr_t target, std::vector<std::int64_t> args = {});
    void RecordText(const std::string &op, std::uintptr_t target, const std::wstring &text,
                    std::vector<std::int64_t> args = {});
    FakeWindow *Live(plat::WindowHandle handle);
    std::intptr_t ListViewHandling(FakeWindow &w, std::uint32_t msg, std::uintptr_t wParam,
                                   std::intptr_t lParam);
    void SelectRow(FakeWindow &w, int row); // notifies the parent as the control does
    std::intptr_t DefaultHandling(FakeWindow &w, std::uint32_t msg, std::uintptr_t wParam,
                                  std::intptr_t lParam);
    void DestroyTree(plat::WindowHandle handle);
    void ApplyShow(FakeWindow &w, int command);
    void FollowOwner(plat::WindowHandle owner, bool ownerMinimised);
    void CollectTree(plat::MenuHandle menu, int depth, std::vector<std::wstring> &out) const;
    struct Posted {
        plat::WindowHandle window;
        std::uint32_t msg;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };
    std::map<plat::WindowHandle, FakeWindow> windows_;
    std::vector<plat::WindowHandle> order_;
    std::map<plat::MenuHandle, FakeMenu> menus_;
    std::deque<Posted> posted_;
    std::map<std::wstring, std::uint32_t> registered_;
    std::uintptr_t nextWindow_ = 0x100;
    std::uintptr_t nextMenu_ = 0x5000;
    std::uintptr_t nextIcon_ = 0x9000;
    std::uintptr_t nextImage_ = 0xD000;
};

// UTF-8 of a wide text (for readable test output).
std::string Utf8(const std::wstring &text);

} // namespace fake
