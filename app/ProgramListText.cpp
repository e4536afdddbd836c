// How a [Programs] line is written again, kept apart from the reading: the tray program reads the
// list and links only that.
#include "app/ProgramList.h"

#include "cli/Commands.h"

std::string ProgramModeValue(const TProgramMode &entry) {
    const cli::ModeArgument &m = entry.mode;
    // The mode takes colour depth before frequency, although the written form puts the rate first.
    std::wstring text = cli::ModeText({m.width, m.height, m.bitsPerPixel, m.frequency});
    // The comma is added only with a display, since ParseAt refuses a line with nothing after its
    // comma.
    if (!entry.display.empty())
        text += L"," + entry.display;
    return Utf8FromWide(text);
}

// Compares `list` with what the text held at the start. `before` is a copy of its own, so the
// pointers `find` returns into it stay valid while `ini` is being edited.
void WriteProgramModes(TIniText &ini, const std::vector<TProgramMode> &list) {
    const std::vector<TProgramMode> before = ReadProgramModes(ini);
    auto find = [](const std::vector<TProgramMode> &in, const std::wstring &name) -> const TProgramMode * {
        for (const TProgramMode &entry : in)
            if (SameText(entry.name, name))
                return &entry;
        return nullptr;
    };
    for (const TProgramMode &old : before)
        if (!find(list, old.name))
            ini.Remove(kProgramsSection, Utf8FromWide(old.name).c_str());
    // An entry equal to its old one is not set again: Set would rewrite the value in standard form
    // and lose the user's spacing.
    for (const TProgramMode &entry : list)
        if (const TProgramMode *old = find(before, entry.name); !old || !(*old == entry))
            ini.Set(kProgramsSection, Utf8FromWide(entry.name).c_str(), ProgramModeValue(entry));
}

std::string Utf8FromWide(const std::wstring &text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = static_cast<char16_t>(text[i]);
        // A high half followed by a low half is one character, and ++i consumes the low one: D83D
        // DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. A half on its own becomes U+FFFD below.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char16_t>(text[++i]) - 0xDC00);
        else if (code >= 0xD800 && code < 0xE000)
            code = 0xFFFD;
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            // The lead byte carries the top bits and each further byte six more: U+00E9 becomes C3
            // A9.
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}
