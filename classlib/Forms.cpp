#include "Forms.h"

#include <algorithm>
#include <cxxabi.h>
#include <exception>
#include <memory>

#include "platform/Messages.h"

TApplication *Application = nullptr;

namespace {
TScreen g_screen;

std::wstring Widen(const char *text) {
    std::wstring out;
    for (const char *p = text; p && *p; ++p)
        out += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return out;
}
} // namespace

TScreen *Screen = &g_screen;

// ---------------------------------------------------------------------------------------------
// TForm

TForm::TForm(TComponent *owner) : TWinControl(owner) {
    visible_ = false; // forms are created hidden
    parentFont_ = false;
    SetBounds(0, 0, 320, 240);
}

TForm::~TForm() {
    if (Screen && Screen->ActiveForm() == this)
        Screen->SetActiveForm(nullptr);
    if (menu_) {
        if (HandleAllocated())
            Ui()->SetWindowMenu(Handle(), {});
        menu_->SetWindow(0);
    }
    if (Application)
        Application->FormDestroyed(this);
}

void TForm::StylesFor(std::uint32_t &style, std::uint32_t &exStyle) const {
    style = 0;
    exStyle = win::WS_EX_CONTROLPARENT;
    const bool sysMenu = (borderIcons_ & biSystemMenu) != 0;
    auto boxes = [&] {
        if (!sysMenu)
            return;
        style |= win::WS_SYSMENU;
        if (borderIcons_ & biMinimize)
            style |= win::WS_MINIMIZEBOX;
        if (borderIcons_ & biMaximize)
            style |= win::WS_MAXIMIZEBOX;
    };
    switch (borderStyle_) {
    case bsNone:
        style = win::WS_POPUP;
        break;
    case bsSingle:
        style = win::WS_CAPTION;
        boxes();
        break;
    case bsSizeable:
        style = win::WS_CAPTION | win::WS_THICKFRAME;
        boxes();
        break;
    case bsDialog:
        // A dialog frame: caption and close box only, no minimise or maximise box.
        style = win::WS_POPUP | win::WS_CAPTION | win::DS_MODALFRAME;
        if (sysMenu)
            style |= win::WS_SYSMENU;
        exStyle |= win::WS_EX_DLGMODALFRAME;
        break;
    case bsToolWindow:
        style = win::WS_CAPTION | (sysMenu ? win::WS_SYSMENU : 0);
        exStyle |= win::WS_EX_TOOLWINDOW;
        break;
    case bsSizeToolWin:
        style = win::WS_CAPTION | win::WS_THICKFRAME | (sysMenu ? win::WS_SYSMENU : 0);
        exStyle |= win::WS_EX_TOOLWINDOW;
        break;
    }
    if ((borderIcons_ & biHelp) && sysMenu &&
        (borderStyle_ == bsDialog || !(borderIcons_ & (biMinimize | biMaximize))))
        exStyle |= win::WS_EX_CONTEXTHELP;
    style |= win::WS_CLIPCHILDREN;
}

void TForm::SetBorderStyle(TFormBorderStyle v) {
    if (v == borderStyle_)
        return;
    borderStyle_ = v;
    std::uint32_t style, exStyle;
    StylesFor(style, exStyle);
    SetWindowStyle(style, exStyle);
}

void TForm::SetBorderIcons(TBorderIcons v) {
    if (v == borderIcons_)
        return;
    borderIcons_ = v;
    std::uint32_t style, exStyle;
    StylesFor(style, exStyle);
    SetWindowStyle(style, exStyle);
}

