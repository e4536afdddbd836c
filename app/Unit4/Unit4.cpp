/*
 * Lets the user set one hotkey per action. The control arrays, Hotkeys and HotkeyErrors share one
 * index, the action's number. Open copies the keys in force into the fields, and edits stay there
 * until 确定 writes the changed ones back, registers them, updates the menus and notes and saves the
 * file. The dialog hides only when no action has an error left.
 */
#include "app/Unit4/Unit4.h"

#include "app/Unit1.h"

TForm4 *Form4 = nullptr;

namespace {

// The layout at 96 DPI: one row per action.
constexpr int kRowTop = 20, kRowHeight = 32;
// Each column ends before the next begins: 16 + 150 = 166, 170 + 150 = 320 and 328 + 56 = 384.
// Widening one means moving those to its right.
constexpr int kNameLeft = 16, kNameWidth = 150;
constexpr int kKeyLeft = 170, kKeyWidth = 150, kKeyHeight = 22;
constexpr int kClearLeft = 328, kClearWidth = 56;
constexpr int kNoteLeft = 392, kNoteWidth = 150;
// The row count enters here, and the form's height follows from it, so a further action moves the
// buttons down by 32 and makes the dialog taller by the same.
constexpr int kButtonTop = kRowTop + kHotkeyCount * kRowHeight + 12;
constexpr int kButtonWidth = 89, kButtonHeight = 30;

// The custom presets are named by their present size, which the user can change; the other actions
// have a fixed label in the table.
std::wstring ActionName(int action) {
    if (action == haCustom1)
        return PresetCaption(CustomWidth1, CustomHeight1);
    if (action == haCustom2)
        return PresetCaption(CustomWidth2, CustomHeight2);
    return kHotkeyActions[action].label;
}

} // namespace

TForm4::TForm4(TComponent *owner) : TForm(owner) {
    for (int i = 0; i < kHotkeyCount; ++i) {
        Names[i] = new TLabel(this);
        Keys[i] = new THotKey(this);
        Clears[i] = new TButton(this);
        Notes[i] = new TLabel(this);
    }
    Button1 = new TButton(this);
    Button2 = new TButton(this);
    LoadStored([this] { ApplyLayout(); });
    // Made when first shown, like the other dialogs.
    DoCreate();
}

TForm4::~TForm4() {
    // The test keeps another instance's end from clearing the pointer to the dialog in use.
    if (Form4 == this)
        Form4 = nullptr; // made on demand: the next start of the dialog makes it again
}

void TForm4::ApplyLayout() {
    Name = L"Form4";
    SetCaption(L"热键设置");
    SetClientSize(kNoteLeft + kNoteWidth + 8, kButtonTop + kButtonHeight + 16);
    SetPosition(poMainFormCenter);
    SetBorderStyle(bsDialog);
    SetBorderIcons(biSystemMenu);
    SetColor(clBtnFace);
    Font().SetName(L"MS Sans Serif");
    Font().SetHeight(-11);
    // One counter runs through rows and buttons: the first row takes 0 and 1, the second 2 and 3,
    // and 确定 and 取消 follow the last row.
    int tab = 0;
    for (int i = 0; i < kHotkeyCount; ++i) {
        const int top = kRowTop + i * kRowHeight;
        Names[i]->SetParent(this);
        Names[i]->SetAutoSize(false);
        Names[i]->SetBounds(kNameLeft, top + 3, kNameWidth, 18);
        SetSongTi(Names[i], -12); // the caption is set when the dialog opens

        Keys[i]->SetParent(this);
        Keys[i]->SetBounds(kKeyLeft, top, kKeyWidth, kKeyHeight);
        Keys[i]->SetTabOrder(tab++);

        Clears[i]->SetParent(this);
        Clears[i]->SetBounds(kClearLeft, top, kClearWidth, kKeyHeight);
        Clears[i]->SetCaption(L"清除");
        SetSongTi(Clears[i], -12);
        Clears[i]->SetTabOrder(tab++);
        // The row number is captured by value, so each button keeps its own after the loop ends.
        Clears[i]->OnClick = [this, i](TObject *) { ClearClick(i); };

        Notes[i]->SetParent(this);
        Notes[i]->SetAutoSize(false);
        Notes[i]->SetBounds(kNoteLeft, top + 3, kNoteWidth, 18);
        Notes[i]->Font().SetColor(clMaroon);
        SetSongTi(Notes[i], -12);
    }
    // Capturing by reference lets the lambda advance tab and is fine because it is called only
    // within this method; the click handler inside outlives it and captures by value.
    auto placeButton = [&](TButton *button, const wchar_t *name, int left, const wchar_t *caption,
                           void (TForm4::*handler)(TObject *)) {
        button->Name = name;
        button->SetParent(this);
        button->SetBounds(left, kButtonTop, kButtonWidth, kButtonHeight);
        button->SetCaption(caption);
        SetSongTi(button, -14);
        button->SetTabOrder(tab++);
        button->OnClick = [this, handler](TObject *s) { (this->*handler)(s); };
    };
    placeButton(Button1, L"Button1", kKeyLeft, L"确定", &TForm4::Button1Click);
    placeButton(Button2, L"Button2", kKeyLeft + kButtonWidth + 16, L"取消", &TForm4::Button2Click);
    Button1->SetDefault(true);
}

