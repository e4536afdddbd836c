// Standard controls: push and bitmap buttons, edit fields, combo boxes, labels, static texts.
#pragma once

#include "Controls.h"

// A push button (the system's BUTTON). Click fires OnClick; a click on its window arrives as
// BN_CLICKED. Default: Enter presses it (BS_DEFPUSHBUTTON).
class TButton : public TControl {
  public:
    explicit TButton(TComponent *owner);
    bool Default() const { return default_; }
    void SetDefault(bool v);
    bool IsDefaultButton() const override { return default_; }
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int v) { modalResult_ = v; }

  protected:
    void FillCreateParams(plat::CreateParams &params) override;
    bool HandleParentNotify(plat::Message &m) override;
    bool IsTabStop() const override { return true; }

  private:
    bool default_ = false;
    int modalResult_ = 0;
};

// A bitmap button with no picture: behaves as a push button.
class TBitBtn : public TButton {
  public:
    using TButton::TButton;
};

// An edit field (the system's EDIT). Text is the caption. Every typed character goes through
// OnKeyPress first; a handler that sets Key to 0 discards it.
class TEdit : public TControl {
  public:
    explicit TEdit(TComponent *owner);
    std::wstring Text() const; // the window's text when it exists, else the stored one
    void SetText(const std::wstring &text) { SetCaption(text); }
    // Always replaces what the field shows, also when the user has typed since the last setting.
    void SetCaption(const std::wstring &caption) override;
    using TControl::SetCaption;
    TKeyPressEvent OnKeyPress;
    // Runs OnKeyPress for a typed character; answers the character that reaches the field (0: none).
    wchar_t KeyPress(wchar_t key);

  protected:
    void FillCreateParams(plat::CreateParams &params) override;
    bool HandleMessage(plat::WindowHandle window, plat::Message &m) override;
    bool IsTabStop() const override { return true; }
};

// A drop-down list (the system's COMBOBOX, CBS_DROPDOWNLIST): the user chooses one of its items and
// can type nothing else. The items live in the window only. OnChange: the user chose another item.
// The height is the open list's: the closed box takes the height of its font.
class TComboBox : public TControl {
  public:
    explicit TComboBox(TComponent *owner);
    void Clear();
    void Add(const std::wstring &item);
    int ItemIndex() const; // -1: none
    void SetItemIndex(int index);
    TNotifyEvent OnChange;

  protected:
    void FillCreateParams(plat::CreateParams &params) override;
    void HandleCreated() override;
    bool HandleParentNotify(plat::Message &m) override;
    bool IsTabStop() const override { return true; }
};

// A label: a custom-drawn text. Paint fills the background with Color unless Transparent, then draws
// the caption by Alignment, Layout, WordWrap and ShowAccelChar in Font, leaving the canvas with the
// label's font and a clear brush. Clicks and double clicks fire OnClick / OnDblClick.
class TLabel : public TControl {
  public:
    explicit TLabel(TComponent *owner);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout v);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool v);
    void SetCaption(const std::wstring &caption) override;
    using TControl::SetCaption;

  protected:
    bool IsCustomDrawn() const override { return true; }
    void Paint(TCanvas &canvas) override;
    void FillCreateParams(plat::CreateParams &params) override;

  private:
    bool autoSize_ = true;
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    bool wordWrap_ = false;
    bool transparent_ = false;
    bool showAccelChar_ = true;
};

enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };

// A static text (the system's STATIC), optionally with a border; takes no focus.
class TStaticText : public TControl {
  public:
    explicit TStaticText(TComponent *owner);
    TStaticBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TStaticBorderStyle v);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v) { autoSize_ = v; }

  protected:
    void FillCreateParams(plat::CreateParams &params) override;

  private:
    TStaticBorderStyle borderStyle_ = sbsNone;
    bool autoSize_ = true;
};