void TForm::FillCreateParams(plat::CreateParams &params) {
    params.kind = plat::WindowKind::Frame;
    StylesFor(params.style, params.exStyle);
    params.parent = Application ? Application->Handle() : 0; // the owner: the application window
    const TIcon *icon = !icon_.Empty() ? &icon_ : Application ? &Application->Icon() : nullptr;
    params.icon = icon ? icon->Handle() : plat::IconHandle{};
    // The small image from the same resource at its own size, so that the system need not shrink
    // the big one (the resource holds the sizes of each scaling).
    if (icon && !icon->ResourceName().empty()) {
        smallIcon_.LoadResource(icon->ResourceName(), Ui()->SmallIconSize(params.parent));
        params.smallIcon = smallIcon_.Handle();
    }
    params.menu = menu_ ? menu_->Handle() : plat::MenuHandle{}; // built by CreateHandle
    // A form centred on the screen at its first showing gets its window there, so that the showing
    // need not move it (each move of a top-level window is a round of work for the system). Where it
    // is stored (Left, Top) changes only when it is placed.
    if (!placedOnce_ && position_ == poScreenCenter) {
        CentreOnScreen(params.width, params.height, params.x, params.y);
        KeepTitleBarInWorkArea(params.width, params.height, params.x, params.y);
    }
}

void TForm::CentreOnScreen(int width, int height, int &x, int &y) {
    plat::IUi *ui = plat::Current().ui;
    x = (ui->ScreenWidth() - width) / 2;
    y = (ui->ScreenHeight() - height) / 2;
}

void TForm::KeepTitleBarInWorkArea(int width, int height, int &x, int &y) const {
    const plat::Rect area = Ui()->WorkArea(HandleAllocated() ? Handle() : 0);
    const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    if (width <= areaWidth && height <= areaHeight)
        return;
    x = width > areaWidth ? area.left : std::clamp(x, area.left, area.right - width);
    y = height > areaHeight ? area.top : std::clamp(y, area.top, area.bottom - height);
}

void TForm::FitIntoWorkArea() {
    plat::IUi *ui = Ui();
    if (!HandleAllocated() || !placedOnce_ || ui->IsIconic(Handle()))
        return; // placed when first shown; a minimised window is placed again when restored
    const plat::Rect outer = ui->GetWindowRect(Handle());
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    int x = outer.left, y = outer.top;
    KeepTitleBarInWorkArea(width, height, x, y);
    if (x != outer.left || y != outer.top)
        SetBoundsExactly(Unscale(x), Unscale(y), Width(), Height(), {x, y, x + width, y + height});
}

void TForm::FrameSize(int &width, int &height) const {
    width = height = 0;
    if (!HandleAllocated())
        return; // no frame to measure yet
    plat::IUi *ui = Ui();
    const plat::Rect outer = ui->GetWindowRect(Handle());
    const plat::Rect client = ui->GetClientRect(Handle());
    width = Unscale((outer.right - outer.left) - (client.right - client.left));
    height = Unscale((outer.bottom - outer.top) - (client.bottom - client.top));
}

void TForm::ApplyClientSize() {
    // Without a window the client size waits for it: CreateHandle applies it with the real frame.
    if (clientWidth_ < 0 || clientHeight_ < 0 || !HandleAllocated())
        return;
    // In device pixels, so that the client area is exactly the designed one scaled: the frame does
    // not scale with the DPI the way the layout does.
    plat::IUi *ui = Ui();
    const plat::Rect outer = ui->GetWindowRect(Handle());
    const plat::Rect client = ui->GetClientRect(Handle());
    const int width = Scale(clientWidth_) + (outer.right - outer.left) - (client.right - client.left);
    const int height = Scale(clientHeight_) + (outer.bottom - outer.top) - (client.bottom - client.top);
    if (width == outer.right - outer.left && height == outer.bottom - outer.top)
        return;
    const int x = outer.left, y = outer.top; // the size changes, not the place
    SetBoundsExactly(Left(), Top(), Unscale(width), Unscale(height), {x, y, x + width, y + height});
    Invalidate();
}

void TForm::SetClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    ApplyClientSize();
}

