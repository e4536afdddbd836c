#include "Menus.h"

#include <algorithm>

#include "platform/Messages.h"

namespace {

// Command ids of menu items: unique in the process, clear of the dialog ids IDOK and IDCANCEL and
// of the control ids of the forms' children.
int g_nextCommand = 1000;

int NextCommand() {
    const int id = g_nextCommand++;
    if (g_nextCommand > 0xFFFF)
        g_nextCommand = 1000;
    return id;
}

// Windows menus take "&" as the mark of an accelerator letter; the captions here show it as itself.
std::wstring MenuText(const std::wstring &caption) {
    std::wstring out;
    for (wchar_t c : caption) {
        if (c == L'&')
            out += L'&';
        out += c;
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TMenuItem

TMenuItem::TMenuItem(TComponent *owner) : TComponent(owner), command_(NextCommand()) {}

TMenuItem::~TMenuItem() {
    for (TMenuItem *child : items_)
        child->parentItem_ = nullptr;
    items_.clear();
    if (parentItem_) {
        auto &siblings = parentItem_->items_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        // A menu whose owner is going away is not built again for each item that leaves it.
        const bool ownerGoing = Owner() && (Owner()->ComponentState() & csDestroying);
        if (TMenu *menu = parentItem_->RootMenu();
            menu && menu->Handle() != plat::MenuHandle{} && !ownerGoing)
            menu->Rebuild();
        parentItem_ = nullptr;
    }
}

TMenu *TMenuItem::RootMenu() const {
    const TMenuItem *item = this;
    while (item->parentItem_)
        item = item->parentItem_;
    return item->menu_;
}

std::wstring TMenuItem::ItemText() const {
    std::wstring text = showAccelChar_ ? caption_ : MenuText(caption_);
    if (!shortCut_.empty())
        text += L"\t" + shortCut_;
    return text;
}

void TMenuItem::SetShortCutText(const std::wstring &text) {
    if (text == shortCut_)
        return;
    shortCut_ = text;
    TextChanged();
}

void TMenuItem::SetShowAccelChar(bool v) {
    if (v == showAccelChar_)
        return;
    showAccelChar_ = v;
    TextChanged();
}

void TMenuItem::TextChanged() {
    if (handle_ != plat::MenuHandle{} && !IsLine() && items_.empty())
        plat::Current().ui->SetMenuItemText(handle_, command_, ItemText());
    else if (TMenu *menu = RootMenu(); handle_ != plat::MenuHandle{} && menu && !IsLine())
        menu->Rebuild(); // a submenu's title
}

void TMenuItem::SetCaption(const wchar_t *caption) {
    SetCaption(std::wstring(caption));
}

void TMenuItem::SetCaption(const std::wstring &caption) {
    if (caption == caption_)
        return;
    const bool wasLine = IsLine();
    caption_ = caption;
    if (handle_ == plat::MenuHandle{})
        return;
    TMenu *menu = RootMenu();
    if (wasLine != IsLine() || !items_.empty()) {
        // A separator turning into an item (or a submenu's title) needs the menu built again.
        if (menu)
            menu->Rebuild();
        return;
    }
    plat::Current().ui->SetMenuItemText(handle_, command_, ItemText());
}

void TMenuItem::SetChecked(bool checked) {
    if (checked == checked_)
        return;
    checked_ = checked;
    if (handle_ != plat::MenuHandle{} && items_.empty() && !IsLine())
        plat::Current().ui->SetMenuItemChecked(handle_, command_, checked_);
}

void TMenuItem::Click() {
    if (autoCheck_)
        SetChecked(!checked_);
    if (OnClick)
        OnClick(this);
}

void TMenuItem::Add(TMenuItem *item) {
    if (!item || item == this)
        return;
    if (item->parentItem_) {
        auto &old = item->parentItem_->items_;
        old.erase(std::remove(old.begin(), old.end(), item), old.end());
    }
    items_.push_back(item);
    item->parentItem_ = this;
    if (TMenu *menu = RootMenu(); menu && menu->Handle() != plat::MenuHandle{})
        menu->Rebuild();
}

TMenuItem *TMenuItem::FindCommand(int command) {
    if (command_ == command && parentItem_)
        return this;
    for (TMenuItem *child : items_)
        if (TMenuItem *found = child->FindCommand(command))
            return found;
    return nullptr;
}

void TMenuItem::Build(plat::MenuHandle into) {
    plat::IUi *ui = plat::Current().ui;
    handle_ = into;
    subHandle_ = {};
    if (IsLine()) {
        ui->AppendMenuItem(into, win::MF_SEPARATOR, 0, {}, L"");
        return;
    }
    const std::uint32_t checked = checked_ ? win::MF_CHECKED : 0;
    if (!items_.empty()) {
        subHandle_ = ui->CreateMenu(true);
        for (TMenuItem *child : items_)
            child->Build(subHandle_);
        ui->AppendMenuItem(into, win::MF_POPUP | checked, command_, subHandle_, ItemText());
        return;
    }
    ui->AppendMenuItem(into, win::MF_STRING | checked, command_, {}, ItemText());
}

void TMenuItem::Forget() {
    handle_ = {};
    subHandle_ = {};
    for (TMenuItem *child : items_)
        child->Forget();
}

// ---------------------------------------------------------------------------------------------
// TMenu

TMenu::TMenu(TComponent *owner) : TComponent(owner), root_(nullptr) {
    root_.menu_ = this;
}

TMenu::~TMenu() {
    if (window_)
        plat::Current().ui->SetWindowMenu(window_, {});
    handle_.Reset(); // its submenus go with it
    root_.Forget();
}

void TMenu::Rebuild() {
    plat::IUi *ui = plat::Current().ui;
    root_.Forget();
    TOwnedMenu built(ui->CreateMenu(IsPopup()));
    root_.handle_ = {};
    for (TMenuItem *item : root_.items_)
        item->Build(built.Get());
    // The new menu goes on the window before the old one is destroyed.
    if (window_)
        ui->SetWindowMenu(window_, built.Get());
    handle_.Swap(built); // the old menu goes with `built`
}

bool TMenu::DispatchCommand(int command) {
    TMenuItem *item = root_.FindCommand(command);
    if (!item)
        return false;
    item->Click();
    return true;
}

// ---------------------------------------------------------------------------------------------
// TPopupMenu

void TPopupMenu::Popup(int x, int y, plat::WindowHandle owner) {
    plat::IUi *ui = plat::Current().ui;
    if (Handle() == plat::MenuHandle{})
        Rebuild();
    if (const TApplicationServices *app = TApplicationServices::Registered(); !owner && app)
        owner = app->OwnerWindow();
    const int chosen = ui->TrackPopupMenu(Handle(), x, y, owner);
    // A notification-area menu needs it for the system to switch tasks properly afterwards. If it
    // cannot be posted nothing is lost but that.
    (void)ui->PostMessage(owner, win::WM_NULL, 0, 0);
    if (chosen)
        DispatchCommand(chosen);
}
