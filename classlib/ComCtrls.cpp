/*
 * Wraps two system controls, a hotkey field and a report list, by turning method calls into window
 * messages. The hotkey field keeps its own copy of the value, so it can be set before the window
 * exists; the list keeps only its column table and loses its rows with the window. List events
 * come by two routes: key presses reach the control itself, selection changes arrive through its
 * parent.
 */
#include "ComCtrls.h"

THotKey::THotKey(TComponent *owner) : TControl(owner) {
    SetColor(clWindow);
    SetBounds(0, 0, 121, 19);
}

std::uint16_t THotKey::HotKey() const {
    // While a window exists its answer wins, because the user's typing is not copied back to
    // value_.
    if (plat::IUi *ui = Ui(); HandleAllocated())
        return static_cast<std::uint16_t>(ui->SendMessage(Handle(), plat::kHkmGetHotkey, 0, 0) & 0xFFFF);
    return value_;
}

void THotKey::SetHotKey(std::uint16_t value) {
    value_ = value;
    if (plat::IUi *ui = Ui(); HandleAllocated())
        (void)ui->SendMessage(Handle(), plat::kHkmSetHotkey, value, 0); // the field answers nothing
}

void THotKey::FillCreateParams(plat::CreateParams &params) {
    params.kind = plat::WindowKind::Hotkey;
    params.exStyle = win::WS_EX_CLIENTEDGE;
}

void THotKey::HandleCreated() {
    if (value_ != 0)
        (void)Ui()->SendMessage(Handle(), plat::kHkmSetHotkey, value_, 0); // the field answers nothing
}

TListView::TListView(TComponent *owner) : TControl(owner) {
    SetColor(clWindow);
    SetBounds(0, 0, 250, 150);
}

std::intptr_t TListView::Send(std::uint32_t msg, std::uintptr_t wParam, const void *record) const {
    // Without a window the answer is -1, which Count must not pass on as a number of rows; hence
    // its own check.
    if (!HandleAllocated())
        return -1;
    return Ui()->SendMessage(Handle(), msg, wParam, reinterpret_cast<std::intptr_t>(record));
}

void TListView::FillCreateParams(plat::CreateParams &params) {
    params.kind = plat::WindowKind::ListView;
    params.style = win::LVS_REPORT | win::LVS_SINGLESEL | win::LVS_SHOWSELALWAYS | win::LVS_NOSORTHEADER;
    params.exStyle = win::WS_EX_CLIENTEDGE;
}

void TListView::HandleCreated() {
    // Both answer what they did; a column or style missing shows, and nothing depends on it.
    (void)Ui()->SendMessage(Handle(), win::LVM_SETEXTENDEDLISTVIEWSTYLE, win::LVS_EX_FULLROWSELECT,
                            win::LVS_EX_FULLROWSELECT);
    for (int i = 0; i < columnCount_; ++i) {
        plat::ListColumn column;
        column.mask = win::LVCF_TEXT | win::LVCF_WIDTH;
        column.width = Scale(columns_[i].width);
        column.text = columns_[i].caption;
        (void)Send(win::LVM_INSERTCOLUMNW, static_cast<std::uintptr_t>(i), &column);
    }
}

int TListView::Count() const {
    return HandleAllocated() ? static_cast<int>(Send(win::LVM_GETITEMCOUNT, 0, nullptr)) : 0;
}

// With 3 rows, SetCell(3, 0, ...) finds Count() at 3 and inserts; SetCell(3, 1, ...) then finds 4
// and sets a text. Begin a new row with column 0, since a list view inserts items, not subitems.
void TListView::SetCell(int row, int column, const std::wstring &text) {
    plat::ListItem item;
    item.mask = win::LVIF_TEXT;
    item.item = row;
    item.subItem = column;
    item.text = text.c_str();
    // A row the list view could not take shows as missing; the program goes on.
    (void)Send(row >= Count() ? win::LVM_INSERTITEMW : win::LVM_SETITEMTEXTW,
               static_cast<std::uintptr_t>(row), &item);
}

void TListView::Delete(int row) {
    (void)Send(win::LVM_DELETEITEM, static_cast<std::uintptr_t>(row), nullptr); // false: no such row
}

void TListView::Clear() {
    (void)Send(win::LVM_DELETEALLITEMS, 0, nullptr); // it always succeeds
}

int TListView::Selected() const {
    if (!HandleAllocated())
        return -1;
    return static_cast<int>(Ui()->SendMessage(Handle(), win::LVM_GETNEXTITEM, static_cast<std::uintptr_t>(-1),
                                              win::LVNI_SELECTED));
}

void TListView::Select(int row) {
    plat::ListItem item;
    item.stateMask = win::LVIS_SELECTED | win::LVIS_FOCUSED;
    // stateMask names the bits to change and state their new values: Select(-1) with row 2
    // selected clears both bits on row 2.
    item.state = row < 0 ? 0 : item.stateMask;
    // Row -1 stands for every row: the one selected loses its selection.
    (void)Send(win::LVM_SETITEMSTATE, static_cast<std::uintptr_t>(row < 0 ? Selected() : row), &item);
    if (row >= 0)
        (void)Send(win::LVM_ENSUREVISIBLE, static_cast<std::uintptr_t>(row),
                   nullptr); // scrolls, answers true
}

bool TListView::HandleMessage(plat::WindowHandle window, plat::Message &m) {
    if (m.msg == win::WM_KEYDOWN && OnKeyDown)
        OnKeyDown(this, static_cast<int>(m.wParam)); // the list view moves its selection as well
    return TControl::HandleMessage(window, m);
}

bool TListView::HandleParentNotify(plat::Message &m) {
    // LVN_ITEMCHANGED comes for the row left as well as the row entered, so OnSelectItem can run
    // more than once per move; a handler should read Selected() afresh each time.
    if (m.msg == win::WM_NOTIFY &&
        reinterpret_cast<const plat::NotifyHeader *>(m.lParam)->code == win::LVN_ITEMCHANGED && OnSelectItem)
        OnSelectItem(this);
    return false; // the default answer (0) stands
}
