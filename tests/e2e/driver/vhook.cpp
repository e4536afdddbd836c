// vhook.dll: runs inside the program under test (or inside Wine's explorer) on the thread that owns a
// window, and answers the driver's requests there: menus, the colour depth of this process, the open
// popup menu, tooltips. See protocol.h for the exchange.
#include "protocol.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

using vprotocol::Op;
using vprotocol::Request;

// Every line gets its newline, the last one too, so a reply with several lines ends in a line
// break. Replies that hold a single value are assigned to `out` directly and have none.
void Append(std::wstring &out, const std::wstring &line) {
    out += line;
    out += L'\n';
}

// Reads the caption by position, since TRUE makes `pos` an index and not a command id. A failed
// query gives an empty string, the same as an item without text.
std::wstring ItemCaption(HMENU menu, UINT pos) {
    wchar_t text[512] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = text;
    // Counts characters, not bytes. One less than the buffer keeps the last element zero; a longer
    // caption is cut to fit.
    info.cch = 511;
    if (!GetMenuItemInfoW(menu, pos, TRUE, &info))
        return L"";
    return text;
}

// A snapshot of one menu item, taken by Items. `pos` counts separators too, as WM_MENUCOMMAND
// expects. `submenu` is a borrowed handle that belongs to the menu, so nobody here destroys it.
struct Item {
    UINT pos = 0;
    UINT id = 0;
    UINT type = 0;
    UINT state = 0;
    HMENU submenu = nullptr;
    std::wstring caption;
};

std::vector<Item> Items(HMENU menu) {
    std::vector<Item> items;
    // Gives -1 for a handle that is no menu; the loop then never runs and the result is empty.
    // Items whose query fails are skipped, so an index into the vector can differ from the menu
    // position: use `item.pos`.
    const int count = GetMenuItemCount(menu);
    for (int pos = 0; pos < count; ++pos) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(menu, pos, TRUE, &info))
            continue;
        Item item;
        item.pos = static_cast<UINT>(pos);
        item.id = info.wID;
        item.type = info.fType;
        item.state = info.fState;
        item.submenu = info.hSubMenu;
        // Separators keep an empty caption. Find, Captions and PopupChoose test the type flag
        // instead of the text, so an ordinary item with an empty caption is still listed.
        if (!(info.fType & MFT_SEPARATOR))
            item.caption = ItemCaption(menu, pos);
        items.push_back(item);
    }
    return items;
}

// One line of a dump. A checked item "Wrap" with id 40 gives "Wrap", a tab, then "id=40 checked";
// a separator gives "-".
std::wstring Describe(const Item &item) {
    if (item.type & MFT_SEPARATOR)
        return L"-";
    std::wstring line = item.caption + L"\tid=" + std::to_wstring(item.id);
    if (item.state & MFS_CHECKED)
        line += L" checked";
    if (item.state & MFS_DISABLED)
        line += L" disabled";
    if (item.submenu)
        line += L" submenu";
    return line;
}

// Lists the choices for error replies, as in "Cut" | "Copy", so that a wrong caption in a request
// can be corrected from the reply alone.
std::wstring Captions(const std::vector<Item> &items) {
    std::wstring list;
    for (const Item &item : items) {
        if (item.type & MFT_SEPARATOR)
            continue;
        if (!list.empty())
            list += L" | ";
        list += L"\"" + item.caption + L"\"";
    }
    return list;
}

// Compares the raw caption exactly, case included, so "&" marks and a tab with shortcut text must
// be in the request as well. With duplicates the first one wins. The result points into `items`
// and is valid only as long as that vector.
const Item *Find(const std::vector<Item> &items, const wchar_t *caption) {
    for (const Item &item : items)
        if (!(item.type & MFT_SEPARATOR) && item.caption == caption)
            return &item;
    return nullptr;
}

