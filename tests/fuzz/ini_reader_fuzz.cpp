// libFuzzer target for Vorlen.ini's reader and writer (TIniText) and the key names (ParseHotkey,
// FormatHotkey): any bytes a Vorlen.ini may hold. Beside the sanitizers' checks it holds them to the
// file's rules:
//  - what is written reads back as the same lines, and writing that again gives the same bytes;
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

bool SameLines(const TIniText &a, const TIniText &b) {
    if (a.Lines().size() != b.Lines().size())
        return false;
    for (std::size_t i = 0; i < a.Lines().size(); ++i) {
        const TIniText::Line &x = a.Lines()[i], &y = b.Lines()[i];
        if (x.text != y.text || x.kind != y.kind || x.section != y.section || x.Name() != y.Name() ||
            x.Value() != y.Value())
            return false;
    }
    return true;
}

// Every entry of `ini` other than those of key `key` in section `section`, as "section|key|value".
std::string OtherEntries(const TIniText &ini, const char *section, const char *key) {
    std::string out;
    for (const TIniText::Line &line : ini.Lines()) {
        if (line.kind != TIniText::LineKind::Entry)
            continue;
        const std::string name = line.Name();
        const std::string head = line.section < 0 ? "" : ini.Lines()[line.section].Name();
        if (SameIniName(name, 0, name.size(), key) && SameIniName(head, 0, head.size(), section))
            continue;
        out += head + "|" + name + "|" + line.Value() + "\n";
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    TIniText read;
    read.Parse(bytes);

    const std::string written = read.Text();
    Check(written.compare(0, 3, "\xEF\xBB\xBF") != 0, "no byte-order mark is written");
    TIniText again;
    again.Parse(written);
    Check(SameLines(read, again), "what is written reads back as the same lines");
    Check(again.Text() == written, "writing again gives the same bytes");

    TIniText marked;
    marked.Parse("\xEF\xBB\xBF" + bytes);
    Check(SameLines(read, marked), "a byte-order mark changes nothing");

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
    Check(OtherEntries(changed, "Hotkeys", "preset1") == OtherEntries(read, "Hotkeys", "preset1"),
          "setting a key leaves every other entry as it was");
    TIniText reread;
    reread.Parse(changed.Text());
    Check(reread.Find("Hotkeys", "preset1", found) && found == trimmed, "a key set reads back after a write");
    changed.Remove("Hotkeys", "preset1");
    Check(!changed.Find("Hotkeys", "preset1", found), "a removed key is gone");
    Check(OtherEntries(changed, "Hotkeys", "preset1") == OtherEntries(read, "Hotkeys", "preset1"),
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
