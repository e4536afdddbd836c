// The commands of the command line (list, set, run, restore, help) over the display devices and the
// command host of the platform. Exit codes are what scripts rely on:
//   0 success; 1 the display refused the mode (or a --keep mode was not confirmed and went back);
//   2 usage error; 3 no such display; 4 the program of `run` (or the tray program) could not be started.
//   `run` otherwise answers the program's own exit code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BuildInfo.h"
#include "cli/CommandLine.h"
#include "platform/CommandHost.h"
#include "platform/DisplayDevices.h"

namespace cli {

// Caption of the command's message boxes and dialog (Vorlen.exe with arguments).
inline constexpr wchar_t kCommandCaption[] = L"" VORLEN_TITLE;

constexpr int kExitSuccess = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoDisplay = 3;
constexpr int kExitCannotStart = 4;

// The tray program, which Vorlen.com with no arguments starts from its own folder.
inline constexpr wchar_t kTrayProgram[] = L"Vorlen.exe";

// Reads the arguments (those after the program's name) and runs the command. Bad input changes nothing.
int RunCommandLine(const std::vector<std::wstring> &args, plat::IDisplayDevices &displays,
                   plat::ICommandHost &host);

// Runs a command that was read without error.
int RunCommand(const Command &command, plat::IDisplayDevices &displays, plat::ICommandHost &host);

// Vorlen.com with no arguments ("Vorlen" typed alone in cmd): starts the tray program from the folder
// of the running exe (never one of the current folder or of PATH) and does not wait for it. Errors go
// to the host. Answers kExitSuccess, or kExitCannotStart when it cannot start it. (TrayProgram.cpp:
// Vorlen.exe does not carry it.)
int StartTrayProgram(plat::IProgramStarter &starter, plat::ICommandHost &host);

// What is said when the restore record of a change cannot be written (the change is then not made),
// with the system's error code: the same words from the windows and the command line.
std::wstring RecordNotWritten(std::uint32_t error);

// The help text (also shown, shortened, after a usage error).
std::wstring HelpText();

// The name of a DISP_CHANGE_* result ("BADMODE", ...).
std::wstring ChangeResultName(long result);

// The modes the driver offers for the display `device`, sorted (by width, height, depth, rate), each once.
std::vector<plat::DisplayMode> SortedModes(plat::IDisplayDevices &displays, const std::wstring &device);

// A mode as the command line writes it: "1024x768@60:32" (the refresh rate left out when 0 or 1).
std::wstring ModeText(const plat::DisplayMode &mode);

// The index in `devices` of the display --display names: its number in `list` (from 1), its device
// name or its monitor's ID (either without regard to case). devices.size() for none.
std::size_t FindNamed(const std::vector<plat::DisplayDevice> &devices, const std::wstring &named);

// One command line of the arguments for CreateProcessW: each argument as the system's argument
// splitting (CommandLineToArgvW, the C runtime) reads it back.
std::wstring JoinArguments(const std::vector<std::wstring> &args);

} // namespace cli
