// Vorlen.ini's [Programs] lines and how a process is matched against them.
#include "app/ProgramList.h"

#include <cwctype>

#include "cli/Commands.h"

namespace {

// The text without the spaces and tabs around it.
std::string Trimmed(const std::string &text, std::size_t begin, std::size_t end) {
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.substr(begin, end - begin);
}

wchar_t Folded(wchar_t c) {
    return c == L'/' ? L'\\' : static_cast<wchar_t>(std::towlower(c));
}

} // namespace

bool SameText(const std::wstring &a, const std::wstring &b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && Folded(a[i]) != Folded(b[i]))
            return false;
    return true;
}

bool ParseProgramMode(const std::string &name, const std::string &value, TProgramMode &out) {
    TProgramMode entry;
    const std::string trimmedName = Trimmed(name, 0, name.size());
    if (trimmedName.empty())
        return false;
    entry.name = WideFromUtf8(trimmedName);
    entry.fullPath = trimmedName.find_first_of("\\/:") != std::string::npos;
    const std::size_t comma = value.find(',');
    if (comma != std::string::npos) {
        entry.display = WideFromUtf8(Trimmed(value, comma + 1, value.size()));
        if (entry.display.empty())
            return false;
    }
    // The mode is ASCII: any other byte makes a character the mode's reader refuses.
    const std::string mode = Trimmed(value, 0, comma == std::string::npos ? value.size() : comma);
    if (!cli::ParseMode(std::wstring(mode.begin(), mode.end()), entry.mode))
        return false;
    out = std::move(entry);
    return true;
}

std::vector<TProgramMode> ReadProgramModes(const TIniText &ini, std::vector<std::string> *skipped) {
    std::vector<TProgramMode> list;
    const std::string &text = ini.Text();
    bool inPrograms = false;
    TIniLine line;
    for (std::size_t pos = 0; ReadIniLine(text, pos, line); pos = line.next) {
        if (line.kind == TIniLine::Section)
            inPrograms = SameIniName(text, line.nameBegin, line.nameEnd, kProgramsSection);
        if (!inPrograms || (line.kind != TIniLine::Entry && line.kind != TIniLine::Broken))
            continue;
        TProgramMode entry;
        if (line.kind == TIniLine::Entry &&
            ParseProgramMode(text.substr(line.nameBegin, line.nameEnd - line.nameBegin),
                             text.substr(line.valueBegin, line.valueEnd - line.valueBegin), entry))
            list.push_back(std::move(entry));
        else if (skipped)
            skipped->push_back(text.substr(line.begin, line.end - line.begin));
    }
    return list;
}

bool ProgramMatches(const TProgramMode &entry, const std::wstring &imageName, const std::wstring &imagePath) {
    if (entry.fullPath)
        return !imagePath.empty() && SameText(entry.name, imagePath);
    return SameText(entry.name, imageName);
}

std::wstring WideFromUtf8(const std::string &text) {
    static constexpr char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000}; // shorter forms are invalid
    std::wstring out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t code = lead;
        if (lead >= 0xC2 && lead < 0xE0)
            extra = 1, code = lead & 0x1F;
        else if (lead >= 0xE0 && lead < 0xF0)
            extra = 2, code = lead & 0x0F;
        else if (lead >= 0xF0 && lead < 0xF5)
            extra = 3, code = lead & 0x07;
        bool ok = lead < 0x80 || (extra != 0 && i + extra < text.size());
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        ok = ok && code >= kLeast[extra] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (!ok) {
            out += L'\xFFFD';
            ++i;
            continue;
        }
        i += extra + 1;
        if (code >= 0x10000) {
            out += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<wchar_t>(code);
        }
    }
    return out;
}

std::wstring FileNameOf(const std::wstring &path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}
