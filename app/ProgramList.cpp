// Vorlen.ini's [Programs] lines and how a process is matched against them.
#include "app/ProgramList.h"

#include <algorithm>
#include <cwctype>

#include "cli/Commands.h"

namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

// Narrows text[begin, end) to what lies between the spaces and tabs around it.
void Trim(const std::string &text, std::size_t &begin, std::size_t &end) {
    while (begin < end && Blank(text[begin]))
        ++begin;
    while (end > begin && Blank(text[end - 1]))
        --end;
}

// The UTF-16 form of text[begin, end).
std::wstring Wide(const std::string &text, std::size_t begin, std::size_t end) {
    // Indexed by the number of continuation bytes.
    static constexpr char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000}; // shorter forms are invalid
    std::wstring out;
    for (std::size_t i = begin; i < end;) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t code = lead;
        // Leads that fit no branch, such as 0x80 to 0xC1 or 0xF5 and up, keep `extra` at 0 and
        // fail the next test.
        if (lead >= 0xC2 && lead < 0xE0)
            extra = 1, code = lead & 0x1F;
        else if (lead >= 0xE0 && lead < 0xF0)
            extra = 2, code = lead & 0x0F;
        else if (lead >= 0xF0 && lead < 0xF5)
            extra = 3, code = lead & 0x07;
        // A sequence must end inside the range, so text[i + k] is never read past `end`.
        bool ok = lead < 0x80 || (extra != 0 && i + extra < end);
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E4 BD A0 goes 0x4, 0x13D, 0x4F60.
            code = (code << 6) | (next & 0x3F);
        }
        // Refuses overlong forms, values past the Unicode range and surrogate halves written as
        // UTF-8.
        ok = ok && code >= kLeast[extra] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (!ok) {
            out += L'\xFFFD';
            // Only one byte is skipped, so the text after a bad byte is read afresh; a character
            // cut off after two of its three bytes gives two U+FFFD.
            ++i;
            continue;
        }
        i += extra + 1;
        // wchar_t holds UTF-16 units here, so higher characters become a pair: U+1F600 leaves
        // 0xF600, which gives D83D and DE00.
        if (code >= 0x10000) {
            out += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<wchar_t>(code);
        }
    }
    return out;
}

// A line's name text[nameBegin, nameEnd) and value text[valueBegin, valueEnd), read in place into
// `out` (a fresh entry; partly filled when the line is broken).
bool ParseAt(const std::string &text, std::size_t nameBegin, std::size_t nameEnd, std::size_t valueBegin,
             std::size_t valueEnd, TProgramMode &out) {
    Trim(text, nameBegin, nameEnd);
    if (nameBegin == nameEnd)
        return false;
    TProgramMode &entry = out;
    entry.name = Wide(text, nameBegin, nameEnd);
    // Looking at bytes is enough, because in UTF-8 these ASCII characters never occur inside a
    // longer sequence.
    for (std::size_t i = nameBegin; i < nameEnd; ++i)
        entry.fullPath = entry.fullPath || text[i] == '\\' || text[i] == '/' || text[i] == ':';
    // The first comma ends the mode, so a display name may itself contain commas. Without a comma
    // modeEnd stops at valueEnd and `display` stays empty.
    std::size_t modeEnd = valueBegin;
    while (modeEnd < valueEnd && text[modeEnd] != ',')
        ++modeEnd;
    if (modeEnd < valueEnd) {
        std::size_t displayBegin = modeEnd + 1;
        Trim(text, displayBegin, valueEnd);
        if (displayBegin == valueEnd)
            return false;
        entry.display = Wide(text, displayBegin, valueEnd);
    }
    Trim(text, valueBegin, modeEnd);
    // The mode is ASCII: any other byte makes a character the mode's reader refuses.
    if (!cli::ParseMode(std::wstring(text.begin() + static_cast<std::ptrdiff_t>(valueBegin),
                                     text.begin() + static_cast<std::ptrdiff_t>(modeEnd)),
                        entry.mode))
        return false;
    return true;
}

// Maps one unit to one unit, which lets SameText compare the lengths before any character.
wchar_t Folded(wchar_t c) {
    return c == L'/' ? L'\\' : static_cast<wchar_t>(std::towlower(c));
}

// True when a[0, size) and b[0, size) are the same text, as SameText compares.
bool SameRange(const wchar_t *a, const wchar_t *b, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        if (a[i] != b[i] && Folded(a[i]) != Folded(b[i]))
            return false;
    return true;
}

} // namespace

bool SameText(const std::wstring &a, const std::wstring &b) {
    return a.size() == b.size() && SameRange(a.data(), b.data(), a.size());
}

bool ParseProgramMode(const std::string &name, const std::string &value, TProgramMode &out) {
    TProgramMode entry;
    // ParseAt works on offsets into a single text, hence the join: with the name "a.exe" the '='
    // is at 5 and the value starts at 6. `out` is assigned only after success, as ParseAt may
    // leave its entry half filled.
    if (!ParseAt(name + '=' + value, 0, name.size(), name.size() + 1, name.size() + 1 + value.size(), entry))
        return false;
    out = std::move(entry);
    return true;
}

std::vector<TProgramMode> ReadProgramModes(const TIniText &ini, plat::ITrace *trace) {
    std::vector<TProgramMode> list;
    const std::string &text = ini.Text();
    bool inPrograms = false;
    TIniLine line;
    for (std::size_t pos = 0; ReadIniLine(text, pos, line); pos = line.next) {
        if (line.kind == TIniLine::Section)
            inPrograms = SameIniName(text, line.nameBegin, line.nameEnd, kProgramsSection);
        // Lines of other sections are passed over, and so are headers, comments and blank lines;
        // broken lines go on to be noted.
        if (!inPrograms || (line.kind != TIniLine::Entry && line.kind != TIniLine::Broken))
            continue;
        if (line.kind == TIniLine::Entry &&
            ParseAt(text, line.nameBegin, line.nameEnd, line.valueBegin, line.valueEnd, list.emplace_back()))
            continue;
        // Only an Entry line got as far as emplace_back, so only then is there a half-filled
        // element to take off; for a Broken line this would drop the previous program.
        if (line.kind == TIniLine::Entry)
            list.pop_back();
        if (trace) {
            std::string note("Vorlen.ini [Programs] ");
            trace->Note(note.append(text, line.begin, std::min<std::size_t>(line.end - line.begin, 40)),
                        plat::kErrorInvalidData);
        }
    }
    return list;
}

bool ProgramMatches(const TProgramMode &entry, const std::wstring &path) {
    // By name: the path's last part, after a backslash (or the whole path, when it has none).
    const std::size_t size = entry.name.size();
    // A full path must match as a whole. A file name longer than the path cannot match, which also
    // covers the empty path of an unreadable process and keeps the subtraction below from
    // wrapping.
    if (entry.fullPath || size > path.size())
        return entry.fullPath && SameText(entry.name, path);
    const std::size_t at = path.size() - size;
    // The name must begin right after a separator or at the start of the path: "game.exe" matches
    // "C:\G\game.exe" but not "C:\G\mygame.exe", where a 'y' comes before it.
    return (at == 0 || path[at - 1] == L'\\' || path[at - 1] == L'/') &&
           SameRange(entry.name.data(), path.data() + at, size);
}

std::wstring WideFromUtf8(const std::string &text) {
    return Wide(text, 0, text.size());
}

std::wstring FileNameOf(const std::wstring &path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    // A path that ends in a separator gives an empty name.
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}
