#include "ExtCtrls.h"

#include <memory>
#include <utility>

#include "platform/FlatMap.h"
#include "platform/Messages.h"

// ---------------------------------------------------------------------------------------------
// TShape

TShape::TShape(TComponent *owner) : TControl(owner) {
    SetBounds(0, 0, 65, 65);
}

void TShape::SetShape(TShapeType v) {
    if (v == shape_)
        return;
    shape_ = v;
    Invalidate();
}

void TShape::Paint(TCanvas &canvas) {
    canvas.Pen = pen_;
    canvas.Brush = brush_;
    // The outline lies inside the control whatever the pen's width.
    const int penWidth = pen_.Width();
    const int x = penWidth / 2;
    const int y = x;
    const TRect surface = ClientRect();
    int w = surface.right - penWidth + 1;
    int h = surface.bottom - penWidth + 1;
    if (penWidth == 0) {
        --w;
        --h;
    }
    if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
        const int side = w < h ? w : h;
        const int dx = (w - side) / 2, dy = (h - side) / 2;
        canvas.Rectangle({x + dx, y + dy, x + dx + side, y + dy + side});
        return;
    }
    // Rounded shapes and ellipses are drawn as their bounding rectangle (the canvas has no curves).
    canvas.Rectangle({x, y, x + w, y + h});
}

// ---------------------------------------------------------------------------------------------
// TBevel

TBevel::TBevel(TComponent *owner) : TControl(owner) {
    SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape v) {
    if (v == shape_)
        return;
    shape_ = v;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle v) {
    if (v == style_)
        return;
    style_ = v;
    Invalidate();
}

void TBevel::Paint(TCanvas &canvas) {
    const TRect r = ClientRect();
    // The bevel is a window under the controls it frames: its inside shows the parent's colour.
    canvas.Brush.SetColor(Parent() ? Parent()->Color() : Color());
    canvas.FillRect(r);
    const bool lowered = style_ == bsLowered;
    const std::uint32_t single = lowered ? win::BDR_SUNKENOUTER : win::BDR_RAISEDINNER;
    const std::uint32_t etched = lowered ? win::EDGE_ETCHED : win::EDGE_BUMP;
    switch (shape_) {
    case bsBox:
        canvas.DrawEdge(r, single, win::BF_RECT);
        break;
    case bsFrame:
        canvas.DrawEdge(r, etched, win::BF_RECT);
        break;
    case bsTopLine:
        canvas.DrawEdge({r.left, r.top, r.right, r.top + 2}, etched, win::BF_TOP);
        break;
    case bsBottomLine:
        canvas.DrawEdge({r.left, r.bottom - 2, r.right, r.bottom}, etched, win::BF_BOTTOM);
        break;
    case bsLeftLine:
        canvas.DrawEdge({r.left, r.top, r.left + 2, r.bottom}, etched, win::BF_LEFT);
        break;
    case bsRightLine:
        canvas.DrawEdge({r.right - 2, r.top, r.right, r.bottom}, etched, win::BF_RIGHT);
        break;
    case bsSpacer:
        break;
    }
}

bool TBevel::HandleMessage(plat::WindowHandle window, plat::Message &m) {
    switch (m.msg) {
    case win::WM_NCHITTEST:
        // The mouse goes through to the controls the bevel frames.
        m.result = win::HTTRANSPARENT;
        return true;
    default:
        return TControl::HandleMessage(window, m);
    }
}

// ---------------------------------------------------------------------------------------------
// TPanel

TPanel::TPanel(TComponent *owner) : TWinControl(owner) {
    SetBounds(0, 0, 185, 41);
}

void TPanel::SetBevelInner(TPanelBevel v) {
    if (v == bevelInner_)
        return;
    bevelInner_ = v;
    Invalidate();
}

void TPanel::SetBevelOuter(TPanelBevel v) {
    if (v == bevelOuter_)
        return;
    bevelOuter_ = v;
    Invalidate();
}

