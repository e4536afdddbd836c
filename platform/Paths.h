// The program's one way of joining a folder and a file name into a path, for the windows and the
// command line alike.
#pragma once

#include <string>

namespace plat {

// The path of `name` inside `folder`, with one backslash between them: a folder that already ends
// in a separator (a drive root R:\ or \\?\C:\) gets none added. An empty folder answers the name as
// it is.
inline std::wstring JoinPath(const std::wstring &folder, const std::wstring &name) {
    if (folder.empty())
        return name;
    const wchar_t last = folder.back();
    if (last == L'\\' || last == L'/')
        return folder + name;
    return folder + L'\\' + name;
}

} // namespace plat
