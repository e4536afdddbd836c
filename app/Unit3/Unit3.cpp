/*
 * Shows the About box and lets the user copy or open the addresses on it. The constructor makes
 * the controls, then ApplyLayout fills them from the build information and ties the mouse events
 * to small handlers. Those either put text on the clipboard or pass an address to OpenWithShell.
 * Title and author line are copied by a double click, while the mail address is copied by a single
 * click and opened by a double one.
 */
#include "app/Unit3/Unit3.h"

#include "BuildInfo.h"
#include "app/Unit1.h"
#include "classlib/Clipbrd.h"
#include "platform/Messages.h"

TAboutBox *AboutBox = nullptr;

namespace {
// Shared by the title and the author line, the two labels whose double click copies; the mail
// label has a hint of its own because there a single click copies.
constexpr const wchar_t *kCopyHint = L"双击复制";
} // namespace

TAboutBox::TAboutBox(TComponent *owner) : TForm(owner) {
    AboutBox = this;
    Panel1 = new TPanel(this);
    ProgramIcon = new TImage(this);
    zuLabel1 = new TzuLabel(this);
    Version = new TLabel(this);
    Copyright = new TLabel(this);
    Comments = new TLabel(this);
    OKButton = new TButton(this);
    // The layout dereferences all the controls, so it can run only after the last of them is made.
    LoadStored([this] { ApplyLayout(); });
    // Hidden until the user asks for it: the window is made at its first showing (TForm::SetVisible).
    DoCreate();
}

void TAboutBox::ApplyLayout() {
    Name = L"AboutBox";
    SetCaption(L"About");
    SetBorderStyle(bsDialog);
    SetBorderIcons(biSystemMenu);
    // The client size leaves a strip below the panel: the panel ends at 8 + 161 = 169, and the OK
    // button takes 180 to 205 of the 213.
    SetClientSize(369, 213);
    SetPosition(poScreenCenter);
    SetColor(clBtnFace);
    Font().SetName(L"MS Sans Serif");
    Font().SetHeight(-11);

    Panel1->Name = L"Panel1";
    Panel1->SetParent(this);
    Panel1->SetBounds(6, 8, 355, 161);
    Panel1->SetBevelInner(bvRaised);
    Panel1->SetBevelOuter(bvLowered);

    ProgramIcon->Name = L"ProgramIcon";
    // The picture and the labels are children of the panel, so their bounds count from its corner
    // and not from the form's.
    ProgramIcon->SetParent(Panel1);
    ProgramIcon->SetBounds(8, 8, 65, 57);
    ProgramIcon->SetStretch(true);
    ProgramIcon->LoadJpegResource(L"ABOUTJPG");

    zuLabel1->Name = L"zuLabel1";
    zuLabel1->SetParent(Panel1);
    zuLabel1->SetAutoSize(false);
    zuLabel1->SetBounds(88, 8, 161, 25);
    zuLabel1->SetCaption(kAppTitle);
    zuLabel1->SetHint(kCopyHint);
    zuLabel1->SetShowHint(true);
    zuLabel1->SetLayout(tlCenter);
    zuLabel1->SetLine(true);
    zuLabel1->SetLineStyle(psDot);
    zuLabel1->SetLineColor(clLime);
    zuLabel1->SetShadowPos(spLeftTop);
    zuLabel1->OnDblClick = [this](TObject *s) { zuLabel1DblClick(s); };

    Version->Name = L"Version";
    Version->SetParent(Panel1);
    Version->SetAutoSize(false);
    Version->SetBounds(88, 43, 233, 17);
    Version->SetCaption(buildinfo::AuthorLine);
    Version->SetHint(kCopyHint);
    Version->SetShowHint(true);
    Version->OnDblClick = [this](TObject *s) { VersionDblClick(s); };

    Copyright->Name = L"Copyright";
    Copyright->SetParent(Panel1);
    Copyright->SetAutoSize(false);
    Copyright->SetBounds(8, 80, 273, 33);
    // The visible text carries a prefix, so the handlers open buildinfo::WebAddress itself and not
    // this caption.
    Copyright->SetCaption(std::wstring(L"网站：") + buildinfo::WebAddress);
    Copyright->Font().SetName(L"宋体");
    Copyright->Font().SetHeight(-13);
    Copyright->Font().SetStyle(fsUnderline);
    Copyright->OnClick = [this](TObject *s) { CopyrightClick(s); };
    Copyright->OnDblClick = [this](TObject *s) { CopyrightDblClick(s); };

    Comments->Name = L"Comments";
    Comments->SetParent(Panel1);
    Comments->SetAutoSize(false);
    Comments->SetBounds(8, 120, 337, 26);
    // The caption tells the user which click does what; it has to be changed together with
    // CommentsClick and CommentsDblClick.
    Comments->SetCaption(std::wstring(L"邮件：") + buildinfo::MailAddress + L"  （双击打开，单击复制）");
    Comments->Font().SetName(L"宋体");
    Comments->Font().SetHeight(-13);
    Comments->SetHint(L"单击复制到剪切板");
    Comments->SetShowHint(true);
    Comments->OnClick = [this](TObject *s) { CommentsClick(s); };
    Comments->OnDblClick = [this](TObject *s) { CommentsDblClick(s); };

    OKButton->Name = L"OKButton";
    // The button sits on the form and not on the panel, so its bounds count from the form's client
    // area.
    OKButton->SetParent(this);
    OKButton->SetBounds(143, 180, 75, 25);
    OKButton->SetCaption(L"OK");
    OKButton->SetDefault(true);
    OKButton->SetModalResult(1);
    OKButton->SetTabOrder(0);
    OKButton->OnClick = [this](TObject *s) { OKButtonClick(s); };
}

// The "open" verb leaves the choice of program to the address: a web address goes to the browser,
// a mailto: one to the mail program. The platform must provide a shell, as the pointer is used
// without a test.
void TAboutBox::OpenWithShell(const std::wstring &address) {
    // A missing browser or mail program is the shell's business; nothing is reported here.
    (void)plat::Current().shell->Execute(Handle(), L"open", address, win::SW_SHOWNORMAL);
}

void TAboutBox::zuLabel1DblClick(TObject *) {
    // The caption is the bare title, so it can be copied as it stands.
    Clipboard()->SetAsText(zuLabel1->Caption());
}
void TAboutBox::VersionDblClick(TObject *) {
    Clipboard()->SetAsText(Version->Caption());
}
void TAboutBox::CopyrightClick(TObject *) {
    OpenWithShell(buildinfo::WebAddress);
}
void TAboutBox::CopyrightDblClick(TObject *) {
    OpenWithShell(buildinfo::WebAddress);
}
void TAboutBox::CommentsClick(TObject *) {
    // Copies the bare address, since the caption also holds a prefix and the note on clicks.
    Clipboard()->SetAsText(buildinfo::MailAddress);
}
void TAboutBox::CommentsDblClick(TObject *) {
    // The shell needs the mailto: scheme to pick a mail program. Windows reports a first click
    // before a double click, so the address is usually on the clipboard by then too.
    OpenWithShell(std::wstring(L"mailto:") + buildinfo::MailAddress);
}
void TAboutBox::OKButtonClick(TObject *) {
    // Closes the box explicitly, so it does not depend on the modal result alone.
    Close();
}
