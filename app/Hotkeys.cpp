/*
 * Converts hotkeys between three forms: text such as "Ctrl+Alt+F5", the THotkey pair of modifier
 * bits and virtual key, and the 16-bit value of a hotkey field. Writing and reading text share the
 * same two name tables, so what FormatHotkey writes for a key ParseHotkey reads back. LoadIniFile
 * sets the shared IniPath, IniText and Hotkeys, and SaveIniFile writes from those globals, so a
 * load must come before a save. No key is registered here: the registration arrays are only reset,
 * and the error codes turned into text.
 */
#include "app/Hotkeys.h"

#include <cstring>

#include "app/SettingsFormat.h"
#include "classlib/SysUtils.h"
#include "platform/Platform.h"

const THotkeyActionInfo kHotkeyActions[kHotkeyCount] = {
    {"preset1", L"800 * 600"},       {"preset2", L"1024 * 768"}, {"preset3", L"1280 * 800"},
    {"custom1", L"自定义 1"},        {"custom2", L"自定义 2"},   {"restore", L"恢复系统原来的设置"},
    {"window", L"显示或隐藏主窗口"},
};

std::wstring IniPath;
TIniText IniText;
THotkey Hotkeys[kHotkeyCount];
std::uint32_t HotkeyErrors[kHotkeyCount];
bool HotkeyRegistered[kHotkeyCount];

namespace {

constexpr const char *kHotkeySection = "Hotkeys";

// Keys known by name. The first name of a key is the one written; the others are read too.
struct NamedKey {
    std::uint8_t key;
    char name[10];
};
// No name may contain a '+', because ParseHotkey cuts the text there before it looks a name up.
const NamedKey kKeyNames[] = {
    {0x08, "Backspace"}, {0x09, "Tab"},      {0x0D, "Enter"}, {0x0D, "Return"}, {0x13, "Pause"},
    {0x1B, "Esc"},       {0x1B, "Escape"},   {0x20, "Space"}, {0x21, "PgUp"},   {0x21, "PageUp"},
    {0x22, "PgDn"},      {0x22, "PageDown"}, {0x23, "End"},   {0x24, "Home"},   {0x25, "Left"},
    {0x26, "Up"},        {0x27, "Right"},    {0x28, "Down"},  {0x2D, "Ins"},    {0x2D, "Insert"},
    {0x2E, "Del"},       {0x2E, "Delete"},   {0x6A, "Num *"}, {0x6D, "Num -"},  {0x6E, "Num ."},
    {0x6F, "Num /"},     {0x60, "Num 0"},    {0x61, "Num 1"}, {0x62, "Num 2"},  {0x63, "Num 3"},
    {0x64, "Num 4"},     {0x65, "Num 5"},    {0x66, "Num 6"}, {0x67, "Num 7"},  {0x68, "Num 8"},
    {0x69, "Num 9"},
};

// The modifiers in the order they are written; "Control" is read for Ctrl too.
struct Modifier {
    std::uint8_t flag;
    char name[8];
};
// FormatHotkey walks only the first four entries, so an extra name such as Control must stay
// behind them; among them it would be written too and push another modifier out.
const Modifier kModifiers[] = {
    {plat::kModControl, "Ctrl"}, {plat::kModAlt, "Alt"},         {plat::kModShift, "Shift"},
    {plat::kModWin, "Win"},      {plat::kModControl, "Control"},
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// The key's name written at `out` (room for 10 characters and the NUL); false when it has none.
bool KeyName(std::uint32_t key, char *out) {
    // The virtual keys of letters and digits equal their ASCII codes, so the code is the name.
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        out[0] = static_cast<char>(key);
        out[1] = '\0';
        return true;
    }
    // F1 to F24 lie in a row from 0x70: 0x74 gives n = 5 and "F5", 0x7B gives n = 12 and "F12".
    if (key >= 0x70 && key <= 0x87) {
        const std::uint32_t n = key - 0x70 + 1;
        *out++ = 'F';
        if (n >= 10)
            *out++ = static_cast<char>('0' + n / 10);
        *out++ = static_cast<char>('0' + n % 10);
        *out = '\0';
        return true;
    }
    for (const NamedKey &k : kKeyNames) {
        if (k.key == key) {
            // Copies the whole ten-byte array, NUL and zero padding included, so `out` needs ten
            // bytes even for a short name.
            std::memcpy(out, k.name, sizeof k.name);
            return true;
        }
    }
    return false;
}

// The virtual key text[begin, end) names (0: none).
std::uint32_t KeyOf(const std::string &text, std::size_t begin, std::size_t end) {
    const std::size_t length = end - begin;
    // Needs begin < end; ParseHotkey refuses an empty part before it calls here.
    const char c = text[begin];
    if (length == 1) {
        if (c >= 'a' && c <= 'z')
            return static_cast<std::uint32_t>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return static_cast<std::uint32_t>(c);
    }
    // The first digit must be 1 to 9, so "F05" drops through to the name table and is refused
    // there. A lone "F" was already taken as the letter.
    if ((c == 'F' || c == 'f') && (length == 2 || length == 3) && text[begin + 1] >= '1' &&
        text[begin + 1] <= '9') {
        std::uint32_t n = static_cast<std::uint32_t>(text[begin + 1] - '0');
        if (length == 3) {
            const char d = text[begin + 2];
            if (d < '0' || d > '9')
                return 0;
            n = n * 10 + static_cast<std::uint32_t>(d - '0');
        }
        // "F24" gives 0x87, the last function key; "F25" to "F99" name no key.
        return n <= 24 ? 0x70 + n - 1 : 0;
    }
    for (const NamedKey &k : kKeyNames)
        if (SameIniName(text, begin, end, k.name))
            return k.key;
    return 0;
}

// Notes a part of Vorlen.ini the program skips: `what`, then `key=value` when there is a key.
void NoteSkipped(const char *what, const char *key = nullptr, const std::string &value = {}) {
    if (plat::ITrace *trace = plat::Current().trace) {
        std::string line(what);
        // At most 40 bytes of the value go into the note, so a very long line cannot swell the
        // trace.
        if (key)
            line.append(key).append(1, '=').append(value, 0, 40);
        trace->Note(line, plat::kErrorInvalidData);
    }
}

} // namespace

