// A whole number in decimal digits, with a minus sign when negative: the program's one formatter of
// numbers (the class library's IntToStr, the command line's output, names the platform layer makes).
// Without printf, which std::to_wstring would link into the exes.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

std::wstring Decimal(std::int64_t value);

} // namespace plat
