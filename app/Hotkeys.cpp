#include "app/Hotkeys.h"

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

namespace {

constexpr const char *kHotkeySection = "Hotkeys";

struct NamedKey {
    const char *name;
    std::uint32_t key;
};
// The first name of a key is the one written; the others are read too.
const NamedKey kKeyNames[] = {
    {"Backspace", 0x08}, {"Tab", 0x09},      {"Enter", 0x0D}, {"Return", 0x0D}, {"Pause", 0x13},
    {"Esc", 0x1B},       {"Escape", 0x1B},   {"Space", 0x20}, {"PgUp", 0x21},   {"PageUp", 0x21},
    {"PgDn", 0x22},      {"PageDown", 0x22}, {"End", 0x23},   {"Home", 0x24},   {"Left", 0x25},
    {"Up", 0x26},        {"Right", 0x27},    {"Down", 0x28},  {"Ins", 0x2D},    {"Insert", 0x2D},
    {"Del", 0x2E},       {"Delete", 0x2E},   {"Num *", 0x6A}, {"Num -", 0x6D},  {"Num .", 0x6E},
    {"Num /", 0x6F},
};

struct Modifier {
    const char *name;
    std::uint32_t flag;
};
const Modifier kModifiers[] = {
    {"Ctrl", plat::kModControl},
    {"Alt", plat::kModAlt},
    {"Shift", plat::kModShift},
    {"Win", plat::kModWin},
};

std::string KeyName(std::uint32_t key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return std::string(1, static_cast<char>(key));
    if (key >= 0x70 && key <= 0x87)
        return std::string(1, 'F').append(std::to_string(key - 0x70 + 1));
    if (key >= 0x60 && key <= 0x69)
        return std::string("Num ").append(1, static_cast<char>('0' + key - 0x60));
    for (const NamedKey &k : kKeyNames)
        if (k.key == key)
            return k.name;
    return "";
}

bool IsDigits(const std::string &s) {
    if (s.empty() || s.size() > 2)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The virtual key a name stands for (0: none).
std::uint32_t KeyOf(const std::string &name) {
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z')
            return static_cast<std::uint32_t>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return static_cast<std::uint32_t>(c);
    }
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f') && IsDigits(name.substr(1)) &&
        name[1] != '0') {
        const int n = name.size() == 2 ? name[1] - '0' : (name[1] - '0') * 10 + (name[2] - '0');
        if (n >= 1 && n <= 24)
            return static_cast<std::uint32_t>(0x70 + n - 1);
    }
    for (const NamedKey &k : kKeyNames)
        if (SameIniName(k.name, name))
            return k.key;
    // "Num 5" with any spacing between its words.
    if (name.size() >= 4 && SameIniName(name.substr(0, 3), "Num")) {
        std::size_t at = 3;
        while (at < name.size() && name[at] == ' ')
            ++at;
        const std::string rest = name.substr(at);
        if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9')
            return static_cast<std::uint32_t>(0x60 + rest[0] - '0');
        for (const NamedKey &k : kKeyNames)
            if (std::string(k.name).rfind("Num ", 0) == 0 && rest == k.name + 4)
                return k.key;
    }
    return 0;
}

std::string Trim(const std::string &s) {
    std::size_t from = 0, to = s.size();
    while (from < to && (s[from] == ' ' || s[from] == '\t'))
        ++from;
    while (to > from && (s[to - 1] == ' ' || s[to - 1] == '\t'))
        --to;
    return s.substr(from, to - from);
}

void NoteSkipped(const std::string &what) {
    if (plat::ITrace *trace = plat::Current().trace)
        trace->Note(what, plat::kErrorInvalidData);
}

} // namespace

std::string FormatHotkey(const THotkey &hotkey) {
    if (hotkey.Empty())
        return "";
    const std::string key = KeyName(hotkey.key);
    if (key.empty())
        return "";
    std::string out;
    for (const Modifier &m : kModifiers)
        if (hotkey.modifiers & m.flag)
            out += std::string(m.name) + "+";
    return out + key;
}

bool ParseHotkey(const std::string &text, THotkey &out) {
    THotkey read;
    std::size_t pos = 0;
    while (true) {
        std::size_t plus = text.find('+', pos);
        const bool last = plus == std::string::npos;
        const std::string part = Trim(text.substr(pos, last ? std::string::npos : plus - pos));
        if (part.empty())
            return false;
        if (last) {
            read.key = KeyOf(part);
            if (read.key == 0)
                return false;
            out = read;
            return true;
        }
        bool known = false;
        for (const Modifier &m : kModifiers) {
            if (SameIniName(m.name, part) || (m.flag == plat::kModControl && SameIniName(part, "Control"))) {
                if (read.modifiers & m.flag)
                    return false; // named twice
                read.modifiers |= m.flag;
                known = true;
            }
        }
        if (!known)
            return false;
        pos = plus + 1;
    }
}

THotkey FromHotkeyField(std::uint16_t value) {
    THotkey hotkey;
    hotkey.key = value & 0xFF;
    const std::uint32_t flags = (value >> 8) & 0xFF;
    if (flags & plat::kHotkeyfControl)
        hotkey.modifiers |= plat::kModControl;
    if (flags & plat::kHotkeyfAlt)
        hotkey.modifiers |= plat::kModAlt;
    if (flags & plat::kHotkeyfShift)
        hotkey.modifiers |= plat::kModShift;
    if (hotkey.key == 0)
        hotkey.modifiers = 0;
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
    return static_cast<std::uint16_t>((hotkey.key & 0xFF) | (flags << 8));
}

void ResetHotkeyState() {
    IniPath.clear();
    IniText = {};
    for (int i = 0; i < kHotkeyCount; ++i) {
        Hotkeys[i] = {};
        HotkeyErrors[i] = 0;
    }
}

bool LoadIniFile(const std::wstring &startDir) {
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
    IniText.Parse(bytes);
    for (const TIniText::Line &line : IniText.Lines())
        if (line.kind == TIniText::LineKind::Broken)
            NoteSkipped("Vorlen.ini line \"" + line.text.substr(0, 40) + "\"");
    bool any = false;
    for (int i = 0; i < kHotkeyCount; ++i) {
        const std::string *value = IniText.Find(kHotkeySection, kHotkeyActions[i].iniKey);
        if (!value || value->empty())
            continue;
        THotkey key;
        if (!ParseHotkey(*value, key)) {
            NoteSkipped(std::string("Vorlen.ini [Hotkeys] ") + kHotkeyActions[i].iniKey + "=" +
                        value->substr(0, 40));
            continue;
        }
        Hotkeys[i] = key;
        any = true;
    }
    return any;
}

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
    return std::wstring(text.begin(), text.end());
}