int TForm::ClientWidth() const {
    if (!HandleAllocated() && clientWidth_ >= 0)
        return clientWidth_; // waits for the window
    int frameWidth, frameHeight;
    FrameSize(frameWidth, frameHeight);
    return Width() - frameWidth;
}

int TForm::ClientHeight() const {
    if (!HandleAllocated() && clientHeight_ >= 0)
        return clientHeight_;
    int frameWidth, frameHeight;
    FrameSize(frameWidth, frameHeight);
    return Height() - frameHeight;
}

void TForm::SetMenu(TMainMenu *menu) {
    if (menu == menu_)
        return;
    if (menu_)
        menu_->SetWindow(0);
    menu_ = menu;
    if (!HandleAllocated())
        return;
    if (menu_) {
        menu_->SetWindow(Handle());
        menu_->Rebuild();
    } else {
        Ui()->SetWindowMenu(Handle(), {});
    }
}

void TForm::CreateHandle() {
    if (HandleAllocated())
        return;
    if (menu_)
        menu_->Rebuild(); // the bar goes with the window (FillCreateParams)
    TControl::CreateHandle();
    if (!HandleAllocated())
        return;
    if (menu_)
        menu_->SetWindow(Handle());
    ApplyClientSize(); // now with the real frame (and menu bar)
    CreateChildHandles();
    if (Visible())
        Ui()->ShowWindow(Handle(), win::SW_SHOW);
}

void TForm::DoCreate() {
    if (created_)
        return;
    created_ = true;
    if (OnCreate)
        OnCreate(this);
}

void TForm::PlaceFirstTime() {
    placedOnce_ = true;
    plat::IUi *ui = Ui();
    if (position_ == poDesigned)
        return; // without a window there is no screen to place on
    int width = Scale(Width());
    int height = Scale(Height());
    if (HandleAllocated()) {
        // The window's own size: the stored one, scaled back, may be a pixel off at other DPIs.
        const plat::Rect outer = ui->GetWindowRect(Handle());
        width = outer.right - outer.left;
        height = outer.bottom - outer.top;
    }
    int x, y;
    CentreOnScreen(width, height, x, y);
    if (position_ == poMainFormCenter) {
        TForm *main = Application ? Application->MainForm() : nullptr;
        if (main && main != this) {
            const int mainLeft = main->Scale(main->Left()), mainTop = main->Scale(main->Top());
            x = std::max(0, mainLeft + (main->Scale(main->Width()) - width) / 2);
            y = std::max(0, mainTop + (main->Scale(main->Height()) - height) / 2);
        }
    }
    KeepTitleBarInWorkArea(width, height, x, y);
    // The stored place may round at other DPIs; the window goes exactly where it was computed (a
    // window made there already stays).
    const plat::Rect place{x, y, x + width, y + height};
    if (HandleAllocated() && ui->GetWindowRect(Handle()) == place)
        StoreBounds(Unscale(x), Unscale(y), Width(), Height());
    else
        SetBoundsExactly(Unscale(x), Unscale(y), Width(), Height(), place);
}

void TForm::SetVisible(bool visible) {
    // A form created without its window (one that is not shown at start) gets it when first shown.
    if (visible && !HandleAllocated())
        CreateHandle();
    if (visible && !placedOnce_)
        PlaceFirstTime();
    if (visible == visible_)
        return;
    visible_ = visible;
    if (HandleAllocated())
        Ui()->ShowWindow(Handle(), visible ? win::SW_SHOW : win::SW_HIDE);
}

void TForm::Show() {
    SetVisible(true);
    if (HandleAllocated() && Ui()->IsIconic(Handle()))
        Ui()->ShowWindow(Handle(), win::SW_RESTORE);
    BringToFront();
}

void TForm::Hide() {
    SetVisible(false);
}

void TForm::BringToFront() {
    if (HandleAllocated())
        Ui()->SetForegroundWindow(Handle());
}

bool TForm::Showing() const {
    if (HandleAllocated())
        return Ui()->IsVisible(Handle());
    return Visible();
}

