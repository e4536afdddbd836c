// The custom resolution dialog: edits the width and height of one of the two custom presets.
#pragma once

#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"

class TForm2 : public TForm {
  public:
    explicit TForm2(TComponent *owner);

    TStaticText *StaticText1;
    TEdit *Edit1;
    TLabel *Label1;
    TEdit *Edit2;
    TLabel *Label2;
    TButton *Button1;
    TButton *Button2;

    void Button1Click(TObject *Sender);
    void Button2Click(TObject *Sender);
    void Edit1KeyPress(TObject *Sender, wchar_t &Key);
    void Edit2KeyPress(TObject *Sender, wchar_t &Key);

  private:
    void ApplyLayout();
};

extern TForm2 *Form2;

// The note of the dialog, word for word.
extern const wchar_t *const kForm2Note;
