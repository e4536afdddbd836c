// Controls of the common controls library: the hotkey field.
#pragma once

#include <cstdint>

#include "Controls.h"

// A hotkey field (the system's msctls_hotkey32): the user presses a key combination into it and it
// shows it. HotKey is the field's value: the virtual key in the low byte, HOTKEYF_SHIFT, _CONTROL
// and _ALT in the high byte; 0 is none.
class THotKey : public TControl {
  public:
    explicit THotKey(TComponent *owner);
    // What the field holds now (the window's value when it has one).
    std::uint16_t HotKey() const;
    void SetHotKey(std::uint16_t value);

  protected:
    void FillCreateParams(plat::CreateParams &params) override;
    void HandleCreated() override;
    bool IsTabStop() const override { return true; }

  private:
    std::uint16_t value_ = 0;
};
