#include "components/TrayIcon/TrayIcon.h"

#include <algorithm>
#include <iterator>

#include "classlib/Forms.h"
#include "classlib/SysUtils.h"
#include "platform/Messages.h"

namespace {

constexpr wchar_t kCannotCreateIcon[] = L"Cannot Create System Shell Notification Icon";
constexpr wchar_t kCannotRemoveIcon[] = L"Cannot Remove System Shell Notification Icon";

plat::IUi *Ui() {
    return plat::Current().ui;
}

bool NotifyShell(std::uint32_t message, const plat::NotifyIconRecord &record) {
    return plat::Current().shell->NotifyIcon(message, record);
}

plat::WindowHandle ApplicationWindow() {
    return Application ? Application->Handle() : 0;
}

// The hint as the tip holds it: UTF-16 code units. std::wstring holds UTF-16 on Windows and UTF-32
// elsewhere; a code point above U+FFFF takes two units (a surrogate pair) in the tip either way, so
// the tip's limit means the same on both.
std::u16string TipUnits(const std::wstring &text) {
    std::u16string units;
    units.reserve(text.size());
    for (const wchar_t c : text) {
        std::uint32_t code = static_cast<std::uint32_t>(c);
        if (sizeof(wchar_t) > 2 && code > 0xFFFF) {
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
    }
    return units;
}

} // namespace

TTrayIcon::TTrayIcon(TComponent *owner) : TComponent(owner) {
    icon_ = std::make_unique<TIcon>();
    timer_ = new TTimer(this);
    iconIndex_ = 0;
    if (Application)
        icon_->Assign(Application->Icon());
    restoreOn_ = imDoubleClick;
    OnAnimate = [this](TObject *sender) { DoAnimate(sender); };
    popupMenuOn_ = imNone;
    visible_ = false;
    hide_ = true;
    timer_->SetEnabled(false);
    timer_->SetOnTimer(OnAnimate);
    timer_->SetInterval(1000);
    if (!IsDesigning()) {
        iconData_ = {};
        iconData_.cbSize = kNotifyIconDataV1Size;
        iconData_.hWnd = AllocateHWnd(this);
        // The shell tells icons of one window apart by this number; the address makes it unique.
        iconData_.uID = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this));
        iconData_.hIcon = icon_->Handle();
        iconData_.uFlags = win::NIF_MESSAGE | win::NIF_ICON;
        iconData_.uCallbackMessage = WM_TRAYICON;
        hook_ = TWindowHook{this, &TTrayIcon::HookCode};
        // A restarted notification area (Explorer ended and started again) knows no icons; it
        // broadcasts this message to the top-level windows so that they add theirs again.
        taskbarCreated_ = Ui()->RegisterWindowMessage(L"TaskbarCreated");
        UpdateIcon();
    }
}

TTrayIcon::~TTrayIcon() {
    if (!IsDesigning()) {
        if (Application)
            Application->UnhookMainWindow(hook_);
        RemoveIcon();
        DeallocateHWnd(iconData_.hWnd);
    }
    icon_.reset();
    delete timer_;
    timer_ = nullptr;
}

void TTrayIcon::Loaded() {
    TComponent::Loaded();
    if (icons_) {
        timer_->SetEnabled(animate_);
        icons_->GetIcon(iconIndex_, *icon_);
    } else {
        animate_ = false;
        if (Application)
            icon_->Assign(Application->Icon());
    }
    if (addAtLoaded_) {
        // The icon comes with the tip and the image the stored form gave it, in one call.
        addAtLoaded_ = false;
        iconData_.hIcon = icon_->Handle();
        if (!NotifyShell(win::NIM_ADD, iconData_)) {
            if (Application)
                Application->UnhookMainWindow(hook_);
            throw EOutOfResources(kCannotCreateIcon);
        }
        return;
    }
    UpdateIcon();
}

void TTrayIcon::Notification(TComponent *component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == icons_)
        icons_ = nullptr;
    else if (component == popupMenu_)
        popupMenu_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Property writers

void TTrayIcon::SetVisible(bool value) {
    const bool addPending = addAtLoaded_;
    addAtLoaded_ = false;
    visible_ = value;
    if (IsDesigning())
        return;
    if (value) {
        // While a stored form is applied the icon is added at Loaded, once it has its tip and image:
        // one call to the shell (a round trip to another process) on the way to the first window
        // instead of an add and two modifies.
        if (IsLoading())
            addAtLoaded_ = true;
        else if (!NotifyShell(win::NIM_ADD, iconData_))
            throw EOutOfResources(kCannotCreateIcon);
        SetHide(true);
        // Removing first keeps the hook installed once when the icon is added again after the
        // session's end removed it (the hook stayed installed then).
        if (Application) {
            Application->UnhookMainWindow(hook_);
            Application->HookMainWindow(hook_);
        }
    } else {
        if (!addPending && !NotifyShell(win::NIM_DELETE, iconData_)) // an icon not added yet is gone
            throw EOutOfResources(kCannotRemoveIcon);
        SetHide(false);
        if (Application)
            Application->UnhookMainWindow(hook_);
    }
}

