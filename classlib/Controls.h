// Controls: the objects behind every window of a form. A control holds its own properties; when its
// window exists (the parent's window exists and the control's has been created) every setter also
// updates the window. Positions and sizes are kept in 96-DPI pixels (the layout as designed) and
// scaled to the window's DPI when they are mirrored; font heights go to the platform at 96 DPI (it
// scales them itself). Everything that meets the window (its rectangle, painting, hit areas) is in
// device pixels at the window's DPI.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Classes.h"
#include "Graphics.h"
#include "platform/Platform.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateFlag : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64
};
using TShiftState = unsigned;

using TMouseEvent =
    std::function<void(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject *Sender, TShiftState Shift, int X, int Y)>;
using TKeyPressEvent = std::function<void(TObject *Sender, wchar_t &Key)>;

class TWinControl;

// Hands a window's messages to a sink and reports an error that a handler raises through the
// application's default error report, so that no error escapes into the window procedure and the
// program goes on. While `active` is false (the object is going away) messages get the default
// handling.
class TGuardedSink : public plat::IMessageSink {
  public:
    explicit TGuardedSink(plat::IMessageSink *target) : target_(target) {}
    bool HandleMessage(plat::WindowHandle window, plat::Message &m) override;
    bool active = true;

  private:
    plat::IMessageSink *target_;
};

class TControl : public TComponent, public plat::IMessageSink {
  public:
    explicit TControl(TComponent *owner);
    ~TControl() override;

