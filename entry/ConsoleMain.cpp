// Vorlen.com: the console entry of the command line. Typed as "Vorlen" in cmd it runs before
// Vorlen.exe, so that the shell waits for it, shows its output and gets its exit code. Typed with no
// arguments it starts the tray program and ends at once.
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "entry/CommandEntry.h"
#include "entry/Startup.h"
#include "platform/win32/Win32CommandHost.h"

namespace {

int RunConsole() {
    int argc = 0;
    wchar_t **argv = nullptr;
    entry::MainArguments(argc, argv);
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