void TForm::Close() {
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == caNone)
        return;
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case caMinimize:
        if (HandleAllocated())
            Ui()->ShowWindow(Handle(), win::SW_MINIMIZE);
        break;
    default: // caHide; caFree too: forms here live until the program ends
        Hide();
        break;
    }
}

void TForm::SetActiveControl(TControl *control) {
    activeControl_ = control;
    if (control && control->HandleAllocated())
        Ui()->SetFocus(control->Handle());
}

bool TForm::FocusControl() {
    const auto focusable = [](const TControl *c) {
        return c->HandleAllocated() && c->Visible() && c->Enabled();
    };
    // The control that had the focus last, else the first of the lowest TabOrder, in the order the
    // controls were placed.
    TControl *target = activeControl_ && focusable(activeControl_) ? activeControl_ : nullptr;
    if (!target)
        for (TControl *c : Controls())
            if (c->IsTabStop() && focusable(c) && (!target || c->TabOrder() < target->TabOrder()))
                target = c;
    if (!target)
        return false;
    Ui()->SetFocus(target->Handle());
    return true;
}

TControl *TForm::DefaultButton() const {
    std::vector<const TWinControl *> pending{this};
    while (!pending.empty()) {
        const TWinControl *container = pending.back();
        pending.pop_back();
        for (TControl *c : container->Controls()) {
            if (c->IsDefaultButton() && c->Visible() && c->Enabled() && c->HandleAllocated())
                return c;
            if (const TWinControl *inner = c->AsWinControl())
                pending.push_back(inner);
        }
    }
    return nullptr;
}

void TForm::ChildDestroyed(TControl *control) {
    if (activeControl_ == control)
        activeControl_ = nullptr;
}

plat::WindowHandle TForm::HintTooltip(bool make) {
    if (make && !tooltip_ && HandleAllocated()) {
        plat::CreateParams p;
        p.kind = plat::WindowKind::Tooltip;
        p.style = win::WS_POPUP | win::TTS_ALWAYSTIP | win::TTS_NOPREFIX;
        p.parent = Handle();
        tooltip_ = Ui()->CreateWindow(p);
    }
    return tooltip_;
}

void TForm::Paint(TCanvas &canvas) {
    canvas.Brush.SetColor(Color());
    canvas.FillRect(ClientRect());
}

void TForm::Notification(TComponent *component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == menu_)
        menu_ = nullptr;
    if (component == activeControl_)
        activeControl_ = nullptr;
}

