/*
 * Wraps the native button, edit, combo box, frame and static windows as controls. FillCreateParams
 * chooses the kind and styles a window is created with, from the values stored so far; a setter
 * called later stores its value and then updates or repaints the window. Button clicks and combo
 * box choices arrive as WM_COMMAND through HandleParentNotify, while typed characters pass through
 * TEdit::HandleMessage before the field gets them. The combo box keeps its items and choice in the
 * native window alone, and the label draws its own text in Paint.
 */
#include "StdCtrls.h"

#include "platform/Messages.h"

// ---------------------------------------------------------------------------------------------
// TButton

TButton::TButton(TComponent *owner) : TControl(owner) {
    SetBounds(0, 0, 75, 25);
}

void TButton::SetDefault(bool v) {
    if (v == default_)
        return;
    default_ = v;
    // The low four bits of a button's style hold its type, so they are replaced as a whole and the
    // rest is kept: 0x50010000 becomes 0x50010001 for a default button. Without a window, the
    // stored flag is enough, as FillCreateParams reads it.
    const std::uint32_t kind = v ? win::BS_DEFPUSHBUTTON : win::BS_PUSHBUTTON;
    if (HandleAllocated()) {
        // The button is told through BM_SETSTYLE, which also redraws it.
        SetWindowStyle((WindowStyle() & ~0xFu) | kind, WindowExStyle(), false);
        Ui()->SendMessage(Handle(), win::BM_SETSTYLE, kind, 1);
    }
}

void TButton::FillCreateParams(plat::CreateParams &params) {
    params.kind = plat::WindowKind::Button;
    params.style = default_ ? win::BS_DEFPUSHBUTTON : win::BS_PUSHBUTTON;
}

