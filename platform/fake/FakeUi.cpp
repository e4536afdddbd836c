/*
 * Plays a windowing system in memory: windows, menus, icons and pictures are entries under handles
 * that count upward, and requests that change them are logged before they take effect. Messages
 * pass through Deliver, which offers them to the window's sink and falls back to DefaultHandling;
 * clicks and selections there become new messages to the parent. Test helpers such as ClickButton
 * and Type enter by the same route, while posted messages wait for ProcessMessages. Destroyed
 * windows and menus stay stored with a flag, so code must ask Live again after a sink has run.
 */
#include "platform/fake/FakeUi.h"

#include <algorithm>
#include <cwchar>
#include <sstream>
#include <stdexcept>

namespace fake {

namespace {

// Builds one log line, such as SetBounds(3, 10, 20, 100, 50) for window 3. A null `text` leaves
// the text out, while an empty string is still printed as a pair of quotes.
std::string Join(const std::string &op, std::uintptr_t target, const std::vector<std::int64_t> &args,
                 const std::wstring *text, bool withTarget) {
    std::ostringstream out;
    out << op << '(';
    bool first = true;
    // Writes the comma before an argument, not after it, because any of the target, the numbers
    // and the text may be absent.
    auto sep = [&] {
        if (!first)
            out << ", ";
        first = false;
    };
    if (withTarget) {
        sep();
        out << target;
    }
    for (auto a : args) {
        sep();
        out << a;
    }
    if (text) {
        sep();
        out << '"' << Utf8(*text) << '"';
    }
    out << ')';
    return out.str();
}

// Widens without a sign, so white, 0xFFFFFF, appears in a log as 16777215.
std::int64_t Color(std::uint32_t c) {
    return static_cast<std::int64_t>(c);
}
// Logs two corners, whereas SetBounds logs a position and a size.
std::vector<std::int64_t> RectArgs(const plat::Rect &r) {
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

// Encodes by code point range into one to four bytes. The euro sign, 0x20AC, falls in the
// three-byte range and gives E2 82 AC.
std::string Utf8(const std::wstring &text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = static_cast<std::uint32_t>(text[i]);
        // Where wchar_t has two bytes, a high surrogate is joined with the unit after it, and ++i
        // skips that unit. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. With a
        // four-byte wchar_t the unit is the code point already.
        if (sizeof(wchar_t) == 2 && c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint32_t>(text[++i]) - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string UiCall::Describe() const {
    // hasText tells a call without text from a call with an empty text.
    return Join(op, target, args, hasText ? &text : nullptr, true);
}

std::string FakeCanvas::Call::Describe() const {
    // A canvas call has no flag for its text, so the operation name decides. A new operation that
    // carries text must be added here, or its text is left out of the log.
    const bool withText =
        op == "SetFont" || op == "TextOut" || op == "DrawText" || op == "TextWidth" || op == "TextHeight";
    return Join(op, 0, args, withText ? &text : nullptr, false);
}

// ---------------------------------------------------------------------------------------------
// Canvas

void FakeCanvas::SetBrush(std::uint32_t color, bool solid) {
    // The setters keep the latest value in fields besides logging it, so a test can look at the
    // drawing state without walking the log.
    brushColor = color;
    brushSolid = solid;
    calls.push_back({"SetBrush", {Color(color), solid ? 1 : 0}, {}, {}});
}

void FakeCanvas::SetPen(plat::PenStyle style, std::uint32_t color, int width) {
    penStyle = style;
    penColor = color;
    penWidth = width;
    calls.push_back({"SetPen", {static_cast<int>(style), Color(color), width}, {}, {}});
}

void FakeCanvas::SetFont(const plat::FontDesc &f, std::uint32_t color) {
    font = f;
    fontColor = color;
    // The numbers and the face make the log line readable; the complete description is stored in
    // the entry as well.
    calls.push_back({"SetFont", {f.height, f.bold, f.italic, f.underline, Color(color)}, f.face, f});
}

void FakeCanvas::SetTextTransparent(bool transparent) {
    textTransparent = transparent;
    calls.push_back({"SetTextTransparent", {transparent ? 1 : 0}, {}, {}});
}

void FakeCanvas::SetBackColor(std::uint32_t color) {
    backColor = color;
    calls.push_back({"SetBackColor", {Color(color)}, {}, {}});
}

void FakeCanvas::FillRect(const plat::Rect &r) {
    // The brush is not part of the entry: the colour is that of the nearest SetBrush entry before
    // it.
    calls.push_back({"FillRect", RectArgs(r), {}, {}});
}

void FakeCanvas::MoveTo(int x, int y) {
    penX = x;
    penY = y;
    calls.push_back({"MoveTo", {x, y}, {}, {}});
}

void FakeCanvas::LineTo(int x, int y) {
    // The entry holds only the end point. The line starts where the previous MoveTo or LineTo left
    // the pen, and the next one starts here.
    penX = x;
    penY = y;
    calls.push_back({"LineTo", {x, y}, {}, {}});
}

void FakeCanvas::TextOut(int x, int y, const std::wstring &text) {
    calls.push_back({"TextOut", {x, y}, text, {}});
}

void FakeCanvas::DrawText(const std::wstring &text, plat::Rect &r, std::uint32_t flags) {
    // Copied before any measuring, so the log shows the rectangle as the caller passed it.
    auto args = RectArgs(r);
    args.push_back(flags);
    calls.push_back({"DrawText", args, text, {}});
    // Only a measuring call changes `r`; a drawing call leaves it as it was.
    if (flags & win::DT_CALCRECT) {
        const int width = static_cast<int>(text.size()) * charWidth;
        // Wrapping needs a width to wrap at. With an empty rectangle or DT_SINGLELINE the text is
        // measured as one line of any length.
        if ((flags & win::DT_WORDBREAK) && !(flags & win::DT_SINGLELINE) && r.right > r.left) {
            // Wraps by character count, not at words. With charWidth 6, a rectangle 60 wide and 25
            // characters, perLine is 10, lines is (25 + 9) / 10 = 3, and the width is the smaller
            // of 150 and 60. The inner limit prevents a division by zero, the outer one keeps
            // perLine at one or more in a very narrow rectangle.
            const int perLine = std::max(1, (r.right - r.left) / std::max(1, charWidth));
            // Rounds up, and gives an empty text the height of one line.
            const int lines = std::max<int>(1, (static_cast<int>(text.size()) + perLine - 1) / perLine);
            r.right = r.left + std::min(width, perLine * charWidth);
            r.bottom = r.top + lines * lineHeight;
        } else {
            r.right = r.left + width;
            r.bottom = r.top + lineHeight;
        }
    }
}

int FakeCanvas::TextWidth(const std::wstring &text) {
    calls.push_back({"TextWidth", {}, text, {}});
    // Depends on the number of wchar_t units alone; the font set before has no influence.
    return static_cast<int>(text.size()) * charWidth;
}

int FakeCanvas::TextHeight(const std::wstring &text) {
    calls.push_back({"TextHeight", {}, text, {}});
    return lineHeight;
}

std::uint32_t FakeCanvas::NearestColor(std::uint32_t color) {
    calls.push_back({"NearestColor", {Color(color)}, {}, {}});
    // A test lists colours in `nearest` to play a display with few colours; an unlisted colour
    // comes back unchanged.
    auto it = nearest.find(color);
    return it == nearest.end() ? color : it->second;
}

void FakeCanvas::DrawImage(plat::ImageHandle image, const plat::Rect &r) {
    auto args = RectArgs(r);
    // The handle goes in front, so the entry reads image first and then the four edges.
    args.insert(args.begin(), static_cast<std::int64_t>(image));
    calls.push_back({"DrawImage", args, {}, {}});
}

void FakeCanvas::DrawIcon(plat::IconHandle icon, int x, int y, int size) {
    calls.push_back({"DrawIcon", {static_cast<std::int64_t>(icon), x, y, size}, {}, {}});
}

void FakeCanvas::DrawEdge(const plat::Rect &r, std::uint32_t edge, std::uint32_t flags) {
    auto args = RectArgs(r);
    args.push_back(edge);
    args.push_back(flags);
    calls.push_back({"DrawEdge", args, {}, {}});
}

void FakeCanvas::Rectangle(const plat::Rect &r) {
    calls.push_back({"Rectangle", RectArgs(r), {}, {}});
}

std::vector<std::string> FakeCanvas::Ops() const {
    std::vector<std::string> out;
    for (const auto &c : calls)
        out.push_back(c.op);
    return out;
}

std::vector<std::string> FakeCanvas::Log() const {
    std::vector<std::string> out;
    for (const auto &c : calls)
        out.push_back(c.Describe());
    return out;
}

std::vector<FakeCanvas::Call> FakeCanvas::Of(const std::string &op) const {
    // Returns copies, so the result stays valid when later drawing adds to `calls`.
    std::vector<Call> out;
    for (const auto &c : calls)
        if (c.op == op)
            out.push_back(c);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Recording

FakeUi::FakeUi() = default;
FakeUi::~FakeUi() = default;

// Callers log before they check that the target is alive, so a request to a destroyed window is
// still visible in the log.
void FakeUi::Record(const std::string &op, std::uintptr_t target, std::vector<std::int64_t> args) {
    calls.push_back({op, target, std::move(args), {}, false});
}

void FakeUi::RecordText(const std::string &op, std::uintptr_t target, const std::wstring &text,
                        std::vector<std::int64_t> args) {
    calls.push_back({op, target, std::move(args), text, true});
}

std::vector<std::string> FakeUi::Ops() const {
    std::vector<std::string> out;
    for (const auto &c : calls)
        out.push_back(c.op);
    return out;
}

std::vector<std::string> FakeUi::Log() const {
    std::vector<std::string> out;
    for (const auto &c : calls)
        out.push_back(c.Describe());
    return out;
}

std::vector<UiCall> FakeUi::CallsOf(const std::string &op) const {
    std::vector<UiCall> out;
    for (const auto &c : calls)
        if (c.op == op)
            out.push_back(c);
    return out;
}

std::vector<UiCall> FakeUi::CallsTo(plat::WindowHandle window) const {
    std::vector<UiCall> out;
    for (const auto &c : calls)
        if (c.target == window)
            out.push_back(c);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Windows

FakeWindow &FakeUi::Window(plat::WindowHandle handle) {
    // Throws for a handle that was never given out, which makes a wrong handle in a test fail at
    // once. A destroyed window is still returned, so its last state can be examined.
    auto it = windows_.find(handle);
    if (it == windows_.end())
        throw std::out_of_range("FakeUi: unknown window " + std::to_string(handle));
    return it->second;
}

const FakeWindow *FakeUi::Find(plat::WindowHandle handle) const {
    auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : &it->second;
}

// The lookup for everything that acts on a window: unknown and destroyed handles both give null.
// The answer can become out of date whenever a sink runs.
FakeWindow *FakeUi::Live(plat::WindowHandle handle) {
    auto it = windows_.find(handle);
    if (it == windows_.end() || it->second.destroyed)
        return nullptr;
    return &it->second;
}

bool FakeUi::Exists(plat::WindowHandle handle) const {
    const FakeWindow *w = Find(handle);
    return w && !w->destroyed;
}

std::vector<plat::WindowHandle> FakeUi::Windows() const {
    std::vector<plat::WindowHandle> out;
    // `order_` keeps destroyed handles too, so they are filtered here. The result is in creation
    // order.
    for (auto h : order_)
        if (Exists(h))
            out.push_back(h);
    return out;
}

std::vector<plat::WindowHandle> FakeUi::Children(plat::WindowHandle parent) const {
    std::vector<plat::WindowHandle> out;
    for (auto h : order_) {
        const FakeWindow *w = Find(h);
        // `parent` holds the owner for a top-level window, so the IsChild test is needed to leave
        // owned windows out.
        if (w && !w->destroyed && w->parent == parent && w->IsChild())
            out.push_back(h);
    }
    return out;
}

std::vector<plat::WindowHandle> FakeUi::WindowsOfKind(plat::WindowKind kind) const {
    std::vector<plat::WindowHandle> out;
    for (auto h : order_) {
        const FakeWindow *w = Find(h);
        if (w && !w->destroyed && w->params.kind == kind)
            out.push_back(h);
    }
    return out;
}

// Compares the whole text and returns the first match in creation order, child controls included;
// 0 means none.
plat::WindowHandle FakeUi::FindByText(const std::wstring &text) const {
    for (auto h : order_) {
        const FakeWindow *w = Find(h);
        if (w && !w->destroyed && w->text == text)
            return h;
    }
    return 0;
}

int FakeUi::LiveWindowCount() const {
    return static_cast<int>(Windows().size());
}

// Sets up the window from the parameters without sending any message to the sink.
plat::WindowHandle FakeUi::CreateWindow(const plat::CreateParams &params) {
    const plat::WindowHandle h = nextWindow_++;
    FakeWindow w;
    w.handle = h;
    w.params = params;
    w.text = params.text;
    w.x = params.x;
    w.y = params.y;
    w.width = params.width;
    w.height = params.height;
    w.style = params.style;
    w.exStyle = params.exStyle;
    // Visibility and the minimised state come from the style only here; later they are separate
    // fields, changed through ApplyShow and FollowOwner.
    w.visible = (params.style & win::WS_VISIBLE) != 0;
    w.iconic = (params.style & win::WS_MINIMIZE) != 0;
    w.parent = params.parent;
    w.sink = params.sink;
    w.bigIcon = params.icon;
    // A window with one icon uses it for both sizes.
    w.smallIcon = params.smallIcon ? params.smallIcon : params.icon;
    // A child window has no menu bar, so a menu given for one is dropped.
    if ((params.style & win::WS_CHILD) == 0)
        w.menu = params.menu;
    windows_[h] = w;
    order_.push_back(h);
    RecordText("CreateWindow", h, params.text,
               {static_cast<int>(params.kind), params.style, params.exStyle, params.x, params.y, params.width,
                params.height, static_cast<std::int64_t>(params.parent), params.id});
    return h;
}

void FakeUi::DestroyTree(plat::WindowHandle handle) {
    FakeWindow *w = Live(handle);
    if (!w)
        return;
    // Windows sends WM_DESTROY to the window first, then destroys its children and owned windows.
    if (w->sink) {
        // Goes straight to the sink instead of through Deliver, so WM_DESTROY does not appear in
        // `deliveries`.
        plat::Message m{win::WM_DESTROY, 0, 0, 0};
        w->sink->HandleMessage(handle, m);
    }
    // The handler may have destroyed this window itself, and then the rest is already done.
    w = Live(handle);
    if (!w)
        return;
    // Marked before the children go, so their WM_DESTROY handlers find the parent already gone and
    // a message they send to it is dropped.
    w->destroyed = true;
    w->visible = false;
    w->timers.clear();
    for (auto h : order_) {
        FakeWindow *other = Live(h);
        // Matches both children and owned windows, since both name this handle in `parent`. Each
        // goes through the whole sequence, with its own WM_DESTROY.
        if (other && other->parent == handle)
            DestroyTree(h);
    }
    if (focus == handle)
        focus = 0;
    if (foreground == handle)
        foreground = 0;
}

void FakeUi::DestroyWindow(plat::WindowHandle window) {
    // Only the window asked for gets a log entry; those destroyed along with it do not.
    Record("DestroyWindow", window);
    DestroyTree(window);
}

std::intptr_t FakeUi::Deliver(plat::WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                              std::intptr_t lParam) {
    FakeWindow *w = Live(window);
    // A message to a destroyed or unknown window answers 0 and is not entered in `deliveries`.
    if (!w)
        return 0;
    // The sink works on this one message object: it leaves its answer in `result`, and default
    // handling uses the fields as the sink left them. The entry in `deliveries` keeps the original
    // parameters.
    plat::Message m{msg, wParam, lParam, 0};
    const bool handled = w->sink && w->sink->HandleMessage(window, m);
    std::intptr_t result = m.result;
    if (!handled) {
        // A sink can destroy its window and still report the message as not handled, so default
        // handling needs a fresh lookup.
        FakeWindow *still = Live(window);
        result = still ? DefaultHandling(*still, m.msg, m.wParam, m.lParam) : 0;
    }
    // Added after handling, so nested messages come first: for a button click, the parent's
    // WM_COMMAND precedes the BM_CLICK that caused it.
    deliveries.push_back({window, msg, wParam, lParam, handled, result});
    return result;
}

// Reached only when the window has no sink or its sink declined the message, so a program's own
// handling replaces what is done here.
std::intptr_t FakeUi::DefaultHandling(FakeWindow &w, std::uint32_t msg, std::uintptr_t wParam,
                                      std::intptr_t lParam) {
    (void)lParam;
    const plat::WindowHandle h = w.handle;
    switch (msg) {
    case win::WM_CLOSE:
        // A sink that handles WM_CLOSE keeps its window open. Otherwise `w` is marked destroyed
        // once this returns.
        DestroyWindow(h);
        return 0;
    case win::WM_SYSCOMMAND:
        // Windows uses the low four bits of this wParam internally, so 0xF022 must still count as
        // SC_MINIMIZE, 0xF020.
        switch (wParam & 0xFFF0) {
        case win::SC_MINIMIZE:
            ApplyShow(w, win::SW_MINIMIZE);
            return 0;
        case win::SC_RESTORE:
            ApplyShow(w, win::SW_RESTORE);
            return 0;
        case win::SC_CLOSE:
            // Sent on as WM_CLOSE, so the sink gets the chance to refuse, as with any other close.
            return Deliver(h, win::WM_CLOSE, 0, 0);
        default:
            return 0;
        }
    case win::WM_CHAR:
        if (w.params.kind == plat::WindowKind::Edit) {
            const wchar_t c = static_cast<wchar_t>(wParam);
            // Code 8 is backspace. Other control characters, such as 13 for Enter, leave the text
            // alone. There is no caret: typing and deleting happen at the end.
            if (c == 8) {
                if (!w.text.empty())
                    w.text.pop_back();
            } else if (c >= 32) {
                w.text += c;
            }
        }
        return 0;
    case plat::kHkmSetHotkey:
        // Keeps the low 16 bits, which kHkmGetHotkey then returns; 0x20341 is stored as 0x0341.
        if (w.params.kind == plat::WindowKind::Hotkey)
            w.hotkey = wParam & 0xFFFF;
        return 0;
    case plat::kHkmGetHotkey:
        return w.params.kind == plat::WindowKind::Hotkey ? static_cast<std::intptr_t>(w.hotkey) : 0;
    case win::BM_CLICK:
        if (w.params.kind == plat::WindowKind::Button && w.parent) {
            // The notification code goes in the high word and the control id in the low word. The
            // mask keeps a negative id out of the high word: -1 becomes 0xFFFF.
            const std::uintptr_t command = (static_cast<std::uintptr_t>(win::BN_CLICKED) << 16) |
                                           (static_cast<std::uint32_t>(w.params.id) & 0xFFFF);
            Deliver(w.parent, win::WM_COMMAND, command, static_cast<std::intptr_t>(h));
        }
        return 0;
    case win::BM_SETSTYLE:
        // Only the low word holds button styles; the window styles above it stay. 0x50010000 with
        // wParam 1 becomes 0x50010001.
        w.style = (w.style & 0xFFFF0000u) | (static_cast<std::uint32_t>(wParam) & 0xFFFFu);
        return 0;
    case win::CB_ADDSTRING:
        if (w.params.kind != plat::WindowKind::ComboBox)
            return -1;
        // `lParam` must point to a null-terminated string. The answer is the index of the new
        // entry.
        w.items.push_back(reinterpret_cast<const wchar_t *>(lParam));
        return static_cast<std::intptr_t>(w.items.size() - 1);
    case win::CB_RESETCONTENT:
        w.items.clear();
        // The old index would refer to an entry that no longer exists.
        w.itemIndex = -1;
        return 0;
    case win::CB_GETCOUNT:
        return static_cast<std::intptr_t>(w.items.size());
    case win::CB_GETCURSEL:
        return w.itemIndex;
    case win::CB_SETCURSEL: {
        const int index = static_cast<int>(wParam);
        // An index outside the list, -1 included, clears the selection. The parent is not notified
        // of a selection made by message; ChooseItem is the one that notifies.
        w.itemIndex = index >= 0 && index < static_cast<int>(w.items.size()) ? index : -1;
        return w.itemIndex;
    }
    default:
        return w.params.kind == plat::WindowKind::ListView ? ListViewHandling(w, msg, wParam, lParam) : 0;
    }
}

std::intptr_t FakeUi::ListViewHandling(FakeWindow &w, std::uint32_t msg, std::uintptr_t wParam,
                                       std::intptr_t lParam) {
    // Only a cast so far. Some messages carry a ListColumn or flags in `lParam`, so `item` may be
    // read only in the cases that receive a ListItem.
    const auto *item = reinterpret_cast<const plat::ListItem *>(lParam);
    const int count = static_cast<int>(w.rows.size());
    switch (msg) {
    case win::LVM_INSERTCOLUMNW:
        // Columns are added at the end. Rows already present do not gain a cell, so columns have
        // to be inserted before the rows that use them.
        w.columns.push_back(reinterpret_cast<const plat::ListColumn *>(lParam)->text);
        w.columnWidths.push_back(reinterpret_cast<const plat::ListColumn *>(lParam)->width);
        return static_cast<std::intptr_t>(w.columns.size() - 1);
    case win::LVM_INSERTITEMW: {
        // A position outside the list means the end: with 3 rows, both -1 and 7 give 3.
        const int at = item->item < 0 || item->item > count ? count : item->item;
        w.rows.insert(w.rows.begin() + at, std::vector<std::wstring>(w.columns.size()));
        // A list without columns makes rows without cells, so there is no first cell to write to.
        if (!w.rows[at].empty() && (item->mask & win::LVIF_TEXT))
            w.rows[at][0] = item->text;
        // Keeps the same row selected when one is inserted at or above it: selection 2 with an
        // insert at 1 becomes 3.
        if (w.selectedRow >= at)
            ++w.selectedRow;
        return at;
    }
    case win::LVM_SETITEMTEXTW: {
        const int row = static_cast<int>(wParam);
        // Checks against the cells of this row, not the current number of columns, because the row
        // may be older than some columns.
        if (row < 0 || row >= count || item->subItem < 0 ||
            item->subItem >= static_cast<int>(w.rows[row].size()))
            return 0;
        w.rows[row][item->subItem] = item->text;
        return 1;
    }
    case win::LVM_DELETEITEM: {
        const int row = static_cast<int>(wParam);
        if (row < 0 || row >= count)
            return 0;
        w.rows.erase(w.rows.begin() + row);
        // The selection goes with a deleted row, or moves up when an earlier one disappears:
        // selection 4 after deleting row 1 is 3. The field is set directly, so the parent gets no
        // notification.
        if (w.selectedRow == row)
            w.selectedRow = -1;
        else if (w.selectedRow > row)
            --w.selectedRow;
        return 1;
    }
    case win::LVM_DELETEALLITEMS:
        w.rows.clear();
        w.selectedRow = -1;
        return 1;
    case win::LVM_GETITEMCOUNT:
        return count;
    case win::LVM_GETNEXTITEM:
        // Supports one question, the selected row searched from the start (wParam -1); anything
        // else answers -1.
        return static_cast<std::intptr_t>(wParam) == -1 && (lParam & win::LVNI_SELECTED) ? w.selectedRow : -1;
    case win::LVM_SETITEMSTATE: {
        const int row = static_cast<int>(wParam);
        if (!(item->stateMask & win::LVIS_SELECTED) || row < 0 || row >= count)
            return 0;
        // Goes through SelectRow so that the parent hears of the change, just as after a click.
        SelectRow(w, item->state & win::LVIS_SELECTED ? row : -1);
        return 1;
    }
    default:
        return 0;
    }
}

void FakeUi::SelectRow(FakeWindow &w, int row) {
    // Choosing the row already selected sends nothing.
    if (w.selectedRow == row)
        return;
    // Set before the notification, so a handler that asks for the selection gets the new row.
    w.selectedRow = row;
    if (w.parent) {
        // Lives on the stack, which is enough because Deliver returns only after the handler has.
        // The handler must not keep the pointer.
        plat::NotifyHeader header{w.handle, static_cast<std::uintptr_t>(w.params.id), win::LVN_ITEMCHANGED};
        Deliver(w.parent, win::WM_NOTIFY, static_cast<std::uintptr_t>(w.params.id),
                reinterpret_cast<std::intptr_t>(&header));
    }
}

void FakeUi::ClickRow(plat::WindowHandle listView, int row) {
    FakeWindow &w = Window(listView);
    // A row outside the list clears the selection, like a click on the empty area.
    SelectRow(w, row >= 0 && row < static_cast<int>(w.rows.size()) ? row : -1);
}

void FakeUi::ChooseItem(plat::WindowHandle comboBox, int index) {
    FakeWindow &w = Window(comboBox);
    // Stored first so that the handler of CBN_SELCHANGE reads the new index. The parent is told
    // even when the index is unchanged.
    w.itemIndex = index;
    if (w.parent)
        Deliver(w.parent, win::WM_COMMAND,
                (static_cast<std::uintptr_t>(win::CBN_SELCHANGE) << 16) |
                    (static_cast<std::uint32_t>(w.params.id) & 0xFFFF),
                static_cast<std::intptr_t>(comboBox));
}

// Sends the key messages alone: no WM_CHAR follows, so an edit control's text changes through
// Type, and `keyStates` is not touched.
void FakeUi::PressKey(plat::WindowHandle window, int virtualKey) {
    Deliver(window, win::WM_KEYDOWN, static_cast<std::uintptr_t>(virtualKey), 1);
    Deliver(window, win::WM_KEYUP, static_cast<std::uintptr_t>(virtualKey), 1);
}

bool FakeUi::ChooseFile(plat::WindowHandle owner, const wchar_t *title, const wchar_t *filter,
                        std::wstring &path) {
    std::wstring text = title;
    // `filter` is a run of null-terminated strings closed by an empty one, hence the step of
    // length plus one. The title Open with the parts Config and *.ini is logged as
    // Open|Config|*.ini.
    for (const wchar_t *part = filter; *part; part += std::wcslen(part) + 1)
        text.append(L"|").append(part);
    RecordText("ChooseFile", owner, text);
    // No prepared answer means the dialog was cancelled, and `path` is left alone. An empty answer
    // also cancels, but it empties `path`.
    if (fileAnswers.empty())
        return false;
    path = fileAnswers.front();
    fileAnswers.pop_front();
    return !path.empty();
}

void FakeUi::ClickButton(plat::WindowHandle button) {
    Deliver(button, win::BM_CLICK, 0, 0);
}

void FakeUi::Type(plat::WindowHandle edit, const std::wstring &chars) {
    for (wchar_t c : chars)
        Deliver(edit, win::WM_CHAR, static_cast<std::uintptr_t>(c), 1);
}

void FakeUi::ClickWindow(plat::WindowHandle window) {
    // wParam 1 is MK_LBUTTON, held while the button goes down and cleared at its release; lParam 0
    // is the client point 0, 0.
    Deliver(window, win::WM_LBUTTONDOWN, 1, 0);
    Deliver(window, win::WM_LBUTTONUP, 0, 0);
}

void FakeUi::DoubleClickWindow(plat::WindowHandle window) {
    // Windows sends a complete single click before the double-click message, so single-click
    // handlers run first here too.
    Deliver(window, win::WM_LBUTTONDOWN, 1, 0);
    Deliver(window, win::WM_LBUTTONUP, 0, 0);
    Deliver(window, win::WM_LBUTTONDBLCLK, 1, 0);
    Deliver(window, win::WM_LBUTTONUP, 0, 0);
}

FakeCanvas *FakeUi::PaintWindow(plat::WindowHandle window) {
    // Tells whether the handler called BeginPaint. If it did not, the result is null and not the
    // canvas of an earlier paint.
    const std::size_t before = canvases.size();
    Deliver(window, win::WM_PAINT, 0, 0);
    return canvases.size() > before ? canvases.back().get() : nullptr;
}

void FakeUi::FireTimer(plat::WindowHandle window, std::uintptr_t id) {
    // No clock runs in this fake. The message is sent whether or not a timer with this id is set.
    Deliver(window, win::WM_TIMER, id, 0);
}

std::intptr_t FakeUi::SendMessage(plat::WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                                  std::intptr_t lParam) {
    Record("SendMessage", window, {msg, static_cast<std::int64_t>(wParam), lParam});
    return Deliver(window, msg, wParam, lParam);
}

// Only queues the message. Anything `lParam` points to must live until ProcessMessages delivers
// it, and if the window is destroyed in between, Deliver drops it.
bool FakeUi::PostMessage(plat::WindowHandle window, std::uint32_t msg, std::uintptr_t wParam,
                         std::intptr_t lParam) {
    Record("PostMessage", window, {msg, static_cast<std::int64_t>(wParam), lParam});
    if (!Live(window))
        return false;
    posted_.push_back({window, msg, wParam, lParam});
    return true;
}

void FakeUi::SetText(plat::WindowHandle window, const std::wstring &text) {
    RecordText("SetText", window, text);
    if (FakeWindow *w = Live(window))
        w->text = text;
}

std::wstring FakeUi::GetText(plat::WindowHandle window) {
    FakeWindow *w = Live(window);
    return w ? w->text : std::wstring();
}

void FakeUi::SetBounds(plat::WindowHandle window, int x, int y, int width, int height) {
    // Stores the new bounds without sending size or move messages to the sink.
    Record("SetBounds", window, {x, y, width, height});
    if (FakeWindow *w = Live(window)) {
        w->x = x;
        w->y = y;
        w->width = width;
        w->height = height;
    }
}

namespace {
struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
};
} // namespace

plat::Rect FakeUi::GetWindowRect(plat::WindowHandle window) {
    FakeWindow *w = Live(window);
    if (!w)
        return {};
    int originX = 0, originY = 0;
    // A child's position counts from the client area of its parent, so the parent's screen
    // position is worked out first, up to the top-level window.
    if (w->IsChild() && w->parent) {
        const plat::Rect parentRect = GetWindowRect(w->parent);
        const plat::Rect parentClient = GetClientRect(w->parent);
        const FakeWindow *p = Find(w->parent);
        // Client origin of the parent: its outer rectangle less its left and top frame.
        const int frameX = (p ? p->width : 0) - parentClient.right;
        const int frameBottomAndTop = (p ? p->height : 0) - parentClient.bottom;
        // The left and right borders are equal, and the bottom border is as wide as they are, so
        // what remains of the height difference is the top frame. A parent at 100, 100 with a
        // border of 4 and a caption of 20 has differences of 8 and 28, which puts its client
        // origin at 104, 124.
        const int side = frameX / 2;
        originX = parentRect.left + side;
        originY = parentRect.top + frameBottomAndTop - side;
    }
    return {originX + w->x, originY + w->y, originX + w->x + w->width, originY + w->y + w->height};
}

plat::Rect FakeUi::GetClientRect(plat::WindowHandle window) {
    FakeWindow *w = Live(window);
    if (!w)
        return {};
    Insets in;
    // WS_CAPTION consists of two bits, and a window with only one of them has a border but no
    // caption, so both must be set.
    const bool caption = (w->style & win::WS_CAPTION) == win::WS_CAPTION;
    int border = 0;
    // The sizing border takes precedence over a fixed one. A child without WS_THICKFRAME gets a
    // border of one pixel, and only with WS_BORDER.
    if (w->style & win::WS_THICKFRAME)
        border = sizeableBorder;
    else if (!w->IsChild() && (w->style & (win::WS_BORDER | win::WS_DLGFRAME)))
        border = fixedBorder;
    else if (w->IsChild() && (w->style & win::WS_BORDER))
        border = 1;
    in.left = in.right = in.bottom = border;
    in.top = border + (caption ? captionHeight : 0) + (w->menu && !w->IsChild() ? menuBarHeight : 0);
    // A window smaller than its frame has an empty client area, not a negative one.
    return {0, 0, std::max(0, w->width - in.left - in.right), std::max(0, w->height - in.top - in.bottom)};
}

void FakeUi::FollowOwner(plat::WindowHandle owner, bool ownerMinimised) {
    for (auto h : order_) {
        FakeWindow *w = Live(h);
        if (!w || w->parent != owner || w->IsChild())
            continue;
        // Marks only windows that were showing, so those the program had hidden before stay hidden
        // when the owner is restored. Only directly owned windows are visited.
        if (ownerMinimised && w->visible) {
            w->visible = false;
            w->hiddenByOwner = true;
        } else if (!ownerMinimised && w->hiddenByOwner) {
            w->visible = true;
            w->hiddenByOwner = false;
        }
    }
}

void FakeUi::ApplyShow(FakeWindow &w, int command) {
    const plat::WindowHandle h = w.handle;
    switch (command) {
    case win::SW_HIDE:
        w.visible = false;
        // An explicit hide cancels the mark, or restoring the owner would show this window again.
        w.hiddenByOwner = false;
        break;
    case win::SW_SHOWNORMAL:
    case win::SW_RESTORE: {
        // Read before the flag is cleared: owned windows come back only when the owner really
        // leaves the minimised state.
        const bool wasIconic = w.iconic;
        w.visible = true;
        w.hiddenByOwner = false;
        w.iconic = false;
        w.maximized = false;
        if (wasIconic)
            FollowOwner(h, false);
        break;
    }
    case win::SW_SHOWMINIMIZED:
    case win::SW_MINIMIZE:
    case win::SW_SHOWMINNOACTIVE:
        // A minimised window still counts as visible; `iconic` alone tells the two states apart.
        w.visible = true;
        w.hiddenByOwner = false;
        // A repeated minimise must not hide owned windows that were shown in the meantime.
        if (!w.iconic) {
            w.iconic = true;
            FollowOwner(h, true);
        }
        break;
    case win::SW_SHOWMAXIMIZED: {
        const bool wasIconic = w.iconic;
        w.visible = true;
        w.hiddenByOwner = false;
        w.iconic = false;
        w.maximized = true;
        if (wasIconic)
            FollowOwner(h, false);
        break;
    }
    default: // SW_SHOW, SW_SHOWNA, SW_SHOWNOACTIVATE
        // Leaves `iconic` and `maximized` alone, so a minimised window shown this way stays
        // minimised.
        w.visible = true;
        w.hiddenByOwner = false;
        break;
    }
}

bool FakeUi::ShowWindow(plat::WindowHandle window, int command) {
    Record("ShowWindow", window, {command});
    FakeWindow *w = Live(window);
    if (!w)
        return false;
    // The answer is the visibility before the command, as in Windows, not whether the command
    // worked.
    const bool wasVisible = w->visible;
    ApplyShow(*w, command);
    return wasVisible;
}

bool FakeUi::IsVisible(plat::WindowHandle window) {
    const FakeWindow *w = Live(window);
    while (w) {
        if (!w->visible)
            return false;
        // The climb through the parents ends at the top-level window. Its owner is not consulted,
        // because FollowOwner has already changed the window's own flag.
        if (!w->IsChild())
            return true;
        w = Live(w->parent);
    }
    return false;
}

bool FakeUi::IsIconic(plat::WindowHandle window) {
    Record("IsIconic", window);
    const FakeWindow *w = Live(window);
    return w && w->iconic;
}

bool FakeUi::SetForegroundWindow(plat::WindowHandle window) {
    Record("SetForegroundWindow", window);
    if (!Live(window))
        return false;
    // Moves neither the focus nor sends activation messages.
    foreground = window;
    return true;
}

plat::WindowHandle FakeUi::GetForegroundWindow() {
    return foreground;
}

void FakeUi::SetFocus(plat::WindowHandle window) {
    Record("SetFocus", window);
    // A request for a destroyed window leaves the focus where it was.
    if (Live(window))
        focus = window;
}

void FakeUi::Invalidate(plat::WindowHandle window) {
    Record("Invalidate", window);
    if (FakeWindow *w = Live(window))
        ++w->invalidations;
}

void FakeUi::SetFont(plat::WindowHandle window, const plat::FontDesc &font) {
    RecordText("SetFont", window, font.face, {font.height, font.bold, font.italic, font.underline});
    if (FakeWindow *w = Live(window)) {
        w->font = font;
        w->hasFont = true;
        // Records the dpi at the time of the call. When `dpi` changes later this value stays,
        // which shows that the font was set for the earlier one.
        w->fontDpi = DpiForWindow(window);
    }
}

void FakeUi::SetStyle(plat::WindowHandle window, std::uint32_t style, std::uint32_t exStyle) {
    Record("SetStyle", window, {style, exStyle});
    if (FakeWindow *w = Live(window)) {
        // Affects the frame that GetClientRect computes. The `visible` and `iconic` fields do not
        // follow the new style bits.
        w->style = style;
        w->exStyle = exStyle;
    }
}

void FakeUi::SetWindowIcons(plat::WindowHandle window, plat::IconHandle big, plat::IconHandle small) {
    Record("SetWindowIcons", window, {static_cast<std::int64_t>(big), static_cast<std::int64_t>(small)});
    if (FakeWindow *w = Live(window)) {
        w->bigIcon = big;
        w->smallIcon = small;
    }
}

int FakeUi::DpiForWindow(plat::WindowHandle) {
    return dpi;
}

void FakeUi::GetCursorPos(int &x, int &y) {
    Record("GetCursorPos", 0, {cursorX, cursorY});
    x = cursorX;
    y = cursorY;
}

short FakeUi::GetKeyState(int virtualKey) {
    auto it = keyStates.find(virtualKey);
    // Keys without an entry are up. The state is logged with the key, so the log shows what the
    // program was told.
    const short state = it == keyStates.end() ? 0 : it->second;
    Record("GetKeyState", 0, {virtualKey, state});
    return state;
}

int FakeUi::SmallIconSize(plat::WindowHandle) {
    // Scales 16 pixels at 96 dpi, with half the divisor added for rounding: 112 dpi gives 1840 /
    // 96 = 19, where plain division would give 18.
    return (16 * dpi + 48) / 96;
}

int FakeUi::ScreenWidth() {
    return screenWidth;
}
int FakeUi::ScreenHeight() {
    return screenHeight;
}
plat::Rect FakeUi::WorkArea(plat::WindowHandle) {
    // An empty work area means that the test set none, and the whole screen is used.
    if (workArea.right <= workArea.left || workArea.bottom <= workArea.top)
        return {0, 0, screenWidth, screenHeight};
    return workArea;
}

// ---------------------------------------------------------------------------------------------
// Menus

FakeMenu &FakeUi::Menu(plat::MenuHandle menu) {
    // Throws for an unknown handle; a destroyed menu is still returned for examination.
    auto it = menus_.find(menu);
    if (it == menus_.end())
        throw std::out_of_range("FakeUi: unknown menu " + std::to_string(menu));
    return it->second;
}

plat::MenuHandle FakeUi::CreateMenu(bool popup) {
    const plat::MenuHandle h = nextMenu_++;
    menus_[h] = FakeMenu{h, popup, false, {}};
    Record("CreateMenu", h, {popup ? 1 : 0});
    return h;
}

void FakeUi::DestroyMenu(plat::MenuHandle menu) {
    Record("DestroyMenu", menu);
    // As in Windows, destroying a menu destroys its submenus (without calls of their own).
    std::function<void(plat::MenuHandle)> destroy = [&](plat::MenuHandle h) {
        auto it = menus_.find(h);
        if (it == menus_.end() || it->second.destroyed)
            return;
        // Marked before its submenus are visited, so a menu reached a second time is skipped.
        it->second.destroyed = true;
        for (const auto &item : it->second.items)
            if (item.submenu)
                destroy(item.submenu);
    };
    destroy(menu);
}

void FakeUi::AppendMenuItem(plat::MenuHandle menu, std::uint32_t flags, int id, plat::MenuHandle submenu,
                            const std::wstring &text) {
    RecordText("AppendMenuItem", menu, text, {flags, id, static_cast<std::int64_t>(submenu)});
    auto it = menus_.find(menu);
    if (it == menus_.end() || it->second.destroyed)
        return;
    // The check mark starts from the flags and then lives in its own field; SetMenuItemChecked
    // changes that field and not `flags`.
    it->second.items.push_back({flags, id, submenu, text, (flags & win::MF_CHECKED) != 0});
}

// Searches depth first, so the first match in menu order wins when an id occurs twice.
const FakeMenuItem *FakeUi::FindItem(plat::MenuHandle menu, int id) const {
    auto it = menus_.find(menu);
    if (it == menus_.end())
        return nullptr;
    for (const auto &item : it->second.items) {
        // Separators and submenu entries are passed over, so a number they happen to carry is not
        // mistaken for a command id.
        if (!(item.flags & win::MF_POPUP) && !(item.flags & win::MF_SEPARATOR) && item.id == id)
            return &item;
        if (item.submenu)
            if (const FakeMenuItem *found = FindItem(item.submenu, id))
                return found;
    }
    return nullptr;
}

void FakeUi::SetMenuItemText(plat::MenuHandle menu, int id, const std::wstring &text) {
    RecordText("SetMenuItemText", menu, text, {id});
    // The cast is sound because this method is not const and the item belongs to this object. An
    // unknown id leaves only the log entry.
    if (auto *item = const_cast<FakeMenuItem *>(FindItem(menu, id)))
        item->text = text;
}

void FakeUi::SetMenuItemChecked(plat::MenuHandle menu, int id, bool checked) {
    Record("SetMenuItemChecked", menu, {id, checked ? 1 : 0});
    if (auto *item = const_cast<FakeMenuItem *>(FindItem(menu, id)))
        item->checked = checked;
}

void FakeUi::SetWindowMenu(plat::WindowHandle window, plat::MenuHandle menu) {
    Record("SetWindowMenu", window, {static_cast<std::int64_t>(menu)});
    if (FakeWindow *w = Live(window))
        w->menu = menu;
}

int FakeUi::TrackPopupMenu(plat::MenuHandle menu, int x, int y, plat::WindowHandle owner) {
    // Logged before the callback, so calls made while the menu is open come after this entry.
    Record("TrackPopupMenu", menu, {x, y, static_cast<std::int64_t>(owner)});
    if (onTrackPopup)
        onTrackPopup(menu, x, y);
    // Read after the callback, which may therefore still add the answer. Without one the result is
    // 0, for nothing chosen.
    int answer = 0;
    if (!popupAnswers.empty()) {
        answer = popupAnswers.front();
        popupAnswers.pop_front();
    }
    return answer;
}

void FakeUi::CollectTree(plat::MenuHandle menu, int depth, std::vector<std::wstring> &out) const {
    auto it = menus_.find(menu);
    if (it == menus_.end())
        return;
    for (const auto &item : it->second.items) {
        // Two spaces per level. A checked command named Sound with id 12 in a submenu gives "
        // Sound [x] #12"; an entry that opens a submenu shows no id.
        std::wstring line(static_cast<std::size_t>(depth) * 2, L' ');
        if (item.flags & win::MF_SEPARATOR) {
            line += L"-";
        } else {
            line += item.text;
            if (item.checked)
                line += L" [x]";
            if (!(item.flags & win::MF_POPUP))
                line += L" #" + std::to_wstring(item.id);
        }
        out.push_back(line);
        if (item.submenu)
            CollectTree(item.submenu, depth + 1, out);
    }
}

std::vector<std::wstring> FakeUi::MenuTree(plat::MenuHandle menu) const {
    std::vector<std::wstring> out;
    CollectTree(menu, 0, out);
    return out;
}

int FakeUi::LiveMenuCount() const {
    int n = 0;
    for (const auto &[h, m] : menus_)
        if (!m.destroyed)
            ++n;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Timers, icons, pictures, tooltips, painting

bool FakeUi::SetTimer(plat::WindowHandle window, std::uintptr_t id, std::uint32_t milliseconds) {
    Record("SetTimer", window, {static_cast<std::int64_t>(id), milliseconds});
    FakeWindow *w = Live(window);
    if (!w)
        return false;
    // A timer with the same id gets the new interval instead of a second entry. FireTimer plays
    // its expiry.
    w->timers[id] = milliseconds;
    return true;
}

void FakeUi::KillTimer(plat::WindowHandle window, std::uintptr_t id) {
    Record("KillTimer", window, {static_cast<std::int64_t>(id)});
    if (FakeWindow *w = Live(window))
        w->timers.erase(id);
}

plat::IconHandle FakeUi::LoadIconResource(const std::wstring &name, int size) {
    RecordText("LoadIconResource", 0, name, {size});
    if (missingResources.count(name))
        return 0;
    // A new handle for each successful load, even of the same resource, so whatever remains in
    // `liveIcons` has not been destroyed.
    const plat::IconHandle h = nextIcon_++;
    liveIcons[h] = {name, size};
    return h;
}

plat::IconHandle FakeUi::CopyIcon(plat::IconHandle icon) {
    Record("CopyIcon", icon);
    auto it = liveIcons.find(icon);
    if (it == liveIcons.end())
        return 0;
    const plat::IconHandle h = nextIcon_++;
    // The copy has a handle of its own and must be destroyed separately; destroying the original
    // does not end it.
    liveIcons[h] = it->second;
    return h;
}

void FakeUi::DestroyIcon(plat::IconHandle icon) {
    Record("DestroyIcon", icon);
    liveIcons.erase(icon);
}

plat::ImageHandle FakeUi::LoadJpegResource(const std::wstring &name) {
    RecordText("LoadJpegResource", 0, name);
    if (missingResources.count(name))
        return 0;
    const plat::ImageHandle h = nextImage_++;
    liveImages[h] = name;
    return h;
}

void FakeUi::FreeImage(plat::ImageHandle image) {
    Record("FreeImage", image);
    liveImages.erase(image);
}

void FakeUi::AddTool(plat::WindowHandle tooltip, plat::WindowHandle control, const std::wstring &text) {
    RecordText("AddTool", tooltip, text, {static_cast<std::int64_t>(control)});
    if (FakeWindow *w = Live(tooltip))
        w->tools.push_back({control, text});
}

std::unique_ptr<plat::IPaintScope> FakeUi::BeginPaint(plat::WindowHandle window) {
    class Painting : public plat::IPaintScope {
      public:
        Painting(FakeUi &ui, plat::WindowHandle window, FakeCanvas *canvas)
            : ui_(ui), window_(window), canvas_(canvas) {}
        // Painting ends when the caller drops the scope object, also on an early return.
        // `openPaints` is back at its earlier value once every scope has gone.
        ~Painting() override {
            ui_.Record("EndPaint", window_);
            --ui_.openPaints;
        }
        plat::ICanvas *Canvas() override { return canvas_; }

      private:
        FakeUi &ui_;
        plat::WindowHandle window_;
        FakeCanvas *canvas_; // kept in ui_.canvases
    };
    Record("BeginPaint", window);
    // The canvas belongs to this object and not to the scope, so a test can read its log after
    // painting. The scope refers back here and must not outlive this object.
    canvases.push_back(std::make_unique<FakeCanvas>(window));
    ++openPaints;
    return std::make_unique<Painting>(*this, window, canvases.back().get());
}

std::uint32_t FakeUi::SysColor(int index) {
    // A colour set by the test comes before the defaults below. Values are in the Windows order,
    // blue in the highest byte: 0xD77800 has blue D7, green 78 and red 0.
    auto it = sysColors.find(index);
    if (it != sysColors.end())
        return it->second;
    switch (index) {
    case 5:
        return 0xFFFFFF; // COLOR_WINDOW
    case 8:
        return 0x000000; // COLOR_WINDOWTEXT
    case 15:
        return 0xF0F0F0; // COLOR_BTNFACE
    case 16:
        return 0xA0A0A0; // COLOR_BTNSHADOW
    case 18:
        return 0x000000; // COLOR_BTNTEXT
    case 20:
        return 0xFFFFFF; // COLOR_BTNHIGHLIGHT
    case 24:
        return 0xE1FFFF; // COLOR_INFOBK
    case 23:
        return 0x000000; // COLOR_INFOTEXT
    case 13:
        return 0xD77800; // COLOR_HIGHLIGHT
    case 14:
        return 0xFFFFFF; // COLOR_HIGHLIGHTTEXT
    case 17:
        return 0x6D6D6D; // COLOR_GRAYTEXT
    default:
        return 0xC0C0C0;
    }
}

std::uint32_t FakeUi::RegisterWindowMessage(const std::wstring &name) {
    RecordText("RegisterWindowMessage", 0, name);
    auto it = registered_.find(name);
    if (it != registered_.end())
        return it->second;
    // The number is taken before the name is stored, so the first name gets 0xC000 and the second
    // 0xC001. Asking again for a known name returns its earlier number.
    const std::uint32_t id = 0xC000 + static_cast<std::uint32_t>(registered_.size());
    registered_[name] = id;
    return id;
}

// ---------------------------------------------------------------------------------------------
// Message loop

int FakeUi::RunMessageLoop() {
    Record("RunMessageLoop", 0);
    inLoop = true;
    loopEndedIdle = false;
    for (;;) {
        // The queue is emptied before each action, so messages posted by one action are handled
        // before the next one runs.
        ProcessMessages();
        // Checked before the actions: after a quit, the remaining ones stay in `loopActions`.
        if (quitRequested)
            break;
        if (loopActions.empty()) {
            // Lets a test tell a loop that ran out of work from one that was ended by Quit.
            loopEndedIdle = true;
            break;
        }
        // Taken off the list before it runs, because an action may add further actions.
        auto action = std::move(loopActions.front());
        loopActions.pop_front();
        action();
    }
    inLoop = false;
    quitRequested = false; // the quit message is consumed by the loop it ended
    return quitCode;
}

void FakeUi::Quit(int exitCode) {
    Record("Quit", 0, {exitCode});
    // Only sets a flag. Messages already queued are still delivered, and a quit requested before
    // the loop starts ends it after its first round.
    quitRequested = true;
    quitCode = exitCode;
}

void FakeUi::ProcessMessages() {
    // A guard against messages that keep posting themselves.
    for (int i = 0; i < 100000 && !posted_.empty(); ++i) {
        // Copied and removed before delivery, since the handler may post more messages or process
        // the queue itself.
        Posted p = posted_.front();
        posted_.pop_front();
        Deliver(p.window, p.msg, p.wParam, p.lParam);
    }
}

} // namespace fake