std::string FormatHotkey(const THotkey &hotkey) {
    char key[12];
    if (hotkey.Empty() || !KeyName(hotkey.key, key))
        return "";
    std::string out;
    for (int i = 0; i < 4; ++i) {
        if (hotkey.modifiers & kModifiers[i].flag) {
            out += kModifiers[i].name;
            out += '+';
        }
    }
    return out += key;
}

// Cuts the text at each '+': every part before the last must be a modifier, the last one a key.
// For "ctrl + F5" the first part trims to "ctrl" and sets its flag, then "F5" has no '+' after it
// and gives 0x74. The result gathers in `read`, which is what keeps `out` unchanged on failure.
bool ParseHotkey(const std::string &text, THotkey &out) {
    THotkey read;
    std::size_t pos = 0;
    while (true) {
        const std::size_t plus = text.find('+', pos);
        std::size_t begin = pos, end = plus == std::string::npos ? text.size() : plus;
        while (begin < end && IsSpace(text[begin]))
            ++begin;
        while (end > begin && IsSpace(text[end - 1]))
            --end;
        // Catches an empty text, "Ctrl+" and "Ctrl++A" alike.
        if (begin == end)
            return false;
        // A key without modifiers is accepted, but "Ctrl+Alt" is not: its last part is looked up
        // as a key, and "Alt" is none.
        if (plus == std::string::npos) {
            read.key = KeyOf(text, begin, end);
            if (read.key == 0)
                return false;
            out = read;
            return true;
        }
        std::uint32_t flag = 0;
        for (const Modifier &m : kModifiers)
            if (SameIniName(text, begin, end, m.name))
                flag = m.flag;
        // The test is on the flag, not the name, so "Ctrl+Control+A" counts as the same modifier
        // twice.
        if (flag == 0 || (read.modifiers & flag))
            return false; // not a modifier, or one named twice
        read.modifiers |= flag;
        pos = plus + 1;
    }
}

