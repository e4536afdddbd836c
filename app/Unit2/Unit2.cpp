/*
 * Runs the dialog that edits one of the two custom resolution presets. The constructor makes the
 * controls, and ApplyLayout then places them and ties key presses and clicks to the handlers. The
 * shared EditSlot picks the preset and must hold 1 or 2 by the time 确定 is pressed. That button
 * converts and checks both fields, stores them in the shared preset values and renames the
 * preset's two controls on Form1, which must exist by then. No display mode is switched here.
 */
#include "app/Unit2/Unit2.h"

#include <cstdlib>

#include "app/Unit1.h"
#include "classlib/SysUtils.h"

TForm2 *Form2 = nullptr;

// A const pointer at namespace scope is local to its file by default; the extern declaration in
// Unit2.h gives this one external linkage, so that include has to stay.
const wchar_t *const kForm2Note =
    L"注意：不要设置为显示器不支持的分辨率，本人不承担所引起的一切后果！         "
    L"以下为我的显示器支持的分辨率，仅供参考！   640*480，  720*480，  800*600，  848*480，  1024*768，  "
    L"1152*864，  1280*720，  1280*768，  1280*800，  1280*960，  1280*1024，  1360*768，  1440*900，  "
    L"1600*1200";

namespace {

// The absolute value of a converted field; the most negative integer has none and stays as it is,
// which the check for values above 0 then refuses.
std::int32_t Magnitude(std::int32_t v) {
    // INT32_MIN is tested before the negation because its positive value does not fit in 32 bits
    // and negating it is undefined. -800 gives 800, and 0 stays 0.
    return v < 0 && v != INT32_MIN ? -v : v;
}

} // namespace

TForm2::TForm2(TComponent *owner) : TForm(owner) {
    Form2 = this;
    StaticText1 = new TStaticText(this);
    Edit1 = new TEdit(this);
    Label1 = new TLabel(this);
    Edit2 = new TEdit(this);
    Label2 = new TLabel(this);
    Button1 = new TButton(this);
    Button2 = new TButton(this);
    // ApplyLayout uses the control pointers, so every control has to be made above this call.
    LoadStored([this] { ApplyLayout(); });
    // Hidden until the user asks for it: the window is made at its first showing (TForm::SetVisible).
    DoCreate();
}

void TForm2::ApplyLayout() {
    Name = L"Form2";
    SetCaption(L"自定义设置");
    SetBounds(0, 0, 436, 429);
    SetPosition(poMainFormCenter);
    SetBorderStyle(bsSizeable);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetColor(clBtnFace);
    Font().SetName(L"MS Sans Serif");
    Font().SetHeight(-11);
    Icon().LoadResource(L"PRESETICON", 32);

    StaticText1->Name = L"StaticText1";
    StaticText1->SetParent(this);
    StaticText1->SetAutoSize(false);
    StaticText1->SetBounds(88, 56, 225, 25);
    StaticText1->SetBorderStyle(sbsSingle);
    StaticText1->SetCaption(L"自定义屏幕分辨率");
    SetSongTi(StaticText1, -16);

    // Both edit fields share size, row and font and differ in position, Tab order and key handler.
    // The name doubles as the first text, so a field holds no number until one is put in.
    auto placeEdit = [this](TEdit *edit, const wchar_t *name, int left, int tab,
                            void (TForm2::*handler)(TObject *, wchar_t &)) {
        edit->Name = name;
        edit->SetParent(this);
        edit->SetBounds(left, 112, 137, 33);
        edit->SetText(name);
        SetSongTi(edit, -19);
        edit->SetTabOrder(tab);
        // The handler is captured by value: the lambda runs long after placeEdit and its
        // parameters are gone.
        edit->OnKeyPress = [this, handler](TObject *s, wchar_t &key) { (this->*handler)(s, key); };
    };
    placeEdit(Edit1, L"Edit1", 40, 0, &TForm2::Edit1KeyPress);

    Label1->Name = L"Label1";
    Label1->SetParent(this);
    Label1->SetAutoSize(false);
    Label1->SetBounds(200, 112, 33, 33);
    Label1->SetCaption(L"*");
    SetSongTi(Label1, -21);

    placeEdit(Edit2, L"Edit2", 248, 1, &TForm2::Edit2KeyPress);

    Label2->Name = L"Label2";
    Label2->SetParent(this);
    Label2->SetAutoSize(false);
    Label2->SetBounds(47, 167, 329, 129);
    // The note is one string without line breaks, so it needs word wrap to fit the 329 by 129 box.
    Label2->SetWordWrap(true);
    Label2->SetColor(clSkyBlue);
    Label2->SetCaption(kForm2Note);
    Label2->Font().SetName(L"MS Sans Serif");
    Label2->Font().SetHeight(-13);
    Label2->SetHint(L"程序默认为退出时自动恢复系统原来的设置（分辨率）");
    Label2->SetShowHint(true);

    auto placeButton = [this](TButton *button, const wchar_t *name, int left, const wchar_t *caption, int tab,
                              void (TForm2::*handler)(TObject *)) {
        button->Name = name;
        button->SetParent(this);
        button->SetBounds(left, 320, 105, 41);
        button->SetCaption(caption);
        SetSongTi(button, -19);
        button->SetTabOrder(tab);
        button->OnClick = [this, handler](TObject *s) { (this->*handler)(s); };
    };
    placeButton(Button1, L"Button1", 88, L"确定", 2, &TForm2::Button1Click);
    placeButton(Button2, L"Button2", 232, L"取消", 3, &TForm2::Button2Click);
}

