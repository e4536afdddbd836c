// The start of both exes, in place of the C run-time library's start-up code.
#pragma once

namespace entry {

// How msvcrt reports its own errors: on the console, or in a message box.
enum class AppType { Console = 1, Gui = 2 };

// Readies the process as the C run time would for this program, runs the static constructors, then
// `run`, then ends the process with its exit code through msvcrt's exit, which runs the destructors
// of the statics (those registered with atexit) first.
[[noreturn]] void StartAndExit(AppType type, int (*run)());

} // namespace entry
