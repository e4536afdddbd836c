// The hotkey field and the menu items' shortcut texts.
#include "classlib/ComCtrls.h"
#include "classlib_env.h"

using namespace classlib_test;

// A key set before the window exists reaches it when it is made; afterwards the window holds the
// value, so a key the user pressed into it is what HotKey answers.
TEST(THotKey, TheValueLivesInTheWindowOnceThereIsOne) {
    WindowedEnv env;
    TForm form(&env.app);
    auto *field = Place<THotKey>(form);
    field->SetHotKey(0x0637);
    EXPECT_EQ(field->HotKey(), 0x0637);
    form.CreateHandle();
    ASSERT_TRUE(field->HandleAllocated());
    const fake::FakeWindow &w = env.ui.Window(field->Handle());
    EXPECT_EQ(w.params.kind, plat::WindowKind::Hotkey);
    EXPECT_TRUE(w.style & win::WS_TABSTOP);
    EXPECT_EQ(w.hotkey, 0x0637u);
    env.ui.SendMessage(field->Handle(), plat::kHkmSetHotkey, 0x0170, 0); // the user presses Shift+F1
    EXPECT_EQ(field->HotKey(), 0x0170);
    field->SetHotKey(0);
    EXPECT_EQ(env.ui.Window(field->Handle()).hotkey, 0u);
}

// A shortcut text follows the caption after a tab; an item without one shows its caption alone; the
// access-key mark is kept only where the item asks for it.
TEST(TMenuItem, ShortCutTextAndAccessKeys) {
    WindowedEnv env;
    TPopupMenu menu(nullptr);
    TMenuItem plain(nullptr), keyed(nullptr), marked(nullptr);
    plain.SetCaption(L"800 * 600");
    keyed.SetCaption(L"R&D");
    marked.SetCaption(L"热键设置(&K)…");
    marked.SetShowAccelChar(true);
    keyed.SetShortCutText(L"Ctrl+Alt+1");
    for (TMenuItem *item : {&plain, &keyed, &marked})
        menu.Items()->Add(item);
    menu.Rebuild();
    auto text = [&](TMenuItem &item) { return env.ui.FindItem(menu.Handle(), item.Command())->text; };
    EXPECT_EQ(text(plain), L"800 * 600");
    EXPECT_EQ(text(keyed), L"R&&D\tCtrl+Alt+1");
    EXPECT_EQ(text(marked), L"热键设置(&K)…");
    // Changed on the built menu: the item's text follows at once, the caption stays the caption.
    keyed.SetShortCutText(L"");
    plain.SetShortCutText(L"F5");
    keyed.SetCaption(L"1024 * 768");
    EXPECT_EQ(text(keyed), L"1024 * 768");
    EXPECT_EQ(text(plain), L"800 * 600\tF5");
    EXPECT_EQ(plain.Caption(), L"800 * 600");
    plain.SetCaption(L"自定义 1280 * 720");
    EXPECT_EQ(text(plain), L"自定义 1280 * 720\tF5");
}
