/*
 * Gives each control a record of its bounds, caption, font, style and visibility that holds with
 * or without a window, and mirrors changes to the window when there is one. Bounds are kept in
 * 96-DPI pixels and scaled on the way out. A parent gets its window first and then creates its
 * children's; destruction goes the other way. Window messages enter through the guarded sink and
 * go to HandleMessage, where a container first offers a child's notifications to that child. Fonts
 * flow down from parent to child until a child sets its own.
 */
#include "Controls.h"

#include <algorithm>

#include "SysUtils.h"
#include "platform/Messages.h"

namespace {

// MulDiv: value * numerator / denominator, rounded half away from zero.
int MulDiv(int value, int numerator, int denominator) {
    if (denominator == 0)
        return value;
    const long long product = static_cast<long long>(value) * numerator;
    // Half the denominator is added away from zero before the truncating division: 5 at 144 DPI
    // gives (720 + 48) / 96 = 8, and -5 gives -8.
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Guarded message dispatch

bool TGuardedSink::HandleMessage(plat::WindowHandle window, plat::Message &m) {
    // Once active is cleared nothing reaches the target from here, which may be partly destroyed
    // by then.
    if (!active || !target_)
        return false;
    try {
        return target_->HandleMessage(window, m);
    } catch (...) {
        if (TApplicationServices *app = TApplicationServices::Registered())
            app->ReportError();
        // An exception must not pass through the system's window procedure, so it ends here and
        // the message counts as handled with result 0.
        m.result = 0;
        return true;
    }
}

// ---------------------------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent *owner) : TComponent(owner) {
    font_.OnChange = [this] { FontChanged(); };
}

TControl::~TControl() {
    // Silenced first: destroying the window sends messages, and the derived parts that would
    // handle them are gone.
    sink_.active = false;
    DestroyHandle();
    if (parent_) {
        // Told while this control is still in the parent's list.
        parent_->ChildDestroyed(this);
        auto &list = parent_->controls_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        parent_ = nullptr;
    }
}

void TControl::SetParent(TWinControl *parent) {
    if (parent == parent_)
        return;
    // The window is a child of the old parent's window; a new one is made below if the new parent
    // has its window.
    if (handle_)
        DestroyHandle();
    if (parent_) {
        auto &list = parent_->controls_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    parent_ = parent;
    if (!parent_)
        return;
    // A tab stop without a number goes behind those present: with two stops already there it gets
    // 2. A number given earlier stays.
    if (IsTabStop() && tabOrder_ < 0) {
        int stops = 0;
        for (TControl *c : parent_->controls_)
            if (c->IsTabStop())
                ++stops;
        tabOrder_ = stops;
    }
    parent_->controls_.push_back(this);
    if (parentFont_)
        SyncParentFont();
    if (parent_->handle_)
        CreateHandle();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    // A pure move needs no repaint of a custom-drawn surface; a new size does.
    const bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    MirrorBounds();
    if (resized && IsCustomDrawn())
        Invalidate();
}

void TControl::MirrorBounds() {
    plat::IUi *ui = Ui();
    if (!handle_)
        return;
    mirroring_ = true;
    ui->SetBounds(handle_, Scale(left_), Scale(top_), Scale(width_), Scale(height_));
    mirroring_ = false;
}

void TControl::SetCaption(const wchar_t *caption) {
    SetCaption(std::wstring(caption));
}

void TControl::SetCaption(const std::wstring &caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    if (handle_)
        Ui()->SetText(handle_, caption_);
    if (IsCustomDrawn())
        Invalidate();
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    // SW_SHOWNA shows the window without activating it, so the activation stays where it is.
    if (handle_)
        Ui()->ShowWindow(handle_, visible ? win::SW_SHOWNA : win::SW_HIDE);
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    MirrorStyle();
    Invalidate();
}

void TControl::SetHint(const wchar_t *hint) {
    if (hint == hint_)
        return;
    hint_ = hint;
    AddHintTool();
}

void TControl::SetShowHint(bool show) {
    if (show == showHint_)
        return;
    showHint_ = show;
    AddHintTool();
}

void TControl::SetColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    Invalidate();
}

void TControl::SetParentFont(bool v) {
    parentFont_ = v;
    if (v)
        SyncParentFont();
}

void TControl::SyncParentFont() {
    if (!parent_)
        return;
    // The flag tells FontChanged that this change came from the parent; without it the first sync
    // would clear parentFont_ and end the inheritance.
    syncingFont_ = true;
    font_.Assign(parent_->font_);
    syncingFont_ = false;
}

void TControl::FontChanged() {
    // A font of its own: the control no longer follows its parent's.
    if (!syncingFont_)
        parentFont_ = false;
    MirrorFont();
    if (IsCustomDrawn())
        Invalidate();
    // A child's sync changes its own font and so comes back here for its children; a child with a
    // font of its own stops the flow.
    if (TWinControl *container = AsWinControl()) {
        for (TControl *c : container->controls_)
            if (c->parentFont_)
                c->SyncParentFont();
    }
}

void TControl::MirrorFont() {
    plat::IUi *ui = Ui();
    if (!handle_)
        return;
    // Font heights stay at 96 DPI: the platform scales them to the window's DPI.
    ui->SetFont(handle_, font_.Desc());
}

void TControl::SetWindowStyle(std::uint32_t style, std::uint32_t exStyle, bool mirror) {
    // State bits are left out because enabled_ and visible_ hold that state; MirrorStyle adds
    // WS_DISABLED from enabled_ each time.
    style_ = style & ~(win::WS_VISIBLE | win::WS_MINIMIZE | win::WS_MAXIMIZE | win::WS_DISABLED);
    exStyle_ = exStyle;
    if (mirror)
        MirrorStyle();
}

void TControl::MirrorStyle() {
    plat::IUi *ui = Ui();
    if (!handle_)
        return;
    ui->SetStyle(handle_, style_ | (enabled_ ? 0u : win::WS_DISABLED), exStyle_);
}

void TControl::Click() {
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::Invalidate() {
    ++invalidateCount_;
    if (handle_)
        Ui()->Invalidate(handle_);
}

int TControl::Dpi() const {
    plat::IUi *ui = Ui();
    plat::WindowHandle window = handle_;
    // Before it has a window a control takes the DPI of its nearest ancestor that has one, so its
    // first bounds are scaled like its surroundings.
    for (const TControl *c = this; !window && c; c = c->parent_)
        window = c->handle_;
    const int dpi = ui->DpiForWindow(window);
    return dpi > 0 ? dpi : 96;
}

int TControl::Scale(int value96) const {
    const int dpi = Dpi();
    return dpi == 96 ? value96 : MulDiv(value96, dpi, 96);
}

void TControl::RescaleForDpi() {
    // The stored values stay in 96-DPI pixels, so repeated DPI changes do not add up rounding
    // errors.
    MirrorBounds();
    MirrorFont();
    Invalidate();
    if (TWinControl *container = AsWinControl())
        for (TControl *c : container->controls_)
            c->RescaleForDpi();
}

int TControl::Unscale(int device) const {
    plat::IUi *ui = Ui();
    const int dpi = ui->DpiForWindow(handle_);
    // The inverse of Scale: at 120 DPI, 121 scales to 151, and 151 comes back as (14496 + 60) /
    // 120 = 121.
    return dpi == 96 || dpi <= 0 ? device : MulDiv(device, 96, dpi);
}

TColor TControl::EffectiveColor() const {
    return color_;
}

void TControl::StoreBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

// Takes the device rectangle as given instead of scaling the stored one, since a round trip can
// miss by a pixel: at 120 DPI a device width of 152 unscales to 122, which scales to 153.
void TControl::SetBoundsExactly(int left, int top, int width, int height, const plat::Rect &device) {
    StoreBounds(left, top, width, height);
    if (plat::IUi *ui = Ui(); handle_) {
        mirroring_ = true;
        ui->SetBounds(handle_, device.left, device.top, device.right - device.left,
                      device.bottom - device.top);
        mirroring_ = false;
    }
}

TWinControl *TControl::ParentForm() {
    TControl *top = this;
    while (top->parent_)
        top = top->parent_;
    return top->AsWinControl();
}

void TControl::FillCreateParams(plat::CreateParams &params) {
    params.kind = plat::WindowKind::Frame;
}

void TControl::CreateHandle() {
    plat::IUi *ui = Ui();
    if (handle_)
        return;
    // A child waits: the parent's CreateChildHandles calls again once the parent has its window.
    if (parent_ && !parent_->handle_)
        return;

    plat::CreateParams p;
    p.kind = plat::WindowKind::Frame;
    p.text = caption_;
    p.x = Scale(left_);
    p.y = Scale(top_);
    p.width = Scale(width_);
    p.height = Scale(height_);
    FillCreateParams(p); // may place the window elsewhere
    if (parent_) {
        p.style |= win::WS_CHILD | win::WS_CLIPSIBLINGS;
        if (IsTabStop())
            p.style |= win::WS_TABSTOP;
        p.parent = parent_->handle_;
        // Ids count up per parent, and a control keeps its id when its window is made again.
        if (id_ == 0)
            id_ = parent_->nextChildId_++;
        p.id = id_;
    }
    style_ = p.style & ~(win::WS_VISIBLE | win::WS_MINIMIZE | win::WS_MAXIMIZE | win::WS_DISABLED);
    exStyle_ = p.exStyle;
    if (parent_ && visible_)
        p.style |= win::WS_VISIBLE;
    if (!enabled_)
        p.style |= win::WS_DISABLED;
    p.sink = &sink_;
    // Active before the call, because a window receives its first messages while it is being
    // created; handle_ is still 0 during those.
    sink_.active = true;
    handle_ = ui->CreateWindow(p);
    if (!handle_)
        throw EOutOfResources(L"Error creating window");
    MirrorFont();
    AddHintTool();
    // Comes last, so overrides can already send messages to the window.
    HandleCreated();
}

void TControl::DestroyHandle() {
    if (TWinControl *container = AsWinControl()) {
        for (TControl *c : container->controls_)
            c->DestroyHandle();
    }
    plat::IUi *ui = Ui();
    if (tooltip_) {
        ui->DestroyWindow(tooltip_);
        tooltip_ = 0;
    }
    if (!handle_)
        return;
    // handle_ is cleared and the sink silenced before the call, so the control neither uses the
    // dying window nor handles its messages. The sink's former state comes back afterwards, so in
    // a destructor it stays off.
    const plat::WindowHandle window = handle_;
    handle_ = 0;
    const bool wasActive = sink_.active;
    sink_.active = false;
    ui->DestroyWindow(window);
    sink_.active = wasActive;
}

std::intptr_t TControl::Perform(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    // Goes straight to HandleMessage without the sink, so it works without a window and an
    // exception reaches the caller.
    plat::Message m{msg, wParam, lParam, 0};
    HandleMessage(handle_, m);
    return m.result;
}

plat::WindowHandle TControl::FormTooltip(bool make) {
    TWinControl *form = ParentForm();
    return form && Ui() ? form->HintTooltip(make) : 0;
}

void TControl::AddHintTool() {
    plat::IUi *ui = Ui();
    if (!handle_ || !showHint_ || hint_.empty())
        return;
    // Until the form has its tooltip, the tool waits: the tooltip is made, with every tool of the form,
    // when the pointer first moves over a control with a hint (MakeFormTooltip). Its library would
    // otherwise take a noticeable part of the start.
    if (const plat::WindowHandle tooltip = FormTooltip(false))
        ui->AddTool(tooltip, handle_, hint_);
}

void TControl::MakeFormTooltip(const plat::Message &m) {
    TWinControl *form = ParentForm();
    plat::IUi *ui = Ui();
    if (!form || FormTooltip(false) || !FormTooltip(true))
        return;
    // With the tooltip now there, AddHintTool no longer holds back; the walk goes breadth-first
    // from the form down through its containers.
    std::vector<TControl *> pending{form};
    while (!pending.empty()) {
        TControl *c = pending.front();
        pending.erase(pending.begin());
        c->AddHintTool();
        if (TWinControl *container = c->AsWinControl())
            pending.insert(pending.end(), container->Controls().begin(), container->Controls().end());
    }
    // The tooltip watches the tools' mouse messages from now on; this one it has missed, so it comes
    // again. Lost, the tip would only wait for the next move.
    (void)ui->PostMessage(handle_, win::WM_MOUSEMOVE, m.wParam, m.lParam);
}

void TControl::PaintTo(TCanvas &canvas) {
    Paint(canvas);
}

void TControl::PaintTo(plat::ICanvas &device) {
    TCanvas canvas(&device);
    canvas.Font.Assign(font_);
    canvas.Brush.SetColor(color_);
    Paint(canvas);
}

void TControl::Paint(TCanvas &) {}

bool TControl::HandleParentNotify(plat::Message &) {
    return false;
}

bool TControl::HandleMessage(plat::WindowHandle window, plat::Message &m) {
    switch (m.msg) {
    case win::WM_PAINT: {
        if (!IsCustomDrawn())
            return false;
        plat::IUi *ui = Ui();
        const std::unique_ptr<plat::IPaintScope> painting = ui->BeginPaint(window);
        if (plat::ICanvas *device = painting ? painting->Canvas() : nullptr)
            PaintTo(*device);
        m.result = 0;
        return true;
    }
    case win::WM_ERASEBKGND:
        // Custom-drawn controls paint their whole surface (or leave it to the parent when transparent).
        if (!IsCustomDrawn())
            return false;
        m.result = 1;
        return true;
    case win::WM_LBUTTONDOWN:
        if (!IsCustomDrawn())
            return false;
        mouseDown_ = true;
        return true;
    case win::WM_LBUTTONUP:
        // A release after a press on this control is a click; the release that ends a double click
        // is not (Windows delivers down, up, double click, up). Standard controls report their
        // clicks to the parent instead.
        if (!IsCustomDrawn())
            return false;
        if (mouseDown_) {
            // Cleared before Click, so a handler that runs its own message loop finds no press
            // pending.
            mouseDown_ = false;
            Click();
        }
        return true;
    case win::WM_LBUTTONDBLCLK:
        if (!IsCustomDrawn())
            return false;
        // Down, up, double click, up thus gives one Click and one DblClick: the last release finds
        // mouseDown_ false.
        mouseDown_ = false;
        DblClick();
        return true;
    case win::WM_SETFOCUS:
        if (TWinControl *form = ParentForm(); form && form != this)
            form->ChildFocused(this);
        return false;
    case win::WM_MOUSEMOVE:
        if (showHint_ && !hint_.empty() && window == handle_)
            MakeFormTooltip(m);
        return false;
    case win::WM_DESTROY:
        // DestroyHandle silences the sink, so this is reached when the window goes by another way,
        // such as with its parent's window.
        if (window == handle_)
            handle_ = 0;
        return false;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// TWinControl

TWinControl::~TWinControl() {
    // The children's windows go before this one; the children themselves are destroyed by their
    // owner and must not reach back into this half-destroyed container.
    sink_.active = false;
    // Done here while controls_ still exists; ~TControl runs after that list is gone.
    DestroyHandle();
    // With parent_ null a child's own destructor skips both ChildDestroyed and the erase from this
    // list.
    for (TControl *c : controls_)
        c->parent_ = nullptr;
    controls_.clear();
}

void TWinControl::RescaleChildrenForDpi() {
    for (TControl *c : controls_)
        c->RescaleForDpi();
}

TControl *TWinControl::FindChild(plat::WindowHandle window) const {
    if (!window)
        return nullptr;
    // Direct children are enough: a deeper control's notifications go to the window of its own
    // parent.
    for (TControl *c : controls_)
        if (c->handle_ == window)
            return c;
    return nullptr;
}

void TWinControl::CreateHandle() {
    TControl::CreateHandle();
    if (HandleAllocated())
        CreateChildHandles();
}

void TWinControl::CreateChildHandles() {
    std::vector<TControl *> order;
    // The tab stops by TabOrder, equal ones in the order they were placed: an insertion sort (a
    // handful of controls; std::stable_sort would add some kilobytes of code to the exe).
    for (TControl *c : controls_) {
        if (!c->IsTabStop())
            continue;
        auto at = order.end();
        // Tab orders 2, 0, 1 build up as [2], [0, 2], [0, 1, 2]; the strict comparison keeps equal
        // ones as placed.
        while (at != order.begin() && c->TabOrder() < (*(at - 1))->TabOrder())
            --at;
        order.insert(at, c);
    }
    for (TControl *c : controls_)
        if (!c->IsTabStop() && !c->IsBackground())
            order.push_back(c);
    for (TControl *c : controls_)
        if (!c->IsTabStop() && c->IsBackground())
            order.push_back(c);
    // Creation order becomes sibling order: the system tabs through it, and background controls,
    // made last, lie beneath the others.
    for (TControl *c : order)
        c->CreateHandle();
}

bool TWinControl::HandleMessage(plat::WindowHandle window, plat::Message &m) {
    switch (m.msg) {
    case win::WM_COMMAND:
    case win::WM_CTLCOLOREDIT:
    case win::WM_CTLCOLORBTN:
    case win::WM_CTLCOLORSTATIC:
        // In these messages lParam is the child's window; a menu command carries 0 there and finds
        // no child.
        if (TControl *child = FindChild(static_cast<plat::WindowHandle>(m.lParam)))
            if (child->HandleParentNotify(m))
                return true;
        break;
    case win::WM_NOTIFY: // from a common control: the record names it
        if (TControl *child = FindChild(reinterpret_cast<const plat::NotifyHeader *>(m.lParam)->from))
            if (child->HandleParentNotify(m))
                return true;
        break;
    default:
        break;
    }
    return TControl::HandleMessage(window, m);
}