// Finds item `arg2` in the top-level menu `arg1` of the menu bar of `wnd`.
bool FindMainMenuItem(HWND wnd, Request &req, HMENU &submenu, Item &found, std::wstring &out) {
    HMENU bar = GetMenu(wnd);
    if (!bar) {
        out = L"the window has no menu bar";
        return false;
    }
    const std::vector<Item> tops = Items(bar);
    const Item *top = Find(tops, req.arg1);
    // A top-level entry that opens nothing is reported like a missing one, because there is no
    // menu below it to search.
    if (!top || !top->submenu) {
        out = L"no top-level menu \"" + std::wstring(req.arg1) + L"\"; there are: " + Captions(tops);
        return false;
    }
    // arg2 is "<item>" or "<submenu>\x1f<item>": an item of a submenu of the top-level menu.
    HMENU menu = top->submenu;
    // Walks one caption per pass. For "Recent\x1fa.txt" the first pass finds `cut` at 6, looks up
    // "Recent", enters its submenu and erases 7 characters; the second pass finds no separator and
    // looks up "a.txt". `where` names the menu being searched, for the error text.
    std::wstring path = req.arg2, where = req.arg1;
    for (;;) {
        const std::size_t cut = path.find(L'\x1f');
        // When no separator is left, `cut` is npos and substr takes the whole rest of the path.
        const std::wstring caption = path.substr(0, cut);
        const std::vector<Item> items = Items(menu);
        const Item *item = Find(items, caption.c_str());
        if (!item) {
            out = L"no item \"" + caption + L"\" in \"" + where + L"\"; there are: " + Captions(items);
            return false;
        }
        // The last caption was matched. `submenu` receives the menu that contains the item, not
        // one the item opens, because a command by position needs that handle together with `pos`.
        // The item is copied since `items` ends with this pass.
        if (cut == std::wstring::npos) {
            submenu = menu;
            found = *item;
            return true;
        }
        if (!item->submenu) {
            out = L"the item \"" + caption + L"\" opens no submenu";
            return false;
        }
        menu = item->submenu;
        where = caption;
        // Removes the caption and its separator, so the path gets shorter on each pass and the
        // loop must end.
        path.erase(0, cut + 1);
    }
}

// Returns 0 once the command is queued and 1 with a reason in `out` otherwise. "invoked" therefore
// says nothing about whether the program has handled the command yet.
int MenuInvoke(HWND wnd, Request &req, std::wstring &out) {
    HMENU submenu = nullptr;
    Item item;
    if (!FindMainMenuItem(wnd, req, submenu, item, out))
        return 1;
    // A posted command does not pass through the menu's own check, so without this test a greyed
    // item would still run.
    if (item.state & MFS_DISABLED) {
        out = L"the item is disabled";
        return 1;
    }
    if (item.submenu) {
        out = L"the item opens a submenu";
        return 1;
    }
    // Deliver the command the way the menu loop would: by position for MNS_NOTIFYBYPOS menus,
    // otherwise as WM_COMMAND with the item's id. Posted, so that a modal box it opens blocks nobody.
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_STYLE;
    BOOL posted;
    if (GetMenuInfo(submenu, &info) && (info.dwStyle & MNS_NOTIFYBYPOS))
        posted = PostMessageW(wnd, WM_MENUCOMMAND, item.pos, reinterpret_cast<LPARAM>(submenu));
    else
        posted = PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(item.id, 0), 0);
    out = posted ? L"invoked" : L"PostMessage failed";
    return posted ? 0 : 1;
}

// Reports the check mark alone: a disabled item is answered like any other, and nothing is
// invoked.
int MenuState(HWND wnd, Request &req, std::wstring &out) {
    HMENU submenu = nullptr;
    Item item;
    if (!FindMainMenuItem(wnd, req, submenu, item, out))
        return 1;
    out = (item.state & MFS_CHECKED) ? L"checked" : L"unchecked";
    return 0;
}

// Goes depth first, with four more spaces for each level. The menu bar is depth 0 and depth 4 is
// the last one listed, so a deeper submenu appears only as an item marked "submenu".
void DumpMenu(HMENU menu, const std::wstring &indent, std::wstring &out, int depth) {
    for (const Item &item : Items(menu)) {
        Append(out, indent + Describe(item));
        if (item.submenu && depth < 4)
            DumpMenu(item.submenu, indent + L"    ", out, depth + 1);
    }
}

