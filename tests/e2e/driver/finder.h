// Finding windows and controls of any process on the desktop by their texts.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace vdriver {

std::wstring ClassOf(HWND wnd);
// The title as the window manager holds it; never waits on the window's thread.
std::wstring TitleOf(HWND wnd);
// The text as the control reports it (WM_GETTEXT, so that edits give their content); time-out 5 s.
std::wstring TextOf(HWND wnd);
bool HasArea(HWND wnd);

// Top-level windows in z-order (topmost first).
std::vector<HWND> TopLevelWindows();

// Visible top-level windows titled exactly `title`: windows with an area on the screen first, then
// message boxes (whose caption is often the program's title), last zero-sized windows that only carry a
// taskbar button under the same title.
std::vector<HWND> VisibleWindowsTitled(const std::wstring &title);
// All top-level windows titled exactly `title`, visible or not.
std::vector<HWND> WindowsTitled(const std::wstring &title);

// All descendants of `parent`, in the order EnumChildWindows gives (depth first, z-order).
std::vector<HWND> Descendants(HWND parent);

// The `index`-th (0-based) descendant of `parent` whose class is `cls` (case-insensitive; "*" = any).
HWND NthControl(HWND parent, const std::wstring &cls, long index);

// A button-like descendant captioned `caption`: one of class Button first, any other class then.
HWND ButtonCaptioned(HWND parent, const std::wstring &caption);

// A message box: a #32770 dialog with a static text of id 0xFFFF.
bool IsMessageBox(HWND wnd);
HWND MessageBoxText(HWND box); // its 0xFFFF static
HWND FirstVisibleMessageBox();
// The button that answers the box: IDOK, else IDCANCEL, else its only button; null when ambiguous.
HWND AnswerButton(HWND box);

} // namespace vdriver
