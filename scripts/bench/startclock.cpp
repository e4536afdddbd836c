// startclock.exe: the timing driver of scripts/bench.sh. It runs inside the Wine desktop, starts each
// program in turn, and measures from process creation to the moment a visible, non-empty top-level
// window of that process carries the title (polled every millisecond). It then closes the window and
// waits for the process to end before the next start.
//
// The poll looks only at the top-level windows of the started process's first thread, the one both
// programs make their windows on, and asks the cheap question first. Under Wine every question about
// another process's window is a round trip to the server that the measured program waits behind: a
// poll of every window on the desktop each millisecond made the program with more windows and more
// server calls the slower one, by the observer's own doing.
//
//   startclock <title> <runs> <folder> <exe>...
//
// One warm-up start of every exe comes first and is not counted; then <runs> rounds, the exes
// alternating in each round. Each exe starts in <folder>, or with <folder> "-" in its own folder (so
// that one run of rounds times the starts from several folders side by side: the times of a desktop
// drift as its starts add up, and starts timed in the same rounds drift alike). Output (UTF-8): one line per
// timed start, "run<TAB>exe<TAB>ms", then one line per exe, "median<TAB>exe<TAB>ms".
//
//   startclock hotkey <title> <presses> <folder> <exe>
//
// Starts the exe, waits for its main window, then presses Ctrl+Alt+1 and Ctrl+Alt+2 in turn (by
// SendInput, as a keyboard would) and times each press to the moment the current display mode, polled
// every millisecond, is 800x600 or 1024x768. The folder's Vorlen.ini must hold those keys for the
// 800 * 600 and 1024 * 768 buttons, and its set the confirmation box off. The first two presses warm up
// (the keys are registered once the window shows) and are not counted. Output: "press<TAB>n<TAB>
// WxH<TAB>ms" per press, then "median<TAB>hotkey<TAB>ms".
//
//   startclock spawn <count> <seconds> <exe>
//
// Starts <count> copies of the exe with <seconds> as their command line and returns at once.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring &text) {
    std::string out(static_cast<size_t>(
                        ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr)),
                    '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()), nullptr,
                          nullptr);
    out.resize(out.empty() ? 0 : out.size() - 1);
    return out;
}

struct Search {
    const std::wstring *title;
    HWND found;
};

// The main window: visible, not of zero size (an application's hidden owner window may carry the
// same title), titled so. Hidden windows, most of them, cost one question.
BOOL CALLBACK Visit(HWND window, LPARAM data) {
    auto *search = reinterpret_cast<Search *>(data);
    if (!::IsWindowVisible(window) || ::IsIconic(window))
        return TRUE;
    RECT r{};
    if (!::GetWindowRect(window, &r) || r.right - r.left <= 0 || r.bottom - r.top <= 0)
        return TRUE;
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    if (*search->title != text)
        return TRUE;
    search->found = window;
    return FALSE;
}

double Millis(const LARGE_INTEGER &from, const LARGE_INTEGER &to, const LARGE_INTEGER &frequency) {
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

// One start: the time to the visible main window in ms, or a negative value on failure.
double TimeOneStart(const std::wstring &exe, const std::wstring &folder, const std::wstring &title) {
    LARGE_INTEGER frequency, started, now;
    ::QueryPerformanceFrequency(&frequency);
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ::QueryPerformanceCounter(&started);
    if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.c_str(), &startup, &process)) {
        std::fprintf(stderr, "cannot start %s (error %lu)\n", Utf8(exe).c_str(), ::GetLastError());
        return -1;
    }
    Search search{&title, nullptr};
    double elapsed = -1;
    for (;;) {
        ::EnumThreadWindows(process.dwThreadId, Visit, reinterpret_cast<LPARAM>(&search));
        ::QueryPerformanceCounter(&now);
        if (search.found) {
            elapsed = Millis(started, now, frequency);
            break;
        }
        if (Millis(started, now, frequency) > 30000.0 ||
            ::WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
            std::fprintf(stderr, "no window titled so from %s\n", Utf8(exe).c_str());
            break;
        }
        ::Sleep(1);
    }
    if (search.found)
        ::PostMessageW(search.found, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "%s did not end on a close request; ended\n", Utf8(exe).c_str());
        ::TerminateProcess(process.hProcess, 1);
        ::WaitForSingleObject(process.hProcess, 5000);
        elapsed = -1;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return elapsed;
}

// The file name of a path, for the report.
std::string NameOf(const std::wstring &path) {
    const size_t slash = path.find_last_of(L"\\/");
    return Utf8(slash == std::wstring::npos ? path : path.substr(slash + 1));
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The width and height of the current mode of the primary display.
bool CurrentMode(DWORD &width, DWORD &height) {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    if (!::EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode))
        return false;
    width = mode.dmPelsWidth;
    height = mode.dmPelsHeight;
    return true;
}

