#include "app/IniFile.h"

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string Trimmed(const std::string &s, std::size_t from, std::size_t to) {
    while (from < to && IsSpace(s[from]))
        ++from;
    while (to > from && IsSpace(s[to - 1]))
        --to;
    return s.substr(from, to - from);
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

TIniText::Line Classify(const std::string &text, const std::string &section) {
    using Kind = TIniText::LineKind;
    TIniText::Line line;
    line.text = text;
    line.section = section;
    std::size_t first = 0;
    while (first < text.size() && IsSpace(text[first]))
        ++first;
    if (first == text.size()) {
        line.kind = Kind::Blank;
    } else if (text[first] == ';') {
        line.kind = Kind::Comment;
    } else if (text[first] == '[') {
        const std::size_t close = text.find(']', first);
        if (close == std::string::npos || !Trimmed(text, close + 1, text.size()).empty()) {
            line.kind = Kind::Broken;
        } else {
            line.kind = Kind::Section;
            line.section = Trimmed(text, first + 1, close);
        }
    } else {
        const std::size_t equals = text.find('=');
        line.kind = Kind::Broken;
        if (equals != std::string::npos) {
            line.key = Trimmed(text, 0, equals);
            if (!line.key.empty()) {
                line.kind = Kind::Entry;
                line.value = Trimmed(text, equals + 1, text.size());
            }
        }
    }
    if (line.kind != Kind::Entry)
        line.key.clear();
    return line;
}

} // namespace

bool SameIniName(const std::string &a, const std::string &b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

void TIniText::Parse(const std::string &bytes) {
    lines_.clear();
    std::size_t pos = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::string section;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos)
            end = bytes.size();
        if (end > pos && bytes[end - 1] == '\r')
            --end;
        Line line = Classify(bytes.substr(pos, end - pos), section);
        if (line.kind == LineKind::Section)
            section = line.section;
        lines_.push_back(std::move(line));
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

const std::string *TIniText::Find(const std::string &section, const std::string &key) const {
    for (const Line &line : lines_)
        if (line.kind == LineKind::Entry && SameIniName(line.section, section) && SameIniName(line.key, key))
            return &line.value;
    return nullptr;
}

void TIniText::Set(const std::string &section, const std::string &key, const std::string &value) {
    for (Line &line : lines_) {
        if (line.kind == LineKind::Entry && SameIniName(line.section, section) &&
            SameIniName(line.key, key)) {
            line.value = value;
            line.text = line.key + "=" + value;
            return;
        }
    }
    // After the last line of the section's first block that is not blank; a new section at the end.
    std::size_t at = lines_.size();
    bool found = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line &line = lines_[i];
        if (line.kind == LineKind::Section) {
            if (found)
                break;
            found = SameIniName(line.section, section);
            if (found)
                at = i + 1;
        } else if (found && line.kind != LineKind::Blank) {
            at = i + 1;
        }
    }
    const std::string sectionName = found ? lines_[at - 1].section : section;
    if (!found) {
        if (!lines_.empty() && lines_.back().kind != LineKind::Blank)
            lines_.push_back(Classify("", lines_.back().section));
        lines_.push_back(Classify("[" + section + "]", section));
        at = lines_.size();
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Classify(key + "=" + value, sectionName));
}

void TIniText::Remove(const std::string &section, const std::string &key) {
    std::vector<Line> kept;
    kept.reserve(lines_.size());
    for (Line &line : lines_)
        if (!(line.kind == LineKind::Entry && SameIniName(line.section, section) &&
              SameIniName(line.key, key)))
            kept.push_back(std::move(line));
    lines_ = std::move(kept);
}
