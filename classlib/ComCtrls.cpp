#include "ComCtrls.h"

THotKey::THotKey(TComponent *owner) : TControl(owner) {
    SetColor(clWindow);
    SetBounds(0, 0, 121, 19);
}

std::uint16_t THotKey::HotKey() const {
    if (HandleAllocated())
        return static_cast<std::uint16_t>(Ui()->SendMessage(Handle(), plat::kHkmGetHotkey, 0, 0) & 0xFFFF);
    return value_;
}

void THotKey::SetHotKey(std::uint16_t value) {
    value_ = value;
    if (HandleAllocated())
        (void)Ui()->SendMessage(Handle(), plat::kHkmSetHotkey, value, 0); // the field answers nothing
}

void THotKey::FillCreateParams(plat::CreateParams &params) {
    params.kind = plat::WindowKind::Hotkey;
    params.exStyle = win::WS_EX_CLIENTEDGE;
}

void THotKey::HandleCreated() {
    if (value_ != 0)
        (void)Ui()->SendMessage(Handle(), plat::kHkmSetHotkey, value_, 0); // the field answers nothing
}