bool TForm::HandleMessage(plat::WindowHandle window, plat::Message &m) {
    plat::IUi *ui = Ui();
    switch (m.msg) {
    case win::WM_CLOSE:
        Close();
        m.result = 0;
        return true;
    case win::WM_QUERYENDSESSION:
    case win::WM_ENDSESSION:
        // The system sends these to every top-level window; the application answers for all.
        if (Application)
            return Application->DispatchAppMessage(m);
        break;
    case win::WM_SYSCOMMAND:
        // The main form's minimise command goes to the application window's handling, code unchanged,
        // so that its hooks see it; the application minimises as a whole.
        if ((m.wParam & 0xFFF0) == win::SC_MINIMIZE && Application && Application->MainForm() == this) {
            plat::Message forwarded{win::WM_SYSCOMMAND, m.wParam, m.lParam, 0};
            Application->DispatchAppMessage(forwarded);
            m.result = 0;
            return true;
        }
        break;
    case win::WM_ACTIVATE:
        if (win::LoWord(m.wParam) != win::WA_INACTIVE) {
            if (Screen)
                Screen->SetActiveForm(this);
            if (win::HiWord(m.wParam) == 0 && FocusControl()) {
                m.result = 0;
                return true;
            }
        }
        break;
    case win::WM_SETFOCUS:
        // The window itself got the focus (activated while minimised, or brought forward by the
        // application): it passes it on to its control.
        if (window == Handle() && FocusControl()) {
            m.result = 0;
            return true;
        }
        break;
    case win::WM_COMMAND:
        // A menu command arrives without a control window.
        if (m.lParam == 0 && menu_ && win::HiWord(m.wParam) == 0 &&
            menu_->DispatchCommand(win::LoWord(m.wParam))) {
            m.result = 0;
            return true;
        }
        break;
    case win::DM_GETDEFID:
        if (const TControl *button = DefaultButton()) {
            m.result =
                static_cast<std::intptr_t>(win::MakeWParam(static_cast<std::uint32_t>(button->ControlId()),
                                                           static_cast<std::uint32_t>(win::DC_HASDEFID)));
            return true;
        }
        break;
    case win::WM_DPICHANGED:
        // Moved to a monitor with another scaling: the whole layout again at the new DPI (fonts
        // too), in the rectangle the system suggests.
        if (HandleAllocated() && window == Handle() && m.lParam != 0) {
            const plat::Rect suggested = *reinterpret_cast<const plat::Rect *>(m.lParam);
            const int width = suggested.right - suggested.left, height = suggested.bottom - suggested.top;
            SetBoundsExactly(Unscale(suggested.left), Unscale(suggested.top), Unscale(width), Unscale(height),
                             suggested);
            if (!smallIcon_.Empty()) {
                // The title bar's image again at the small-icon size of the new DPI; the old one
                // goes only once the window holds the new one.
                TIcon fresh;
                fresh.LoadResource(smallIcon_.ResourceName(), ui->SmallIconSize(Handle()));
                const TIcon *icon = !icon_.Empty() ? &icon_ : Application ? &Application->Icon() : nullptr;
                ui->SetWindowIcons(Handle(), icon ? icon->Handle() : plat::IconHandle{}, fresh.Handle());
                smallIcon_.Swap(fresh);
            }
            MirrorFont();
            Invalidate();
            RescaleChildrenForDpi();
            m.result = 0;
            return true;
        }
        break;
    case win::WM_DISPLAYCHANGE:
        // Another resolution: a window now larger than the screen keeps its title bar on it. Passed
        // on: the controls need not know, and the default handling does nothing with it.
        if (window == Handle())
            FitIntoWorkArea();
        break;
    case win::WM_MOVE:
    case win::WM_SIZE:
        // The user moved or sized the window: keep the stored place (not while minimised).
        if (!Mirroring() && HandleAllocated() && window == Handle() &&
            !(m.msg == win::WM_SIZE && m.wParam == win::SIZE_MINIMIZED)) {
            const plat::Rect r = ui->GetWindowRect(window);
            if (r.left > -30000 && r.top > -30000) {
                StoreBounds(Unscale(r.left), Unscale(r.top), Unscale(r.right - r.left),
                            Unscale(r.bottom - r.top));
            }
        }
        break;
    default:
        break;
    }
    return TWinControl::HandleMessage(window, m);
}

// ---------------------------------------------------------------------------------------------
// TApplication

TApplication::TApplication() : TComponent(nullptr) {
    if (!Application) {
        Application = this;
        Register(this);
    }
}

TApplication::~TApplication() {
    registeredActions_.clear(); // they may name the forms that go next
    // The forms go first, while the application window and the hooks are still there for them.
    while (!Components().empty()) {
        TComponent *last = Components().back();
        delete last;
    }
    mainForm_ = nullptr;
    forms_.clear();
    sink_.active = false;
    if (handle_) {
        plat::Current().ui->DestroyWindow(handle_);
        handle_ = 0;
    }
    if (Screen)
        Screen->SetActiveForm(nullptr);
    if (Application == this) {
        Application = nullptr;
        Register(nullptr);
    }
}

std::uintptr_t TApplication::OwnerWindow() const {
    return handle_;
}

void TApplication::ReportError() {
    HandleException();
}