int MenuDump(HWND wnd, std::wstring &out) {
    HMENU bar = GetMenu(wnd);
    if (!bar) {
        out = L"the window has no menu bar";
        return 1;
    }
    DumpMenu(bar, L"", out, 0);
    return 0;
}

// Asks a device context obtained in this process, so the answer is the depth this program sees,
// for example "32". The context must be released with the same window it was obtained for.
int Bits(std::wstring &out) {
    HWND desktop = GetDesktopWindow();
    HDC dc = GetDC(desktop);
    if (!dc) {
        out = L"GetDC failed";
        return 1;
    }
    const int bits = GetDeviceCaps(dc, BITSPIXEL);
    ReleaseDC(desktop, dc);
    out = std::to_wstring(bits);
    return 0;
}

// The open popup menu of this thread: the visible #32768 window and its menu.
BOOL CALLBACK CollectPopup(HWND wnd, LPARAM param) {
    // Zeroed, so a failed GetClassNameW leaves an empty name that matches nothing.
    wchar_t cls[32] = {};
    GetClassNameW(wnd, cls, 32);
    if (IsWindowVisible(wnd) && lstrcmpW(cls, L"#32768") == 0) {
        *reinterpret_cast<HWND *>(param) = wnd;
        // Ends the enumeration at the first match. OpenPopup goes by the handle stored through
        // `param`, not by what EnumThreadWindows returns.
        return FALSE;
    }
    return TRUE;
}

// Fills both handles or gives the reason in `out`. It has to run on the thread that shows the
// menu, since only the windows of the current thread are enumerated.
bool OpenPopup(HWND &popup, HMENU &menu, std::wstring &out) {
    // CollectPopup writes only when it finds a window, so null has to be set first to mean "none
    // found".
    popup = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), CollectPopup, reinterpret_cast<LPARAM>(&popup));
    if (!popup) {
        out = L"no popup menu is open on this thread";
        return false;
    }
    menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
    if (!menu) {
        out = L"MN_GETHMENU gave no menu";
        return false;
    }
    return true;
}

// Builds the lParam of a real key stroke: repeat count 1 in the low word and the scan code from
// bit 16. The release also sets bit 30 (key was down) and bit 31 (going up). For Return with scan
// code 0x1C that makes 0x001C0001 and 0xC01C0001.
void PostKey(HWND wnd, WPARAM key) {
    const UINT scan = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    PostMessageW(wnd, WM_KEYDOWN, key, 1 | (scan << 16));
    PostMessageW(wnd, WM_KEYUP, key, 1 | (scan << 16) | (1u << 30) | (1u << 31));
}

// Chooses the item as a user would with the keyboard: Home selects the first item whatever is selected
// now, each Down moves to the next item (separators are skipped), Return runs the selected one.
int PopupChoose(Request &req, std::wstring &out) {
    HWND popup = nullptr;
    HMENU menu = nullptr;
    if (!OpenPopup(popup, menu, out))
        return 1;
    const std::vector<Item> items = Items(menu);
    // The number of Down presses from the first item to the target. In Cut, separator, Copy, Paste
    // the target Paste gives 2: Cut and Copy count, the separator does not. Disabled items are
    // counted too.
    int downs = 0;
    const Item *target = nullptr;
    for (const Item &item : items) {
        if (item.type & MFT_SEPARATOR)
            continue;
        if (item.caption == req.arg1) {
            target = &item;
            break;
        }
        ++downs;
    }
    if (!target) {
        out = L"no item \"" + std::wstring(req.arg1) + L"\" in the popup menu; there are: " + Captions(items);
        return 1;
    }
    // Tested before any key is posted, so a refusal leaves the open menu as it was.
    if (target->state & MFS_DISABLED) {
        out = L"the item is disabled";
        return 1;
    }
    // The keys are posted in order and the menu's own message loop takes them after this request
    // has been answered. "chosen" thus means that the keys are queued, not that the command has
    // run.
    PostKey(popup, VK_HOME);
    for (int i = 0; i < downs; ++i)
        PostKey(popup, VK_DOWN);
    PostKey(popup, VK_RETURN);
    out = L"chosen";
    return 0;
}

