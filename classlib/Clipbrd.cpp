/*
 * Puts text on the clipboard through the platform layer, with the registered application's window
 * as owner or 0 without one; a missing clipboard or refused text raises an exception.
 */
#include "Clipbrd.h"

#include "Classes.h"
#include "SysUtils.h"
#include "platform/Platform.h"

void TClipboard::SetAsText(const std::wstring &text) {
    plat::IClipboard *clipboard = plat::Current().clipboard;
    const TApplicationServices *app = TApplicationServices::Registered();
    const plat::WindowHandle owner = app ? app->OwnerWindow() : 0;
    if (!clipboard || !clipboard->SetText(owner, text))
        throw EClipboardException(L"Cannot open clipboard");
}

TClipboard *Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}
