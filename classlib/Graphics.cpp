/*
 * Puts colours, fonts, pens, brushes and icons to work on the platform layer. The canvas keeps
 * Brush, Pen and Font as plain values; a drawing method sends the ones it depends on to the device
 * and then makes the device call, so changing a value between two operations needs no
 * notification. A canvas without a device draws nothing and measures text as 0. Font setters
 * report through OnChange, and only when a value really differs. Icons own their platform handle,
 * and the resource name is kept in step with it.
 */
#include "Graphics.h"
#include <utility>

namespace {

plat::PenStyle ToDevice(TPenStyle style) {
    switch (style) {
    case psSolid:
        return plat::PenStyle::Solid;
    case psDash:
        return plat::PenStyle::Dash;
    case psDot:
        return plat::PenStyle::Dot;
    case psDashDot:
        return plat::PenStyle::DashDot;
    case psDashDotDot:
        return plat::PenStyle::DashDotDot;
    case psClear:
        return plat::PenStyle::Clear;
    case psInsideFrame:
        return plat::PenStyle::InsideFrame;
    }
    // Reached only by a value outside the enumeration, which is drawn as a solid line.
    return plat::PenStyle::Solid;
}

} // namespace

std::uint32_t ColorToRGB(TColor color) {
    if (color >= 0)
        return static_cast<std::uint32_t>(color);
    // The low byte is the system colour index: clBtnFace is 0x8000000F, negative as a signed
    // value, and gives 15.
    const int index = static_cast<int>(static_cast<std::uint32_t>(color) & 0xFF);
    return plat::Current().ui->SysColor(index);
}

// ---------------------------------------------------------------------------------------------
// Font

void TFont::SetName(const wchar_t *v) {
    // Compares the text, not the pointer, so v must be a valid string and not null.
    if (name_ == v)
        return;
    name_ = v;
    Changed();
}

void TFont::SetHeight(int v) {
    if (height_ == v)
        return;
    height_ = v;
    Changed();
}

void TFont::SetStyle(TFontStyles v) {
    if (style_ == v)
        return;
    style_ = v;
    Changed();
}

void TFont::SetColor(TColor v) {
    if (color_ == v)
        return;
    color_ = v;
    Changed();
}

// Copies the four values but not OnChange, which stays with this font's owner. The owner hears of
// one change instead of up to four, and of none when the fonts are equal, which also covers
// assigning a font to itself.
void TFont::Assign(const TFont &other) {
    if (*this == other)
        return;
    name_ = other.name_;
    height_ = other.height_;
    style_ = other.style_;
    color_ = other.color_;
    Changed();
}

// The colour is not part of the description; ApplyFont passes it to the device separately.
plat::FontDesc TFont::Desc() const {
    plat::FontDesc d;
    d.face = name_;
    d.height = height_;
    d.bold = (style_ & fsBold) != 0;
    d.italic = (style_ & fsItalic) != 0;
    d.underline = (style_ & fsUnderline) != 0;
    return d;
}

// ---------------------------------------------------------------------------------------------
// Canvas: every operation first puts the state it uses on the device.

void TCanvas::ApplyBrush() {
    if (device_)
        device_->SetBrush(ColorToRGB(Brush.Color()), Brush.Style() == bsSolid);
}

void TCanvas::ApplyPen() {
    if (device_)
        device_->SetPen(ToDevice(Pen.Style()), ColorToRGB(Pen.Color()), Pen.Width());
}

void TCanvas::ApplyFont() {
    if (device_)
        device_->SetFont(Font.Desc(), ColorToRGB(Font.Color()));
}

void TCanvas::ApplyBackground() {
    if (!device_)
        return;
    // With a clear brush the device keeps its old background colour, which transparent mode does
    // not use.
    const bool clear = Brush.Style() == bsClear;
    device_->SetTextTransparent(clear);
    if (!clear)
        device_->SetBackColor(ColorToRGB(Brush.Color()));
}

void TCanvas::FillRect(const TRect &r) {
    if (!device_)
        return;
    ApplyBrush();
    device_->FillRect(r);
}

void TCanvas::MoveTo(int x, int y) {
    if (device_)
        device_->MoveTo(x, y);
}

void TCanvas::LineTo(int x, int y) {
    if (!device_)
        return;
    ApplyPen();
    ApplyBackground();
    device_->LineTo(x, y);
}

void TCanvas::TextOut(int x, int y, const std::wstring &text) {
    if (!device_)
        return;
    ApplyFont();
    ApplyBackground();
    device_->TextOut(x, y, text);
}

int TCanvas::TextWidth(const std::wstring &text) {
    if (!device_)
        return 0;
    // Text is measured in the device's current font, so Font has to be selected before the
    // question is asked.
    ApplyFont();
    return device_->TextWidth(text);
}

int TCanvas::TextHeight(const std::wstring &text) {
    if (!device_)
        return 0;
    ApplyFont();
    return device_->TextHeight(text);
}

std::uint32_t TCanvas::NearestColor(std::uint32_t rgb) {
    // Without a device the colour comes back unchanged.
    return device_ ? device_->NearestColor(rgb) : rgb;
}

void TCanvas::Rectangle(const TRect &r) {
    if (!device_)
        return;
    ApplyPen();
    ApplyBrush();
    ApplyBackground();
    device_->Rectangle(r);
}

void TCanvas::DrawText(const std::wstring &text, TRect &r, std::uint32_t flags) {
    if (!device_)
        return;
    ApplyFont();
    ApplyBackground();
    // The device gets r itself, not a copy: with DT_CALCRECT it stores the measured size there,
    // which TLabel::Paint relies on.
    device_->DrawText(text, r, flags);
}

void TCanvas::DrawEdge(const TRect &r, std::uint32_t edge, std::uint32_t flags) {
    if (device_)
        device_->DrawEdge(r, edge, flags);
}

void TCanvas::StretchDraw(const TRect &r, plat::ImageHandle image) {
    if (device_ && image != plat::ImageHandle{})
        device_->DrawImage(image, r);
}

void TCanvas::Draw(int x, int y, const TIcon &icon, int size) {
    if (device_ && !icon.Empty())
        device_->DrawIcon(icon.Handle(), x, y, size);
}

// ---------------------------------------------------------------------------------------------
// Icon

void TIcon::SetHandle(plat::IconHandle handle) {
    // Setting the handle already held changes nothing, so the resource name survives as well.
    if (handle == handle_.Get())
        return;
    handle_.Reset(handle);
    resourceName_.clear();
}

void TIcon::Assign(const TIcon &other) {
    if (&other == this)
        return;
    // An empty source passes an empty handle, which releases the icon held here.
    SetHandle(other.handle_ ? plat::Current().ui->CopyIcon(other.handle_.Get()) : plat::IconHandle{});
    // Must follow SetHandle, which clears the name when the handle changes.
    resourceName_ = other.resourceName_;
}

void TIcon::Swap(TIcon &other) noexcept {
    handle_.Swap(other.handle_);
    resourceName_.swap(other.resourceName_);
}

void TIcon::LoadResource(const std::wstring &name, int size) {
    SetHandle(plat::Current().ui->LoadIconResource(name, size));
    resourceName_ = name;
}
