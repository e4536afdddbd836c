// The programs that get a display mode of their own while they run: Vorlen.ini's [Programs] section,
// one line a program, `NAME=MODE` or `NAME=MODE,DISPLAY`. NAME is a file name ("game.exe", matched on
// the image name of a process without regard to case) or a full path (matched on the process's full
// image path, also without regard to case). MODE is written as the command line writes it
// (`WxH[@HZ][:BPP]`: fields left out keep the values in force); DISPLAY is a display's number, its
// device name or its stable ID, as `--display` takes them (none: the primary display).
#pragma once

#include <string>
#include <vector>

#include "app/IniFile.h"
#include "cli/CommandLine.h"
#include "platform/Platform.h"

inline constexpr const char *kProgramsSection = "Programs";

struct TProgramMode {
    std::wstring name;     // as written: a file name or a full path
    bool fullPath = false; // the name holds a folder: matched on the full image path
    cli::ModeArgument mode;
    std::wstring display; // "" for the primary display
    bool operator==(const TProgramMode &) const = default;
};

// Reads one line's key and value. False for a broken one (an empty name, a mode the command line
// would not take, an empty display after the comma).
bool ParseProgramMode(const std::string &name, const std::string &value, TProgramMode &out);
// Every [Programs] line of the file that can be read, in order; a broken one is skipped and noted in
// `trace` ("Vorlen.ini [Programs] " and the line's first 40 bytes).
std::vector<TProgramMode> ReadProgramModes(const TIniText &ini, plat::ITrace *trace = nullptr);
// The value a line is written with: "800x600", "1024x768@75:16,2".
std::string ProgramModeValue(const TProgramMode &entry);
// Makes the [Programs] section hold `list`: the lines of programs no longer listed are removed, a new
// program's line is added, a changed one gets its new value; the lines of programs that stay as they
// were, and everything else in the text (comments, broken lines, other sections), keep their bytes.
void WriteProgramModes(TIniText &ini, const std::vector<TProgramMode> &list);

// True when the process with this full image path (empty when it could not be read) is the listed
// program: by its file name, or by its full path.
bool ProgramMatches(const TProgramMode &entry, const std::wstring &imagePath);

// True when the texts are the same without regard to case and to the slash of a folder (names of
// files and devices).
bool SameText(const std::wstring &a, const std::wstring &b);
// The file name of a path: what follows its last backslash or slash.
std::wstring FileNameOf(const std::wstring &path);

// UTF-8 and UTF-16 forms of a text (the INI file holds UTF-8). Invalid bytes read as U+FFFD.
std::wstring WideFromUtf8(const std::string &text);
std::string Utf8FromWide(const std::wstring &text);
