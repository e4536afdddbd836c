#include "platform/win32/Win32Services.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/win32/ScopedWin.h"
#include "platform/win32/SinkErrors.h"
#include "platform/win32/WinApi.h"

namespace plat::win32 {

namespace {

// The platform's record is passed to the system as it is, so it must be the system's DEVMODEA.
static_assert(sizeof(DEVMODEA) == sizeof(DevModeA));
static_assert(offsetof(DEVMODEA, dmDeviceName) == offsetof(DevModeA, dmDeviceName));
static_assert(offsetof(DEVMODEA, dmSpecVersion) == offsetof(DevModeA, dmSpecVersion));
static_assert(offsetof(DEVMODEA, dmSize) == offsetof(DevModeA, dmSize));
static_assert(offsetof(DEVMODEA, dmDriverExtra) == offsetof(DevModeA, dmDriverExtra));
static_assert(offsetof(DEVMODEA, dmFields) == offsetof(DevModeA, dmFields));
static_assert(offsetof(DEVMODEA, dmColor) == offsetof(DevModeA, dmColor));
static_assert(offsetof(DEVMODEA, dmFormName) == offsetof(DevModeA, dmFormName));
static_assert(offsetof(DEVMODEA, dmLogPixels) == offsetof(DevModeA, dmLogPixels));
static_assert(offsetof(DEVMODEA, dmBitsPerPel) == offsetof(DevModeA, dmBitsPerPel));
static_assert(offsetof(DEVMODEA, dmPelsWidth) == offsetof(DevModeA, dmPelsWidth));
static_assert(offsetof(DEVMODEA, dmPelsHeight) == offsetof(DevModeA, dmPelsHeight));
static_assert(offsetof(DEVMODEA, dmDisplayFlags) == offsetof(DevModeA, dmDisplayFlags));
static_assert(offsetof(DEVMODEA, dmDisplayFrequency) == offsetof(DevModeA, dmDisplayFrequency));
static_assert(offsetof(DEVMODEA, dmPanningHeight) == offsetof(DevModeA, dmPanningHeight));

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 tip text copies unit for unit");

bool EnumMode(DWORD modeNumber, DevModeA &record) {
    // Copied through a DEVMODEA of the system's own type, so no aliasing assumption is made.
    DEVMODEA mode;
    std::memcpy(&mode, &record, sizeof mode);
    const BOOL found = ::EnumDisplaySettingsA(nullptr, modeNumber, &mode);
    std::memcpy(&record, &mode, sizeof mode);
    return found != FALSE;
}

// "<path>: <the system's text for the error>", for reports of failed file operations.
std::wstring DescribeError(DWORD code, const std::wstring &path) {
    wchar_t *text = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::wstring message;
    if (length != 0 && text) {
        message.assign(text, length);
        ::LocalFree(text);
        while (!message.empty() &&
               (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' '))
            message.pop_back();
    } else {
        message = L"Windows error " + std::to_wstring(code);
    }
    return path + L": " + message;
}

std::wstring FolderOf(const std::wstring &path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return L".";
    if (slash == 0 || (slash == 2 && path[1] == L':'))
        return path.substr(0, slash + 1); // "\" or "C:\"
    return path.substr(0, slash);
}

// Creates an empty temporary file next to `path` and answers its name ("" when it cannot).
std::wstring CreateTemporaryBeside(const std::wstring &path, DWORD &error) {
    wchar_t name[MAX_PATH];
    if (::GetTempFileNameW(FolderOf(path).c_str(), L"set", 0, name) != 0)
        return name;
    error = ::GetLastError();
    // GetTempFileNameW takes folders of at most MAX_PATH - 14 characters; a fixed name beside the file
    // serves deeper folders.
    std::wstring fallback = path + L".new~";
    ScopedHandle file(::CreateFileW(fallback.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        error = ::GetLastError();
        return L"";
    }
    return fallback;
}

bool WriteAll(HANDLE file, const std::string &bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

// --- Display -------------------------------------------------------------------------------

int Win32Display::DesktopBitsPerPixel() {
    ScopedGetDC dc(::GetDesktopWindow());
    return dc.Get() ? ::GetDeviceCaps(dc.Get(), BITSPIXEL) : 0;
}

int Win32Display::ScreenWidth() {
    return ::GetSystemMetrics(SM_CXSCREEN);
}
int Win32Display::ScreenHeight() {
    return ::GetSystemMetrics(SM_CYSCREEN);
}

bool Win32Display::EnumMode0(DevModeA &record) {
    return EnumMode(0, record);
}
bool Win32Display::EnumModeNumber(std::uint32_t modeNumber, DevModeA &record) {
    return EnumMode(modeNumber, record);
}
bool Win32Display::EnumCurrentMode(DevModeA &record) {
    return EnumMode(ENUM_CURRENT_SETTINGS, record);
}

long Win32Display::ChangeMode(const DevModeA &record) {
    DEVMODEA mode;
    std::memcpy(&mode, &record, sizeof mode);
    // Flags 0: the running desktop only, never the stored settings.
    return ::ChangeDisplaySettingsA(&mode, 0);
}

// --- Shell ---------------------------------------------------------------------------------

std::intptr_t Win32Shell::Execute(WindowHandle parent, const std::wstring &verb, const std::wstring &file,
                                  int showCmd) {
    // An empty verb asks for the document's default verb.
    HINSTANCE result = ::ShellExecuteW(reinterpret_cast<HWND>(parent), verb.empty() ? nullptr : verb.c_str(),
                                       file.c_str(), nullptr, nullptr, showCmd);
    return reinterpret_cast<std::intptr_t>(result);
}

bool Win32Shell::NotifyIcon(std::uint32_t message, const NotifyIconRecord &record) {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V1_SIZE; // the first form: 64-unit tip, no balloons
    data.hWnd = reinterpret_cast<HWND>(record.hWnd);
    data.uID = record.uID;
    data.uFlags = record.uFlags;
    data.uCallbackMessage = record.uCallbackMessage;
    data.hIcon = reinterpret_cast<HICON>(record.hIcon);
    static_assert(kNotifyTipUnits <= sizeof(data.szTip) / sizeof(data.szTip[0]));
    std::memcpy(data.szTip, record.szTip, sizeof(record.szTip));
    data.szTip[kNotifyTipUnits - 1] = L'\0';
    return ::Shell_NotifyIconW(message, &data) != FALSE;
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
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring Win32FileSystem::GetCurrentDir() {
    const DWORD needed = ::GetCurrentDirectoryW(0, nullptr); // with the terminating NUL
    if (needed == 0)
        return L"";
    std::wstring dir(needed, L'\0');
    const DWORD length = ::GetCurrentDirectoryW(needed, dir.data());
    dir.resize(length < needed ? length : 0);
    return dir;
}

bool Win32FileSystem::SetCurrentDir(const std::wstring &path) {
    return ::SetCurrentDirectoryW(path.c_str()) != FALSE;
}

bool Win32FileSystem::ReadFile(const std::wstring &path, std::string &bytes) {
    ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        return false;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 || size.QuadPart > (1LL << 31))
        return false;
    std::string content(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < content.size()) {
        DWORD got = 0;
        if (!::ReadFile(file.Get(), content.data() + done, static_cast<DWORD>(content.size() - done), &got,
                        nullptr))
            return false;
        if (got == 0)
            break; // the file became shorter while being read
        done += got;
    }
    content.resize(done);
    bytes = std::move(content);
    return true;
}

bool Win32FileSystem::ReplaceFileContent(const std::wstring &path, const std::string &bytes,
                                         std::wstring &error) {
    DWORD code = 0;
    const std::wstring temporary = CreateTemporaryBeside(path, code);
    if (temporary.empty()) {
        error = DescribeError(code, path);
        return false;
    }
    auto fail = [&](DWORD failure) {
        ::DeleteFileW(temporary.c_str()); // the old file stays as it was
        error = DescribeError(failure, path);
        return false;
    };
    {
        ScopedHandle file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid())
            return fail(::GetLastError());
        if (!WriteAll(file.Get(), bytes) || !::FlushFileBuffers(file.Get())) {
            const DWORD failure = ::GetLastError();
            file.Close();
            return fail(failure);
        }
        if (!file.Close())
            return fail(::GetLastError());
    }
    if (!::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(::GetLastError());
    error.clear();
    return true;
}

// --- Message boxes -------------------------------------------------------------------------

int Win32MessageBoxes::Show(WindowHandle owner, const std::wstring &text, const std::wstring &caption,
                            std::uint32_t flags) {
    const int pressed = ::MessageBoxW(reinterpret_cast<HWND>(owner), text.c_str(), caption.c_str(), flags);
    // The box's own message loop dispatches messages to the program's windows meanwhile.
    RethrowSinkError();
    return pressed;
}

} // namespace plat::win32