void TTrayIcon::SetHint(const std::wstring &value) {
    // The tip holds 64 UTF-16 code units with its terminating NUL: a longer hint is ignored, not cut.
    const std::u16string units = TipUnits(value);
    if (value == hint_ || units.size() >= plat::kNotifyTipUnits)
        return;
    hint_ = value;
    std::fill(std::begin(iconData_.szTip), std::end(iconData_.szTip), u'\0');
    std::copy(units.begin(), units.end(), iconData_.szTip);
    if (hint_.empty())
        iconData_.uFlags &= ~win::NIF_TIP;
    else
        iconData_.uFlags |= win::NIF_TIP;
    UpdateIcon();
}

void TTrayIcon::SetHide(bool value) {
    hide_ = value;
    if (!visible_)
        return;
    plat::IUi *ui = Ui();
    const plat::WindowHandle app = ApplicationWindow();
    if (!app)
        return;
    const bool minimised = ui->IsIconic(app);
    if (minimised && value)
        ui->ShowWindow(app, win::SW_HIDE);
    else if (!minimised && !value)
        ui->ShowWindow(app, win::SW_RESTORE);
}

int TTrayIcon::AnimateInterval() const {
    return static_cast<int>(timer_->Interval());
}

void TTrayIcon::SetAnimateInterval(int value) {
    timer_->SetInterval(static_cast<unsigned>(value));
}

void TTrayIcon::SetAnimate(bool value) {
    if (icons_ || IsLoading())
        animate_ = value;
    if (icons_ && !IsDesigning())
        timer_->SetEnabled(value);
}

// ---------------------------------------------------------------------------------------------
// Actions and icon operations

void TTrayIcon::Minimize() {
    if (Application)
        Application->Minimize();
    if (hide_) {
        const plat::WindowHandle app = ApplicationWindow();
        if (app)
            Ui()->ShowWindow(app, win::SW_HIDE); // hides the taskbar button
    }
    if (OnMinimize)
        OnMinimize(this);
}

void TTrayIcon::Restore() {
    if (Application)
        Application->Restore();
    const plat::WindowHandle app = ApplicationWindow();
    if (app) {
        plat::IUi *ui = Ui();
        ui->ShowWindow(app, win::SW_RESTORE);
        ui->SetForegroundWindow(app);
    }
    if (OnRestore)
        OnRestore(this);
}

void TTrayIcon::PopupAtCursor() {
    int x = 0, y = 0;
    plat::IUi *ui = Ui();
    ui->GetCursorPos(x, y);
    // A notification-area menu closes on a click elsewhere only when a window of ours is in the
    // foreground while it is open, and that window owns it. The active form is the natural one;
    // with the program hidden in the tray there is none, and the hidden window stands in.
    plat::WindowHandle owner = 0;
    if (Screen && Screen->ActiveForm())
        owner = Screen->ActiveForm()->Handle();
    if (!owner)
        owner = Handle();
    if (!owner)
        owner = ApplicationWindow();
    if (owner)
        ui->SetForegroundWindow(owner);
    if (popupMenu_)
        popupMenu_->Popup(x, y, owner);
}

void TTrayIcon::UpdateIcon() {
    if (IsDesigning())
        return;
    iconData_.hIcon = icon_->Handle();
    if (visible_ && !addAtLoaded_)
        NotifyShell(win::NIM_MODIFY, iconData_); // a refused modify changes nothing to report
}

void TTrayIcon::SetIconIndex(int value) {
    iconIndex_ = value;
    if (icons_)
        icons_->GetIcon(value, *icon_);
    UpdateIcon();
}

void TTrayIcon::SetDefaultIcon() {
    if (Application)
        icon_->Assign(Application->Icon());
    UpdateIcon();
}

void TTrayIcon::RemoveIcon() {
    NotifyShell(win::NIM_DELETE, iconData_); // an icon already gone is fine
}

TShiftState TTrayIcon::ShiftStateNow() const {
    TShiftState shift = 0;
    plat::IUi *ui = Ui();
    if (ui->GetKeyState(win::VK_SHIFT) < 0)
        shift |= ssShift;
    if (ui->GetKeyState(win::VK_CONTROL) < 0)
        shift |= ssCtrl;
    if (ui->GetKeyState(win::VK_MENU) < 0)
        shift |= ssAlt;
    return shift;
}

bool TTrayIcon::AppHook(plat::Message &message) {
    if (message.msg == win::WM_SYSCOMMAND) {
        // Compared whole: the low four bits are the system's own and make another command.
        if (message.wParam == win::SC_MINIMIZE)
            Minimize();
        else if (message.wParam == win::SC_RESTORE)
            Restore();
    }
    return false;
}

bool TTrayIcon::HookCode(void *data, plat::Message &message) {
    return static_cast<TTrayIcon *>(data)->AppHook(message);
}

// ---------------------------------------------------------------------------------------------
// The hidden window

bool TTrayIcon::HandleMessage(plat::WindowHandle window, plat::Message &message) {
    // Messages sent while the window is being created find no handle stored yet: they take the
    // system's default handling. From then on every message is the component's.
    if (window == 0 || window != iconData_.hWnd)
        return false;
    message.result = 0;
    WndProc(message);
    return true;
}

