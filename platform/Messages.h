// The Windows constants with their Windows values, in one place, for code that does not include
// <windows.h>: message numbers, window styles, drawing flags, display modes, notification-area
// records, error codes, message boxes and menus. Used by the program, the components, the class
// library, the platform's interfaces, the recording fakes and the tests. (platform/Platform.h reads
// it before <windows.h>, whose macros then take these names in platform/win32.)
#pragma once

#include <cstdint>

namespace win {

// Window messages.
constexpr std::uint32_t WM_NULL = 0x0000;
constexpr std::uint32_t WM_CREATE = 0x0001;
constexpr std::uint32_t WM_DESTROY = 0x0002;
constexpr std::uint32_t WM_MOVE = 0x0003;
constexpr std::uint32_t WM_SIZE = 0x0005;
constexpr std::uint32_t WM_ACTIVATE = 0x0006;
constexpr std::uint32_t WM_SETFOCUS = 0x0007;
constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
constexpr std::uint32_t WM_SETTEXT = 0x000C;
constexpr std::uint32_t WM_GETTEXT = 0x000D;
constexpr std::uint32_t WM_PAINT = 0x000F;
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_QUERYENDSESSION = 0x0011;
constexpr std::uint32_t WM_QUIT = 0x0012;
constexpr std::uint32_t WM_ERASEBKGND = 0x0014;
constexpr std::uint32_t WM_ENDSESSION = 0x0016;
constexpr std::uint32_t WM_SHOWWINDOW = 0x0018;
constexpr std::uint32_t WM_SETFONT = 0x0030;
// lParam: the control's notification record, which starts with a plat::NotifyHeader.
constexpr std::uint32_t WM_NOTIFY = 0x004E;
constexpr std::uint32_t WM_NCHITTEST = 0x0084;
constexpr std::uint32_t WM_GETDLGCODE = 0x0087;
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_KEYUP = 0x0101;
constexpr std::uint32_t WM_CHAR = 0x0102;
constexpr std::uint32_t WM_COMMAND = 0x0111;
constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
constexpr std::uint32_t WM_TIMER = 0x0113;
constexpr std::uint32_t WM_CTLCOLOREDIT = 0x0133;
constexpr std::uint32_t WM_CTLCOLORBTN = 0x0135;
constexpr std::uint32_t WM_CTLCOLORSTATIC = 0x0138;
constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
constexpr std::uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
// wParam: the new DPI in both words; lParam: the suggested outer rectangle (a RECT, the layout of
// plat::Rect), in device pixels at the new DPI.
constexpr std::uint32_t WM_DPICHANGED = 0x02E0;
constexpr std::uint32_t WM_DISPLAYCHANGE = 0x007E;
constexpr std::uint32_t WM_USER = 0x0400;
constexpr std::uint32_t DM_GETDEFID = WM_USER + 0;
constexpr std::uintptr_t DC_HASDEFID = 0x534B;
constexpr std::uint32_t BM_SETSTYLE = 0x00F4;
constexpr std::uint32_t BM_CLICK = 0x00F5;
constexpr std::uint32_t BN_CLICKED = 0;
constexpr std::intptr_t HTTRANSPARENT = -1;

// WM_SIZE kinds (wParam).
constexpr std::uintptr_t SIZE_MINIMIZED = 1;

// WM_ACTIVATE states.
constexpr std::uint32_t WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2;

// System commands (compare wParam & 0xFFF0).
constexpr std::uintptr_t SC_SIZE = 0xF000;
constexpr std::uintptr_t SC_MOVE = 0xF010;
constexpr std::uintptr_t SC_MINIMIZE = 0xF020;
constexpr std::uintptr_t SC_MAXIMIZE = 0xF030;
constexpr std::uintptr_t SC_CLOSE = 0xF060;
constexpr std::uintptr_t SC_RESTORE = 0xF120;

// ShowWindow commands.
constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3,
              SW_SHOWNOACTIVATE = 4, SW_SHOW = 5, SW_MINIMIZE = 6, SW_SHOWMINNOACTIVE = 7, SW_SHOWNA = 8,
              SW_RESTORE = 9;

// Window styles.
constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
constexpr std::uint32_t WS_POPUP = 0x80000000;
constexpr std::uint32_t WS_CHILD = 0x40000000;
constexpr std::uint32_t WS_MINIMIZE = 0x20000000;
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_DISABLED = 0x08000000;
constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;
constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
constexpr std::uint32_t WS_MAXIMIZE = 0x01000000;
constexpr std::uint32_t WS_CAPTION = 0x00C00000;
constexpr std::uint32_t WS_BORDER = 0x00800000;
constexpr std::uint32_t WS_DLGFRAME = 0x00400000;
constexpr std::uint32_t WS_SYSMENU = 0x00080000;
constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
constexpr std::uint32_t WS_GROUP = 0x00020000;
constexpr std::uint32_t WS_TABSTOP = 0x00010000;
constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;
constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;
constexpr std::uint32_t WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

constexpr std::uint32_t WS_EX_DLGMODALFRAME = 0x00000001;
constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008;
constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x00000080;
constexpr std::uint32_t WS_EX_WINDOWEDGE = 0x00000100;
constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x00000200;
constexpr std::uint32_t WS_EX_CONTEXTHELP = 0x00000400;
constexpr std::uint32_t WS_EX_CONTROLPARENT = 0x00010000;
constexpr std::uint32_t WS_EX_STATICEDGE = 0x00020000;

constexpr std::uint32_t DS_MODALFRAME = 0x80;

// Control styles.
constexpr std::uint32_t BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1;
constexpr std::uint32_t ES_LEFT = 0x0, ES_AUTOHSCROLL = 0x80;
constexpr std::uint32_t SS_LEFT = 0x0, SS_CENTER = 0x1, SS_NOTIFY = 0x100, SS_SUNKEN = 0x1000;
constexpr std::uint32_t TTS_ALWAYSTIP = 0x1, TTS_NOPREFIX = 0x2;
constexpr std::uint32_t WS_VSCROLL = 0x00200000;
constexpr std::uint32_t CBS_DROPDOWNLIST = 0x3;

// Combo boxes: messages (CB_ADDSTRING's lParam is the item's text, a NUL-terminated wide string) and
// the notification a choice of the user sends (WM_COMMAND's high word).
constexpr std::uint32_t CB_ADDSTRING = 0x0143, CB_GETCOUNT = 0x0146, CB_GETCURSEL = 0x0147,
                        CB_RESETCONTENT = 0x014B, CB_SETCURSEL = 0x014E;
constexpr std::uint32_t CBN_SELCHANGE = 1;

// List views (the common controls library's SysListView32). LVM_INSERTITEMW, LVM_SETITEMTEXTW and
// LVM_SETITEMSTATE take a plat::ListItem, LVM_INSERTCOLUMNW a plat::ListColumn.
constexpr std::uint32_t LVM_GETITEMCOUNT = 0x1004, LVM_DELETEITEM = 0x1008, LVM_DELETEALLITEMS = 0x1009,
                        LVM_GETNEXTITEM = 0x100C, LVM_ENSUREVISIBLE = 0x1013, LVM_SETITEMSTATE = 0x102B,
                        LVM_SETEXTENDEDLISTVIEWSTYLE = 0x1036, LVM_INSERTITEMW = 0x104D,
                        LVM_INSERTCOLUMNW = 0x1061, LVM_SETITEMTEXTW = 0x1074;
constexpr std::uint32_t LVS_REPORT = 0x1, LVS_SINGLESEL = 0x4, LVS_SHOWSELALWAYS = 0x8,
                        LVS_NOSORTHEADER = 0x8000;
constexpr std::uint32_t LVS_EX_FULLROWSELECT = 0x20;
constexpr std::uint32_t LVIF_TEXT = 0x1, LVIF_STATE = 0x8;
constexpr std::uint32_t LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2;
constexpr std::uint32_t LVNI_SELECTED = 0x2;
constexpr std::uint32_t LVCF_WIDTH = 0x2, LVCF_TEXT = 0x4;
// A row's state changed (its selection among others): WM_NOTIFY's code.
constexpr std::uint32_t LVN_ITEMCHANGED = 0xFFFFFF9B; // LVN_FIRST - 1

// DrawText flags.
constexpr std::uint32_t DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4,
                        DT_BOTTOM = 0x8, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40,
                        DT_NOCLIP = 0x100, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800;

// DrawEdge edges and borders.
constexpr std::uint32_t BDR_RAISEDOUTER = 0x1, BDR_SUNKENOUTER = 0x2, BDR_RAISEDINNER = 0x4,
                        BDR_SUNKENINNER = 0x8;
constexpr std::uint32_t EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr std::uint32_t EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr std::uint32_t EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr std::uint32_t EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr std::uint32_t BF_LEFT = 0x1, BF_TOP = 0x2, BF_RIGHT = 0x4, BF_BOTTOM = 0x8, BF_RECT = 0xF;

// Virtual keys.
constexpr int VK_BACK = 0x08, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
              VK_ESCAPE = 0x1B, VK_DELETE = 0x2E;

// Display mode fields (DEVMODE dmFields bits).
constexpr std::uint32_t DM_BITSPERPEL = 0x00040000;
constexpr std::uint32_t DM_PELSWIDTH = 0x00080000;
constexpr std::uint32_t DM_PELSHEIGHT = 0x00100000;
constexpr std::uint32_t DM_DISPLAYFREQUENCY = 0x00400000;

// ChangeDisplaySettings results.
constexpr long DISP_CHANGE_SUCCESSFUL = 0;
constexpr long DISP_CHANGE_RESTART = 1;
constexpr long DISP_CHANGE_FAILED = -1;
constexpr long DISP_CHANGE_BADMODE = -2;
constexpr long DISP_CHANGE_NOTUPDATED = -3;
constexpr long DISP_CHANGE_BADFLAGS = -4;
constexpr long DISP_CHANGE_BADPARAM = -5;
constexpr long DISP_CHANGE_BADDUALVIEW = -6;

// Shell_NotifyIcon messages and record fields.
constexpr std::uint32_t NIM_ADD = 0;
constexpr std::uint32_t NIM_MODIFY = 1;
constexpr std::uint32_t NIM_DELETE = 2;
constexpr std::uint32_t NIF_MESSAGE = 1;
constexpr std::uint32_t NIF_ICON = 2;
constexpr std::uint32_t NIF_TIP = 4;

// The system's error codes (Windows ERROR_* values) that file operations report and the program
// explains to the user.
constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 2;
constexpr std::uint32_t ERROR_PATH_NOT_FOUND = 3;
constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;
constexpr std::uint32_t ERROR_WRITE_PROTECT = 19;
constexpr std::uint32_t ERROR_SHARING_VIOLATION = 32;
constexpr std::uint32_t ERROR_LOCK_VIOLATION = 33;
constexpr std::uint32_t ERROR_HANDLE_DISK_FULL = 39;
constexpr std::uint32_t ERROR_DISK_FULL = 112;
constexpr std::uint32_t ERROR_INVALID_NAME = 123;
constexpr std::uint32_t ERROR_FILENAME_EXCED_RANGE = 206;
constexpr std::uint32_t ERROR_FILE_TOO_LARGE = 223;
constexpr std::uint32_t ERROR_UNABLE_TO_REMOVE_REPLACED = 1175;
constexpr std::uint32_t ERROR_UNABLE_TO_MOVE_REPLACEMENT = 1176;
constexpr std::uint32_t ERROR_FILE_READ_ONLY = 6009;

// File attributes.
constexpr std::uint32_t FILE_ATTRIBUTE_READONLY = 0x1;
constexpr std::uint32_t FILE_ATTRIBUTE_HIDDEN = 0x2;

// MessageBox flags and results used by the program (Windows values).
constexpr std::uint32_t MB_OK = 0x0;
constexpr std::uint32_t MB_ICONERROR = 0x10;
constexpr std::uint32_t MB_TASKMODAL = 0x2000;
constexpr int IDOK = 1, IDCANCEL = 2;

// Popup-menu / menu-item flags (Windows MF_* values).
constexpr std::uint32_t MF_STRING = 0x0;
constexpr std::uint32_t MF_CHECKED = 0x8;
constexpr std::uint32_t MF_POPUP = 0x10;
constexpr std::uint32_t MF_SEPARATOR = 0x800;

constexpr std::uint32_t LoWord(std::uintptr_t v) {
    return static_cast<std::uint32_t>(v & 0xFFFF);
}
constexpr std::uint32_t HiWord(std::uintptr_t v) {
    return static_cast<std::uint32_t>((v >> 16) & 0xFFFF);
}
constexpr std::uintptr_t MakeWParam(std::uint32_t low, std::uint32_t high) {
    return static_cast<std::uintptr_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}

} // namespace win
