// A number in decimal digits, for names the platform layer makes (temporary files, window classes).
// std::to_string formats without printf (std::to_wstring would link the printf family into the exe).
#pragma once

#include <cstdint>
#include <string>

namespace plat::win32 {

inline std::wstring Decimal(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    return std::wstring(digits.begin(), digits.end());
}

} // namespace plat::win32
