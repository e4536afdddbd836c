#include "platform/Decimal.h"

namespace plat {

std::wstring Decimal(std::int64_t value) {
    // The magnitude as unsigned, so that the most negative value converts too.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    wchar_t digits[24];
    wchar_t *first = digits + sizeof digits / sizeof digits[0];
    do {
        *--first = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--first = L'-';
    return std::wstring(first, digits + sizeof digits / sizeof digits[0]);
}

} // namespace plat