void TForm4::ShowNotes() {
    for (int i = 0; i < kHotkeyCount; ++i)
        Notes[i]->SetCaption(HotkeyErrorText(i));
}

// Refills every field at each opening, which drops edits left behind by 取消 and picks up changed
// preset sizes.
void TForm4::Open() {
    for (int i = 0; i < kHotkeyCount; ++i) {
        Names[i]->SetCaption(ActionName(i));
        Keys[i]->SetHotKey(ToHotkeyField(Hotkeys[i]));
    }
    ShowNotes();
    Show();
    BringToFront();
}

// Empties the field and the note about its old key. Hotkeys keeps the key, and it stays in force,
// until 确定 is pressed.
void TForm4::ClearClick(int action) {
    Keys[action]->SetHotKey(0);
    Notes[action]->SetCaption(L"");
}

void TForm4::Button1Click(TObject *) {
    bool changed = false;
    for (int i = 0; i < kHotkeyCount; ++i) {
        const std::uint16_t value = Keys[i]->HotKey();
        // A key from the file the field cannot show in full (with Win) stays as it is when untouched.
        if (value == ToHotkeyField(Hotkeys[i]))
            continue;
        // Reached only when the field differs from what Open put there, so the new key replaces
        // the old one whole, including any part the field could not show.
        Hotkeys[i] = FromHotkeyField(value);
        if (FormatHotkey(Hotkeys[i]).empty()) {
            Hotkeys[i] = {}; // a key without a name the file could hold (such as ;) is not taken
            Keys[i]->SetHotKey(0);
        }
        // Set for a refused key as well: its old key has been replaced by none, and that has to
        // reach the file.
        changed = true;
    }
    // Runs even when nothing was changed, so pressing 确定 again retries keys that failed before. It
    // comes ahead of the notes and the error check below, which tell of this attempt.
    Form1->RegisterHotkeys(false);
    Form1->ShowHotkeysInMenus();
    ShowNotes();
    // Comes after the registration, so a failed save leaves the new keys in force for this run.
    if (changed)
        SaveIniFile(); // a failure is reported like a failed save of `set`; the dialog stays open
    bool allRegistered = true;
    for (int i = 0; i < kHotkeyCount; ++i)
        allRegistered = allRegistered && HotkeyErrors[i] == 0;
    // With an error left the dialog stays open to show its note, but the keys are already taken
    // over; 取消 then only hides the window and brings no old key back.
    if (allRegistered)
        Hide();
}

void TForm4::Button2Click(TObject *) {
    Hide();
}
