// The main window's hotkeys: read from Vorlen.ini at start, registered once the window is up, shown
// in the tray menu, and run as the buttons and tray items they stand for.
#include "app/Unit1.h"

#include "app/Unit4/Unit4.h"
#include "platform/Messages.h"

namespace {

// Posted at start when Vorlen.ini has keys: the registration runs once the window is shown.
constexpr std::uint32_t kRegisterHotkeysMessage = 0x8000 + 0x19; // WM_APP + 0x19
// The id a key is registered with: its action plus this.
constexpr int kHotkeyIdBase = 1;

} // namespace

void TForm1::LoadHotkeys(bool any) {
    if (!any)
        return; // no keys: nothing more happens at start
    ShowHotkeysInMenus();
    // A lost post leaves the keys unregistered until the dialog's 确定; nothing else to do.
    (void)plat::Current().ui->PostMessage(Handle(), kRegisterHotkeysMessage, 0, 0);
}

void TForm1::RegisterHotkeys(bool announce) {
    plat::IHotkeys *hotkeys = plat::Current().hotkeys;
    if (!hotkeys)
        return;
    // All old keys go first, so that a key moved from one action to another is free for its new one.
    for (int i = 0; i < kHotkeyCount; ++i)
        if (HotkeyRegistered[i])
            hotkeys->Unregister(Handle(), kHotkeyIdBase + i);
    std::wstring taken;
    for (int i = 0; i < kHotkeyCount; ++i) {
        const THotkey &key = Hotkeys[i];
        std::uint32_t error = 0;
        for (int j = 0; j < i; ++j)
            if (Hotkeys[j] == key)
                error = plat::kErrorAlreadyExists; // one key for two actions: the first keeps it
        if (!key.Empty() && error == 0)
            error =
                hotkeys->Register(Handle(), kHotkeyIdBase + i, key.modifiers | plat::kModNoRepeat, key.key);
        HotkeyErrors[i] = key.Empty() ? 0 : error;
        HotkeyRegistered[i] = !key.Empty() && error == 0;
        if (HotkeyErrors[i] == plat::kErrorHotkeyTaken) {
            if (!taken.empty())
                taken += L"、";
            taken += HotkeyMenuText(key);
        }
    }
    if (announce && !taken.empty())
        (void)TrayIcon1->ShowBalloon(kAppTitle,
                                     taken.insert(0, L"热键 ").append(L" 已被其他程序占用。")); // a note
}

void TForm1::ShowHotkeysInMenus() {
    TMenuItem *const items[kHotkeyCount] = {bbb1, ccc1, N12808001, zidinyi_t1, zidinyi_t2, aaa1, nullptr};
    for (int i = 0; i < kHotkeyCount; ++i)
        if (items[i])
            items[i]->SetShortCutText(HotkeyMenuText(Hotkeys[i]));
}

void TForm1::RunHotkey(int action) {
    switch (action) {
    case haPreset1:
        Button2Click(nullptr);
        break;
    case haPreset2:
        Button3Click(nullptr);
        break;
    case haPreset3:
        Button4Click(nullptr);
        break;
    case haCustom1:
        Button5Click(nullptr);
        break;
    case haCustom2:
        Button6Click(nullptr);
        break;
    case haRestore:
        Button1Click(nullptr);
        break;
    case haWindow:
        TrayIcon1Click(nullptr);
        break;
    default:
        break;
    }
}

void TForm1::rejianClick(TObject *) {
    if (!Form4)
        Application->CreateForm(Form4);
    Form4->Open();
}

bool TForm1::HandleMessage(plat::WindowHandle window, plat::Message &m) {
    if (m.msg == kRegisterHotkeysMessage) {
        RegisterHotkeys(true);
        m.result = 0;
        return true;
    }
    if (m.msg == plat::kWmHotkey) {
        const int action = static_cast<int>(m.wParam) - kHotkeyIdBase;
        if (action >= 0 && action < kHotkeyCount && !Hotkeys[action].Empty())
            RunHotkey(action);
        m.result = 0;
        return true;
    }
    if (m.msg == win::WM_DISPLAYCHANGE && window == Handle())
        ListDisplays(plat::Current().displays->Devices()); // then handled as any window does
    return TForm::HandleMessage(window, m);
}
