// The hotkey field, the list view, the drop-down list and the menu items' shortcut texts.
#include "classlib/ComCtrls.h"
#include "classlib/StdCtrls.h"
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

// The list view: its columns at the window's DPI, rows set and removed in the window, the selection
// told by the control's notification (a click and Select alike), keys handed on to OnKeyDown.
TEST(TListView, ColumnsRowsSelectionAndKeys) {
    WindowedEnv env;
    env.ui.dpi = 144;
    TForm form(&env.app);
    auto *list = Place<TListView>(form);
    static const TListColumn kColumns[] = {{L"A", 100}, {L"B", 51}};
    list->SetColumns(kColumns, 2);
    int selections = 0, lastKey = 0;
    list->OnSelectItem = [&](TObject *) { ++selections; };
    list->OnKeyDown = [&](TObject *, int key) { lastKey = key; };
    list->SetCell(0, 0, L"none yet"); // no window: nothing to hold it
    EXPECT_EQ(list->Count(), 0);
    form.CreateHandle();
    ASSERT_TRUE(list->HandleAllocated());
    const fake::FakeWindow &w = env.ui.Window(list->Handle());
    EXPECT_EQ(w.params.kind, plat::WindowKind::ListView);
    EXPECT_EQ(w.style & (win::LVS_REPORT | win::LVS_SINGLESEL), win::LVS_REPORT | win::LVS_SINGLESEL);
    EXPECT_EQ(w.columns, (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(w.columnWidths, (std::vector<int>{150, 77})); // designed at 96 DPI, made at 144

    list->SetCell(0, 0, L"x.exe");
    list->SetCell(0, 1, L"800x600");
    list->SetCell(1, 0, L"y.exe");
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(w.rows[0], (std::vector<std::wstring>{L"x.exe", L"800x600"}));
    EXPECT_EQ(w.rows[1], (std::vector<std::wstring>{L"y.exe", L""}));
    EXPECT_EQ(list->Selected(), -1);
    env.ui.ClickRow(list->Handle(), 1);
    EXPECT_EQ(list->Selected(), 1);
    EXPECT_EQ(selections, 1);
    list->Select(0);
    EXPECT_EQ(list->Selected(), 0);
    EXPECT_EQ(selections, 2);
    list->Delete(0);
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Selected(), -1);
    env.ui.PressKey(list->Handle(), win::VK_DELETE);
    EXPECT_EQ(lastKey, win::VK_DELETE);
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
}

// The drop-down list: items and the choice live in the window; OnChange runs for the user's choice
// only, not for the program's; the scroll bar the box gave its list never comes back to the box when
// its style is mirrored again (disabled and enabled).
TEST(TComboBox, ItemsChoiceAndItsStyle) {
    WindowedEnv env;
    TForm form(&env.app);
    auto *combo = Place<TComboBox>(form);
    int changes = 0;
    combo->OnChange = [&](TObject *) { ++changes; };
    form.CreateHandle();
    ASSERT_TRUE(combo->HandleAllocated());
    const fake::FakeWindow &w = env.ui.Window(combo->Handle());
    EXPECT_EQ(w.params.kind, plat::WindowKind::ComboBox);
    EXPECT_EQ(w.style & 0xF, win::CBS_DROPDOWNLIST);
    EXPECT_TRUE(w.params.style & win::WS_VSCROLL); // for its list
    combo->Add(L"800x600");
    combo->Add(L"1024x768");
    EXPECT_EQ(w.items, (std::vector<std::wstring>{L"800x600", L"1024x768"}));
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(changes, 0);
    env.ui.ChooseItem(combo->Handle(), 0);
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(changes, 1);
    combo->SetEnabled(false);
    combo->SetEnabled(true);
    int mirrored = 0;
    for (const fake::UiCall &call : env.ui.CallsOf("SetStyle"))
        if (call.target == combo->Handle()) {
            ++mirrored;
            EXPECT_FALSE(call.args[0] & win::WS_VSCROLL);
        }
    EXPECT_EQ(mirrored, 2);
    combo->Clear();
    EXPECT_TRUE(w.items.empty());
    EXPECT_EQ(combo->ItemIndex(), -1);
}
