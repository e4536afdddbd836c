// Shapes, bevels, panels, images, image lists and timers.
#pragma once

#include <memory>
#include <vector>

#include "Controls.h"

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

// A filled shape drawn with Brush and Pen (default outline: a 1-pixel black pen).
class TShape : public TControl {
  public:
    explicit TShape(TComponent *owner);
    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType v);
    TBrush &Brush() { return brush_; }
    TPen &Pen() { return pen_; }
    void Changed() { Invalidate(); } // after Brush()/Pen() edits

  protected:
    bool IsCustomDrawn() const override { return true; }
    void Paint(TCanvas &canvas) override;

  private:
    TShapeType shape_ = stRectangle;
    TBrush brush_;
    TPen pen_;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TControl {
  public:
    explicit TBevel(TComponent *owner);
    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape v);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle v);

  protected:
    bool IsCustomDrawn() const override { return true; }
    bool IsBackground() const override { return true; }
    void Paint(TCanvas &canvas) override;
    bool HandleMessage(plat::WindowHandle window, plat::Message &m) override;

  private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

enum TPanelBevel { bvNone, bvLowered, bvRaised };

// A container with an inner and an outer bevel.
class TPanel : public TWinControl {
  public:
    explicit TPanel(TComponent *owner);
    TPanelBevel BevelInner() const { return bevelInner_; }
    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelInner(TPanelBevel v);
    void SetBevelOuter(TPanelBevel v);

  protected:
    bool IsCustomDrawn() const override { return true; }
    void Paint(TCanvas &canvas) override;

  private:
    TPanelBevel bevelInner_ = bvNone;
    TPanelBevel bevelOuter_ = bvRaised;
};

// A picture control showing a JPEG from the exe's resources, stretched to fill it when Stretch is on.
class TImage : public TControl {
  public:
    explicit TImage(TComponent *owner);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v);
    // Names the picture; it is decoded at the first paint (Picture() is 0 until then).
    void LoadJpegResource(const std::wstring &name);
    plat::ImageHandle Picture() const { return picture_.Get(); }

  protected:
    bool IsCustomDrawn() const override { return true; }
    void Paint(TCanvas &canvas) override;

  private:
    bool stretch_ = false;
    TOwnedImage picture_;
    std::wstring pictureName_;
};

// A list of icons of one size.
class TImageList : public TComponent {
  public:
    explicit TImageList(TComponent *owner);
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // Adds an icon from the exe's resources (by name) at the list's size scaled to the system's
    // small-icon size (16 at 100 %); answers its index.
    int AddIconResource(const std::wstring &name);
    int Count() const { return static_cast<int>(icons_.size()); }
    // Puts image `index` into `icon` (a copy). An index outside the list leaves the icon empty.
    void GetIcon(int index, TIcon &icon) const;
    const std::vector<std::wstring> &ResourceNames() const { return names_; }

  private:
    int width_ = 16, height_ = 16;
    std::vector<TOwnedIcon> icons_;
    std::vector<std::wstring> names_;
};

// A hidden utility window whose messages go to `sink` (it also receives broadcasts, such as the
// notification area's "TaskbarCreated"). Answers 0 when the window cannot be made.
plat::WindowHandle AllocateHWnd(plat::IMessageSink *sink);
void DeallocateHWnd(plat::WindowHandle window);
// A window AllocateHWnd made, deallocated when its owner goes.
using TAllocatedWindow = TOwnedHandle<plat::WindowHandle, &DeallocateHWnd>;

// A timer: while Enabled and Interval > 0 it calls OnTimer every Interval milliseconds through the
// message loop (a hidden window of its own). Without an OnTimer handler a tick would do nothing, so
// the system timer (and the window, made when the timer first runs) waits for one.
class TTimer : public TComponent, public plat::IMessageSink {
  public:
    explicit TTimer(TComponent *owner);
    ~TTimer() override;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned v);
    void SetOnTimer(TNotifyEvent handler);
    void Tick();                              // one tick, as the message loop gives it
    bool Running() const { return running_; } // ticking now (a system timer is set)

  protected:
    bool HandleMessage(plat::WindowHandle window, plat::Message &m) override;

  private:
    void Update();
    bool enabled_ = true;
    unsigned interval_ = 1000;
    bool running_ = false;
    TNotifyEvent onTimer_;
    TAllocatedWindow window_; // made when the timer first runs
};