    TWinControl *Parent() const { return parent_; }
    void SetParent(TWinControl *parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    // The control's surface in device pixels at its window's DPI (what Paint draws on).
    TRect ClientRect() const { return {0, 0, Scale(width_), Scale(height_)}; }

    const std::wstring &Caption() const { return caption_; }
    virtual void SetCaption(const std::wstring &caption);
    // The same from a literal: its string is made once here, not at every call.
    void SetCaption(const wchar_t *caption);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    const std::wstring &Hint() const { return hint_; }
    void SetHint(const wchar_t *hint);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFont &Font() { return font_; }
    const TFont &Font() const { return font_; }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool v);

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int v) { tabOrder_ = v; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

    // Fire OnClick / OnDblClick (a button's press, a label's click).
    virtual void Click();
    virtual void DblClick();

    // Asks for a repaint of the control's window (one without a window is painted when it gets one).
    void Invalidate();

    // The control's window, 0 while it has none.
    plat::WindowHandle Handle() const { return handle_; }
    bool HandleAllocated() const { return handle_ != 0; }
    // Creates the window (and the windows of child controls) when the parent has its window (a
    // form: always). Does nothing otherwise.
    virtual void CreateHandle();
    void DestroyHandle();

    // Delivers a message to the control's own handling directly (as if its window received it).
    std::intptr_t Perform(std::uint32_t msg, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

    // The top-level container this control sits on (its form; itself for a form), or null for a
    // control without parent that holds none.
    TWinControl *ParentForm();

    // A length of the design (96-DPI pixels) in device pixels at the control's window's DPI
    // (MulDiv by DPI / 96; the nearest window up the parents when the control has none yet).
    int Scale(int value96) const;
    // The DPI the control is drawn at: its window's (or the nearest parent's), the system's without.
    int Dpi() const;

    // Paints the control on a canvas as its window would at WM_PAINT (the canvas starts with the
    // control's font and a brush of its colour). Used by the window's painting and by tests, which
    // pass a recording canvas (fake::FakeCanvas) this way without any window.
    void PaintTo(TCanvas &canvas);
    void PaintTo(plat::ICanvas &device);

    // The control id of its window among its parent's children (0 while it has no window).
    int ControlId() const { return id_; }

    // What the control is, for the walks over the control tree: the exe is built without RTTI (it
    // would cost the type names and the dynamic_cast code), so these take the dynamic_casts' place.
    virtual TWinControl *AsWinControl() { return nullptr; } // holds other controls
    virtual bool IsDefaultButton() const { return false; }  // a button with Default() set
    // Takes part in keyboard navigation (WS_TABSTOP; gets a TabOrder when placed on a parent).
    virtual bool IsTabStop() const { return false; }

  protected:
    // Fills in the window's creation parameters (kind, style, text). Bounds, parent, sink and font are
    // set by CreateHandle.
    virtual void FillCreateParams(plat::CreateParams &params);
    // After the window exists: mirror what FillCreateParams does not carry.
    virtual void HandleCreated() {}
    // plat::IMessageSink: the control's message handling. The base handles the notifications a parent
    // reflects to it (click, double click), WM_PAINT for custom-drawn controls (calls Paint), and
    // answers false for everything else.
    bool HandleMessage(plat::WindowHandle window, plat::Message &m) override;
    // Custom-drawn controls (labels, shapes, bevels...) paint here with a canvas of their window.
    virtual void Paint(TCanvas &canvas);
    virtual bool IsCustomDrawn() const { return false; }
    // Lies under its siblings (a bevel framing other controls): its window is created after theirs.
    virtual bool IsBackground() const { return false; }
    // Called by the parent for WM_COMMAND / WM_CTLCOLOR* of this control's window.
    virtual bool HandleParentNotify(plat::Message &m);
    friend class TWinControl;

    void MirrorBounds();
    void MirrorFont();
    // After a change of the window's DPI: bounds and font of this control and of every control it
    // holds mirrored again at the new DPI, and repainted.
    void RescaleForDpi();
    void MirrorStyle(); // the window's style from the stored one (enabled state included)
    plat::IUi *Ui() const { return plat::Current().ui; }
    TColor EffectiveColor() const;
    // The window style as created (state bits such as WS_VISIBLE left out).
    std::uint32_t WindowStyle() const { return style_; }
    std::uint32_t WindowExStyle() const { return exStyle_; }
    // Stores the window style and, unless `mirror` is false (the window was told otherwise), mirrors it.
    void SetWindowStyle(std::uint32_t style, std::uint32_t exStyle, bool mirror = true);
    int Unscale(int device) const; // a window's pixels back to 96-DPI pixels
    // Stores the bounds (96-DPI pixels) and puts the window, when there is one, exactly at `device`
    // (which may round otherwise than the stored bounds at other DPIs).
    void SetBoundsExactly(int left, int top, int width, int height, const plat::Rect &device);
    // Stores the bounds (96-DPI pixels) and leaves the window as it is (it told them).
    void StoreBounds(int left, int top, int width, int height);
    bool Mirroring() const { return mirroring_; } // inside a mirror of the bounds

    bool visible_ = true;
    bool parentFont_ = true;
    // The tooltip window this control owns for the hints of the controls it holds (a form's), 0
    // while there is none; destroyed with the control's window.
    plat::WindowHandle tooltip_ = 0;

  private:
    void FontChanged();
    void SyncParentFont();
    void AddHintTool();
    // The tooltip of the form this control sits on (made now when `make` is true), or 0.
    plat::WindowHandle FormTooltip(bool make);
    // The first mouse move over a control with a hint makes its form's tooltip and adds every tool.
    void MakeFormTooltip(const plat::Message &m);
    TWinControl *parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::wstring caption_;
    bool enabled_ = true;
    std::wstring hint_;
    bool showHint_ = false;
    TColor color_ = clBtnFace;
    TFont font_;
    int tabOrder_ = -1;
    plat::WindowHandle handle_ = 0;
    std::uint32_t style_ = 0, exStyle_ = 0;
    int id_ = 0;
    bool syncingFont_ = false;
    bool mouseDown_ = false;
    bool mirroring_ = false; // inside a mirror of the bounds: the window's echo is not stored again
    TGuardedSink sink_{this};
};

// A control that holds other controls (forms, panels).
class TWinControl : public TControl {
  public:
    using TControl::TControl;
    ~TWinControl() override;
    const std::vector<TControl *> &Controls() const { return controls_; }
    void CreateHandle() override;
    // The child with this window, or null (direct children only).
    TControl *FindChild(plat::WindowHandle window) const;
    TWinControl *AsWinControl() override { return this; }

  protected:
    bool HandleMessage(plat::WindowHandle window, plat::Message &m) override;
    // What a top-level container (a form) does for the controls it holds; the base does nothing.
    // A control it holds, at any depth, got the keyboard focus.
    virtual void ChildFocused(TControl *) {}
    // A direct child goes away.
    virtual void ChildDestroyed(TControl *) {}
    // The tooltip window for its controls' hints: made now when `make` is true and the container
    // has its window; 0 while there is none.
    virtual plat::WindowHandle HintTooltip(bool /*make*/) { return 0; }
    // Creates the children's windows: tab stops in TabOrder first, then the others in the order
    // they were placed, background controls last (the Tab order is the creation order).
    void CreateChildHandles();
    void RescaleChildrenForDpi(); // after a change of the window's DPI

  private:
    friend class TControl;
    std::vector<TControl *> controls_;
    int nextChildId_ = 100; // ids 1 and 2 are IDOK and IDCANCEL, which dialog keys send
};
