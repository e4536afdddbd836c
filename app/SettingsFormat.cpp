/*
 * Turns the bytes of the settings file into seven integers and back, and words the reports of
 * failed loads and saves. What FormatSettings writes, ReadSettingsValues can split again, since
 * blanks and line ends both count as separators. Both reports get their reason from
 * FileErrorReason, and the functions share no state.
 */
#include "app/SettingsFormat.h"

#include <iterator>

#include "classlib/SysUtils.h"
#include "platform/Decimal.h"

bool ReadSettingsValues(const std::string &bytes, SettingsValues &out) {
    std::size_t end = bytes.find('\x1a');
    if (end == std::string::npos)
        end = bytes.size();
    // Without the unsigned cast, bytes from 128 up would be negative where char is signed, and
    // pass for separators.
    const auto separator = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]) <= 32; };
    SettingsValues read;
    std::size_t pos = 0;
    for (std::int32_t &value : read.values) {
        while (pos < end && separator(pos))
            ++pos;
        // "1024 600" gives 1024, 600 and five zeros; the form's load then refuses the file, as its
        // second size is 0.
        if (pos >= end) {
            value = 0; // the data ends first: the value reads as 0
            continue;
        }
        const std::size_t start = pos;
        while (pos < end && !separator(pos))
            ++pos;
        std::wstring run;
        for (std::size_t k = start; k < pos; ++k)
            run += static_cast<wchar_t>(static_cast<unsigned char>(bytes[k]));
        if (!TryStrToInt(run, value))
            return false;
    }
    // Reached only once each run has converted, so a bad later value cannot leave `out` half
    // filled. Data after the seventh value is not looked at.
    out = read;
    return true;
}

std::string FormatSettings(std::int32_t w1, std::int32_t h1, std::int32_t w2, std::int32_t h2, bool o1,
                           bool o2, bool o3) {
    // Each value in decimal (a switch as 1 or 0) and what follows it.
    const std::int32_t values[] = {w1, h1, w2, h2, o1, o2, o3};
    // Indexed along with `values`, so both need the same length. 1024, 600, 800, 480, true, false,
    // true gives "1024 600\r\n800 480\r\n1 0 1".
    const char *const after[] = {" ", "\r\n", " ", "\r\n", " ", " ", ""};
    std::string text;
    for (std::size_t i = 0; i < std::size(values); ++i) {
        for (wchar_t digit : plat::Decimal(values[i]))
            text += static_cast<char>(digit);
        text += after[i];
    }
    return text;
}

std::wstring FileErrorReason(std::uint32_t code) {
    // The reasons carry no full stop, because the callers add it.
    switch (code) {
    case win::ERROR_FILE_READ_ONLY:
    case win::ERROR_WRITE_PROTECT:
        return L"文件是只读的";
    case win::ERROR_ACCESS_DENIED:
        return L"拒绝访问（没有权限）";
    case win::ERROR_SHARING_VIOLATION:
    case win::ERROR_LOCK_VIOLATION:
    case win::ERROR_UNABLE_TO_REMOVE_REPLACED:
    case win::ERROR_UNABLE_TO_MOVE_REPLACEMENT:
        return L"文件正被另一个程序使用";
    case win::ERROR_DISK_FULL:
    case win::ERROR_HANDLE_DISK_FULL:
        return L"磁盘已满";
    case win::ERROR_FILENAME_EXCED_RANGE:
        return L"路径太长";
    case win::ERROR_FILE_TOO_LARGE:
        return L"文件太大";
    case win::ERROR_FILE_NOT_FOUND:
        return L"找不到文件";
    case win::ERROR_PATH_NOT_FOUND:
        return L"找不到文件夹";
    case win::ERROR_INVALID_NAME:
        return L"文件名无效";
    default:
        return L"系统错误 " + IntToStr(code);
    }
}

std::wstring LoadFailureText(const std::wstring &path, std::uint32_t code) {
    return L"无法读取设置文件 " + path + L"：" + FileErrorReason(code) + L"。";
}

std::wstring SaveFailureText(const std::wstring &path, const plat::FileError &error) {
    return L"无法保存设置文件 " + path + L"：" + FileErrorReason(error.code) + L"。原文件保持不变。";
}
