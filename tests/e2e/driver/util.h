// Small helpers of the driver: UTF-8 in and out, waiting with a time-out.
#pragma once

#include <windows.h>

#include <string>

namespace vdriver {

std::string ToUtf8(const std::wstring &text);
std::wstring FromUtf8(const std::string &text);

// Writes UTF-8 to stdout / stderr (a line end is added by the *Line variants).
void Out(const std::wstring &text);
void OutLine(const std::wstring &text);
void ErrLine(const std::wstring &text);

// Parses a decimal number; false if `text` is not one.
bool ParseInt(const std::wstring &text, long &value);
bool ParseSeconds(const std::wstring &text, double &seconds);

std::wstring Hex(UINT_PTR value);
std::wstring RectText(const RECT &rect); // "x y w h"

// Polls `condition` every 50 ms until it holds (true) or `seconds` have passed (false).
template <typename Condition> bool WaitFor(double seconds, Condition condition) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000.0);
    for (;;) {
        if (condition())
            return true;
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(50);
    }
}

// Default time-out of the wait commands, in seconds.
inline constexpr double kDefaultTimeout = 30.0;

} // namespace vdriver
