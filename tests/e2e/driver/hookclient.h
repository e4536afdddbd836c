// The driver's side of vhook.dll: work done inside the thread that owns a window.
#pragma once

#include "protocol.h"

#include <string>

namespace vdriver {

// Runs `op` inside the thread that owns `window`: hooks that thread, sends `window` the request message
// and waits (at most `seconds`) for the answer. `target` defaults to `window`. On success `out` holds the
// answer; on failure the reason.
bool AskThread(HWND window, vprotocol::Op op, const std::wstring &arg1, const std::wstring &arg2,
               std::wstring &out, HWND target = nullptr, double seconds = 10.0);

// Waits until the thread that owns `window` has taken out of its queue every message posted to it
// before this call (a marker posted behind them comes out).
bool DrainQueue(HWND window, double seconds, std::wstring &error);

} // namespace vdriver
