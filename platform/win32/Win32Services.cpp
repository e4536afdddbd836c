#include "platform/win32/Win32Services.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/Decimal.h"
#include "platform/win32/LazyCom.h"
#include "platform/win32/ScopedWin.h"
#include "platform/win32/Trace.h"
#include "platform/win32/WinApi.h"

namespace plat::win32 {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 tip text copies unit for unit");

// The text of a call that fills a buffer of the size it is given: `fill(buffer, size)` answers the
// length of the text without its NUL when it fitted, the size it needs with the NUL when it did not,
// and 0 when it failed. Asked first with no buffer, then again with a larger one as long as the text
// grew in between (a path another thread changed); "" when the call failed.
template <class Fill> std::wstring FilledText(Fill fill) {
    DWORD needed = fill(nullptr, 0);
    while (needed != 0) {
        std::wstring text(needed, L'\0');
        const DWORD length = fill(text.data(), needed);
        if (length == 0)
            break;
        if (length < needed) {
            text.resize(length);
            return text;
        }
        needed = length;
    }
    return L"";
}

// The form of a path that every file function takes at any length. The "\\?\" form passes the path to
// the file system as it is, so the path is made full and clean first (no "." or "..", no doubled
// separators, backslashes only).
std::wstring FullPath(const std::wstring &path) {
    std::wstring full = FilledText(
        [&](wchar_t *buffer, DWORD size) { return ::GetFullPathNameW(path.c_str(), size, buffer, nullptr); });
    return full.empty() ? path : full;
}

std::wstring ExtendedPath(const std::wstring &path) {
    if (path.rfind(L"\\\\?\\", 0) == 0 || path.rfind(L"\\\\.\\", 0) == 0)
        return path;
    const std::wstring full = FullPath(path);
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + full.substr(2); // \\server\share\...
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\')
        return L"\\\\?\\" + full;
    return full;
}

// The path of the file an open handle refers to, after every symbolic link; "" when unknown.
std::wstring FinalPathOf(HANDLE file) {
    return FilledText([&](wchar_t *buffer, DWORD size) {
        return ::GetFinalPathNameByHandleW(file, buffer, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    });
}

// The file a save writes: the one `path` names, or the one its symbolic link points to.
std::wstring SaveTarget(const std::wstring &path) {
    const std::wstring extended = ExtendedPath(path);
    ScopedHandle file(::CreateFileW(extended.c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.Valid())
        return extended; // the checks that follow report why
    const std::wstring final = FinalPathOf(file.Get());
    return final.empty() ? extended : ExtendedPath(final);
}

// Creates a new, empty file next to `target` (its name plus a unique ending) and answers its name
// and an open handle for writing; "" with the system's error code when it cannot.
std::wstring CreateTemporaryBeside(const std::wstring &target, HANDLE &file, DWORD &error) {
    const std::wstring stem = target + L"." + Decimal(::GetCurrentProcessId()) + L"-";
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::wstring name = stem + Decimal(::GetTickCount() + attempt) + L".tmp";
        HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            file = handle;
            return name;
        }
        error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return L"";
    }
    return L"";
}

bool WriteAll(HANDLE file, const std::string &bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr))
            return false;
        if (written == 0) {
            ::SetLastError(ERROR_DISK_FULL); // nothing more fits
            return false;
        }
        done += written;
    }
    return true;
}

// The attributes a file keeps across a replace (what a user or a program can set on it; read-only
// files are never replaced).
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE |
                                  FILE_ATTRIBUTE_TEMPORARY;