void TForm2::Edit1KeyPress(TObject *, wchar_t &Key) {
    // 8 is the backspace character, which has to pass or typed digits could not be deleted.
    // Setting Key to 0 drops the character. This filters key presses only, so Button1Click still
    // checks the converted values.
    if (Key != 8 && (Key < L'0' || Key > L'9'))
        Key = 0;
}

void TForm2::Edit2KeyPress(TObject *Sender, wchar_t &Key) {
    Edit1KeyPress(Sender, Key);
}

void TForm2::Button1Click(TObject *) {
    // Without a valid slot the else branch below would write to preset 2, so any other value ends
    // here with nothing stored.
    if (EditSlot != 1 && EditSlot != 2) {
        Application->MessageBox(L"对不起，程序内部错误，无法执行操作", L"出错", win::MB_OK);
        Hide();
        return;
    }
    // Both fields are converted and checked before either is stored, so a preset's captions always
    // show the values its button applies.
    const std::int32_t width = Magnitude(StrToInt(Edit1->Text()));
    const std::int32_t height = Magnitude(StrToInt(Edit2->Text()));
    // Magnitude has already turned -800 into 800, so what is refused here is 0 and INT32_MIN. The
    // dialog stays open with the text as typed, and neither value of the preset has changed.
    if (width <= 0 || height <= 0) {
        Application->MessageBox(L"宽度和高度都必须大于0，请重新输入。", L"出错", win::MB_OK);
        return;
    }
    // The values are stored first, as the captions are built from them. The hotkey dialog reads
    // the same variables when it opens, so it shows the new size too.
    if (EditSlot == 1) {
        CustomWidth1 = width;
        CustomHeight1 = height;
        Form1->Button5->SetCaption(PresetCaption(CustomWidth1, CustomHeight1));
        Form1->zidinyi_t1->SetCaption(PresetCaption(CustomWidth1, CustomHeight1));
    } else {
        CustomWidth2 = width;
        CustomHeight2 = height;
        Form1->Button6->SetCaption(PresetCaption(CustomWidth2, CustomHeight2));
        Form1->zidinyi_t2->SetCaption(PresetCaption(CustomWidth2, CustomHeight2));
    }
    Hide();
}

// The preset values stay as they were; text typed into the fields is not reset here.
void TForm2::Button2Click(TObject *) {
    Hide();
}