THotkey FromHotkeyField(std::uint16_t value) {
    THotkey hotkey;
    hotkey.key = value & 0xFFu;
    // Without a key the modifiers are dropped as well, so an empty field equals a default THotkey.
    if (hotkey.key == 0)
        return hotkey;
    // HOTKEYF_* and MOD_* give Shift and Alt different bits, so each flag is translated on its own
    // and the byte cannot simply be copied. 0x0374 has flags 3, Shift and Control, and key 0x74,
    // F5.
    const std::uint32_t flags = value >> 8;
    if (flags & plat::kHotkeyfControl)
        hotkey.modifiers |= plat::kModControl;
    if (flags & plat::kHotkeyfAlt)
        hotkey.modifiers |= plat::kModAlt;
    if (flags & plat::kHotkeyfShift)
        hotkey.modifiers |= plat::kModShift;
    return hotkey;
}

std::uint16_t ToHotkeyField(const THotkey &hotkey) {
    std::uint32_t flags = 0;
    if (hotkey.modifiers & plat::kModControl)
        flags |= plat::kHotkeyfControl;
    if (hotkey.modifiers & plat::kModAlt)
        flags |= plat::kHotkeyfAlt;
    if (hotkey.modifiers & plat::kModShift)
        flags |= plat::kHotkeyfShift;
    // The mask keeps a key above 0xFF from spilling into the flag byte.
    return static_cast<std::uint16_t>((hotkey.key & 0xFFu) | (flags << 8));
}

// Clears the records only; nothing here releases a key that the system still holds for the window.
void ResetHotkeyState() {
    IniPath.clear();
    IniText = {};
    for (int i = 0; i < kHotkeyCount; ++i) {
        Hotkeys[i] = {};
        HotkeyErrors[i] = 0;
        HotkeyRegistered[i] = false;
    }
}

bool LoadIniFile(const std::wstring &startDir) {
    // Set before the file is looked for, so that SaveIniFile knows where to create it when there
    // is none yet.
    IniPath = startDir + L"\\Vorlen.ini";
    plat::IFileSystem &files = *plat::Current().files;
    if (!files.FileExists(IniPath))
        return false;
    std::string bytes;
    std::uint32_t error = 0;
    if (!files.ReadFile(IniPath, bytes, error)) {
        NoteSkipped("ReadFile(Vorlen.ini)");
        return false;
    }
    IniText.Parse(bytes); // broken lines are skipped, and kept for the next save
    bool any = false;
    std::string value;
    for (int i = 0; i < kHotkeyCount; ++i) {
        // An action with no entry or an empty value is left as it was in Hotkeys, without a note;
        // so is one whose value cannot be read, which is noted.
        if (!IniText.Find(kHotkeySection, kHotkeyActions[i].iniKey, value) || value.empty())
            continue;
        if (ParseHotkey(value, Hotkeys[i])) {
            any = true;
            continue;
        }
        NoteSkipped("Vorlen.ini [Hotkeys] ", kHotkeyActions[i].iniKey, value);
    }
    return any;
}

// Brings IniText up to date first and then writes all of it, so the other sections and comments go
// back to the file too. An action without a key loses its line instead of keeping an empty one.
void SaveIniFile() {
    for (int i = 0; i < kHotkeyCount; ++i) {
        if (Hotkeys[i].Empty())
            IniText.Remove(kHotkeySection, kHotkeyActions[i].iniKey);
        else
            IniText.Set(kHotkeySection, kHotkeyActions[i].iniKey, FormatHotkey(Hotkeys[i]));
    }
    plat::IFileSystem &files = *plat::Current().files;
    plat::FileError error;
    const std::string bytes = IniText.Text();
    const bool written = files.FileExists(IniPath) ? files.ReplaceFileContent(IniPath, bytes, error)
                                                   : files.CreateFileContent(IniPath, bytes, error);
    if (!written)
        throw EInOutError(SaveFailureText(IniPath, error));
}

// `action` indexes the array unchecked, so it must be from 0 to kHotkeyCount - 1.
std::wstring HotkeyErrorText(int action) {
    const std::uint32_t code = HotkeyErrors[action];
    if (code == 0)
        return L"";
    if (code == plat::kErrorHotkeyTaken)
        return L"已被其他程序占用";
    if (code == plat::kErrorAlreadyExists)
        return L"与另一项的热键相同";
    return L"无法使用（系统错误 " + IntToStr(static_cast<std::int32_t>(code)) + L"）";
}

std::wstring HotkeyMenuText(const THotkey &hotkey) {
    const std::string text = FormatHotkey(hotkey);
    // Widening byte by byte is enough, as FormatHotkey produces ASCII only.
    return std::wstring(text.begin(), text.end());
}
