// COM on the user-interface thread, started when first needed (the imaging component decoding a
// picture, the shell opening a document) rather than at start: ole32, and the libraries it brings
// with it, take a noticeable part of the program's start.
#pragma once

#include "platform/win32/WinApi.h"

namespace plat::win32 {

// Starts COM (apartment-threaded, without OLE1 DDE) on the calling thread the first time; true when
// COM is usable.
bool UseCom();
// CoCreateInstance through the ole32 loaded by UseCom (which it calls first).
HRESULT CreateComObject(REFCLSID classId, REFIID interfaceId, void **object);
// At the end of the program: ends COM on this thread if UseCom started it.
void EndCom();

} // namespace plat::win32