void TPanel::Paint(TCanvas &canvas) {
    TRect r = ClientRect();
    canvas.Brush.SetColor(Color());
    canvas.FillRect(r);
    auto bevel = [&](TPanelBevel kind) {
        if (kind == bvNone)
            return;
        canvas.DrawEdge(r, kind == bvLowered ? win::BDR_SUNKENOUTER : win::BDR_RAISEDINNER, win::BF_RECT);
        r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    };
    bevel(bevelOuter_);
    bevel(bevelInner_);
    if (!Caption().empty()) {
        canvas.Brush.SetStyle(bsClear);
        canvas.Font.Assign(Font());
        canvas.DrawText(Caption(), r, win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
    }
}

// ---------------------------------------------------------------------------------------------
// TImage

TImage::TImage(TComponent *owner) : TControl(owner) {
    SetBounds(0, 0, 105, 105);
}

void TImage::SetStretch(bool v) {
    if (v == stretch_)
        return;
    stretch_ = v;
    Invalidate();
}

void TImage::LoadJpegResource(const std::wstring &name) {
    picture_.Reset();
    pictureName_ = name;
    Invalidate();
}

void TImage::Paint(TCanvas &canvas) {
    // The picture is decoded when it is first needed: decoding takes a noticeable part of the start
    // of a window that may never be shown.
    if (!picture_ && !pictureName_.empty())
        picture_.Reset(Ui()->LoadJpegResource(pictureName_));
    // Without Stretch the picture is drawn from the top-left corner in the control's size too: the
    // platform gives no picture sizes, and the program shows its one picture stretched.
    canvas.StretchDraw(ClientRect(), picture_.Get());
}

// ---------------------------------------------------------------------------------------------
// TImageList

TImageList::TImageList(TComponent *owner) : TComponent(owner) {}

int TImageList::AddIconResource(const std::wstring &name) {
    plat::IUi *ui = plat::Current().ui;
    // The list's size is the one at 100 %; the icons come at the system's small-icon size scaled
    // the same way (16 pixels: the small-icon size itself), as the notification area shows them.
    const int size = (width_ * ui->SmallIconSize(0) + 8) / 16;
    icons_.emplace_back(ui->LoadIconResource(name, size));
    names_.push_back(name);
    return static_cast<int>(icons_.size()) - 1;
}

void TImageList::GetIcon(int index, TIcon &icon) const {
    if (index < 0 || index >= Count()) {
        icon.SetHandle({});
        return;
    }
    const plat::IconHandle source = icons_[static_cast<std::size_t>(index)].Get();
    icon.SetHandle(source != plat::IconHandle{} ? plat::Current().ui->CopyIcon(source) : plat::IconHandle{});
}

// ---------------------------------------------------------------------------------------------
// TTimer

namespace {
constexpr plat::TimerId kTimerId{1};
}

TTimer::TTimer(TComponent *owner) : TComponent(owner) {
    Update();
}

TTimer::~TTimer() {
    if (window_ && running_)
        plat::Current().ui->KillTimer(window_.Get(), kTimerId);
    running_ = false;
}

void TTimer::SetEnabled(bool v) {
    if (v == enabled_)
        return;
    enabled_ = v;
    Update();
}

void TTimer::SetInterval(unsigned v) {
    if (v == interval_)
        return;
    interval_ = v;
    Update();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    onTimer_ = std::move(handler);
    Update();
}

void TTimer::Update() {
    plat::IUi *ui = plat::Current().ui;
    const bool wanted = enabled_ && interval_ > 0 && onTimer_;
    if (window_ && running_)
        ui->KillTimer(window_.Get(), kTimerId);
    running_ = false;
    if (!wanted)
        return;
    if (!window_)
        window_.Reset(AllocateHWnd(this));
    if (!window_ || !ui->SetTimer(window_.Get(), kTimerId, interval_))
        return;
    running_ = true;
}

void TTimer::Tick() {
    // Ticks come only while the timer runs.
    if (!enabled_ || interval_ == 0)
        return;
    if (onTimer_)
        onTimer_(this);
}

bool TTimer::HandleMessage(plat::WindowHandle, plat::Message &m) {
    if (m.msg == win::WM_TIMER) {
        Tick();
        m.result = 0;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Hidden utility windows

namespace {
// The guarded sinks of the windows AllocateHWnd made, by window.
plat::FlatMap<plat::WindowHandle, std::unique_ptr<TGuardedSink>> &UtilitySinks() {
    static plat::FlatMap<plat::WindowHandle, std::unique_ptr<TGuardedSink>> sinks;
    return sinks;
}
} // namespace

plat::WindowHandle AllocateHWnd(plat::IMessageSink *sink) {
    auto guarded = std::make_unique<TGuardedSink>(sink);
    plat::CreateParams p;
    p.kind = plat::WindowKind::Frame;
    p.style = win::WS_POPUP; // hidden, zero size, top-level: broadcasts reach it
    p.sink = guarded.get();
    const plat::WindowHandle window = plat::Current().ui->CreateWindow(p);
    if (window)
        UtilitySinks()[window] = std::move(guarded);
    return window;
}

void DeallocateHWnd(plat::WindowHandle window) {
    if (!window)
        return;
    auto &sinks = UtilitySinks();
    if (std::unique_ptr<TGuardedSink> *guarded = sinks.Find(window))
        (*guarded)->active = false; // no more calls into an object going away
    plat::Current().ui->DestroyWindow(window);
    sinks.Erase(window);
}
