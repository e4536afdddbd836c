// The Win32 implementations of the hotkey and trace interfaces.
#pragma once

#include "platform/Hotkeys.h"

namespace plat::win32 {

class Win32Hotkeys final : public IHotkeys {
  public:
    std::uint32_t Register(WindowHandle window, int id, std::uint32_t modifiers,
                           std::uint32_t virtualKey) override;
    void Unregister(WindowHandle window, int id) override;
};

class Win32Trace final : public ITrace {
  public:
    void Note(const std::string &what, std::uint32_t code) override;
};

} // namespace plat::win32