// Lists the open popup only; an item with a submenu is marked as such but not expanded.
int PopupDump(std::wstring &out) {
    HWND popup = nullptr;
    HMENU menu = nullptr;
    if (!OpenPopup(popup, menu, out))
        return 1;
    for (const Item &item : Items(menu))
        Append(out, Describe(item));
    return 0;
}

// The control finds the tool by the window and id already in `tool`, so the caller must fill these
// first through an enumerating or current-tool message. `lpszText` is pointed at a local buffer:
// use the returned string and not that field afterwards.
std::wstring ToolText(HWND tooltip, TTTOOLINFOW &tool) {
    wchar_t text[1024] = {};
    tool.lpszText = text;
    SendMessageW(tooltip, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
    return text;
}

// Returns TRUE in every case, unlike CollectPopup, because all tooltip windows of the thread are
// wanted. `param` is the vector to fill.
BOOL CALLBACK CollectTooltips(HWND wnd, LPARAM param) {
    wchar_t cls[64] = {};
    GetClassNameW(wnd, cls, 64);
    if (lstrcmpiW(cls, TOOLTIPS_CLASSW) == 0)
        reinterpret_cast<std::vector<HWND> *>(param)->push_back(wnd);
    return TRUE;
}

// One tooltip tool copied out of the control, so that its rectangle can be changed without
// touching the tooltip.
struct Tool {
    HWND origin;
    RECT rect; // in the client coordinates of `origin`
    std::wstring text;
};

bool IsTrayWindow(HWND wnd) {
    wchar_t cls[64] = {};
    GetClassNameW(wnd, cls, 64);
    return lstrcmpW(cls, L"Shell_TrayWnd") == 0;
}

// Every tool of every tooltip window of this thread with its rectangle on the screen. In Wine's explorer
// each notification icon has its own tool covering the icon, with the icon's tip as its text; a removed
// icon leaves its tool behind with an empty rectangle, and is left out.
//
// Wine 8 lays the icons out from the right end of Shell_TrayWnd, one icon width each, but does not move
// their tools when the desktop is resized; so for the tray's tools the position is taken from their order
// (rightmost first) and the tray's present width.
int TrayIcons(std::wstring &out) {
    std::vector<HWND> tooltips;
    EnumThreadWindows(GetCurrentThreadId(), CollectTooltips, reinterpret_cast<LPARAM>(&tooltips));
    std::vector<Tool> tools;
    for (HWND tooltip : tooltips) {
        const int count = static_cast<int>(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            TTTOOLINFOW info{};
            info.cbSize = sizeof info;
            if (!SendMessageW(tooltip, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&info)))
                continue;
            Tool tool{info.hwnd, info.rect, L""};
            // With this flag the tool is a whole window and `uId` holds its handle, so the area is
            // that window's client rectangle and not the one in `info`.
            if (info.uFlags & TTF_IDISHWND) {
                tool.origin = reinterpret_cast<HWND>(info.uId);
                GetClientRect(tool.origin, &tool.rect);
            }
            // Wine keeps the tool of a removed icon, with an empty rectangle.
            if (IsRectEmpty(&tool.rect))
                continue;
            tool.text = ToolText(tooltip, info);
            tools.push_back(tool);
        }
    }
    for (Tool &tool : tools) {
        if (!IsTrayWindow(tool.origin))
            continue;
        int rank = 0; // tray tools to the right of this one
        for (const Tool &other : tools)
            if (&other != &tool && IsTrayWindow(other.origin) && other.rect.left > tool.rect.left)
                ++rank;
        RECT client{};
        GetClientRect(tool.origin, &client);
        const LONG width = tool.rect.right - tool.rect.left;
        tool.rect.right = client.right - rank * width;
        tool.rect.left = tool.rect.right - width;
    }
    for (Tool &tool : tools) {
        // Two points are the two corners of the rectangle, and a null target means screen
        // coordinates. The line then holds left, top, width, height, a tab and the text: corners
        // 776,0 and 800,24 give "776 0 24 24".
        MapWindowPoints(tool.origin, nullptr, reinterpret_cast<POINT *>(&tool.rect), 2);
        const RECT &rect = tool.rect;
        Append(out, std::to_wstring(rect.left) + L" " + std::to_wstring(rect.top) + L" " +
                        std::to_wstring(rect.right - rect.left) + L" " +
                        std::to_wstring(rect.bottom - rect.top) + L"\t" + tool.text);
    }
    return 0;
}

