// Vorlen.ini as text: what a read finds, and what a write keeps.
#include <gtest/gtest.h>

#include "app/IniFile.h"

namespace {

// One lookup in one text. A null expected and an empty one differ: null means Find returns false,
// while "" means the key is there with nothing after its =.
struct FindCase {
    const char *name;
    std::string file;
    const char *section, *key;
    const char *expected; // null: not found
};

// Shared by the first four rows below, so a change here can alter what they prove. The spaces
// around Custom1 and its value are deliberate, as the second row expects them trimmed.
const std::string kGood = "[Hotkeys]\r\n"
                          "; the presets\r\n"
                          "preset1=Ctrl+Alt+1\r\n"
                          "  Custom1 =  Ctrl+Alt+4  \r\n"
                          "[Display]\r\n"
                          "id=\\\\?\\DISPLAY#ABC\r\n"
                          "[Programs]\r\n"
                          "game.exe=1024x768@60:32\r\n";

// Each row gives the whole file text, then the section and key asked for. The broken-line rows
// work as a pair: "[Hotkeys" opens no section, so preset1 under it is not found, yet a proper
// "[Hotkeys]" further down still opens one and restore is read from it.
const FindCase kFindCases[] = {
    {"good file, first key", kGood, "Hotkeys", "preset1", "Ctrl+Alt+1"},
    {"names without regard to case, spaces trimmed", kGood, "hotkeys", "CUSTOM1", "Ctrl+Alt+4"},
    {"a key of another section is not this one's", kGood, "Display", "preset1", nullptr},
    {"a value with backslashes and a hash", kGood, "display", "id", "\\\\?\\DISPLAY#ABC"},
    {"a value with = and @ in it, LF line ends", "[Programs]\ngame.exe=1024x768@60:32\n", "Programs",
     "game.exe", "1024x768@60:32"},
    {"byte-order mark accepted", "\xEF\xBB\xBF[Hotkeys]\r\npreset2=Ctrl+Alt+2\r\n", "Hotkeys", "preset2",
     "Ctrl+Alt+2"},
    {"a mark written twice by an editor", "\xEF\xBB\xBF\xEF\xBB\xBF[Hotkeys]\npreset2=F2\n", "Hotkeys",
     "preset2", "F2"},
    {"no line end at the end", "[Hotkeys]\r\npreset3=F5", "Hotkeys", "preset3", "F5"},
    {"a comment line is no key", "[Hotkeys]\r\n ;preset1=Ctrl+1\r\n", "Hotkeys", "preset1", nullptr},
    {"broken lines skipped, the rest read",
     "[Hotkeys\r\nnonsense\r\n=Ctrl+1\r\n[Hotkeys]\r\ngarbage line\r\nrestore=Ctrl+Alt+0\r\n", "Hotkeys",
     "restore", "Ctrl+Alt+0"},
    {"a key inside a broken section header is not in that section", "[Hotkeys\r\npreset1=Ctrl+1\r\n",
     "Hotkeys", "preset1", nullptr},
    {"text after ] breaks the header", "[Hotkeys] x\r\npreset1=Ctrl+1\r\n", "Hotkeys", "preset1", nullptr},
    {"the first of two equal keys", "[Hotkeys]\r\nwindow=A\r\nWINDOW=B\r\n", "Hotkeys", "window", "A"},
    {"an empty value", "[Hotkeys]\r\nwindow=\r\n", "Hotkeys", "window", ""},
    {"empty file", "", "Hotkeys", "preset1", nullptr},
};

} // namespace

TEST(IniText, FindsWhatTheFileSays) {
    for (const FindCase &c : kFindCases) {
        TIniText ini;
        ini.Parse(c.file);
        // A marker no row expects as a value: it must survive a failed lookup, and it shows that
        // an empty value really was stored, since "window=" has to turn it into "".
        std::string found = "untouched";
        const bool present = ini.Find(c.section, c.key, found);
        EXPECT_EQ(present, c.expected != nullptr) << c.name;
        EXPECT_EQ(found, c.expected ? c.expected : "untouched") << c.name;
    }
}

TEST(IniText, EachLineIsReadAsWhatItIs) {
    // Nine lines, one for each expected kind. "[Hotkeys" lacks its ], "nonsense" and "last" have
    // no =, "=x" has no name and "[B] y" has text after the ]. "last" also has no line end.
    const std::string text = "[Hotkeys\nnonsense\n ; note\n\t\n[ A ]\nk = v \n=x\n[B] y\nlast";
    std::vector<TIniLine::Kind> kinds;
    std::vector<std::string> names, values;
    TIniLine line;
    // The reader keeps no position of its own: next is where the following line starts, and the
    // call returns false once the text is used up. The begin and end fields are offsets into the
    // whole text, not into the line.
    for (std::size_t pos = 0; ReadIniLine(text, pos, line); pos = line.next) {
        kinds.push_back(line.kind);
        names.push_back(text.substr(line.nameBegin, line.nameEnd - line.nameBegin));
        values.push_back(text.substr(line.valueBegin, line.valueEnd - line.valueBegin));
    }
    using K = TIniLine;
    EXPECT_EQ(kinds, (std::vector<TIniLine::Kind>{K::Broken, K::Broken, K::Comment, K::Blank, K::Section,
                                                  K::Entry, K::Broken, K::Broken, K::Broken}));
    EXPECT_EQ(names, (std::vector<std::string>{"", "", "", "", "A", "k", "", "", ""}));
    // Only the entry has a value. The x of "=x" is not given out, because a broken line leaves
    // both ranges empty.
    EXPECT_EQ(values, (std::vector<std::string>{"", "", "", "", "", "v", "", "", ""}));
}

