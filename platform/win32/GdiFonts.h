// The fonts of the program's windows and canvases, created once per description and size and kept
// until the windowing layer ends (windows hold on to the font they were given with WM_SETFONT).
#pragma once

#include <string>
#include <tuple>

#include "platform/FlatMap.h"
#include "platform/win32/WinApi.h"

namespace plat::win32 {

class FontCache {
  public:
    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache &) = delete;
    FontCache &operator=(const FontCache &) = delete;

    // The font for `desc` on a device of `dpi` dots per inch. The class library describes fonts at
    // 96 DPI; the height is scaled here by dpi / 96 (MulDiv, the sign kept), so that callers never
    // scale font heights themselves. Falls back to the stock GUI font if the font cannot be made.
    HFONT Get(const FontDesc &desc, int dpi);

  private:
    using Key = std::tuple<std::wstring, int, bool, bool, bool>;
    FlatMap<Key, HFONT> fonts_;
};

} // namespace plat::win32
