// Vorlen.ini, the settings `set` cannot hold, as bytes: a plain INI text a person can edit. UTF-8
// without a byte-order mark (one at the start is accepted); `[section]` lines; `name=value` lines
// with spaces allowed around the `=`; names of sections and keys compared without regard to case
// (ASCII letters); a line whose first character other than a space is `;` is a comment. A line that
// is none of these (no `=`, no name before it, a `[` without its `]`) is broken: it is skipped when
// the file is read. Every line, broken ones and comments included, is kept as it was when the file
// is written again; only the lines of the keys changed are written anew. No window and no file
// system here, so it builds and is tested on its own.
#pragma once

#include <string>
#include <vector>

class TIniText {
  public:
    enum class LineKind { Blank, Comment, Section, Entry, Broken };
    struct Line {
        LineKind kind = LineKind::Blank;
        std::string text;    // the line as read or written, without its line end
        std::string section; // the section it is in (of a Section line: its own name), trimmed
        std::string key;     // Entry: the name, trimmed
        std::string value;   // Entry: the value, trimmed
    };

    // Reads the file's bytes, replacing what was held. Lines end with LF or CR LF.
    void Parse(const std::string &bytes);
    // The bytes to write: every line followed by CR LF, no byte-order mark.
    std::string Text() const;

    const std::vector<Line> &Lines() const { return lines_; }
    // The value of the first entry `key` of the first section `section` (any case); null when none.
    const std::string *Find(const std::string &section, const std::string &key) const;
    // Sets the value of the first such entry, or adds an entry at the end of the section's first
    // block (the section is added at the end when there is none).
    void Set(const std::string &section, const std::string &key, const std::string &value);
    // Removes every entry `key` of section `section`; the rest stays.
    void Remove(const std::string &section, const std::string &key);

  private:
    std::vector<Line> lines_;
};

// Equal names of sections and keys: ASCII letters compared without regard to case.
bool SameIniName(const std::string &a, const std::string &b);