int TooltipText(HWND tooltip, std::wstring &out) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // A balloon shown by tracking (the notification area's balloons) has no current tool: its one
    // tool is read instead.
    if (!SendMessageW(tooltip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) &&
        !SendMessageW(tooltip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool))) {
        out = L"the tooltip shows no tool";
        return 1;
    }
    // Whichever of the two messages succeeded has filled in the window and id that ToolText needs.
    out = ToolText(tooltip, tool);
    return 0;
}

// ---- list views and combo boxes: their texts live in the program's memory ----

int ListRows(HWND list, std::wstring &out) {
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    // Without a header control there are no columns to count, and only the item's own text,
    // subitem 0, is read.
    const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
    for (int row = 0; row < rows; ++row) {
        const bool selected = (SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
        std::wstring line = selected ? L"selected" : L"unselected";
        for (int column = 0; column < columns; ++column) {
            wchar_t text[512] = {};
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = text;
            // Leaves the last element zero; longer cell texts are cut.
            item.cchTextMax = 511;
            SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
            line += L'\t';
            line += text;
        }
        Append(out, line);
    }
    return 0;
}

int ListRowRect(HWND list, const Request &req, std::wstring &out) {
    // A zero-based row number in decimal. _wtoi gives 0 for text without a number, which then
    // means the first row.
    const int row = _wtoi(req.arg1);
    if (row < 0 || row >= static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0))) {
        out = L"no such row";
        return 1;
    }
    // Must come before the rectangle is read, because scrolling moves the rows. FALSE asks for the
    // whole row to be in view, not just a part of it.
    SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
    RECT rect{};
    // On the way in, `left` carries the code for which part of the row is wanted; the control
    // overwrites it with the real coordinate.
    rect.left = LVIR_BOUNDS;
    if (!SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect))) {
        out = L"LVM_GETITEMRECT failed";
        return 1;
    }
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT *>(&rect), 2);
    out = std::to_wstring(rect.left) + L" " + std::to_wstring(rect.top) + L" " +
          std::to_wstring(rect.right - rect.left) + L" " + std::to_wstring(rect.bottom - rect.top);
    return 0;
}

std::wstring ComboItem(HWND combo, int index) {
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
    if (length < 0)
        return L"";
    // The length leaves out the terminating zero that CB_GETLBTEXT writes, hence one extra
    // character, cut off again below. "Red" has length 3, needs 4 and ends as 3; with the zero
    // left in, the comparison in ComboChoose would never match.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

int ComboItems(HWND combo, std::wstring &out) {
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    // Is -1 when nothing is selected, which equals no index, so each line then says "unselected".
    const int chosen = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    for (int i = 0; i < count; ++i)
        Append(out, std::wstring(i == chosen ? L"selected\t" : L"unselected\t") + ComboItem(combo, i));
    return 0;
}

// What a choice in the open list does: the item becomes the box's, and the parent hears CBN_SELCHANGE.
int ComboChoose(HWND combo, const Request &req, std::wstring &out) {
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // An exact comparison; with duplicates the first item is taken.
        if (ComboItem(combo, i) != req.arg1)
            continue;
        // CB_SETCURSEL does not notify the parent by itself, so the message below is needed for
        // the program to react to the choice.
        SendMessageW(combo, CB_SETCURSEL, i, 0);
        // Sent and not posted, so the parent has finished handling the change before the reply is
        // written. A modal box opened by its handler would hold the reply back until it closes.
        SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
        out = L"chosen";
        return 0;
    }
    out = L"no item \"" + std::wstring(req.arg1) + L"\"";
    return 1;
}

