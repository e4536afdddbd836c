#include "entry/CommandEntry.h"

#include <exception>

#include "cli/Commands.h"
#include "platform/win32/Win32DisplayDevices.h"

namespace entry {

int RunCommandWith(plat::ICommandHost &host, const std::vector<std::wstring> &args) {
    plat::win32::Win32DisplayDevices displays;
    try {
        return cli::RunCommandLine(args, displays, host);
    } catch (const std::exception &) {
        // Out of memory and the like: the command stops; what it had changed was put back on the way.
        host.Error(L"内部错误，命令未完成。");
        return cli::kExitRefused;
    }
}

} // namespace entry
