// C++ errors raised by a message sink must not unwind through the system's code that called the
// window procedure. The window procedures catch them and keep the first one here; the platform call
// that led to the message (SendMessage, CreateWindow, MessageBox, the message loop...) rethrows it
// once the system has returned control, so the error surfaces in the program's own code.
#pragma once

#include <exception>

namespace plat::win32 {

// Keeps the error unless one is kept already (the first error is the one that matters).
void KeepSinkError(std::exception_ptr error);
// Rethrows the kept error, if any, and forgets it.
void RethrowSinkError();

} // namespace plat::win32
