// Vorlen.com: the console entry of the command line. Typed as "Vorlen" in cmd it runs before
// Vorlen.exe, so that the shell waits for it, shows its output and gets its exit code. Typed with no
// arguments it starts the tray program and ends at once.
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "entry/CommandEntry.h"
#include "entry/Startup.h"
#include "platform/win32/Win32CommandHost.h"

extern "C" {
// msvcrt, declared by no public header: the process's arguments as it parses them for wmain.
struct _startupinfo {
    int newmode; // the new handler's mode: 0, as the C run time leaves it
};
int __cdecl __wgetmainargs(int *argc, wchar_t ***argv, wchar_t ***environment, int expandWildcards,
                           _startupinfo *info);
}

namespace {

int RunConsole() {
    // The arguments as the C run time's start-up gave them to wmain: the exe's name first, no
    // wildcards expanded. It fails only when out of memory before anything has run.
    int argc = 0;
    wchar_t **argv = nullptr;
    wchar_t **environment = nullptr;
    _startupinfo info{0};
    if (__wgetmainargs(&argc, &argv, &environment, 0, &info) < 0)
        std::abort();
    std::vector<std::wstring> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    plat::win32::ConsoleCommandHost host;
    if (args.empty()) {
        plat::win32::Win32ProgramStarter starter;
        return cli::StartTrayProgram(starter, host);
    }
    return entry::RunCommandWith(host, args);
}

} // namespace

// The exe's entry point (the linker's default for a console exe): the process starts here.
extern "C" void mainCRTStartup() {
    entry::StartAndExit(entry::AppType::Console, &RunConsole);
}
