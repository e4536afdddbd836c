// The help window of Vorlen.exe started with --help and without a standard output: the text in a
// read-only edit with a fixed-pitch font (so its columns line up), an OK button, resizable, made
// to fit the work area at the screen's DPI.
#pragma once

#include <string>

namespace plat::win32 {

// Shows the window and returns once it is closed (OK, Esc, Enter or its close box).
void ShowHelpWindow(const std::wstring &caption, const std::wstring &text);

} // namespace plat::win32
