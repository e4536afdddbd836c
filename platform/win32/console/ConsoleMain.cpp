// Vorlen.com: the console entry of the command line. Typed as "Vorlen" in cmd it runs before
// Vorlen.exe, so that the shell waits for it, shows its output and gets its exit code.
#include <string>
#include <vector>

#include "platform/win32/CommandEntry.h"

int wmain(int argc, wchar_t **argv) {
    std::vector<std::wstring> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return plat::win32::RunCommandOnConsole(args);
}
