// Recording fakes of the hotkey and trace interfaces.
#pragma once

#include <string>
#include <vector>

#include "platform/Hotkeys.h"

namespace fake {

// Keys registered per window and id. A key in `takenByOthers` (modifiers without MOD_NOREPEAT, key)
// is held by another program: its registration answers ERROR_HOTKEY_ALREADY_REGISTERED. A key
// registered twice (any window) answers the same, as the system does.
class FakeHotkeys : public plat::IHotkeys {
  public:
    struct Key {
        plat::WindowHandle window;
        int id;
        std::uint32_t modifiers, virtualKey;
        bool operator==(const Key &) const = default;
    };
    struct Taken {
        std::uint32_t modifiers, virtualKey;
    };
    std::vector<Taken> takenByOthers;
    std::vector<Key> registered; // in force now
    std::vector<Key> attempts;   // every Register call, in order
    std::vector<std::pair<plat::WindowHandle, int>> unregistered;

    std::uint32_t Register(plat::WindowHandle window, int id, std::uint32_t modifiers,
                           std::uint32_t virtualKey) override;
    void Unregister(plat::WindowHandle window, int id) override;
};

class FakeTrace : public plat::ITrace {
  public:
    std::vector<std::string> lines; // "<what> failed: error <code>"
    void Note(const std::string &what, std::uint32_t code) override;
};

} // namespace fake