void TApplication::Initialize() {
    plat::IUi *ui = plat::Current().ui;
    if (handle_)
        return;
    if (icon_.Empty())
        icon_.LoadResource(L"MAINICON", 32);
    plat::CreateParams p;
    p.kind = plat::WindowKind::Frame;
    p.text = title_;
    p.style = win::WS_POPUP | win::WS_CAPTION | win::WS_CLIPSIBLINGS | win::WS_SYSMENU | win::WS_MINIMIZEBOX;
    p.x = ui->ScreenWidth() / 2;
    p.y = ui->ScreenHeight() / 2;
    p.width = 0;
    p.height = 0;
    p.sink = &sink_;
    p.icon = icon_.Handle();
    if (!icon_.ResourceName().empty()) {
        smallIcon_.LoadResource(icon_.ResourceName(), ui->SmallIconSize(0));
        p.smallIcon = smallIcon_.Handle();
    }
    handle_ = ui->CreateWindow(p);
}

void TApplication::SetTitle(const std::wstring &title) {
    title_ = title;
    if (handle_)
        plat::Current().ui->SetText(handle_, title_);
}

void TApplication::AddForm(TForm *form) {
    if (!form)
        return;
    if (std::find(forms_.begin(), forms_.end(), form) == forms_.end())
        forms_.push_back(form);
    if (!mainForm_)
        mainForm_ = form;
}

void TApplication::FormDestroyed(TForm *form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    hiddenByMinimize_.erase(std::remove(hiddenByMinimize_.begin(), hiddenByMinimize_.end(), form),
                            hiddenByMinimize_.end());
    if (mainForm_ == form)
        mainForm_ = nullptr;
}

int TApplication::Run() {
    plat::IUi *ui = plat::Current().ui;
    // A program ended during its start-up (its exit chosen from the tray while a start-up box was
    // open) shows nothing.
    if (mainForm_ && !terminated_) {
        // The application window carries the taskbar button: it shows just before the main form. A
        // taskbar may look at the windows again only when a window is made or activated (Wine's
        // does), so the application window must be visible by the time the main form activates.
        if (handle_ && !ui->IsVisible(handle_))
            ui->ShowWindow(handle_, win::SW_SHOWNA);
        mainForm_->Show();
    }
    running_ = true;
    if (!terminated_)
        exitCode_ = ui->RunMessageLoop();
    return exitCode_;
}

void TApplication::Terminate() {
    terminated_ = true;
    plat::Current().ui->Quit(exitCode_);
}

void TApplication::ProcessMessages() {
    plat::Current().ui->ProcessMessages();
}

void TApplication::Minimize() {
    plat::IUi *ui = plat::Current().ui;
    if (!handle_ || ui->IsIconic(handle_))
        return;
    for (TForm *form : forms_)
        if (form->HandleAllocated() && ui->IsVisible(form->Handle())) {
            ui->ShowWindow(form->Handle(), win::SW_HIDE);
            hiddenByMinimize_.push_back(form);
        }
    ui->ShowWindow(handle_, win::SW_MINIMIZE);
}

void TApplication::Restore() {
    plat::IUi *ui = plat::Current().ui;
    if (!handle_ || !ui->IsIconic(handle_))
        return;
    ui->ShowWindow(handle_, win::SW_RESTORE);
    const std::vector<TForm *> forms = std::move(hiddenByMinimize_);
    hiddenByMinimize_.clear();
    for (TForm *form : forms)
        if (form->HandleAllocated() && form->Visible())
            ui->ShowWindow(form->Handle(), win::SW_SHOWNA);
    // The window was activated while still minimised, before its forms were back: activate the
    // form in use now.
    (void)ActivateFormInUse(); // nothing to activate when no form is shown
}

