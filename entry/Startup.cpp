// The start of both exes, in place of the C run-time library's start-up code (crt2u.o, about 6 KB
// with what it links in). Besides what is done here, that code copies the arguments for main,
// applies pseudo-relocations (data imported from a DLL without dllimport: the link refuses any, see
// CMakeLists.txt), resets the x87 unit (the program has no x87 code) and installs maths-error,
// invalid-parameter and signal handlers, none of which the program uses.
#include "entry/Startup.h"

#include <cstdlib>

#include "platform/win32/WinApi.h"

extern "C" {
// msvcrt, declared by no public header.
void __cdecl __set_app_type(int type);
// libmingw32: the TLS directory with its callbacks, which end each thread's thread-local data of
// the C++ run time (its thread keys) when the thread ends.
extern const PIMAGE_TLS_CALLBACK __dyn_tls_init_callback;
// libmingw32: runs the static constructors, the .ctors list, and registers their destructors with
// atexit.
void __main();

// The destructors of the statics, and of function-local statics once made, are registered here;
// msvcrt's exit runs them, the last registered first.
int __cdecl atexit(void(__cdecl *function)()) {
    return _onexit(reinterpret_cast<_onexit_t>(function)) ? 0 : -1;
}
}

namespace {

LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;

// A C++ exception that nothing catches ends here (libgcc raises it as a structured exception
// whose code spells "GCC", 0x20474343, with its kind in bits 24 to 28). Continuing it lets the
// throw return, and the C++ run time then ends the program through std::terminate.
LONG WINAPI ContinueUncaughtCppException(EXCEPTION_POINTERS *info) {
    const EXCEPTION_RECORD &record = *info->ExceptionRecord;
    if ((record.ExceptionCode & 0x20FFFFFF) == 0x20474343 &&
        !(record.ExceptionFlags & EXCEPTION_NONCONTINUABLE))
        return EXCEPTION_CONTINUE_EXECUTION;
    return previousFilter ? previousFilter(info) : EXCEPTION_CONTINUE_SEARCH;
}

} // namespace

namespace entry {

void StartAndExit(AppType type, int (*run)()) {
    __set_app_type(static_cast<int>(type));
    // The loader has run the TLS callbacks for the process; this runs them for the main thread
    // (the thread-local initializers of the C run time's list, if any).
    __dyn_tls_init_callback(nullptr, DLL_THREAD_ATTACH, nullptr);
    previousFilter = ::SetUnhandledExceptionFilter(&ContinueUncaughtCppException);
    __main();
    std::exit(run());
}

} // namespace entry