// Unknown keys, sections, comments, broken lines and line ends stay as they were; the mark goes; a
// change touches the value of its key only, or adds or removes its line.
TEST(IniText, ASaveKeepsWhatItDoesNotKnow) {
    TIniText ini;
    ini.Parse("\xEF\xBB\xBF; my notes\r\n[Hotkeys]\nPreset1 = Ctrl+Alt+1  \r\nfuture=x\r\n\r\n"
              "[Programs]\r\ngame.exe=1024x768\r\nbroken\r\n");
    // Only the value is replaced: the file's spelling Preset1, the spaces around = and the two
    // trailing spaces all stay.
    ini.Set("Hotkeys", "preset1", "Ctrl+Alt+7");
    // Added after future=x and before the blank line, so once future is removed it stands right
    // below Preset1.
    ini.Set("hotkeys", "window", "Ctrl+Alt+W");
    ini.Remove("HOTKEYS", "future");
    EXPECT_EQ(ini.Text(), "; my notes\r\n[Hotkeys]\nPreset1 = Ctrl+Alt+7  \r\nwindow=Ctrl+Alt+W\r\n\r\n"
                          "[Programs]\r\ngame.exe=1024x768\r\nbroken\r\n");
}

TEST(IniText, ASetAddsTheSectionWhenThereIsNone) {
    TIniText empty;
    // With no text before it, the new section gets no blank line in front.
    empty.Set("Hotkeys", "preset1", "Ctrl+Alt+1");
    EXPECT_EQ(empty.Text(), "[Hotkeys]\r\npreset1=Ctrl+Alt+1\r\n");

    TIniText other;
    other.Parse("[Programs]\r\ngame.exe=800x600");
    // The unfinished last line is ended first, then a blank line sets the new section apart.
    other.Set("Hotkeys", "restore", "Ctrl+Alt+0");
    EXPECT_EQ(other.Text(), "[Programs]\r\ngame.exe=800x600\r\n\r\n[Hotkeys]\r\nrestore=Ctrl+Alt+0\r\n");
    std::string read;
    EXPECT_TRUE(other.Find("hotkeys", "restore", read));
    EXPECT_EQ(read, "Ctrl+Alt+0");
    EXPECT_TRUE(other.Find("Programs", "game.exe", read)); // the section before it is as it was
    EXPECT_EQ(read, "800x600");

    TIniText open; // the section's last line has no line end
    open.Parse("[Hotkeys]\npreset1=A");
    // The added line ends in CR LF even though this file uses LF. The open line must be ended
    // first, or the two would run together as "preset1=Apreset2=B".
    open.Set("Hotkeys", "preset2", "B");
    EXPECT_EQ(open.Text(), "[Hotkeys]\npreset1=A\r\npreset2=B\r\n");

    TIniText halfEnded; // ends in a CR alone: an LF completes it, the value stays without the CR
    halfEnded.Parse("[Programs]\r\ngame.exe=800x600\r");
    halfEnded.Set("Hotkeys", "window", "W");
    EXPECT_EQ(halfEnded.Text(), "[Programs]\r\ngame.exe=800x600\r\n\r\n[Hotkeys]\r\nwindow=W\r\n");
    EXPECT_TRUE(halfEnded.Find("programs", "GAME.EXE", read));
    EXPECT_EQ(read, "800x600");
}

// A key added to a section goes after its last line, before the blank lines and the next section.
TEST(IniText, AKeyIsAddedAtTheEndOfItsSectionsFirstBlock) {
    TIniText ini;
    ini.Parse("[Hotkeys]\r\npreset1=A\r\n; end\r\n\r\n[Display]\r\nid=X\r\n[Hotkeys]\r\nwindow=W\r\n");
    // The comment "; end" counts as the block's last line, so preset2 goes below it.
    ini.Set("Hotkeys", "preset2", "B");
    // All blocks of the section are searched before a line is added. Adding window to the first
    // block instead would leave two, and a lookup takes the first.
    ini.Set("Hotkeys", "window", "V"); // the first block has none: the later block's is set
    EXPECT_EQ(ini.Text(), "[Hotkeys]\r\npreset1=A\r\n; end\r\npreset2=B\r\n\r\n[Display]\r\nid=X\r\n"
                          "[Hotkeys]\r\nwindow=V\r\n");
    ini.Remove("Hotkeys", "preset1");
    ini.Remove("Hotkeys", "preset2");
    std::string read;
    EXPECT_TRUE(ini.Find("display", "id", read));
    EXPECT_EQ(read, "X");
    // A section stops at the next header, so the window line in the later [Hotkeys] block is not
    // found under Display.
    EXPECT_FALSE(ini.Find("display", "window", read));
    EXPECT_EQ(ini.Text(), "[Hotkeys]\r\n; end\r\n\r\n[Display]\r\nid=X\r\n[Hotkeys]\r\nwindow=V\r\n");
}