// Dispatches one request and returns its status: 0 for success, 1 with the reason in `out`. The
// popup, tray and colour depth requests work on the current thread or process and ignore `target`.
int Run(Request &req, std::wstring &out) {
    HWND target = reinterpret_cast<HWND>(static_cast<UINT_PTR>(req.target));
    switch (req.op) {
    case Op::MenuInvoke:
        return MenuInvoke(target, req, out);
    case Op::MenuState:
        return MenuState(target, req, out);
    case Op::MenuDump:
        return MenuDump(target, out);
    case Op::Bits:
        return Bits(out);
    case Op::PopupChoose:
        return PopupChoose(req, out);
    case Op::PopupDump:
        return PopupDump(out);
    case Op::TrayIcons:
        return TrayIcons(out);
    case Op::TooltipText:
        return TooltipText(target, out);
    case Op::ListRows:
        return ListRows(target, out);
    case Op::ListRowRect:
        return ListRowRect(target, req, out);
    case Op::ComboItems:
        return ComboItems(target, out);
    case Op::ComboChoose:
        return ComboChoose(target, req, out);
    }
    // Reached for an op value that no case handles, since each case returns.
    out = L"unknown request";
    return 1;
}

// The driver's process id selects the name of the shared memory. If it cannot be opened or mapped,
// nothing is answered and `done` stays as it was.
void Answer(DWORD driver_pid) {
    wchar_t name[64];
    vprotocol::SharedName(driver_pid, name);
    HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name);
    if (!mapping)
        return;
    auto *req = static_cast<Request *>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Request)));
    if (req) {
        // A request that is already answered is not run again, so a repeated message cannot invoke
        // a command twice.
        if (!req->done) {
            std::wstring out;
            req->status = Run(*req, out);
            // The size is in characters, not bytes. A longer reply is cut and still ends in a
            // zero.
            lstrcpynW(req->out, out.c_str(), static_cast<int>(sizeof req->out / sizeof(wchar_t)));
            // Must stay the last write: whoever sees `done` set may read `status` and `out` at
            // once. The interlocked call keeps the earlier writes from appearing after it.
            InterlockedExchange(&req->done, 1);
        }
        UnmapViewOfFile(req);
    }
    CloseHandle(mapping);
}

void SignalMarker(DWORD driver_pid) {
    wchar_t name[64];
    vprotocol::MarkerEventName(driver_pid, name);
    // Asks only for the right that SetEvent needs. If no such event exists, the marker is ignored.
    if (HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, name)) {
        SetEvent(event);
        CloseHandle(event);
    }
}

} // namespace

// Has the form of a WH_CALLWNDPROC hook, which sees a sent message before the window procedure
// does and on the window's own thread. The request is therefore fully answered by the time the
// sender's SendMessage returns.
extern "C" __declspec(dllexport) LRESULT CALLBACK VorlenCallWndProc(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HC_ACTION) {
        // Registered once per process on first use. The same string gives the same number in every
        // process of the session, which is how both sides agree on it.
        static const UINT request = RegisterWindowMessageW(vprotocol::kRequestMessage);
        const auto *msg = reinterpret_cast<const CWPSTRUCT *>(lparam);
        if (msg->message == request && msg->lParam == vprotocol::kMagic)
            Answer(static_cast<DWORD>(msg->wParam));
    }
    // Passed on in every case, ours included, so that other hooks in the chain keep working.
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

extern "C" __declspec(dllexport) LRESULT CALLBACK VorlenGetMsgProc(int code, WPARAM wparam, LPARAM lparam) {
    // A program may peek at a message without removing it and see it again later. Counting only
    // removal signals the marker when it really leaves the queue, and not once for each peek.
    if (code == HC_ACTION && wparam == PM_REMOVE) {
        static const UINT marker = RegisterWindowMessageW(vprotocol::kMarkerMessage);
        const auto *msg = reinterpret_cast<const MSG *>(lparam);
        if (msg->message == marker && msg->lParam == vprotocol::kMagic)
            SignalMarker(static_cast<DWORD>(msg->wParam));
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

// Nothing is set up at load time; the message numbers are registered on first use inside the
// hooks.
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