// A new file beside `target` holding `bytes`, written through to the disk and closed: its name. On a
// failure "" with the step and the system's error code in `error`; the file is then removed (one that
// cannot be removed is left to the user).
std::wstring WriteTemporaryBeside(const std::wstring &target, const std::string &bytes, FileError &error) {
    HANDLE created = INVALID_HANDLE_VALUE;
    DWORD code = 0;
    std::wstring temporary = CreateTemporaryBeside(target, created, code);
    ScopedHandle file(created);
    if (temporary.empty()) {
        TraceFailure("CreateFileW(temporary)", static_cast<long>(code));
        error = {FileStep::CreateTemporary, code};
        return L"";
    }
    auto fail = [&](FileStep step, const char *call, DWORD failure) {
        TraceFailure(call, static_cast<long>(failure));
        file.Close(); // a failed close changes nothing here: the file is removed next
        (void)::DeleteFileW(temporary.c_str());
        error = {step, failure};
        return std::wstring();
    };
    if (!WriteAll(file.Get(), bytes))
        return fail(FileStep::Write, "WriteFile", ::GetLastError());
    if (!::FlushFileBuffers(file.Get()))
        return fail(FileStep::Flush, "FlushFileBuffers", ::GetLastError());
    if (!file.Close())
        return fail(FileStep::Flush, "CloseHandle", ::GetLastError());
    return temporary;
}

} // namespace

// --- Shell ---------------------------------------------------------------------------------

std::intptr_t Win32Shell::Execute(WindowHandle parent, const std::wstring &verb, const std::wstring &file,
                                  int showCmd) {
    // Some of the shell's handlers need COM on this thread; failing that, the shell does without.
    (void)UseCom();
    // An empty verb asks for the document's default verb.
    HINSTANCE result = ::ShellExecuteW(reinterpret_cast<HWND>(parent), verb.empty() ? nullptr : verb.c_str(),
                                       file.c_str(), nullptr, nullptr, showCmd);
    const auto answer = reinterpret_cast<std::intptr_t>(result);
    if (answer <= 32) // its failures answer an error code
        TraceFailure("ShellExecuteW", static_cast<long>(answer));
    return answer;
}

bool Win32Shell::NotifyIcon(std::uint32_t message, const NotifyIconRecord &record) {
    NOTIFYICONDATAW data{};
    // The caller's size, the first form's (64-unit tip, no balloons): the record mirrors that form.
    static_assert(sizeof(NotifyIconRecord) == NOTIFYICONDATAW_V1_SIZE);
    data.cbSize = record.cbSize;
    data.hWnd = reinterpret_cast<HWND>(record.hWnd);
    data.uID = record.uID;
    data.uFlags = record.uFlags;
    data.uCallbackMessage = record.uCallbackMessage;
    data.hIcon = reinterpret_cast<HICON>(record.hIcon);
    static_assert(kNotifyTipUnits <= sizeof(data.szTip) / sizeof(data.szTip[0]));
    std::memcpy(data.szTip, record.szTip, sizeof(record.szTip));
    data.szTip[kNotifyTipUnits - 1] = L'\0';
    return Traced(::Shell_NotifyIconW(message, &data), "Shell_NotifyIconW") != FALSE;
}

bool Win32Shell::NotifyBalloon(const NotifyIconRecord &record, const std::wstring &title,
                               const std::wstring &text) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data; // the balloon fields come with the full record
    data.hWnd = reinterpret_cast<HWND>(record.hWnd);
    data.uID = record.uID;
    data.uFlags = NIF_INFO;
    const std::size_t textUnits = std::min(text.size(), std::size(data.szInfo) - 1);
    std::memcpy(data.szInfo, text.c_str(), textUnits * sizeof(wchar_t));
    const std::size_t titleUnits = std::min(title.size(), std::size(data.szInfoTitle) - 1);
    std::memcpy(data.szInfoTitle, title.c_str(), titleUnits * sizeof(wchar_t));
    data.dwInfoFlags = NIIF_WARNING;
    return Traced(::Shell_NotifyIconW(NIM_MODIFY, &data), "Shell_NotifyIconW(balloon)") != FALSE;
}

// --- Clipboard -----------------------------------------------------------------------------

bool Win32Clipboard::SetText(WindowHandle owner, const std::wstring &text) {
    if (!::OpenClipboard(reinterpret_cast<HWND>(owner)))
        return false;
    bool placed = false;
    if (::EmptyClipboard()) {
        const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
        if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
            if (void *target = ::GlobalLock(memory)) {
                std::memcpy(target, text.c_str(), bytes);
                ::GlobalUnlock(memory);
                // On success the clipboard owns the memory; otherwise it is still ours to free.
                placed = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
            }
            if (!placed)
                ::GlobalFree(memory);
        }
    }
    ::CloseClipboard();
    return placed;
}

