// Vorlen.ini, the settings `set` cannot hold, as bytes: a plain INI text a person can edit. UTF-8
// without a byte-order mark (marks at the start are accepted and dropped); `[section]` lines; `name=value`
// lines with spaces allowed around the `=`; names of sections and keys compared without regard to case (ASCII
// letters); a line whose first character other than a space is `;` is a comment. A line that is none of these
// (no `=`, no name before it, a `[` without its `]`, text after the `]`) is broken: it is skipped when the
// file is read. Every line, broken ones and comments included, is kept as it was when the file is written
// again; only the lines of the keys changed are written anew. No window and no file system here, so it builds
// and is tested on its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TIniText {
  public:
    enum class LineKind : std::uint8_t { Blank, Comment, Section, Entry, Broken };
    struct Line {
        std::string text; // the line as read or written, without its line end
        LineKind kind = LineKind::Blank;
        int section = -1; // the index of the line of the section it is in (-1: before any)
        // Section: the name; Entry: the key; then, of an Entry, the value: trimmed, as offsets in text.
        std::uint32_t nameBegin = 0, nameEnd = 0, valueBegin = 0, valueEnd = 0;
        std::string Name() const { return text.substr(nameBegin, nameEnd - nameBegin); }
        std::string Value() const { return text.substr(valueBegin, valueEnd - valueBegin); }
    };

    // Reads the file's bytes, replacing what was held. Lines end with LF or CR LF.
    void Parse(const std::string &bytes);
    // The bytes to write: every line followed by CR LF, no byte-order mark.
    std::string Text() const;

    const std::vector<Line> &Lines() const { return lines_; }
    // The value of the first entry `key` in the first section `section` that has one (names in any
    // case); false when there is none.
    bool Find(const char *section, const char *key, std::string &value) const;
    // Sets the value of the first such entry, or adds an entry at the end of the section's first
    // block (the section is added at the end when there is none).
    void Set(const char *section, const char *key, const std::string &value);
    // Removes every entry `key` of section `section`; the rest stays.
    void Remove(const char *section, const char *key);

  private:
    int FindEntry(const char *section, const char *key) const; // its line, or -1
    bool InSection(const Line &line, const char *section) const;
    std::vector<Line> lines_;
};

// True when text[begin, end) is `name`, ASCII letters compared without regard to case.
bool SameIniName(const std::string &text, std::size_t begin, std::size_t end, const char *name);
