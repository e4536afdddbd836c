// A developer's trace of the Win32 calls of this layer that fail. It is off unless the environment
// variable VORLEN_WIN32_TRACE names a file (the end-to-end runs set it): each failure then appends a
// line "<call> failed: error <code>" to it. Debug builds also hand every line to the debugger
// (OutputDebugString). The trace never changes what the program does.
#pragma once

namespace plat::win32 {

// Traces a failed call with GetLastError's code; call it right after the failure.
void TraceFailure(const char *call);
// Traces a failed call whose result is the error code itself (ChangeDisplaySettings, ShellExecute).
void TraceFailure(const char *call, long code);

// `result`, tracing `call` when it is 0, null or FALSE (the failure value of most Win32 calls).
template <class Result> Result Traced(Result result, const char *call) {
    if (!result)
        TraceFailure(call);
    return result;
}

} // namespace plat::win32