// --- Files and folders ---------------------------------------------------------------------

bool Win32FileSystem::FileExists(const std::wstring &path) {
    const DWORD attributes = ::GetFileAttributesW(ExtendedPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring Win32FileSystem::ModuleName() {
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return L"Vorlen.exe"; // the path does not fit (or the call failed): the name the exe ships with
    std::wstring name(path, length);
    const std::size_t slash = name.find_last_of(L"\\/");
    return slash == std::wstring::npos ? name : name.substr(slash + 1);
}

std::wstring Win32FileSystem::GetCurrentDir() {
    return FilledText([](wchar_t *buffer, DWORD size) { return ::GetCurrentDirectoryW(size, buffer); });
}

bool Win32FileSystem::SetCurrentDir(const std::wstring &path) {
    return ::SetCurrentDirectoryW(path.c_str()) != FALSE;
}

bool Win32FileSystem::ReadFile(const std::wstring &path, std::string &bytes, std::uint32_t &error) {
    error = 0;
    ScopedHandle file(::CreateFileW(ExtendedPath(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        error = ::GetLastError();
        return false;
    }
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.Get(), &size)) {
        error = ::GetLastError();
        return false;
    }
    if (size.QuadPart < 0 || size.QuadPart > (1LL << 31)) {
        error = ERROR_FILE_TOO_LARGE;
        return false;
    }
    std::string content(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < content.size()) {
        DWORD got = 0;
        if (!::ReadFile(file.Get(), content.data() + done, static_cast<DWORD>(content.size() - done), &got,
                        nullptr)) {
            error = ::GetLastError();
            return false;
        }
        if (got == 0)
            break; // the file became shorter while being read
        done += got;
    }
    content.resize(done);
    bytes = std::move(content);
    return true;
}

bool Win32FileSystem::ReplaceFileContent(const std::wstring &path, const std::string &bytes,
                                         FileError &error) {
    error = {};
    const std::wstring target = SaveTarget(path);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = {FileStep::Check, ::GetLastError()};
        return false;
    }
    // Checked here, not left to the replace: Wine replaces a read-only file and drops its attributes.
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        error = {FileStep::Check, ERROR_FILE_READ_ONLY};
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        error = {FileStep::Check, ERROR_ACCESS_DENIED};
        return false;
    }

    const std::wstring temporary = WriteTemporaryBeside(target, bytes, error);
    if (temporary.empty())
        return false;
    auto fail = [&](FileStep step, const char *call, DWORD failure) {
        TraceFailure(call, static_cast<long>(failure));
        // The old file stays as it was. A temporary file that cannot be removed is left to the user.
        (void)::DeleteFileW(temporary.c_str());
        error = {step, failure};
        return false;
    };

    // The new file carries the old one's attributes from the moment it takes its place; ReplaceFileW
    // keeps its permissions (security descriptor) on Windows.
    const DWORD kept =
        (attributes & kKeptAttributes) ? (attributes & kKeptAttributes) : FILE_ATTRIBUTE_NORMAL;
    if (!::SetFileAttributesW(temporary.c_str(), kept))
        return fail(FileStep::Replace, "SetFileAttributesW", ::GetLastError());
    // A file that another program holds open without sharing delete cannot be replaced, and a failed
    // replace may leave a file of its own behind (Wine's leaves an empty rf….tmp beside the target, or
    // in the folder above it when the path is long): so the target is opened for delete, without
    // sharing, first. It is closed again at once, just before the replace.
    {
        ScopedHandle exclusive(::CreateFileW(target.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                             FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!exclusive.Valid())
            return fail(FileStep::Replace, "CreateFileW(target)", ::GetLastError());
    } // a failed close of it changes nothing for the replace
    if (!::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                        nullptr)) {
        const DWORD replaceError = ::GetLastError();
        // Wine's replace first moves the old file aside under a name it makes in a buffer of MAX_PATH
        // characters, and refuses a longer path (with one of these codes) before it has touched
        // anything, although the file system takes the path. The temporary file then takes the old
        // one's place by a rename, which is one step as well.
        const bool pathTooLongForTheReplace = replaceError == ERROR_INVALID_NAME ||
                                              replaceError == ERROR_FILENAME_EXCED_RANGE ||
                                              replaceError == ERROR_BUFFER_OVERFLOW;
        if (!pathTooLongForTheReplace || !::MoveFileExW(temporary.c_str(), target.c_str(),
                                                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return fail(FileStep::Replace, "ReplaceFileW", replaceError);
        TraceFailure("ReplaceFileW (the file was renamed into place instead)",
                     static_cast<long>(replaceError));
    }
    // Not every implementation carries the attributes over (Wine's drops them): check, and set them.
    const DWORD now = ::GetFileAttributesW(target.c_str());
    if (now != INVALID_FILE_ATTRIBUTES && (now & kKeptAttributes) != (kept & kKeptAttributes))
        (void)::SetFileAttributesW(target.c_str(), kept); // the content is saved; nothing better to do
    return true;
}

bool Win32FileSystem::CreateFileContent(const std::wstring &path, const std::string &bytes,
                                        FileError &error) {
    error = {};
    const std::wstring target = ExtendedPath(path);
    const std::wstring temporary = WriteTemporaryBeside(target, bytes, error);
    if (temporary.empty())
        return false;
    // Without MOVEFILE_REPLACE_EXISTING: a file that appeared meanwhile is never overwritten.
    if (!::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD failure = ::GetLastError();
        TraceFailure("MoveFileExW", static_cast<long>(failure));
        (void)::DeleteFileW(temporary.c_str()); // one that cannot be removed is left to the user
        error = {FileStep::Replace, failure};
        return false;
    }
    return true;
}

// --- One copy at a time ------------------------------------------------------------------

bool Win32Instances::ClaimFirstCopy(const std::wstring &name) {
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, (L"Local\\" + name).c_str());
    if (!mutex)
        return true; // nothing tells of another copy: this one runs
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mutex);
        return false;
    }
    return true; // the handle stays open until the process ends, on purpose: it marks the first copy
}

