// TzuLabel: a label that can paint a horizontal colour gradient over its client area, a line along its
// bottom edge and a drop shadow under its caption. With the gradient or the shadow on, the caption is
// painted a second time, on top of the decorations.
#pragma once

#include <cstdint>

#include "classlib/Graphics.h"
#include "classlib/StdCtrls.h"

// Direction of the shadow's offset from the caption.
enum TShadowPosition : std::uint8_t { spLeftTop, spLeftBottom, spRightBottom, spRightTop };

// One colour channel of gradient column k (counted from 1) of a band `width` pixels wide:
//     value + N(k / width × (255 − value))
// with the quotient and the product each rounded to a 64-bit significand (nearest, ties to even) and N
// rounding to the nearest integer, ties to even: the results of 80-bit extended arithmetic, computed
// exactly with integers. value 0..255, k >= 0, width >= 1.
int GradientChannel(int value, int k, int width);

class TzuLabel : public TLabel {
  public:
    explicit TzuLabel(TComponent *owner);
    ~TzuLabel() override = default;

    bool Gradient() const { return gradient_; }
    void SetGradient(bool v);
    TColor GradientColor() const { return gradientColor_; }
    void SetGradientColor(TColor v);
    bool GradientRtoL() const { return gradientRtoL_; }
    void SetGradientRtoL(bool v);

    bool Line() const { return line_; }
    void SetLine(bool v);
    TPenStyle LineStyle() const { return lineStyle_; }
    void SetLineStyle(TPenStyle v);
    TColor LineColor() const { return lineColor_; }
    void SetLineColor(TColor v);
    int LineWidth() const { return lineWidth_; }
    void SetLineWidth(int v); // below 1 stores 1

    bool Shadow() const { return shadow_; }
    void SetShadow(bool v);
    TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor v);
    int ShadowSize() const { return shadowSize_; }
    void SetShadowSize(int v); // below 1 stores 1
    TShadowPosition ShadowPos() const { return shadowPos_; }
    void SetShadowPos(TShadowPosition v);

  protected:
    // The label's own painting, then the gradient, the bottom line, and the shadow with the caption.
    void Paint(TCanvas &canvas) override;

  private:
    // Colour of gradient column k of `width` columns (device pixels): `color` moved k / width of the
    // way towards white, as the device can show it.
    TColor BlendColor(TCanvas &canvas, TColor color, int k, int width);
    void DrawGradient(TCanvas &canvas, const TRect &rect, bool rightToLeft);
    void DrawUnderline(TCanvas &canvas);
    void DrawText3D(TCanvas &canvas);

    bool gradient_ = false;
    TColor gradientColor_ = clFuchsia;
    bool gradientRtoL_ = false;
    bool line_ = false;
    TPenStyle lineStyle_ = psSolid;
    TColor lineColor_ = clBlack;
    int lineWidth_ = 1;
    bool shadow_ = false;
    TColor shadowColor_ = clWhite;
    int shadowSize_ = 1;
    TShadowPosition shadowPos_ = spLeftTop;
};
