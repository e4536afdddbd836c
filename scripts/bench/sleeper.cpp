// sleeper.exe: an idle process for the watcher benchmark of scripts/bench.sh. It makes no window and
// ends by itself after the number of seconds on its command line (default 300), so that a benchmark
// that stops early leaves nothing behind once the time is up.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    int seconds = 0;
    for (const wchar_t *c = commandLine; *c >= L'0' && *c <= L'9'; ++c)
        seconds = seconds * 10 + (*c - L'0');
    ::Sleep(static_cast<DWORD>(seconds > 0 ? seconds : 300) * 1000u);
    return 0;
}
