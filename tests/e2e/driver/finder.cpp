/*
 * Looks up windows and controls by taking a snapshot of handles from EnumWindows or
 * EnumChildWindows and filtering it by class, title, text, visibility or area. The searches keep
 * no state between calls, so a caller that waits for a window repeats the search. A handle in the
 * snapshot may outlive its window; the class and title helpers then give an empty string.
 */
#include "finder.h"

#include <algorithm>

namespace vdriver {

std::wstring ClassOf(HWND wnd) {
    wchar_t cls[256] = {};
    GetClassNameW(wnd, cls, 256);
    return cls;
}

std::wstring TitleOf(HWND wnd) {
    wchar_t text[1024] = {};
    InternalGetWindowText(wnd, text, 1024);
    return text;
}

std::wstring TextOf(HWND wnd) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(wnd, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 5000, &length))
        return TitleOf(wnd);
    // The extra element holds the terminator that WM_GETTEXT writes: for "Save" length is 4, the
    // buffer 5 and copied 4, so the resize drops the terminator. The text may change between the
    // two messages; min keeps the result within the length first reported.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(wnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL,
                             5000, &copied))
        return TitleOf(wnd);
    text.resize(std::min<size_t>(copied, length));
    return text;
}

bool HasArea(HWND wnd) {
    RECT rect{};
    return GetWindowRect(wnd, &rect) && rect.right > rect.left && rect.bottom > rect.top;
}

namespace {
BOOL CALLBACK CollectWindow(HWND wnd, LPARAM param) {
    reinterpret_cast<std::vector<HWND> *>(param)->push_back(wnd);
    return TRUE;
}
} // namespace

std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::vector<HWND> WindowsTitled(const std::wstring &title) {
    std::vector<HWND> found;
    for (HWND wnd : TopLevelWindows())
        if (TitleOf(wnd) == title)
            found.push_back(wnd);
    return found;
}

std::vector<HWND> VisibleWindowsTitled(const std::wstring &title) {
    std::vector<HWND> windows, boxes, without_area;
    for (HWND wnd : WindowsTitled(title)) {
        if (!IsWindowVisible(wnd))
            continue;
        // Area is tested before the box check, so a message box without area goes into the last
        // group.
        if (!HasArea(wnd))
            without_area.push_back(wnd);
        else if (IsMessageBox(wnd))
            boxes.push_back(wnd);
        else
            windows.push_back(wnd);
    }
    windows.insert(windows.end(), boxes.begin(), boxes.end());
    windows.insert(windows.end(), without_area.begin(), without_area.end());
    return windows;
}

std::vector<HWND> Descendants(HWND parent) {
    std::vector<HWND> children;
    EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&children));
    return children;
}

HWND NthControl(HWND parent, const std::wstring &cls, long index) {
    long seen = 0;
    for (HWND child : Descendants(parent)) {
        if (cls != L"*" && lstrcmpiW(ClassOf(child).c_str(), cls.c_str()) != 0)
            continue;
        // Only children that passed the class test are counted: among Edit, Static, Edit, index 1
        // with class Edit gives the second Edit. A negative index matches nothing.
        if (seen++ == index)
            return child;
    }
    return nullptr;
}

HWND ButtonCaptioned(HWND parent, const std::wstring &caption) {
    HWND other = nullptr;
    for (HWND child : Descendants(parent)) {
        // The held title is compared first, so TextOf sends its messages only to children whose
        // title differs.
        if (TitleOf(child) != caption && TextOf(child) != caption)
            continue;
        if (lstrcmpiW(ClassOf(child).c_str(), L"Button") == 0)
            return child;
        if (!other)
            other = child;
    }
    return other;
}

HWND MessageBoxText(HWND box) {
    // The mask lets the id match whether it comes back as -1 or as 65535.
    for (HWND child : Descendants(box))
        if ((GetDlgCtrlID(child) & 0xFFFF) == 0xFFFF && lstrcmpiW(ClassOf(child).c_str(), L"Static") == 0)
            return child;
    return nullptr;
}

bool IsMessageBox(HWND wnd) {
    return ClassOf(wnd) == L"#32770" && MessageBoxText(wnd) != nullptr;
}

HWND FirstVisibleMessageBox() {
    for (HWND wnd : TopLevelWindows())
        if (IsWindowVisible(wnd) && IsMessageBox(wnd))
            return wnd;
    return nullptr;
}

HWND AnswerButton(HWND box) {
    if (HWND ok = GetDlgItem(box, IDOK))
        return ok;
    if (HWND cancel = GetDlgItem(box, IDCANCEL))
        return cancel;
    HWND only = nullptr;
    for (HWND child : Descendants(box)) {
        if (lstrcmpiW(ClassOf(child).c_str(), L"Button") != 0 || !IsWindowVisible(child))
            continue;
        // A second visible button makes the answer ambiguous; hidden ones were skipped above and
        // do not count.
        if (only)
            return nullptr;
        only = child;
    }
    return only;
}

} // namespace vdriver
