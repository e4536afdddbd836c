/*
 * Keeps a hotkey table in memory in place of the system's: Register logs each attempt, then adds
 * the key unless the combination or the id is in use, and Unregister frees it by window and id.
 * The trace turns a failure into a line of text.
 */
#include "platform/fake/FakeHotkeys.h"

#include <algorithm>

namespace fake {

std::uint32_t FakeHotkeys::Register(plat::WindowHandle window, int id, std::uint32_t modifiers,
                                    std::uint32_t virtualKey) {
    attempts.push_back({window, id, modifiers, virtualKey});
    // The no-repeat flag does not tell two hotkeys apart, so the same key with and without it
    // collides. Entries of takenByOthers are compared as they are and must be listed without the
    // flag to match.
    const std::uint32_t bare = modifiers & ~plat::kModNoRepeat;
    for (const Taken &t : takenByOthers)
        if (t.modifiers == bare && t.virtualKey == virtualKey)
            return plat::kErrorHotkeyTaken;
    for (const Key &k : registered) {
        if ((k.modifiers & ~plat::kModNoRepeat) == bare && k.virtualKey == virtualKey)
            return plat::kErrorHotkeyTaken;
        if (k.window == window && k.id == id)
            return plat::kErrorHotkeyTaken; // the id is in use: the system refuses it the same way
    }
    registered.push_back({window, id, modifiers, virtualKey});
    return 0;
}

void FakeHotkeys::Unregister(plat::WindowHandle window, int id) {
    // Noted even when no entry matches; `registered` then stays as it was.
    unregistered.emplace_back(window, id);
    registered.erase(std::remove_if(registered.begin(), registered.end(),
                                    [&](const Key &k) { return k.window == window && k.id == id; }),
                     registered.end());
}

void FakeTrace::Note(const std::string &what, std::uint32_t code) {
    lines.push_back(what + " failed: error " + std::to_string(code));
}

} // namespace fake
