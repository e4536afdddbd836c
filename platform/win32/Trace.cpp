#include "platform/win32/Trace.h"

#include "platform/win32/ScopedWin.h"
#include "platform/win32/WinApi.h"

namespace plat::win32 {

namespace {

// The file named by VORLEN_WIN32_TRACE, opened for appending at the first failure; INVALID_HANDLE_VALUE
// when the trace is off. One user-interface thread: no locking.
HANDLE TraceFile() {
    static ScopedHandle file([] {
        wchar_t path[MAX_PATH];
        const DWORD length = ::GetEnvironmentVariableW(L"VORLEN_WIN32_TRACE", path, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            return INVALID_HANDLE_VALUE;
        return ::CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    }());
    return file.Get();
}

// Appends the decimal digits of `value` (with its sign) at `out`; answers the end.
char *AppendNumber(char *out, long value) {
    unsigned long magnitude =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    if (value < 0)
        *out++ = '-';
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

} // namespace

void TraceFailure(const char *call) {
    TraceFailure(call, static_cast<long>(::GetLastError()));
}

void TraceFailure(const char *call, long code) {
    const DWORD lastError = ::GetLastError(); // the trace leaves it as it found it
    char line[160];
    char *end = line;
    for (const char *c = call; *c && end < line + 96; ++c)
        *end++ = *c;
    for (const char *c = " failed: error "; *c; ++c)
        *end++ = *c;
    end = AppendNumber(end, code);
    *end++ = '\r';
    *end++ = '\n';
    *end = '\0';
#ifndef NDEBUG
    ::OutputDebugStringA(line);
#endif
    if (HANDLE file = TraceFile(); file != INVALID_HANDLE_VALUE && file != nullptr) {
        DWORD written = 0;
        (void)::WriteFile(file, line, static_cast<DWORD>(end - line), &written, nullptr); // a trace only
    }
    ::SetLastError(lastError);
}

} // namespace plat::win32