bool TApplication::ActivateFormInUse() {
    // A form disabled by an open box does not come over it: the box comes forward instead. (A box
    // that is closing is no longer found: the form in use gets the activation then.)
    if (plat::IMessageBoxes *boxes = plat::Current().messageBoxes;
        openBoxes_ > 0 && boxes && boxes->BringOpenBoxForward())
        return true;
    plat::IUi *ui = plat::Current().ui;
    TForm *target = Screen ? Screen->ActiveForm() : nullptr;
    if (!target || !target->HandleAllocated() || !ui->IsVisible(target->Handle()))
        target = mainForm_;
    if (!target || !target->HandleAllocated() || !ui->IsVisible(target->Handle()))
        return false;
    // Focus alone does not activate another top-level window everywhere (Wine's desktop keeps the
    // zero-size window active): bring the form to the foreground as well.
    ui->SetForegroundWindow(target->Handle());
    ui->SetFocus(target->Handle());
    return true;
}

bool TApplication::IsMinimized() const {
    return handle_ && plat::Current().ui->IsIconic(handle_);
}

void TApplication::HookMainWindow(const TWindowHook &hook) {
    hooks_.push_back(hook);
}

void TApplication::UnhookMainWindow(const TWindowHook &hook) {
    auto it = std::find(hooks_.begin(), hooks_.end(), hook);
    if (it != hooks_.end())
        hooks_.erase(it);
}

int TApplication::MessageBox(const std::wstring &text, const wchar_t *caption, std::uint32_t flags) {
    plat::IMessageBoxes *boxes = plat::Current().messageBoxes;
    if (!boxes || endingSession_)
        return win::IDOK;
    plat::IUi *ui = plat::Current().ui;
    plat::WindowHandle owner = handle_;
    TForm *active = Screen ? Screen->ActiveForm() : nullptr;
    if (active && active->HandleAllocated() && ui->IsVisible(active->Handle()))
        owner = active->Handle();
    else if (mainForm_ && mainForm_->HandleAllocated() && ui->IsVisible(mainForm_->Handle()))
        owner = mainForm_->Handle();
    ++openBoxes_;
    struct Closes {
        int &open;
        ~Closes() { --open; }
    } closes{openBoxes_};
    return boxes->Show(owner, text, caption, flags);
}

bool TApplication::BringOpenBoxForward() {
    if (openBoxes_ == 0)
        return false;
    if (plat::IMessageBoxes *boxes = plat::Current().messageBoxes)
        (void)boxes->BringOpenBoxForward(); // a box not found (closing just now) needs nothing more
    return true;
}

void TApplication::ShowException(const Exception &error) {
    MessageBox(WithFullStop(error.Message()), title_.c_str(), win::MB_OK | win::MB_ICONERROR);
}

void TApplication::HandleException() {
    // Outside a handler there is nothing to report. (The C++ run time's own question: asking
    // std::current_exception would make and drop a reference to the exception, with all the code
    // of std::exception_ptr.)
    if (!abi::__cxa_current_exception_type())
        return;
    try {
        throw;
    } catch (const Exception &e) {
        ShowException(e);
    } catch (const std::exception &e) {
        ShowException(Exception(Widen(e.what())));
    } catch (...) {
        ShowException(Exception(L"Unknown error"));
    }
}

void TApplication::Guard(const std::function<void()> &command) {
    try {
        command();
    } catch (...) {
        HandleException();
    }
}

void TApplication::EndSession() {
    if (endingSession_)
        return;
    endingSession_ = true;
    if (mainForm_)
        mainForm_->Close();
}

void TApplication::OnRegisteredMessage(const std::wstring &name, std::function<void()> action) {
    const std::uint32_t message = plat::Current().ui->RegisterWindowMessage(name);
    if (message != 0)
        registeredActions_.push_back({message, std::move(action)});
}

