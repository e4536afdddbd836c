// The settings file `set` as bytes: how the load reads it, what the save writes, and what the user is
// told when a save fails. No window and no file system here, so it builds and is tested on its own.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"

// The seven values of the settings file, as the load reads them.
struct SettingsValues {
    std::int32_t values[7] = {};
};
// Reads up to seven integers from the file's bytes: runs of characters above 32, separated by
// characters of 32 and below; character 26 ends the data; missing values read as 0. False when a run
// is not an integer; `out` is then left as it was.
bool ReadSettingsValues(const std::string &bytes, SettingsValues &out);
// The three lines a save writes.
std::string FormatSettings(std::int32_t w1, std::int32_t h1, std::int32_t w2, std::int32_t h2, bool o1,
                           bool o2, bool o3);

// What went wrong, in words, from the system's error code ("文件是只读的", "磁盘已满" ...).
std::wstring FileErrorReason(std::uint32_t code);
// The report of a file that exists but cannot be read: the path and the reason.
std::wstring LoadFailureText(const std::wstring &path, std::uint32_t code);
// The report of a failed save: the path, the reason, and that the old file is unchanged.
std::wstring SaveFailureText(const std::wstring &path, const plat::FileError &error);