void TTrayIcon::WndProc(plat::Message &message) {
    switch (message.msg) {
    case win::WM_QUERYENDSESSION:
        message.result = 1; // log-off and shut-down may go ahead
        break;
    case win::WM_ENDSESSION:
        RemoveIcon(); // Visible keeps its value
        break;
    case WM_TRAYICON:
        HandleNotification(message.lParam);
        break;
    default:
        if (taskbarCreated_ != 0 && message.msg == taskbarCreated_)
            TaskbarCreated();
        break;
    }
    Dispatch(message);
}

void TTrayIcon::Dispatch(plat::Message &) {}

void TTrayIcon::HandleNotification(std::intptr_t mouseMessage) {
    // The position is where the cursor is now, read right after the key state.
    int x = 0, y = 0;
    const auto take = [&](TShiftState button) {
        const TShiftState shift = ShiftStateNow() | button;
        Ui()->GetCursorPos(x, y);
        return shift;
    };
    switch (mouseMessage) {
    case win::WM_MOUSEMOVE:
        if (OnClick) {
            const TShiftState shift = take(0);
            DoMouseMove(shift, x, y);
        }
        break;
    case win::WM_LBUTTONDOWN: {
        const TShiftState shift = take(ssLeft);
        DoMouseDown(mbLeft, shift, x, y);
        break;
    }
    case win::WM_LBUTTONUP: {
        const TShiftState shift = take(ssLeft);
        if (OnClick)
            DoClick();
        DoMouseUp(mbLeft, shift, x, y);
        if (restoreOn_ == imLeftClickUp)
            Restore();
        if (popupMenuOn_ == imLeftClickUp)
            PopupAtCursor();
        break;
    }
    case win::WM_LBUTTONDBLCLK:
        DoDblClick();
        if (restoreOn_ == imLeftDoubleClick)
            Restore();
        if (popupMenuOn_ == imLeftDoubleClick)
            PopupAtCursor();
        break;
    case win::WM_RBUTTONDOWN: {
        const TShiftState shift = take(ssRight);
        DoMouseDown(mbRight, shift, x, y);
        break;
    }
    case win::WM_RBUTTONUP: {
        const TShiftState shift = take(ssRight);
        DoMouseUp(mbRight, shift, x, y);
        if (restoreOn_ == imRightClickUp)
            Restore();
        if (popupMenuOn_ == imRightClickUp)
            PopupAtCursor();
        break;
    }
    case win::WM_RBUTTONDBLCLK:
        DoDblClick();
        if (restoreOn_ == imRightDoubleClick)
            Restore();
        if (popupMenuOn_ == imRightDoubleClick)
            PopupAtCursor();
        break;
    case win::WM_MBUTTONDOWN: {
        const TShiftState shift = take(ssMiddle);
        DoMouseDown(mbMiddle, shift, x, y);
        break;
    }
    case win::WM_MBUTTONUP: {
        const TShiftState shift = take(ssMiddle);
        DoMouseUp(mbMiddle, shift, x, y);
        break;
    }
    case win::WM_MBUTTONDBLCLK:
        DoDblClick();
        break;
    default:
        break;
    }
}

void TTrayIcon::TaskbarCreated() {
    // The new notification area has none of the old icons: add ours again with its tip and image.
    // Nobody can be told if this fails; the icon is then simply missing, as it was.
    if (visible_ && !IsDesigning())
        NotifyShell(win::NIM_ADD, iconData_);
}

// ---------------------------------------------------------------------------------------------
// Gestures

void TTrayIcon::DoClick() {
    if (restoreOn_ == imClick)
        Restore();
    if (popupMenuOn_ == imClick)
        PopupAtCursor();
    if (OnClick)
        OnClick(this);
}

void TTrayIcon::DoDblClick() {
    if (restoreOn_ == imDoubleClick)
        Restore();
    if (popupMenuOn_ == imDoubleClick)
        PopupAtCursor();
    if (OnDblClick)
        OnDblClick(this);
}

void TTrayIcon::DoMouseMove(TShiftState shift, int x, int y) {
    if (OnMuuseMove)
        OnMuuseMove(this, shift, x, y);
}

void TTrayIcon::DoMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (restoreOn_ == imMouseDown)
        Restore();
    if (popupMenuOn_ == imMouseDown)
        PopupAtCursor();
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TTrayIcon::DoMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (restoreOn_ == imMouseUp)
        Restore();
    if (popupMenuOn_ == imMouseUp)
        PopupAtCursor();
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TTrayIcon::DoAnimate(TObject *) {
    if (!icons_)
        return;
    if (iconIndex_ < icons_->Count() - 1)
        ++iconIndex_;
    else
        iconIndex_ = 0;
    SetIconIndex(iconIndex_);
}

bool TTrayIcon::ShowBalloon(const std::wstring &title, const std::wstring &text) {
    if (!visible_ || !iconData_.hWnd)
        return false;
    return plat::Current().shell->NotifyBalloon(iconData_, title, text);
}
