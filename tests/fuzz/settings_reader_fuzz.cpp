// libFuzzer target for the settings reader (ReadSettingsValues): any bytes a `set` file may hold. Beside
// the sanitizers' checks it holds the reader to the file's reading rules:
//  - seven runs of characters above 32, separated by any characters of 32 and below, are the values;
//    character 26 ends the data; a value the data lacks reads as 0; nothing after the seventh is read;
//  - a run that is not an integer fails the whole read, and a failed read leaves the values as they were;
//  - what a save writes reads back as what was saved.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/SettingsFormat.h"
#include "classlib/SysUtils.h"

namespace {

void Check(bool condition, const char *rule) {
    if (condition)
        return;
    std::fprintf(stderr, "settings reader breaks a rule: %s\n", rule);
    std::abort();
}

bool Same(const SettingsValues &a, const SettingsValues &b) {
    for (int i = 0; i < 7; ++i)
        if (a.values[i] != b.values[i])
            return false;
    return true;
}

// A value pattern no read produces by chance, to see whether a failed read wrote anything.
SettingsValues Untouched() {
    SettingsValues v;
    for (int i = 0; i < 7; ++i)
        v.values[i] = 0x5A5A0000 + i;
    return v;
}

// The runs of the data as the rules cut them: up to character 26, split at characters of 32 and below.
std::vector<std::string> Runs(const std::string &bytes) {
    std::vector<std::string> runs;
    std::string run;
    for (char c : bytes) {
        if (c == '\x1a')
            break;
        if (static_cast<unsigned char>(c) <= 32) {
            if (!run.empty())
                runs.push_back(run);
            run.clear();
        } else {
            run += c;
        }
    }
    if (!run.empty())
        runs.push_back(run);
    return runs;
}

struct Outcome {
    bool ok;
    SettingsValues values;
};

Outcome Read(const std::string &bytes) {
    Outcome o{false, Untouched()};
    o.ok = ReadSettingsValues(bytes, o.values);
    if (!o.ok)
        Check(Same(o.values, Untouched()), "a failed read changes no value");
    return o;
}

bool SameOutcome(const Outcome &a, const Outcome &b) {
    return a.ok == b.ok && (!a.ok || Same(a.values, b.values));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const Outcome read = Read(bytes);

    // The rules, value by value.
    const std::vector<std::string> runs = Runs(bytes);
    bool expectOk = true;
    SettingsValues expected;
    for (std::size_t i = 0; i < 7; ++i) {
        if (i >= runs.size()) {
            expected.values[i] = 0;
            continue;
        }
        std::int32_t value = 0;
        // Each byte stands for the character of the same code.
        std::wstring wide;
        for (unsigned char c : runs[i])
            wide += static_cast<wchar_t>(c);
        if (!TryStrToInt(wide, value)) {
            expectOk = false;
            break;
        }
        expected.values[i] = value;
    }
    Check(read.ok == expectOk, "a read fails exactly when one of the first seven runs is not an integer");
    if (read.ok)
        Check(Same(read.values, expected), "the values are the first seven runs, missing ones 0");

    // Character 26 ends the data: whatever follows it is never read.
    Check(SameOutcome(Read(bytes + '\x1a' + bytes), read), "character 26 ends the data");
    Check(SameOutcome(Read(bytes + '\x1a' + "junk 1 2 3"), read), "nothing after character 26 is read");

    // Every separator is as good as any other, and any number of them as one.
    std::string respaced;
    for (char c : bytes) {
        if (c == '\x1a')
            break;
        const unsigned char u = static_cast<unsigned char>(c);
        respaced += u <= 32 ? std::string(u % 2 ? "\r\n" : "\t ") : std::string(1, c);
    }
    Check(SameOutcome(Read(respaced), read), "separators are interchangeable");
    Check(SameOutcome(Read(" \r\n" + respaced + "\n\n"), read),
          "leading and trailing separators change nothing");

    // What a save writes reads back.
    if (read.ok) {
        const std::int32_t *v = read.values.values;
        const Outcome back = Read(FormatSettings(v[0], v[1], v[2], v[3], v[4] != 0, v[5] != 0, v[6] != 0));
        Check(back.ok, "a saved file reads");
        const std::int32_t want[7] = {v[0], v[1], v[2], v[3], v[4] != 0, v[5] != 0, v[6] != 0};
        for (int i = 0; i < 7; ++i)
            Check(back.values.values[i] == want[i], "a saved file reads back as saved");
    }
    return 0;
}
