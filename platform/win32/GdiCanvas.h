// The canvas of a window while it paints: BeginPaint in the constructor, EndPaint in the destructor.
// Every pen and brush it creates is deleted, and every object it selects is selected out again,
// before EndPaint. Fonts come from the shared FontCache and stay there.
#pragma once

#include "platform/win32/GdiFonts.h"
#include "platform/win32/ScopedWin.h"
#include "platform/win32/WinApi.h"

namespace plat::win32 {

class GdiCanvas final : public ICanvas, public IPaintScope {
  public:
    GdiCanvas(HWND window, FontCache &fonts, int dpi);
    ~GdiCanvas() override;
    GdiCanvas(const GdiCanvas &) = delete;
    GdiCanvas &operator=(const GdiCanvas &) = delete;

    HWND Window() const { return window_; }
    ICanvas *Canvas() override { return this; }

    void SetBrush(std::uint32_t color, bool solid) override;
    void SetPen(PenStyle style, std::uint32_t color, int width) override;
    void SetFont(const FontDesc &font, std::uint32_t color) override;
    void SetTextTransparent(bool transparent) override;
    void SetBackColor(std::uint32_t color) override;
    void FillRect(const Rect &r) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, const std::wstring &text) override;
    void DrawText(const std::wstring &text, Rect &r, std::uint32_t flags) override;
    int TextWidth(const std::wstring &text) override;
    int TextHeight(const std::wstring &text) override;
    std::uint32_t NearestColor(std::uint32_t color) override;
    void DrawImage(ImageHandle image, const Rect &r) override;
    void DrawIcon(IconHandle icon, int x, int y, int size) override;
    void DrawEdge(const Rect &r, std::uint32_t edge, std::uint32_t flags) override;
    void Rectangle(const Rect &r) override;

  private:
    // Selects `object` and remembers the device's original object of that kind the first time.
    void Select(HGDIOBJ object, HGDIOBJ &original);
    SIZE Extent(const std::wstring &text);

    // Destroyed in the reverse order: the own brush and pen are deleted (after the destructor has
    // selected the originals back), then the painting ends.
    HWND window_;
    ScopedPaint paint_;
    HDC dc_;
    FontCache &fonts_;
    int dpi_;
    HGDIOBJ originalBrush_ = nullptr, originalPen_ = nullptr, originalFont_ = nullptr;
    ScopedGdiObject<HBRUSH> ownBrush_; // created by SetBrush, deleted when replaced and at the end
    ScopedGdiObject<HPEN> ownPen_;
    bool hollowBrush_ = false;
};

} // namespace plat::win32