bool TButton::HandleParentNotify(plat::Message &m) {
    // The high word of wParam carries the notification code. Other notifications return false,
    // which leaves them unhandled here.
    if (m.msg == win::WM_COMMAND && win::HiWord(m.wParam) == win::BN_CLICKED) {
        Click();
        m.result = 0;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// TEdit

TEdit::TEdit(TComponent *owner) : TControl(owner) {
    SetColor(clWindow);
    SetBounds(0, 0, 121, 21);
}

std::wstring TEdit::Text() const {
    // What the user types is in the window, so the window is asked while it exists; before that
    // the caption is the text.
    if (plat::IUi *ui = Ui(); HandleAllocated())
        return ui->GetText(Handle());
    return Caption();
}

void TEdit::SetCaption(const std::wstring &caption) {
    TControl::SetCaption(caption);
    // Compares with the window's text, since typing may have moved it away from the stored
    // caption. Text that already matches is not written again, because setting the text of a
    // Windows edit field also resets its caret and selection.
    if (plat::IUi *ui = Ui(); HandleAllocated() && ui->GetText(Handle()) != caption)
        ui->SetText(Handle(), caption);
}

// The handler may replace the character; the result tells HandleMessage what to pass on, and 0
// means discard it.
wchar_t TEdit::KeyPress(wchar_t key) {
    if (OnKeyPress)
        OnKeyPress(this, key);
    return key;
}

void TEdit::FillCreateParams(plat::CreateParams &params) {
    params.kind = plat::WindowKind::Edit;
    params.style = win::ES_LEFT | win::ES_AUTOHSCROLL;
    params.exStyle = win::WS_EX_CLIENTEDGE;
}

bool TEdit::HandleMessage(plat::WindowHandle window, plat::Message &m) {
    // A character is settled here without reaching TControl::HandleMessage. If the handler turns
    // "a" (0x61) into "A" (0x41), wParam becomes 0x41 and the field inserts "A".
    if (m.msg == win::WM_CHAR) {
        const wchar_t key = KeyPress(static_cast<wchar_t>(m.wParam));
        if (key == 0) {
            m.result = 0;
            return true; // discarded: the field never sees it
        }
        m.wParam = static_cast<std::uintptr_t>(key);
        return false; // the (possibly changed) character goes on to the field
    }
    return TControl::HandleMessage(window, m);
}

// ---------------------------------------------------------------------------------------------
// TComboBox

TComboBox::TComboBox(TComponent *owner) : TControl(owner) {
    SetColor(clWindow);
    // For a drop-down box, Windows counts the opened list in the height given at creation, hence
    // 200 for a control that looks one line high.
    SetBounds(0, 0, 145, 200);
}

void TComboBox::FillCreateParams(plat::CreateParams &params) {
    params.kind = plat::WindowKind::ComboBox;
    params.style = win::CBS_DROPDOWNLIST | win::WS_VSCROLL;
}

void TComboBox::HandleCreated() {
    // The box gave WS_VSCROLL to its list and dropped it from its own style: a later mirror of the
    // style (enabled or not) must not give the box itself a scroll bar.
    SetWindowStyle(WindowStyle() & ~win::WS_VSCROLL, WindowExStyle(), false);
}

// Before the window exists there is nothing to clear, and Add likewise drops its item, so the list
// can be filled only once the handle is allocated.
void TComboBox::Clear() {
    if (HandleAllocated())
        (void)Ui()->SendMessage(Handle(), win::CB_RESETCONTENT, 0, 0); // it always succeeds
}

void TComboBox::Add(const std::wstring &item) {
    if (HandleAllocated()) // a refusal (no memory) leaves the item out
        (void)Ui()->SendMessage(Handle(), win::CB_ADDSTRING, 0,
                                reinterpret_cast<std::intptr_t>(item.c_str()));
}

int TComboBox::ItemIndex() const {
    // CB_GETCURSEL answers -1 when nothing is chosen, the same value as for a box without a
    // window.
    return HandleAllocated() ? static_cast<int>(Ui()->SendMessage(Handle(), win::CB_GETCURSEL, 0, 0)) : -1;
}

void TComboBox::SetItemIndex(int index) {
    if (HandleAllocated()) // -1 clears the choice, and is also the answer to it
        (void)Ui()->SendMessage(Handle(), win::CB_SETCURSEL, static_cast<std::uintptr_t>(index), 0);
}

bool TComboBox::HandleParentNotify(plat::Message &m) {
    // Windows sends CBN_SELCHANGE for the user's choice but not for CB_SETCURSEL, so SetItemIndex
    // does not run OnChange. With no handler set, the message counts as unhandled.
    if (m.msg == win::WM_COMMAND && win::HiWord(m.wParam) == win::CBN_SELCHANGE && OnChange) {
        OnChange(this);
        m.result = 0;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// TLabel

TLabel::TLabel(TComponent *owner) : TControl(owner) {
    SetBounds(0, 0, 65, 17);
}

void TLabel::SetAutoSize(bool v) {
    if (v == autoSize_)
        return;
    autoSize_ = v;
    Invalidate();
}

void TLabel::SetAlignment(TAlignment v) {
    if (v == alignment_)
        return;
    alignment_ = v;
    Invalidate();
}

void TLabel::SetLayout(TTextLayout v) {
    if (v == layout_)
        return;
    layout_ = v;
    Invalidate();
}

void TLabel::SetWordWrap(bool v) {
    if (v == wordWrap_)
        return;
    wordWrap_ = v;
    Invalidate();
}

void TLabel::SetTransparent(bool v) {
    if (v == transparent_)
        return;
    transparent_ = v;
    Invalidate();
}

void TLabel::SetShowAccelChar(bool v) {
    if (v == showAccelChar_)
        return;
    showAccelChar_ = v;
    Invalidate();
}

void TLabel::SetCaption(const std::wstring &caption) {
    TControl::SetCaption(caption);
}

void TLabel::FillCreateParams(plat::CreateParams &params) {
    params.kind = plat::WindowKind::Frame;
}

void TLabel::Paint(TCanvas &canvas) {
    TRect r = ClientRect();
    if (!transparent_) {
        canvas.Brush.SetColor(Color());
        canvas.FillRect(r);
    }
    // Has to come after the background fill, because Brush.SetColor makes the brush solid again.
    // The clear brush lets the text be drawn without a box behind it.
    canvas.Brush.SetStyle(bsClear);
    canvas.Font.Assign(Font());

    std::uint32_t flags = alignment_ == taRightJustify ? win::DT_RIGHT
                          : alignment_ == taCenter     ? win::DT_CENTER
                                                       : win::DT_LEFT;
    if (wordWrap_)
        flags |= win::DT_WORDBREAK;
    // Without this flag DrawText would take "&" as the mark of an access key and not show it.
    if (!showAccelChar_)
        flags |= win::DT_NOPREFIX;
    // Windows applies DT_VCENTER and DT_BOTTOM only together with DT_SINGLELINE, so wrapped text
    // has to be placed by hand. Text at the top needs neither.
    if (layout_ != tlTop) {
        if (!wordWrap_) {
            flags |= win::DT_SINGLELINE | (layout_ == tlCenter ? win::DT_VCENTER : win::DT_BOTTOM);
        } else {
            // Wrapped text: measure its height in the box, then move the box down.
            TRect measure = r;
            // DT_CALCRECT draws nothing and changes the rectangle to fit the text, so it works on
            // a copy and r keeps the full box.
            canvas.DrawText(Caption(), measure, flags | win::DT_CALCRECT);
            const int textHeight = measure.bottom - measure.top;
            const int room = r.bottom - r.top - textHeight;
            // In a box 60 high, text 26 high leaves room 34: the top moves down 17 when centred
            // and 34 at the bottom. Text taller than the box makes room negative, and the top
            // moves up instead.
            r.top += layout_ == tlCenter ? room / 2 : room;
        }
    }
    canvas.DrawText(Caption(), r, flags);
}

// ---------------------------------------------------------------------------------------------
// TStaticText

TStaticText::TStaticText(TComponent *owner) : TControl(owner) {
    SetBounds(0, 0, 65, 17);
}

namespace {
void StaticBorderStyles(TStaticBorderStyle border, std::uint32_t &style) {
    // Both border bits are cleared first, so changing from sunken to single leaves no sunken edge
    // behind and any other border value ends with neither. The remaining style bits are untouched,
    // which lets this serve a live window as well as a new one.
    style &= ~(win::WS_BORDER | win::SS_SUNKEN);
    if (border == sbsSingle)
        style |= win::WS_BORDER;
    if (border == sbsSunken)
        style |= win::SS_SUNKEN;
}
} // namespace

void TStaticText::SetBorderStyle(TStaticBorderStyle v) {
    if (v == borderStyle_)
        return;
    borderStyle_ = v;
    if (HandleAllocated()) {
        // Starts from the window's present style, so that only the border bits change.
        std::uint32_t style = WindowStyle();
        StaticBorderStyles(v, style);
        SetWindowStyle(style, WindowExStyle());
    }
}

void TStaticText::FillCreateParams(plat::CreateParams &params) {
    params.kind = plat::WindowKind::Static;
    params.style = win::SS_LEFT;
    StaticBorderStyles(borderStyle_, params.style);
}
