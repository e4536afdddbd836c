// The clipboard as text.
#pragma once

#include <string>

class TClipboard {
  public:
    // Replaces the whole clipboard content with the text. Raises EClipboardException
    // "Cannot open clipboard" when the clipboard cannot be opened.
    void SetAsText(const std::wstring &text);
};

TClipboard *Clipboard();
