// Vorlen.ini, the settings `set` cannot hold, as bytes: a plain INI text a person can edit. UTF-8
// without a byte-order mark (marks at the start are accepted and dropped); `[section]` lines;
// `name=value` lines with spaces allowed around the `=`; names of sections and keys compared without
// regard to case (ASCII letters); a line whose first character other than a space is `;` is a
// comment. A line that is none of these (no `=`, no name before it, a `[` without its `]`, text after
// the `]`) is broken: it is skipped when the file is read. The text is kept byte for byte, broken
// lines, comments and line ends included, when the file is written again: a change touches only the
// value of the key changed, or adds or removes that key's line (new lines end with CR LF). No window
// and no file system here, so it builds and is tested on its own.
#pragma once

#include <cstddef>
#include <string>

class TIniText {
  public:
    // Takes the file's bytes, replacing what was held. Lines end with LF or CR LF.
    void Parse(const std::string &bytes);
    // The bytes to write: what was read, with the changes made since; never with a byte-order mark.
    const std::string &Text() const { return text_; }

    // The value (trimmed) of the first entry `key` in a section `section` (names in any case); false
    // when there is none. Entries before the first section are in none.
    bool Find(const char *section, const char *key, std::string &value) const;
    // Sets the value of that entry, or adds an entry at the end of the first block of the section
    // (the section is added at the end when there is none).
    void Set(const char *section, const char *key, const std::string &value);
    // Removes every entry `key` of section `section`; the rest stays.
    void Remove(const char *section, const char *key);

  private:
    // The entry's line [begin, next) and its value [valueBegin, valueEnd); false when there is none.
    bool Locate(const char *section, const char *key, std::size_t (&spot)[4]) const;
    std::string text_;
};

// True when text[begin, end) is `name`, ASCII letters compared without regard to case.
bool SameIniName(const std::string &text, std::size_t begin, std::size_t end, const char *name);

// One line of the text: its kind and, of a section, its name, of an entry, its name and value, as
// offsets into the text, trimmed. The reader's and the tests' view of a line.
struct TIniLine {
    enum Kind { Blank, Comment, Section, Entry, Broken } kind = Blank;
    std::size_t begin = 0, end = 0, next = 0; // the line without its line end; the next line's start
    std::size_t nameBegin = 0, nameEnd = 0, valueBegin = 0, valueEnd = 0;
};
// The line that starts at `pos`; false at the end of the text.
bool ReadIniLine(const std::string &text, std::size_t pos, TIniLine &line);
