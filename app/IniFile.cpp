#include "app/IniFile.h"

#include <cstring>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Narrows [begin, end) of `s` to its part without spaces at either end.
void Trim(const std::string &s, std::uint32_t &begin, std::uint32_t &end) {
    while (begin < end && IsSpace(s[begin]))
        ++begin;
    while (end > begin && IsSpace(s[end - 1]))
        --end;
}

// What a line is; `section` is the index of the section line it follows.
void Classify(TIniText::Line &line, int section) {
    using Kind = TIniText::LineKind;
    const std::string &t = line.text;
    const auto size = static_cast<std::uint32_t>(t.size());
    line.section = section;
    line.nameBegin = line.nameEnd = line.valueBegin = line.valueEnd = 0;
    std::uint32_t first = 0, last = size;
    Trim(t, first, last);
    if (first == last) {
        line.kind = Kind::Blank;
        return;
    }
    if (t[first] == ';') {
        line.kind = Kind::Comment;
        return;
    }
    line.kind = Kind::Broken;
    if (t[first] == '[') {
        if (t[last - 1] != ']' || t.find(']', first) != last - 1)
            return;
        line.kind = Kind::Section;
        line.nameBegin = first + 1;
        line.nameEnd = last - 1;
        Trim(t, line.nameBegin, line.nameEnd);
        return;
    }
    const std::size_t equals = t.find('=');
    if (equals == std::string::npos)
        return;
    line.nameBegin = first;
    line.nameEnd = static_cast<std::uint32_t>(equals);
    Trim(t, line.nameBegin, line.nameEnd);
    if (line.nameBegin == line.nameEnd) {
        line.nameBegin = line.nameEnd = 0;
        return;
    }
    line.kind = Kind::Entry;
    line.valueBegin = static_cast<std::uint32_t>(equals + 1);
    line.valueEnd = size;
    Trim(t, line.valueBegin, line.valueEnd);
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

void TIniText::Parse(const std::string &bytes) {
    lines_.clear();
    std::size_t pos = 0;
    while (bytes.compare(pos, 3, "\xEF\xBB\xBF") == 0)
        pos += 3; // the mark, and any a careless editor added again (the file is written without)
    int section = -1;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos)
            end = bytes.size();
        if (end > pos && bytes[end - 1] == '\r')
            --end;
        lines_.emplace_back();
        Line &line = lines_.back();
        line.text.assign(bytes, pos, end - pos);
        Classify(line, section);
        if (line.kind == LineKind::Section)
            section = static_cast<int>(lines_.size() - 1);
        pos = next;
    }
}

std::string TIniText::Text() const {
    std::string out;
    for (const Line &line : lines_) {
        out += line.text;
        out += "\r\n";
    }
    return out;
}

bool TIniText::InSection(const Line &line, const char *section) const {
    if (line.section < 0)
        return false;
    const Line &header = lines_[static_cast<std::size_t>(line.section)];
    return SameIniName(header.text, header.nameBegin, header.nameEnd, section);
}

int TIniText::FindEntry(const char *section, const char *key) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line &line = lines_[i];
        if (line.kind == LineKind::Entry && SameIniName(line.text, line.nameBegin, line.nameEnd, key) &&
            InSection(line, section))
            return static_cast<int>(i);
    }
    return -1;
}

bool TIniText::Find(const char *section, const char *key, std::string &value) const {
    const int at = FindEntry(section, key);
    if (at < 0)
        return false;
    value = lines_[static_cast<std::size_t>(at)].Value();
    return true;
}

void TIniText::Set(const char *section, const char *key, const std::string &value) {
    if (const int at = FindEntry(section, key); at >= 0) {
        Line &line = lines_[static_cast<std::size_t>(at)];
        line.text = line.Name() + "=" + value;
        Classify(line, line.section);
        return;
    }
    // After the last line of the section's first block that is not blank; a new section at the end.
    std::size_t at = lines_.size();
    int header = -1;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line &line = lines_[i];
        if (line.kind == LineKind::Section) {
            if (header >= 0)
                break;
            if (SameIniName(line.text, line.nameBegin, line.nameEnd, section)) {
                header = static_cast<int>(i);
                at = i + 1;
            }
        } else if (header >= 0 && line.kind != LineKind::Blank) {
            at = i + 1;
        }
    }
    Line added;
    if (header < 0) {
        const int last = lines_.empty() ? -1 : lines_.back().section;
        if (!lines_.empty() && lines_.back().kind != LineKind::Blank) {
            added.section = last;
            lines_.push_back(added); // a blank line before the new section
        }
        added.text = std::string("[") + section + "]";
        Classify(added, last);
        lines_.push_back(added);
        header = static_cast<int>(lines_.size() - 1);
        at = lines_.size();
    }
    added.text = std::string(key) + "=" + value;
    Classify(added, header);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), added);
    // The lines after it point at their section line one further down.
    for (std::size_t i = at + 1; i < lines_.size(); ++i)
        if (lines_[i].section >= static_cast<int>(at))
            ++lines_[i].section;
}

void TIniText::Remove(const char *section, const char *key) {
    for (int at; (at = FindEntry(section, key)) >= 0;) {
        lines_.erase(lines_.begin() + at);
        for (std::size_t i = static_cast<std::size_t>(at); i < lines_.size(); ++i)
            if (lines_[i].section > at)
                --lines_[i].section;
    }
}