bool TApplication::DispatchAppMessage(plat::Message &m) {
    // Every hook sees the message first, in the order installed; the first that answers true ends it.
    const std::vector<TWindowHook> hooks = hooks_;
    for (const TWindowHook &hook : hooks)
        if (hook.code && hook.code(hook.data, m))
            return true;

    for (const RegisteredAction &registered : registeredActions_)
        if (registered.message == m.msg) {
            const std::function<void()> action = registered.action; // the action may register more
            Guard(action);
            m.result = 0;
            return true;
        }

    switch (m.msg) {
    case win::WM_QUERYENDSESSION:
        m.result = 1; // log-off and shut-down may go ahead: the shut-down runs at WM_ENDSESSION
        return true;
    case win::WM_ENDSESSION:
        if (m.wParam != 0)
            EndSession();
        m.result = 0;
        return true;
    case win::WM_SYSCOMMAND:
        switch (m.wParam & 0xFFF0) {
        case win::SC_MINIMIZE:
            Minimize();
            m.result = 0;
            return true;
        case win::SC_RESTORE:
            Restore();
            m.result = 0;
            return true;
        case win::SC_CLOSE:
            if (mainForm_)
                mainForm_->Close();
            m.result = 0;
            return true;
        default:
            return false;
        }
    case win::WM_CLOSE:
        if (mainForm_)
            mainForm_->Close();
        m.result = 0;
        return true;
    case win::WM_ACTIVATE:
    case win::WM_SETFOCUS: {
        if (m.msg == win::WM_ACTIVATE &&
            (win::LoWord(m.wParam) == win::WA_INACTIVE || win::HiWord(m.wParam) != 0))
            return false;
        // The zero-size application window passes the focus on to the form in use.
        if (!ActivateFormInUse())
            return false;
        m.result = 0;
        return true;
    }
    default:
        return false;
    }
}

bool TApplication::HandleMessage(plat::WindowHandle, plat::Message &m) {
    return DispatchAppMessage(m);
}

// ---------------------------------------------------------------------------------------------
// TScreen and the message functions

int TScreen::Width() const {
    return plat::Current().ui->ScreenWidth();
}

int TScreen::Height() const {
    return plat::Current().ui->ScreenHeight();
}

void ShowMessage(const std::wstring &text) {
    if (Application) {
        Application->MessageBox(text, Application->Title().c_str(), win::MB_OK);
        return;
    }
    if (plat::IMessageBoxes *boxes = plat::Current().messageBoxes)
        boxes->Show(0, text, L"", win::MB_OK);
}

namespace {

// The run time's report of an error that ends the program at start-up.
void ShowApplicationError(const std::wstring &className, const std::wstring &message, const void *address) {
    // The address in upper-case hexadecimal, all digits of a pointer shown; by hand rather than with
    // swprintf, which would link the whole printf family into the exe.
    std::wstring hex(2 * sizeof(void *), L'0');
    std::uintptr_t bits = reinterpret_cast<std::uintptr_t>(address);
    for (std::size_t i = hex.size(); i-- > 0; bits >>= 4)
        hex[i] = L"0123456789ABCDEF"[bits & 0xF];
    plat::IFileSystem *files = plat::Current().files;
    const std::wstring module = files ? files->ModuleName() : std::wstring();
    const std::wstring text =
        L"Exception " + className + L" in module " + module + L" at " + hex + L".\n" + message;
    if (plat::IMessageBoxes *boxes = plat::Current().messageBoxes)
        boxes->Show(0, text, L"Application Error", win::MB_OK | win::MB_ICONERROR | win::MB_TASKMODAL);
}

} // namespace

int RunApplication(const std::function<void()> &body) {
    std::unique_ptr<TApplication> own;
    if (!Application)
        own = std::make_unique<TApplication>();
    TApplication *app = Application;
    int code = 0;
    try {
        body();
        code = app->ExitCode();
    } catch (const Exception &e) {
        // The address shown is that of the error object: there is no code address to give here.
        ShowApplicationError(e.ClassName(), e.Message(), &e);
        code = 1;
    } catch (const std::exception &e) {
        ShowApplicationError(L"Exception", Widen(e.what()), &e);
        code = 1;
    }
    return code;
}