void Win32Instances::CallFirstCopy(const std::wstring &message) {
    const UINT id = ::RegisterWindowMessageW(message.c_str());
    if (id == 0)
        return; // no way to reach the other copy: it stays where it is
    // This process was just started by the user and may take the foreground; it passes that on.
    (void)::AllowSetForegroundWindow(ASFW_ANY);     // without it the window only flashes its button
    (void)::PostMessageW(HWND_BROADCAST, id, 0, 0); // a copy that is ending does not need it
}

// --- Message boxes -------------------------------------------------------------------------

int Win32MessageBoxes::Show(WindowHandle owner, const std::wstring &text, const std::wstring &caption,
                            std::uint32_t flags) {
    return ::MessageBoxW(reinterpret_cast<HWND>(owner), text.c_str(), caption.c_str(), flags);
}

namespace {

// The first visible, enabled dialog-class window of the thread: the message box the user can answer
// (a box that opened another one above it is disabled by it).
BOOL CALLBACK FindAnswerableBox(HWND window, LPARAM found) {
    wchar_t className[8];
    if (::GetClassNameW(window, className, 8) == 6 && std::wcscmp(className, L"#32770") == 0 &&
        ::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
        *reinterpret_cast<HWND *>(found) = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

bool Win32MessageBoxes::BringOpenBoxForward() {
    HWND box = nullptr;
    // Its answer tells only whether the callback stopped it early: `box` says what was found.
    (void)::EnumThreadWindows(::GetCurrentThreadId(), &FindAnswerableBox, reinterpret_cast<LPARAM>(&box));
    if (!box)
        return false;
    Traced(::SetForegroundWindow(box), "SetForegroundWindow");
    return true;
}

} // namespace plat::win32
