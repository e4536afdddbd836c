// The hotkey dialog 热键设置: one hotkey field for each thing a key can do, a 清除 button beside
// each, and next to it why a key could not be registered. 确定 takes the keys, writes Vorlen.ini and
// registers them; 取消 leaves everything as it was.
#pragma once

#include "app/Hotkeys.h"
#include "classlib/ComCtrls.h"
#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"

class TForm4 : public TForm {
  public:
    explicit TForm4(TComponent *owner);
    ~TForm4() override;

    TLabel *Names[kHotkeyCount];
    THotKey *Keys[kHotkeyCount];
    TButton *Clears[kHotkeyCount];
    TLabel *Notes[kHotkeyCount];
    TButton *Button1; // 确定
    TButton *Button2; // 取消

    // Fills the fields with the keys in force and shows the dialog.
    void Open();
    void Button1Click(TObject *Sender);
    void Button2Click(TObject *Sender);
    void ClearClick(int action);

  private:
    void ApplyLayout();
    void ShowNotes();
};

extern TForm4 *Form4;
