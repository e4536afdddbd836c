#include "platform/win32/LazyCom.h"

namespace plat::win32 {

namespace {

using CoInitializeExFunction = HRESULT(WINAPI *)(LPVOID, DWORD);
using CoCreateInstanceFunction = HRESULT(WINAPI *)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID *);
using CoUninitializeFunction = void(WINAPI *)();

// One user-interface thread: no locking.
struct ComLibrary {
    bool tried = false;
    bool started = false; // CoInitializeEx succeeded: CoUninitialize at the end
    CoCreateInstanceFunction createInstance = nullptr;
    CoUninitializeFunction uninitialize = nullptr;
} g_com;

template <class Function> Function Export(HMODULE module, const char *name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

} // namespace

bool UseCom() {
    if (g_com.tried)
        return g_com.createInstance != nullptr;
    g_com.tried = true;
    // A system library: stays loaded until the process ends.
    HMODULE ole32 = ::LoadLibraryW(L"ole32.dll");
    if (!ole32)
        return false; // no pictures, and documents open without COM: the program runs on
    const auto initialize = Export<CoInitializeExFunction>(ole32, "CoInitializeEx");
    g_com.createInstance = Export<CoCreateInstanceFunction>(ole32, "CoCreateInstance");
    g_com.uninitialize = Export<CoUninitializeFunction>(ole32, "CoUninitialize");
    if (!initialize || !g_com.createInstance || !g_com.uninitialize) {
        g_com.createInstance = nullptr;
        return false;
    }
    // S_FALSE (already started on this thread) counts as started: it too wants its CoUninitialize.
    g_com.started = SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    return true;
}

HRESULT CreateComObject(REFCLSID classId, REFIID interfaceId, void **object) {
    if (!UseCom())
        return E_NOTIMPL;
    return g_com.createInstance(classId, nullptr, CLSCTX_INPROC_SERVER, interfaceId, object);
}

void EndCom() {
    if (g_com.started)
        g_com.uninitialize();
    g_com.started = false;
}

} // namespace plat::win32
