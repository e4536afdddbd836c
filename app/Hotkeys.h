// The program's hotkeys: how a key is written (in Vorlen.ini and in the menus), what each one does,
// Vorlen.ini itself (read at start, written when the hotkey dialog's 确定 is pressed), and the
// keys' registration on the main window.
#pragma once

#include <cstdint>
#include <string>

#include "app/IniFile.h"

// A key combination: MOD_* modifiers (plat::kModControl ...) and a virtual key; key 0 is none.
struct THotkey {
    std::uint32_t modifiers = 0;
    std::uint32_t key = 0;
    bool Empty() const { return key == 0; }
    bool operator==(const THotkey &) const = default;
};

// "Ctrl+Alt+Shift+Win+<key>" as Windows menus write it: the modifiers present, in that order, then
// the key: A-Z, 0-9, F1-F24 or a name (Home, End, PgUp, Left, Space, Num 5 ...). "" for none.
std::string FormatHotkey(const THotkey &hotkey);
// Reads that form: names without regard to case, spaces around each part allowed, the modifiers in
// any order, each once, and exactly one key. False (and `out` unchanged) for anything else.
bool ParseHotkey(const std::string &text, THotkey &out);
// The hotkey field's value (virtual key in the low byte, HOTKEYF_* in the high byte) and back. The
// field has no Win modifier: it is dropped.
THotkey FromHotkeyField(std::uint16_t value);
std::uint16_t ToHotkeyField(const THotkey &hotkey);

// What a hotkey does, in the order of Vorlen.ini's [Hotkeys] section and of the dialog.
enum THotkeyAction { haPreset1, haPreset2, haPreset3, haCustom1, haCustom2, haRestore, haWindow };
inline constexpr int kHotkeyCount = 7;
struct THotkeyActionInfo {
    const char *iniKey;   // preset1 ...
    const wchar_t *label; // in the dialog (the custom presets show their captions instead)
};
extern const THotkeyActionInfo kHotkeyActions[kHotkeyCount];

// ---- Program state -------------------------------------------------------------------------
extern std::wstring IniPath;                     // Vorlen.ini beside `set`
extern TIniText IniText;                         // as read (unknown keys, sections and comments kept)
extern THotkey Hotkeys[kHotkeyCount];            // the keys in force
extern std::uint32_t HotkeyErrors[kHotkeyCount]; // why a key is not registered (0: it is, or none)
extern bool HotkeyRegistered[kHotkeyCount];      // the main window holds the key
void ResetHotkeyState();

// Reads Vorlen.ini from the start folder. Missing or unreadable: no hotkeys, nothing said. A key that
// cannot be read is skipped and noted in the trace of failed calls. True when a key is set.
bool LoadIniFile(const std::wstring &startDir);
// Puts the keys in force into IniText and writes Vorlen.ini as `set` is written (a new file when
// there is none). Raises EInOutError with the `set` save wording when it fails.
void SaveIniFile();
// The text shown next to a key that could not be registered ("" when it is registered).
std::wstring HotkeyErrorText(int action);
// A key's menu form, wide ("" for none).
std::wstring HotkeyMenuText(const THotkey &hotkey);
