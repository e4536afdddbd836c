#include "Clipbrd.h"

#include "Forms.h"
#include "SysUtils.h"

void TClipboard::SetAsText(const std::wstring& text) {
    plat::IClipboard* clipboard = plat::Current().clipboard;
    const plat::WindowHandle owner = Application ? Application->Handle() : 0;
    if (!clipboard || !clipboard->SetText(owner, text)) throw EClipboardException(L"Cannot open clipboard");
}

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}
