// libFuzzer target for Vorlen.ini's reader and writer (TIniText) and the key names (ParseHotkey,
// FormatHotkey): any bytes a Vorlen.ini may hold. Beside the sanitizers' checks it holds them to the
// file's rules:
//  - what is written is what was read, byte for byte, and writing that again gives the same bytes;
//  - the lines cover the text, each ending at its line end;
//  - byte-order marks at the start change nothing; none is ever written;
//  - a key set is found with the value set, everything else stays as it was, and a removed key is gone;
//  - a key that reads is written in a form that reads back as the same key.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Hotkeys.h"
#include "app/IniFile.h"

namespace {

void Check(bool condition, const char *rule) {
    if (condition)
        return;
    std::fprintf(stderr, "Vorlen.ini reader breaks a rule: %s\n", rule);
    std::abort();
}

// Every entry of the text other than those of key `key` in section `section`, as
// "section|key|value" lines, read line by line as the file's reader reads them.
std::string OtherEntries(const std::string &text, const char *section, const char *key) {
    std::string out, head;
    TIniLine line;
    for (std::size_t pos = 0; ReadIniLine(text, pos, line); pos = line.next) {
        if (line.kind == TIniLine::Section)
            head = text.substr(line.nameBegin, line.nameEnd - line.nameBegin);
        if (line.kind != TIniLine::Entry)
            continue;
        if (SameIniName(text, line.nameBegin, line.nameEnd, key) &&
            SameIniName(head, 0, head.size(), section))
            continue;
        out += head + "|" + text.substr(line.nameBegin, line.nameEnd - line.nameBegin) + "|" +
               text.substr(line.valueBegin, line.valueEnd - line.valueBegin) + "\n";
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    TIniText read;
    read.Parse(bytes);

    const std::string &written = read.Text();
    Check(written.compare(0, 3, "\xEF\xBB\xBF") != 0, "no byte-order mark is written");
    const std::size_t marks = bytes.size() - written.size();
    Check(marks % 3 == 0 && bytes.compare(marks, std::string::npos, written) == 0,
          "what is written is what was read, but for the marks at the start");
    TIniText again;
    again.Parse(written);
    Check(again.Text() == written, "writing again gives the same bytes");

    TIniText marked;
    marked.Parse("\xEF\xBB\xBF" + bytes);
    Check(marked.Text() == written, "a byte-order mark changes nothing");

    // Each line is read as one line: the lines cover the text, in order, without gaps.
    TIniLine line;
    std::size_t pos = 0;
    for (; ReadIniLine(written, pos, line); pos = line.next)
        Check(line.begin == pos && line.begin <= line.end && line.end < line.next + 1 && line.next > pos &&
                  (line.next == written.size() || written[line.next - 1] == '\n'),
              "a line ends at its line end");
    Check(pos == written.size(), "the lines cover the text");

    // A key set, then removed; the values come from the input so that odd text gets there too.
    const std::string value = bytes.substr(0, bytes.find_first_of("\r\n")).substr(0, 30);
    std::string trimmed = value;
    while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t'))
        trimmed.erase(0, 1);
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t'))
        trimmed.pop_back();
    TIniText changed = read;
    changed.Set("Hotkeys", "preset1", trimmed);
    std::string found;
    Check(changed.Find("hotkeys", "PRESET1", found) && found == trimmed, "a key set is found as set");
    Check(OtherEntries(changed.Text(), "Hotkeys", "preset1") == OtherEntries(written, "Hotkeys", "preset1"),
          "setting a key leaves every other entry as it was");
    TIniText reread;
    reread.Parse(changed.Text());
    Check(reread.Find("Hotkeys", "preset1", found) && found == trimmed, "a key set reads back after a write");
    changed.Remove("Hotkeys", "preset1");
    Check(!changed.Find("Hotkeys", "preset1", found), "a removed key is gone");
    Check(OtherEntries(changed.Text(), "Hotkeys", "preset1") == OtherEntries(written, "Hotkeys", "preset1"),
          "removing a key leaves every other entry as it was");

    // The key names: what reads is written so that it reads back the same.
    THotkey key;
    if (ParseHotkey(value, key)) {
        Check(!key.Empty(), "a key that reads names a key");
        THotkey back;
        Check(ParseHotkey(FormatHotkey(key), back) && back == key, "a key's written form reads back");
    }
    return 0;
}
