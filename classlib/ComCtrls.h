// Controls of the common controls library: the hotkey field and the list view.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

struct TListColumn {
    const wchar_t *caption;
    int width; // 96-DPI pixels
};

// A list view in report mode (the system's SysListView32): columns with headings, rows of texts, one
// row selected at a time, the whole row highlighted. The rows live in the window only (none without
// it). OnSelectItem: the selection changed (by the user or by Select). OnKeyDown: a key went down in
// it (the virtual key).
class TListView : public TControl {
  public:
    explicit TListView(TComponent *owner);
    // The columns, headings and widths (a table that outlives the control); taken into the window
    // when it is made.
    void SetColumns(const TListColumn *columns, int count) {
        columns_ = columns;
        columnCount_ = count;
    }
    int Count() const;
    // Sets the text of a cell; a row one past the last is added.
    void SetCell(int row, int column, const std::wstring &text);
    void Delete(int row);
    void Clear();
    int Selected() const; // -1: none
    void Select(int row); // -1: none
    TNotifyEvent OnSelectItem;
    std::function<void(TObject *Sender, int Key)> OnKeyDown;

  protected:
    void FillCreateParams(plat::CreateParams &params) override;
    void HandleCreated() override;
    bool HandleMessage(plat::WindowHandle window, plat::Message &m) override;
    bool HandleParentNotify(plat::Message &m) override;
    bool IsTabStop() const override { return true; }

  private:
    std::intptr_t Send(std::uint32_t msg, std::uintptr_t wParam, const void *record) const;
    const TListColumn *columns_ = nullptr;
    int columnCount_ = 0;
};
