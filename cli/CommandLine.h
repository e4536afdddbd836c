// The command line of Vorlen.com and of Vorlen.exe started with arguments: its grammar, read into a
// Command. Nothing here touches a display; Commands.h runs what is read.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cli {

enum class CommandKind { Help, List, Set, Run, Restore };

// "WxH[@HZ][:BPP]": width and height always; refresh rate and bits per pixel 0 when left out.
struct ModeArgument {
    int width = 0;
    int height = 0;
    int frequency = 0;
    int bitsPerPixel = 0;
    bool operator==(const ModeArgument &) const = default;
};

struct Command {
    CommandKind kind = CommandKind::Help;
    // --display: the number (1 = the first display of `list`), the device name or the monitor's ID,
    // as given; none: the primary one.
    std::optional<std::wstring> display;
    bool json = false;                 // list --json
    bool testOnly = false;             // set --test
    int keepSeconds = 0;               // set --keep S; 0: no question
    bool recordedOnly = false;         // restore --recorded: only what restore records ask for
    ModeArgument mode;                 // set, run
    std::vector<std::wstring> program; // run: PROGRAM and its arguments, after "--"
    bool operator==(const Command &) const = default;
};

struct ParseResult {
    bool ok = false;
    Command command;
    std::wstring error; // what is wrong, for the usage message (empty when ok)
};

// The arguments after the program's own name.
ParseResult ParseCommandLine(const std::vector<std::wstring> &args);

// "WxH[@HZ][:BPP]" with every number a positive decimal that fits in 32 bits.
bool ParseMode(const std::wstring &text, ModeArgument &mode);

// A decimal of digits only (no sign, no spaces) that fits in a 32-bit signed integer.
bool ParseCount(const std::wstring &text, int &value);

} // namespace cli
