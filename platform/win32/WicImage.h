// Pictures decoded by the Windows Imaging Component (COM must be initialised on the thread).
#pragma once

#include <cstddef>

#include "platform/win32/WinApi.h"

namespace plat::win32 {

// Decodes the first frame of an encoded picture (JPEG, or any format WIC knows) held in memory into
// a top-down 32-bit DIB section. Answers null when the bytes cannot be decoded.
HBITMAP DecodePicture(const void *bytes, std::size_t size);

} // namespace plat::win32
