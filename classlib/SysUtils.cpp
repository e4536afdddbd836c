#include "SysUtils.h"

#include "platform/Decimal.h"

namespace {

bool IsHexDigit(wchar_t c, unsigned &value) {
    if (c >= L'0' && c <= L'9') {
        value = static_cast<unsigned>(c - L'0');
        return true;
    }
    if (c >= L'a' && c <= L'f') {
        value = static_cast<unsigned>(c - L'a' + 10);
        return true;
    }
    if (c >= L'A' && c <= L'F') {
        value = static_cast<unsigned>(c - L'A' + 10);
        return true;
    }
    return false;
}

} // namespace

bool TryStrToInt(const std::wstring &text, std::int32_t &value) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == L' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    bool hex = false;
    if (i < n && text[i] == L'$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        return false; // no digits

    std::uint64_t magnitude = 0;
    if (hex) {
        for (; i < n; ++i) {
            unsigned digit = 0;
            if (!IsHexDigit(text[i], digit))
                return false;
            magnitude = magnitude * 16 + digit;
            if (magnitude > 0xFFFFFFFFull)
                return false;
        }
        // All 32 bits are usable: the value wraps into the signed range ($FFFFFFFF is -1).
        std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
        if (negative)
            bits = 0u - bits;
        value = static_cast<std::int32_t>(bits);
        return true;
    }
    for (; i < n; ++i) {
        const wchar_t c = text[i];
        if (c < L'0' || c > L'9')
            return false;
        magnitude = magnitude * 10 + static_cast<unsigned>(c - L'0');
        if (magnitude > 2147483648ull)
            return false;
    }
    if (!negative && magnitude > 2147483647ull)
        return false;
    value = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                     : static_cast<std::int32_t>(magnitude);
    return true;
}

std::int32_t StrToInt(const std::wstring &text) {
    std::int32_t value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError(L"'" + text + L"' is not a valid integer value");
    return value;
}

// The platform layer's formatter: plain digit arithmetic, no printf.
std::wstring IntToStr(std::int64_t value) {
    return plat::Decimal(value);
}

std::wstring WithFullStop(const std::wstring &text) {
    // An empty text stays empty: a lone full stop would tell the user nothing more.
    if (text.empty())
        return text;
    // A text that already ends in a full stop, Latin or full-width, or in a full-width exclamation
    // mark keeps its own mark.
    switch (text.back()) {
    case L'.':
    case L'。':
    case L'！':
        return text;
    default:
        return text + L'.';
    }
}
