/*
 * Converts between UTF-16 and UTF-8, writes to the standard handles, and parses or formats the
 * numbers used on the command line and in results. The output functions all go through Write,
 * which sends the bytes straight to the handle, so a line ends in a bare \n.
 */
#include "util.h"

#include <cwchar>

namespace vdriver {

std::string ToUtf8(const std::wstring &text) {
    if (text.empty())
        return {};
    // The first call only measures, the second fills. Passing the length explicitly keeps the
    // terminator out of the count; a length of 0 would make the call fail, hence the early return
    // for empty text.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

std::wstring FromUtf8(const std::string &text) {
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

namespace {
void Write(DWORD which, const std::wstring &text) {
    const std::string bytes = ToUtf8(text);
    DWORD written = 0;
    WriteFile(GetStdHandle(which), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}
} // namespace

void Out(const std::wstring &text) {
    Write(STD_OUTPUT_HANDLE, text);
}
void OutLine(const std::wstring &text) {
    Write(STD_OUTPUT_HANDLE, text + L"\n");
}
void ErrLine(const std::wstring &text) {
    Write(STD_ERROR_HANDLE, L"vdriver: " + text + L"\n");
}

bool ParseInt(const std::wstring &text, long &value) {
    if (text.empty())
        return false;
    wchar_t *end = nullptr;
    // The value is stored even when parsing fails: "12x" leaves 12 and returns false because end
    // stops at the x.
    value = std::wcstol(text.c_str(), &end, 10);
    return end && *end == L'\0';
}

bool ParseSeconds(const std::wstring &text, double &seconds) {
    if (text.empty())
        return false;
    wchar_t *end = nullptr;
    seconds = std::wcstod(text.c_str(), &end);
    // Negative numbers are refused, since callers use the value as a waiting time.
    return end && *end == L'\0' && seconds >= 0;
}

std::wstring Hex(UINT_PTR value) {
    wchar_t buf[32];
    swprintf(buf, 32, L"0x%llx", static_cast<unsigned long long>(value));
    return buf;
}

// Edges 10, 20, 110, 70 give "10 20 100 50".
std::wstring RectText(const RECT &rect) {
    return std::to_wstring(rect.left) + L" " + std::to_wstring(rect.top) + L" " +
           std::to_wstring(rect.right - rect.left) + L" " + std::to_wstring(rect.bottom - rect.top);
}

} // namespace vdriver
