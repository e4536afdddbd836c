// Colours, fonts, pens, brushes, the canvas and icons.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Classes.h"
#include "OwnedHandle.h"
#include "platform/Platform.h"

// A colour: non-negative values are 0x00BBGGRR, negative values name a system colour
// (0x80000000 | COLOR_* index), resolved by ColorToRGB.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clWindowText = clSystemColor | 8;    // COLOR_WINDOWTEXT
constexpr TColor clWindow = clSystemColor | 5;        // COLOR_WINDOW
constexpr TColor clBtnFace = clSystemColor | 15;      // COLOR_BTNFACE
constexpr TColor clBtnText = clSystemColor | 18;      // COLOR_BTNTEXT
constexpr TColor clBtnShadow = clSystemColor | 16;    // COLOR_BTNSHADOW
constexpr TColor clBtnHighlight = clSystemColor | 20; // COLOR_BTNHIGHLIGHT
constexpr TColor clInfoBk = clSystemColor | 24;       // COLOR_INFOBK

// Resolves a system colour through the platform's current colour scheme; other colours come back
// unchanged.
std::uint32_t ColorToRGB(TColor color);

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

class TFont {
  public:
    const std::wstring &Name() const { return name_; }
    int Height() const { return height_; } // negative: character height in pixels
    TFontStyles Style() const { return style_; }
    TColor Color() const { return color_; }
    void SetName(const wchar_t *v);
    void SetHeight(int v);
    void SetStyle(TFontStyles v);
    void SetColor(TColor v);
    void Assign(const TFont &other);
    plat::FontDesc Desc() const; // face, height, bold, italic, underline
    bool operator==(const TFont &o) const {
        return name_ == o.name_ && height_ == o.height_ && style_ == o.style_ && color_ == o.color_;
    }
    std::function<void()> OnChange; // the owning control mirrors a change to its window

  private:
    void Changed() {
        if (OnChange)
            OnChange();
    }
    std::wstring name_ = L"MS Sans Serif";
    int height_ = -11;
    TFontStyles style_ = 0;
    TColor color_ = clWindowText;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TBrushStyle { bsSolid, bsClear };

class TBrush {
  public:
    TColor Color() const { return color_; }
    TBrushStyle Style() const { return style_; }
    void SetColor(TColor v) {
        color_ = v;
        style_ = bsSolid;
    } // a colour makes the brush solid
    void SetStyle(TBrushStyle v) { style_ = v; }

  private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

class TPen {
  public:
    TPenStyle Style() const { return style_; }
    TColor Color() const { return color_; }
    int Width() const { return width_; }
    void SetStyle(TPenStyle v) { style_ = v; }
    void SetColor(TColor v) { color_ = v; }
    void SetWidth(int v) { width_ = v; }

  private:
    TPenStyle style_ = psSolid;
    TColor color_ = clBlack;
    int width_ = 1;
};

using TRect = plat::Rect;

// Draws on a platform canvas (a window's device context while it paints). The brush, pen and font
// are applied to the device right before each operation that uses them.
class TCanvas {
  public:
    explicit TCanvas(plat::ICanvas *device) : device_(device) {}
    TBrush Brush;
    TPen Pen;
    TFont Font;

    void FillRect(const TRect &r);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void TextOut(int x, int y, const std::wstring &text);
    int TextWidth(const std::wstring &text);
    int TextHeight(const std::wstring &text);
    std::uint32_t NearestColor(std::uint32_t rgb); // GetNearestColor on the canvas's device
    void Rectangle(const TRect &r);
    // DrawTextW in r with DT_* flags, in Font; a clear brush draws without a background box.
    void DrawText(const std::wstring &text, TRect &r, std::uint32_t flags);
    void DrawEdge(const TRect &r, std::uint32_t edge, std::uint32_t flags);
    void StretchDraw(const TRect &r, plat::ImageHandle image);
    void Draw(int x, int y, const class TIcon &icon, int size);
    plat::ICanvas *Device() const { return device_; }

  private:
    void ApplyBrush();
    void ApplyPen();
    void ApplyFont();
    void ApplyBackground(); // text and line gaps: transparent with a clear brush, else the brush colour
    plat::ICanvas *device_;
};

// An icon the object owns: Assign copies the other icon's image into a handle of its own.
class TIcon {
  public:
    TIcon() = default;
    TIcon(const TIcon &) = delete;
    TIcon &operator=(const TIcon &) = delete;
    plat::IconHandle Handle() const { return handle_.Get(); }
    void SetHandle(plat::IconHandle handle); // takes ownership
    void Assign(const TIcon &other);
    void LoadResource(const std::wstring &name, int size); // from the exe's resources
    bool Empty() const { return !handle_; }
    void Swap(TIcon &other) noexcept; // exchanges the images (and where they came from)
    // The resource the image was loaded from (empty for any other image).
    const std::wstring &ResourceName() const { return resourceName_; }

  private:
    TOwnedIcon handle_;
    std::wstring resourceName_;
};
