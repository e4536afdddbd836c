/*
 * Reads and edits an INI text in place, without building a model of it. ReadIniLine classifies one
 * line and gives offsets into the text; Locate walks the lines with it while tracking the current
 * section, and Find, Set and Remove act on the spot it returns. Edits touch only those bytes,
 * which is why comments, broken lines and order survive. An edit shifts the offsets behind it, so
 * a spot must not be used again after the text has changed.
 */
#include "app/IniFile.h"

#include <cstring>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 characters must match
// exactly.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Narrows [begin, end) of `s` to its part without spaces at either end.
void Trim(const std::string &s, std::size_t &begin, std::size_t &end) {
    while (begin < end && IsSpace(s[begin]))
        ++begin;
    while (end > begin && IsSpace(s[end - 1]))
        --end;
}

} // namespace

bool SameIniName(const std::string &text, std::size_t begin, std::size_t end, const char *name) {
    const std::size_t length = std::strlen(name);
    if (end - begin != length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (Lower(text[begin + i]) != Lower(name[i]))
            return false;
    return true;
}

bool ReadIniLine(const std::string &t, std::size_t pos, TIniLine &line) {
    if (pos >= t.size())
        return false;
    line = {};
    std::size_t end = t.find('\n', pos);
    // `next` is greater than `pos` on every successful call, so loops that step by it come to an
    // end.
    line.next = end == std::string::npos ? t.size() : end + 1;
    if (end == std::string::npos)
        end = t.size();
    if (end > pos && t[end - 1] == '\r')
        --end;
    line.begin = pos;
    line.end = end;
    std::size_t first = pos, last = end;
    Trim(t, first, last);
    if (first == last)
        return true; // blank
    // Broken until one of the forms below fits completely.
    line.kind = TIniLine::Broken;
    if (t[first] == ';') {
        line.kind = TIniLine::Comment;
    } else if (t[first] == '[') {
        // The first ']' must also be the line's last character: "[a] b" and "[a]]" stay broken.
        if (t[last - 1] == ']' && t.find(']', first) == last - 1) {
            line.kind = TIniLine::Section;
            line.nameBegin = first + 1;
            line.nameEnd = last - 1;
            Trim(t, line.nameBegin, line.nameEnd);
        }
    } else if (const std::size_t equals = t.find('=', first); equals < last && equals > first) {
        // The search for '=' is not limited to this line, so the test against `last` rejects one
        // found further on, or none. The first '=' splits: "a = b=c" has the value "b=c".
        std::size_t nameEnd = equals;
        Trim(t, first, nameEnd);
        if (first < nameEnd) {
            line.kind = TIniLine::Entry;
            line.nameBegin = first;
            line.nameEnd = nameEnd;
            line.valueBegin = equals + 1;
            line.valueEnd = last;
            Trim(t, line.valueBegin, line.valueEnd);
        }
    }
    return true;
}

void TIniText::Parse(const std::string &bytes) {
    std::size_t pos = 0;
    while (bytes.compare(pos, 3, "\xEF\xBB\xBF") == 0)
        pos += 3; // the mark, and any a careless editor added again (the file is written without)
    text_.assign(bytes, pos, std::string::npos);
}

bool TIniText::Locate(const char *section, const char *key, std::size_t (&spot)[4]) const {
    bool inSection = false;
    TIniLine line;
    for (std::size_t pos = 0; ReadIniLine(text_, pos, line); pos = line.next) {
        if (line.kind == TIniLine::Section) {
            // A section that appears again later switches this back on, so entries in all blocks
            // of that name are found.
            inSection = SameIniName(text_, line.nameBegin, line.nameEnd, section);
        } else if (inSection && line.kind == TIniLine::Entry &&
                   SameIniName(text_, line.nameBegin, line.nameEnd, key)) {
            spot[0] = line.begin;
            spot[1] = line.next;
            spot[2] = line.valueBegin;
            spot[3] = line.valueEnd;
            return true;
        }
    }
    return false;
}

bool TIniText::Find(const char *section, const char *key, std::string &value) const {
    std::size_t spot[4];
    if (!Locate(section, key, spot))
        return false;
    value.assign(text_, spot[2], spot[3] - spot[2]);
    return true;
}

void TIniText::Set(const char *section, const char *key, const std::string &value) {
    std::size_t spot[4];
    if (Locate(section, key, spot)) {
        // Only the trimmed value is replaced, so spaces around the '=' stay as typed.
        text_.replace(spot[2], spot[3] - spot[2], value);
        return;
    }
    // After the last line that is not blank of the section's first block.
    std::size_t at = std::string::npos;
    // Starts true so that an empty text gets its first section without a blank line before it.
    bool lastBlank = true;
    TIniLine line;
    for (std::size_t pos = 0; ReadIniLine(text_, pos, line); pos = line.next) {
        if (line.kind == TIniLine::Section) {
            // Any later header ends the first block, even one with the same name.
            if (at != std::string::npos)
                break;
            if (SameIniName(text_, line.nameBegin, line.nameEnd, section))
                at = line.next;
        } else if (at != std::string::npos && line.kind != TIniLine::Blank) {
            at = line.next;
        }
        lastBlank = line.kind == TIniLine::Blank;
    }
    std::string added;
    if (at == std::string::npos) {
        at = text_.size();
        if (!lastBlank)
            added = "\r\n"; // a blank line before the new section
        added.append("[").append(section).append("]\r\n");
    }
    // With a new section after "a=1", `added` already starts with CR LF for the blank line; this
    // second one ends "a=1" itself.
    if (at > 0 && text_[at - 1] != '\n')
        added.insert(0, text_[at - 1] == '\r' ? "\n" : "\r\n"); // the last line had no line end
    added.append(key).append("=").append(value).append("\r\n");
    text_.insert(at, added);
}

void TIniText::Remove(const char *section, const char *key) {
    std::size_t spot[4];
    // Each pass erases one whole line and searches anew, so duplicates go too.
    while (Locate(section, key, spot))
        text_.erase(spot[0], spot[1] - spot[0]);
}