// Ctrl+Alt+<digit>: the key downs and ups a keyboard would send.
void PressCtrlAlt(WORD digit) {
    const WORD keys[] = {VK_CONTROL, VK_MENU, digit};
    INPUT input[6] = {};
    for (int i = 0; i < 3; ++i) {
        input[i].type = INPUT_KEYBOARD;
        input[i].ki.wVk = keys[i];
        input[5 - i].type = INPUT_KEYBOARD;
        input[5 - i].ki.wVk = keys[i];
        input[5 - i].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    if (::SendInput(6, input, sizeof(INPUT)) != 6)
        std::fprintf(stderr, "SendInput failed (error %lu)\n", ::GetLastError());
}

// A message box the program may show on a change (it should not, with the confirmation box off) is
// answered, so that a wrong set file shows as slow presses rather than a stuck benchmark.
BOOL CALLBACK AnswerBox(HWND window, LPARAM) {
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    if (::IsWindowVisible(window) && std::wstring(name) == L"#32770")
        ::PostMessageW(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

int TimeHotkeys(const std::wstring &title, int presses, const std::wstring &folder, const std::wstring &exe) {
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.c_str(), &startup, &process)) {
        std::fprintf(stderr, "cannot start %s (error %lu)\n", Utf8(exe).c_str(), ::GetLastError());
        return 1;
    }
    Search search{&title, nullptr};
    for (int waited = 0; !search.found && waited < 30000; ++waited) {
        ::EnumThreadWindows(process.dwThreadId, Visit, reinterpret_cast<LPARAM>(&search));
        ::Sleep(1);
    }
    int result = search.found ? 0 : 1;
    if (!search.found)
        std::fprintf(stderr, "no window titled so from %s\n", Utf8(exe).c_str());
    LARGE_INTEGER frequency, started, now;
    ::QueryPerformanceFrequency(&frequency);
    std::vector<double> times;
    const DWORD widths[] = {800, 1024}, heights[] = {600, 768};
    for (int press = -2; result == 0 && press < presses; ++press) {
        const int which = (press + 2) % 2;
        // A warm-up press is repeated until it works: the keys are registered just after the window shows.
        const double limit = press < 0 ? 10000.0 : 5000.0;
        ::QueryPerformanceCounter(&started);
        PressCtrlAlt(static_cast<WORD>('1' + which));
        double sent = 0;
        for (;;) {
            DWORD width = 0, height = 0;
            ::QueryPerformanceCounter(&now);
            const double ms = Millis(started, now, frequency);
            if (CurrentMode(width, height) && width == widths[which] && height == heights[which]) {
                if (press >= 0) {
                    times.push_back(ms);
                    std::printf("press\t%d\t%lux%lu\t%.1f\n", press + 1, width, height, ms);
                    std::fflush(stdout);
                }
                break;
            }
            if (ms > limit) {
                std::fprintf(stderr, "Ctrl+Alt+%d: no change to %lux%lu\n", which + 1, widths[which],
                             heights[which]);
                result = 1;
                break;
            }
            if (press < 0 && ms - sent > 1000.0) {
                sent = ms;
                PressCtrlAlt(static_cast<WORD>('1' + which));
            }
            ::EnumThreadWindows(process.dwThreadId, AnswerBox, 0);
            ::Sleep(1);
        }
        // The program's own work after the change (repaints, its labels) ends before the next press.
        ::Sleep(300);
    }
    if (!times.empty())
        std::printf("median\thotkey\t%.1f\n", Median(times));
    if (search.found)
        ::PostMessageW(search.found, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "%s did not end on a close request; ended\n", Utf8(exe).c_str());
        ::TerminateProcess(process.hProcess, 1);
        result = 1;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return result;
}

int Spawn(int count, const std::wstring &seconds, const std::wstring &exe) {
    for (int i = 0; i < count; ++i) {
        std::wstring commandLine = L"\"" + exe + L"\" " + seconds;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process)) {
            std::fprintf(stderr, "cannot start %s (error %lu)\n", Utf8(exe).c_str(), ::GetLastError());
            return 1;
        }
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    if (argc == 6 && std::wstring(argv[1]) == L"hotkey")
        return TimeHotkeys(argv[2], _wtoi(argv[3]), argv[4], argv[5]);
    if (argc == 5 && std::wstring(argv[1]) == L"spawn")
        return Spawn(_wtoi(argv[2]), argv[3], argv[4]);
    if (argc < 5) {
        std::fprintf(stderr, "usage: startclock <title> <runs> <folder> <exe>...\n");
        return 2;
    }
    const std::wstring title = argv[1];
    const int runs = _wtoi(argv[2]);
    const std::wstring folder = argv[3];
    std::vector<std::wstring> exes(argv + 4, argv + argc);
    std::vector<std::wstring> folders;
    for (const std::wstring &exe : exes)
        folders.push_back(folder != L"-" ? folder : exe.substr(0, exe.find_last_of(L"\\/")));
    std::vector<std::vector<double>> times(exes.size());

    for (size_t i = 0; i < exes.size(); ++i)
        if (TimeOneStart(exes[i], folders[i], title) < 0)
            return 1;
    for (int run = 1; run <= runs; ++run)
        for (size_t i = 0; i < exes.size(); ++i) {
            const double ms = TimeOneStart(exes[i], folders[i], title);
            if (ms < 0)
                return 1;
            times[i].push_back(ms);
            std::printf("run %d\t%s\t%.1f\n", run, NameOf(exes[i]).c_str(), ms);
            std::fflush(stdout);
        }
    for (size_t i = 0; i < exes.size(); ++i)
        std::printf("median\t%s\t%.1f\n", NameOf(exes[i]).c_str(), Median(times[i]));
    return 0;
}
