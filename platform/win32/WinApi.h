// The Windows headers as this layer uses them.
//
// platform/Messages.h (read by platform/Platform.h) names its constants after the Windows ones
// (DM_PELSWIDTH, NIM_ADD, MF_CHECKED, IDOK...), and Platform.h names its methods after Windows
// functions that <windows.h> turns into A/W macros (CreateWindow, SendMessage, DrawText...). So
// Platform.h must be read before <windows.h>, and those macros are removed afterwards: this layer
// always calls the W functions by their full names.
// Every file of platform/win32 includes this header instead of <windows.h>.
#pragma once

#include "platform/Platform.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// These need <windows.h> first.
#include <commctrl.h>
#include <shellapi.h>
#include <wincodec.h>

#undef CreateWindow
#undef SendMessage
#undef PostMessage
#undef DrawText
#undef TextOut
#undef RegisterWindowMessage

namespace plat::win32 {

// A handle of the system's (HMENU, HICON, HBITMAP) as the platform's handle type of its kind; the way
// back is a reinterpret_cast of the handle to the system's type.
template <class Handle, class Native> Handle FromNative(Native native) {
    return static_cast<Handle>(reinterpret_cast<std::uintptr_t>(native));
}

} // namespace plat::win32
