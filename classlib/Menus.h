// Main and popup menus. Items hold Caption, Checked, AutoCheck, ShortCutText and OnClick; a caption
// of "-" is a separator. No automatic accelerator letters are added, and "&" is shown as itself
// unless the item's ShowAccelChar says otherwise.
#pragma once

#include <string>
#include <vector>

#include "Classes.h"
#include "OwnedHandle.h"
#include "platform/Platform.h"

class TMenu;

class TMenuItem : public TComponent {
  public:
    explicit TMenuItem(TComponent *owner);
    ~TMenuItem() override;

    const std::wstring &Caption() const { return caption_; }
    void SetCaption(const std::wstring &caption);
    // The same from a literal: its string is made once here, not at every call.
    void SetCaption(const wchar_t *caption);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool AutoCheck() const { return autoCheck_; }
    void SetAutoCheck(bool v) { autoCheck_ = v; }
    bool IsLine() const { return caption_ == L"-"; }
    // The key that does what the item does, shown after a tab at the item's right as Windows menus
    // do ("Ctrl+Alt+1"); empty: none, the item shows its caption alone.
    const std::wstring &ShortCutText() const { return shortCut_; }
    void SetShortCutText(const std::wstring &text);
    // True: a "&" in the caption marks the letter after it as the item's access key (underlined);
    // false (the default): "&" is shown as itself.
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool v);

    TNotifyEvent OnClick;
    // What choosing the item does: an AutoCheck item toggles its tick first, then OnClick runs.
    void Click();

    void Add(TMenuItem *item);
    const std::vector<TMenuItem *> &Items() const { return items_; }
    TMenuItem *Parent() const { return parentItem_; }
    int Command() const { return command_; } // unique command id of the item
    // Finds an item of this subtree by its command id.
    TMenuItem *FindCommand(int command);

  private:
    friend class TMenu;
    void Build(plat::MenuHandle into); // appends this item to a platform menu
    void Forget();                     // the platform menu is gone
    TMenu *RootMenu() const;           // the menu whose tree holds this item
    TMenu *menu_ = nullptr;            // set on a menu's root item
    std::wstring ItemText() const;     // what the platform menu shows
    void TextChanged();
    std::wstring caption_;
    std::wstring shortCut_;
    bool showAccelChar_ = false;
    bool checked_ = false;
    bool autoCheck_ = false;
    std::vector<TMenuItem *> items_;
    TMenuItem *parentItem_ = nullptr;
    int command_;
    plat::MenuHandle handle_{};    // the menu this item lives in
    plat::MenuHandle subHandle_{}; // its own submenu, for items with children
};

class TMenu : public TComponent {
  public:
    explicit TMenu(TComponent *owner);
    ~TMenu() override;
    TMenuItem *Items() { return &root_; }
    plat::MenuHandle Handle() const { return handle_.Get(); }
    // Builds the platform menu from the items (again after a change of structure).
    void Rebuild();
    // Runs the item with this command id; false when no item has it.
    bool DispatchCommand(int command);
    // The window that shows this menu as its menu bar (0: none): a rebuild puts the new menu into it.
    void SetWindow(plat::WindowHandle window) { window_ = window; }

  protected:
    virtual bool IsPopup() const = 0;

  private:
    friend class TMenuItem;
    TMenuItem root_;
    TOwnedMenu handle_;
    plat::WindowHandle window_ = 0; // the form showing this menu bar
};

class TMainMenu : public TMenu {
  public:
    using TMenu::TMenu;

  protected:
    bool IsPopup() const override { return false; }
};

class TPopupMenu : public TMenu {
  public:
    using TMenu::TMenu;
    // Shows the menu at the screen point and runs the chosen item. `owner` is the window that owns
    // the menu while it is open (our window brought to the foreground); 0: the application window.
    void Popup(int x, int y, plat::WindowHandle owner = 0);

  protected:
    bool IsPopup() const override { return true; }
};
