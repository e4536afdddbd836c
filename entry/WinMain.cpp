// The exe's entry: prepares the process for the platform layer, installs it and runs the program.
#include "app/Program.h"
#include "cli/Commands.h"
#include "entry/CommandEntry.h"
#include "entry/Startup.h"
#include "platform/win32/LazyCom.h"
#include "platform/win32/Win32CommandHost.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/WinApi.h"

namespace {

// Per-monitor DPI awareness (version 2) where Windows has it, system awareness before Windows 10
// 1703. The manifest declares the same; then the call below fails with ERROR_ACCESS_DENIED, which
// only means the awareness is set already.
void EnableDpiAwareness() {
    using SetContextFunction = BOOL(WINAPI *)(HANDLE);
    HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    FARPROC address = user32 ? ::GetProcAddress(user32, "SetProcessDpiAwarenessContext") : nullptr;
    if (address) {
        const auto setContext = reinterpret_cast<SetContextFunction>(reinterpret_cast<void (*)()>(address));
        const HANDLE perMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
        setContext(perMonitorAwareV2);
    } else {
        ::SetProcessDPIAware();
    }
}

int RunExe() {
    // Started with arguments: a command of the command line, without the tray program.
    if (const std::vector<std::wstring> args = plat::win32::CommandArguments(); !args.empty()) {
        plat::win32::WindowedCommandHost host(cli::kCommandCaption);
        return entry::RunCommandWith(host, args);
    }

    EnableDpiAwareness();

    plat::win32::InstallWin32Platform();
    const int exitCode = ProgramMain();

    plat::win32::EndCom(); // COM started at the first picture or document, if any
    return exitCode;
}

} // namespace

// The exe's entry point (the linker's default for a GUI exe): the process starts here.
extern "C" void WinMainCRTStartup() {
    entry::StartAndExit(entry::AppType::Gui, &RunExe);
}
