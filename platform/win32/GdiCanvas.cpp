/*
 * Draws on a window through the device context that its paint scope opens. The setters select a
 * brush, pen or font into that context, and the drawing and measuring calls use whatever is
 * selected at that moment, so they must come after the setters they depend on. Select notes the
 * object each kind began with, and the destructor puts these back so that the canvas's own brush
 * and pen can be deleted.
 */
#include "platform/win32/GdiCanvas.h"

#include <vector>

#include "platform/win32/ScopedWin.h"

namespace plat::win32 {

namespace {

RECT ToRect(const Rect &r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

int PenStyleValue(PenStyle style) {
    switch (style) {
    case PenStyle::Solid:
        return PS_SOLID;
    case PenStyle::Dash:
        return PS_DASH;
    case PenStyle::Dot:
        return PS_DOT;
    case PenStyle::DashDot:
        return PS_DASHDOT;
    case PenStyle::DashDotDot:
        return PS_DASHDOTDOT;
    case PenStyle::Clear:
        return PS_NULL;
    case PenStyle::InsideFrame:
        return PS_INSIDEFRAME;
    }
    return PS_SOLID;
}

} // namespace

// dc_ is read from paint_, which works because the class declares paint_ before it.
GdiCanvas::GdiCanvas(HWND window, FontCache &fonts, int dpi)
    : window_(window), paint_(window), dc_(paint_.Get()), fonts_(fonts), dpi_(dpi) {}

GdiCanvas::~GdiCanvas() {
    if (dc_) {
        if (originalBrush_)
            ::SelectObject(dc_, originalBrush_);
        if (originalPen_)
            ::SelectObject(dc_, originalPen_);
        if (originalFont_)
            ::SelectObject(dc_, originalFont_);
    }
}

// Only the first displaced object is kept: what later calls displace is the canvas's own brush or
// pen, about to be deleted, or a cached font.
void GdiCanvas::Select(HGDIOBJ object, HGDIOBJ &original) {
    if (!dc_ || !object)
        return;
    HGDIOBJ previous = ::SelectObject(dc_, object);
    if (!original && previous && previous != HGDI_ERROR)
        original = previous;
}

void GdiCanvas::SetBrush(std::uint32_t color, bool solid) {
    // A failed creation ends like solid == false: the stock hollow brush goes in and FillRect then
    // draws nothing.
    HBRUSH brush = solid ? ::CreateSolidBrush(color) : nullptr;
    Select(brush ? static_cast<HGDIOBJ>(brush) : ::GetStockObject(NULL_BRUSH), originalBrush_);
    ownBrush_.Reset(brush); // the one before is no longer selected
    hollowBrush_ = !brush;
}

void GdiCanvas::SetPen(PenStyle style, std::uint32_t color, int width) {
    HPEN pen = ::CreatePen(PenStyleValue(style), width, color);
    if (!pen)
        return; // out of GDI objects: the previous pen stays
    // Select comes before Reset because GDI does not delete a pen that is still selected in a
    // device context.
    Select(pen, originalPen_);
    ownPen_.Reset(pen);
}

void GdiCanvas::SetFont(const FontDesc &font, std::uint32_t color) {
    Select(fonts_.Get(font, dpi_), originalFont_);
    ::SetTextColor(dc_, color);
}

void GdiCanvas::SetTextTransparent(bool transparent) {
    ::SetBkMode(dc_, transparent ? TRANSPARENT : OPAQUE);
}

void GdiCanvas::SetBackColor(std::uint32_t color) {
    ::SetBkColor(dc_, color);
}

void GdiCanvas::FillRect(const Rect &r) {
    if (hollowBrush_ || !dc_)
        return; // a hollow brush fills nothing
    // Takes the selected brush, not ownBrush_, so before the first SetBrush the context's initial
    // brush fills.
    const RECT rc = ToRect(r);
    ::FillRect(dc_, &rc, static_cast<HBRUSH>(::GetCurrentObject(dc_, OBJ_BRUSH)));
}

void GdiCanvas::MoveTo(int x, int y) {
    ::MoveToEx(dc_, x, y, nullptr);
}

void GdiCanvas::LineTo(int x, int y) {
    ::LineTo(dc_, x, y);
}

void GdiCanvas::TextOut(int x, int y, const std::wstring &text) {
    ::TextOutW(dc_, x, y, text.c_str(), static_cast<int>(text.size()));
}

void GdiCanvas::DrawText(const std::wstring &text, Rect &r, std::uint32_t flags) {
    // DT_MODIFYSTRING may write up to four characters more ("...") into the buffer.
    std::vector<wchar_t> buffer(text.begin(), text.end());
    // Four characters plus a terminating null: "abc" gets 8 places. The altered text is dropped
    // with the buffer.
    buffer.resize(text.size() + 5, L'\0');
    RECT rc = ToRect(r);
    ::DrawTextW(dc_, buffer.data(), static_cast<int>(text.size()), &rc, flags);
    // With DT_CALCRECT in the flags this hands the measured rectangle back to the caller.
    r = Rect{rc.left, rc.top, rc.right, rc.bottom};
}

SIZE GdiCanvas::Extent(const std::wstring &text) {
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

int GdiCanvas::TextWidth(const std::wstring &text) {
    return Extent(text).cx;
}
int GdiCanvas::TextHeight(const std::wstring &text) {
    return Extent(text).cy;
}

std::uint32_t GdiCanvas::NearestColor(std::uint32_t color) {
    const COLORREF nearest = ::GetNearestColor(dc_, color);
    return nearest == CLR_INVALID ? color : nearest;
}

void GdiCanvas::DrawImage(ImageHandle image, const Rect &r) {
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(image);
    BITMAP info{};
    if (!dc_ || !bitmap || !::GetObjectW(bitmap, sizeof info, &info))
        return;
    ScopedMemoryDC source(dc_);
    if (!source.Get())
        return;
    // Declared after source, so it is destroyed first, while the memory context still exists.
    ScopedSelectObject selected(source.Get(), bitmap);
    const int oldMode = ::SetStretchBltMode(dc_, HALFTONE);
    POINT oldOrigin{};
    ::SetBrushOrgEx(dc_, 0, 0, &oldOrigin); // HALFTONE needs the brush origin set after the mode
    ::StretchBlt(dc_, r.left, r.top, r.right - r.left, r.bottom - r.top, source.Get(), 0, 0, info.bmWidth,
                 info.bmHeight, SRCCOPY);
    ::SetStretchBltMode(dc_, oldMode);
    ::SetBrushOrgEx(dc_, oldOrigin.x, oldOrigin.y, nullptr);
}

void GdiCanvas::DrawIcon(IconHandle icon, int x, int y, int size) {
    ::DrawIconEx(dc_, x, y, reinterpret_cast<HICON>(icon), size, size, 0, nullptr, DI_NORMAL);
}

void GdiCanvas::DrawEdge(const Rect &r, std::uint32_t edge, std::uint32_t flags) {
    // With BF_ADJUST the call shrinks the rectangle, but only this copy: r stays as it was.
    RECT rc = ToRect(r);
    ::DrawEdge(dc_, &rc, edge, flags);
}

// Unlike FillRect this also draws an outline with the selected pen; a hollow brush leaves the
// inside untouched.
void GdiCanvas::Rectangle(const Rect &r) {
    ::Rectangle(dc_, r.left, r.top, r.right, r.bottom);
}

} // namespace plat::win32
