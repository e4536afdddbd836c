/*
 * Carries work into the thread that owns a window by hooking it with a procedure from vhook.dll
 * for the length of one call. AskThread passes a request and its answer through a named shared
 * block, and DrainQueue learns through a named event that a posted marker was reached. Both names
 * contain this process's id, which also travels as wParam of the message. The block or event has
 * to exist before the message goes out, and the hook has to stay installed until the wait is over.
 */
#include "hookclient.h"

#include "util.h"

namespace vdriver {

namespace {

// vhook.dll lies next to vdriver.exe.
HMODULE HookModule(std::wstring &error) {
    // Loaded once and kept for later calls; after a failed load it stays null, so the next call
    // tries again.
    static HMODULE module = nullptr;
    if (module)
        return module;
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dll = path;
    // The + 1 keeps the separator: C:\t\vdriver.exe gives C:\t\vhook.dll.
    dll = dll.substr(0, dll.find_last_of(L"\\/") + 1) + L"vhook.dll";
    module = LoadLibraryW(dll.c_str());
    if (!module)
        error = L"cannot load " + dll + L" (error " + std::to_wstring(GetLastError()) + L")";
    return module;
}

// Unhooks when it goes out of scope.
class ThreadHook {
  public:
    // A failure at any step leaves hook_ null and the reason in error, so callers must test the
    // object before relying on the hook.
    ThreadHook(int kind, const char *proc_name, HWND window, std::wstring &error) {
        HMODULE module = HookModule(error);
        if (!module)
            return;
        auto proc = reinterpret_cast<HOOKPROC>(reinterpret_cast<void *>(GetProcAddress(module, proc_name)));
        const DWORD thread = GetWindowThreadProcessId(window, nullptr);
        if (!proc || !thread) {
            error = L"no hook procedure or no thread for the window";
            return;
        }
        hook_ = SetWindowsHookExW(kind, proc, module, thread);
        if (!hook_)
            error = L"SetWindowsHookEx failed (error " + std::to_wstring(GetLastError()) + L")";
    }
    ~ThreadHook() {
        if (hook_)
            UnhookWindowsHookEx(hook_);
    }
    ThreadHook(const ThreadHook &) = delete;
    ThreadHook &operator=(const ThreadHook &) = delete;
    explicit operator bool() const { return hook_ != nullptr; }

  private:
    HHOOK hook_ = nullptr;
};

// Owns a handle whose invalid value is null, as CreateFileMapping and CreateEvent return it;
// INVALID_HANDLE_VALUE is not recognised as a failure here.
class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_)
            CloseHandle(handle_);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

// The size includes the terminator, so a 512-element field takes at most 511 characters and longer
// text is cut.
void Copy(wchar_t *dest, size_t size, const std::wstring &text) {
    lstrcpynW(dest, text.c_str(), static_cast<int>(size));
}

} // namespace

bool AskThread(HWND window, vprotocol::Op op, const std::wstring &arg1, const std::wstring &arg2,
               std::wstring &out, HWND target, double seconds) {
    using vprotocol::Request;
    wchar_t name[64];
    vprotocol::SharedName(GetCurrentProcessId(), name);
    Handle mapping(
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Request), name));
    if (!mapping.get()) {
        out = L"CreateFileMapping failed";
        return false;
    }
    auto *req =
        static_cast<Request *>(MapViewOfFile(mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Request)));
    if (!req) {
        out = L"MapViewOfFile failed";
        return false;
    }
    // Clears done before the message is sent, so a 1 found there later can only come from this
    // request.
    ZeroMemory(req, sizeof(Request));
    req->op = op;
    req->target = reinterpret_cast<UINT_PTR>(target ? target : window);
    Copy(req->arg1, std::size(req->arg1), arg1);
    Copy(req->arg2, std::size(req->arg2), arg2);

    // The inner scope removes the hook as soon as the send has returned, before the answer is
    // read.
    bool answered = false;
    {
        std::wstring error;
        ThreadHook hook(WH_CALLWNDPROC, "VorlenCallWndProc", window, error);
        if (!hook) {
            out = error;
            UnmapViewOfFile(req);
            return false;
        }
        DWORD_PTR result = 0;
        const UINT message = RegisterWindowMessageW(vprotocol::kRequestMessage);
        SendMessageTimeoutW(window, message, GetCurrentProcessId(), vprotocol::kMagic, SMTO_NORMAL,
                            static_cast<UINT>(seconds * 1000), &result);
        // Exchanging 0 for 0 changes nothing and serves as an atomic read with a full barrier. The
        // done flag decides, not the result of the send, because a window can process the message
        // without the hook having run.
        answered = InterlockedCompareExchange(&req->done, 0, 0) == 1;
    }
    bool ok = false;
    if (!answered) {
        out = L"the program's thread did not answer (hook not run or time-out)";
    } else {
        // Copied out of the block before the view is unmapped; with a non-zero status this text is
        // the reason for the failure.
        out = req->out;
        ok = req->status == 0;
    }
    UnmapViewOfFile(req);
    return ok;
}

bool DrainQueue(HWND window, double seconds, std::wstring &error) {
    wchar_t name[64];
    vprotocol::MarkerEventName(GetCurrentProcessId(), name);
    // Auto-reset and initially unsignalled, so the wait below succeeds only after a signal.
    Handle event(CreateEventW(nullptr, FALSE, FALSE, name));
    if (!event.get()) {
        error = L"CreateEvent failed";
        return false;
    }
    // Declared after the event and therefore destroyed first: the thread is unhooked before the
    // event handle closes.
    ThreadHook hook(WH_GETMESSAGE, "VorlenGetMsgProc", window, error);
    if (!hook)
        return false;
    const UINT marker = RegisterWindowMessageW(vprotocol::kMarkerMessage);
    if (!PostMessageW(window, marker, GetCurrentProcessId(), vprotocol::kMagic)) {
        error = L"PostMessage failed";
        return false;
    }
    // A window destroyed meanwhile (the posted message closed it) has nothing left to wait for.
    const bool drained = WaitFor(
        seconds, [&] { return WaitForSingleObject(event.get(), 0) == WAIT_OBJECT_0 || !IsWindow(window); });
    if (!drained)
        error = L"the program's thread did not take the posted messages in time";
    return drained;
}

} // namespace vdriver
