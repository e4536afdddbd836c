// The command line's entry, shared by Vorlen.com and Vorlen.exe started with arguments.
#pragma once

#include <string>
#include <vector>

#include "platform/CommandHost.h"

namespace entry {

// Runs the command with that host and the system's displays. Answers the exit code.
int RunCommandWith(plat::ICommandHost &host, const std::vector<std::wstring> &args);

} // namespace entry
