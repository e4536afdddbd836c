/*
 * Hands out fonts from a map keyed by face, scaled height and the three style flags, creating each
 * on its first request; the handles stay the cache's, so callers must not delete them.
 */
#include "platform/win32/GdiFonts.h"

namespace plat::win32 {

FontCache::~FontCache() {
    for (auto &[key, font] : fonts_)
        ::DeleteObject(font);
}

HFONT FontCache::Get(const FontDesc &desc, int dpi) {
    // A height of -12 at 144 DPI gives -18; a DPI of zero or less counts as 96.
    const int height = ::MulDiv(desc.height, dpi > 0 ? dpi : 96, 96);
    const Key key{desc.face, height, desc.bold, desc.italic, desc.underline};
    if (const HFONT *found = fonts_.Find(key))
        return *found;

    HFONT font = ::CreateFontW(height, 0, 0, 0, desc.bold ? FW_BOLD : FW_NORMAL, desc.italic, desc.underline,
                               FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, desc.face.c_str());
    if (!font)
        return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)); // not cached: tried again next time
    fonts_[key] = font;
    return font;
}

} // namespace plat::win32
