// The About box: picture, title, author line, web and e-mail addresses with copy and open shortcuts.
#pragma once

#include "classlib/ExtCtrls.h"
#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"
#include "components/zuLabel/zuLabel.h"

// The handlers are public but are tied to their controls inside ApplyLayout, so a control added
// here needs its creation in the constructor and its wiring there.
class TAboutBox : public TForm {
  public:
    explicit TAboutBox(TComponent *owner);

    TPanel *Panel1;
    TImage *ProgramIcon;
    TzuLabel *zuLabel1;
    TLabel *Version;
    TLabel *Copyright;
    TLabel *Comments;
    TButton *OKButton;

    void zuLabel1DblClick(TObject *Sender);
    void VersionDblClick(TObject *Sender);
    void CopyrightClick(TObject *Sender);
    void CopyrightDblClick(TObject *Sender);
    void CommentsClick(TObject *Sender);
    void CommentsDblClick(TObject *Sender);
    void OKButtonClick(TObject *Sender);

  private:
    // Runs through LoadStored, after the constructor has made the controls.
    void ApplyLayout();
    // Expects a complete address, with mailto: in front for mail; a failure is not reported.
    void OpenWithShell(const std::wstring &address);
};

extern TAboutBox *AboutBox;
