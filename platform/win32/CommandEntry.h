// The command line's entry: Vorlen.exe with arguments, and Vorlen.com.
#pragma once

#include <string>
#include <vector>

#include "platform/CommandHost.h"

namespace plat::win32 {

// The process's arguments after its own name (CommandLineToArgvW of GetCommandLineW).
std::vector<std::wstring> CommandArguments();

// Runs the command with that host and the system's displays. Answers the exit code.
int RunCommandWith(ICommandHost &host, const std::vector<std::wstring> &args);

// Runs the command without a console: errors in a message box. Answers the exit code.
int RunCommandWindowed(const std::vector<std::wstring> &args);

// Runs the command on the console (Vorlen.com only: console/ConsoleHost.cpp). Answers the exit code.
int RunCommandOnConsole(const std::vector<std::wstring> &args);

} // namespace plat::win32
