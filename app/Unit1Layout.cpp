// The main window's layout: its controls, menus and tray icon, applied through the property writers
// in the order the window declares them, the way a stored form is read.
#include "app/Unit1.h"

namespace {

using Handler = void (TForm1::*)(TObject *);

// Shared by the six buttons of kButtons; the two 自定义设置 buttons are placed without a font call of
// their own.
constexpr int kSongTiButtonHeight = -16;

// One main button as data. The field is a pointer to a member that placeButton reads, so
// CreateControls must already have filled it when a row is applied.
struct ButtonRow {
    TButton *TForm1::*field;
    const wchar_t *name;
    int left, top, width, height;
    const wchar_t *caption;
    Handler onClick;
    bool bitmapButton;
};

// Tab order follows this table.
const ButtonRow kButtons[] = {
    {&TForm1::Button1, L"Button1", 48, 64, 169, 33, L"恢复系统原来的设置", &TForm1::Button1Click, false},
    {&TForm1::Button2, L"Button2", 48, 114, 169, 33, L"800 * 600", &TForm1::Button2Click, false},
    {&TForm1::Button3, L"Button3", 48, 165, 169, 33, L"1024 * 768", &TForm1::Button3Click, false},
    {&TForm1::Button4, L"Button4", 48, 216, 169, 33, L"1280 * 800", &TForm1::Button4Click, false},
    {&TForm1::Button5, L"Button5", 48, 280, 201, 33, L"自定义 1024 * 600", &TForm1::Button5Click, false},
    {&TForm1::Button6, L"Button6", 48, 328, 201, 33, L"自定义 800 * 480", &TForm1::Button6Click, false},
};

// Shown on the two custom buttons, whose sizes the user picks and the display may refuse.
constexpr const wchar_t *kPresetHint = L"点击后屏幕如无反应，表示显示器不支持这种分辨率";

// One menu item as data. Unlike a ButtonRow, the field is written here: addItems makes the item
// and stores it there, so the member is unusable until its table has been added.
struct MenuRow {
    TMenuItem *TForm1::*field;
    const wchar_t *name;
    const wchar_t *caption;
    Handler onClick; // null: none
};

const MenuRow kFileMenu[] = {
    {&TForm1::baocun, L"baocun", L"保存自定义", &TForm1::baocunClick},
    {&TForm1::N12, L"N12", L"-", nullptr},
    {&TForm1::congdiaoru, L"congdiaoru", L"重新调入自定义设置文件", &TForm1::congdiaoruClick},
};
// Added without auto-check, because these items exclude one another: the code that changes the
// depth moves the check mark, as DisplayItemClick does by checking the item whose bits match.
const MenuRow kColourMenu[] = {
    {&TForm1::cl2, L"cl2", L"黑白两色", &TForm1::cl2Click},
    {&TForm1::N23, L"N23", L"-", nullptr},
    {&TForm1::cl16, L"cl16", L"  16色", &TForm1::cl16Click},
    {&TForm1::N22, L"N22", L"-", nullptr},
    {&TForm1::cl256, L"cl256", L"  256色", &TForm1::cl256Click},
    {&TForm1::N19, L"N19", L"-", nullptr},
    {&TForm1::clzen16, L"clzen16", L"真彩色 16位", &TForm1::clzen16Click},
    {&TForm1::N20, L"N20", L"-", nullptr},
    {&TForm1::clzen24, L"clzen24", L"真彩色 24位", &TForm1::clzen24Click},
    {&TForm1::N21, L"N21", L"-", nullptr},
    {&TForm1::clzen32, L"clzen32", L"真彩色 32位", &TForm1::clzen32Click},
};
// Added with auto-check, so each item other than a line starts ticked and toggles on its own. That
// is why 更改后出现确认框 needs no handler, while the two exit restores have one to keep the restore
// record in step.
const MenuRow kOptionsMenu[] = {
    {&TForm1::tuicuzidonghuifu, L"tuicuzidonghuifu", L"退出时自动恢复系统原来的设置（分辨率）",
     &TForm1::ExitRestoreOptionClick},
    {&TForm1::N24, L"N24", L"-", nullptr},
    {&TForm1::tuicuhuifuyanse, L"tuicuhuifuyanse", L"退出时自动恢复系统原来的颜色质量",
     &TForm1::ExitRestoreOptionClick},
    {&TForm1::N27, L"N27", L"-", nullptr},
    {&TForm1::gengaiqueren, L"gengaiqueren", L"更改后出现确认框", nullptr},
};
// The displays: filled with one item per display at start and when the displays change.
const MenuRow kDisplayMenu[] = {
    {&TForm1::N31, L"N31", L"-", nullptr},
    {&TForm1::xianshiqi, L"xianshiqi", L"显示器", nullptr},
};
// The end of the options menu: not a switch like the items above it.
const MenuRow kHotkeyMenu[] = {
    {&TForm1::N33, L"N33", L"-", nullptr},
    {&TForm1::chengxu, L"chengxu", L"程序专用分辨率(&P)…", &TForm1::chengxuClick},
    {&TForm1::N30, L"N30", L"-", nullptr},
    {&TForm1::rejian, L"rejian", L"热键设置(&K)…", &TForm1::rejianClick},
};
const MenuRow kHelpMenu[] = {
    {&TForm1::N7, L"N7", L"帮助", &TForm1::N7Click},
    {&TForm1::N8, L"N8", L"个人介绍", &TForm1::N8Click},
    {&TForm1::N14, L"N14", L"-", nullptr},
    {&TForm1::N25, L"N25", L"Tessaloon_用户反馈表", &TForm1::N25Click},
    {&TForm1::N26, L"N26", L"-", nullptr},
    {&TForm1::N13, L"N13", L"关于", &TForm1::N13Click},
    {&TForm1::N16, L"N16", L"-", nullptr},
    {&TForm1::N28, L"N28", L"接受定做软件", &TForm1::N28Click},
    {&TForm1::N29, L"N29", L"-", nullptr},
    {&TForm1::N15, L"N15", L"欢迎给我来信", &TForm1::N15Click},
};
// The items share the handlers of the main buttons, so tray, window and hotkeys run the same code.
// The preset captions repeat those in kButtons; a changed preset needs both tables and its handler
// changed.
const MenuRow kTrayMenu[] = {
    {&TForm1::aaa1, L"aaa1", L"恢复系统原来的设置", &TForm1::Button1Click},
    {&TForm1::N1, L"N1", L"-", nullptr},
    {&TForm1::bbb1, L"bbb1", L"800 * 600", &TForm1::Button2Click},
    {&TForm1::N2, L"N2", L"-", nullptr},
    {&TForm1::ccc1, L"ccc1", L"1024 * 768", &TForm1::Button3Click},
    {&TForm1::N3, L"N3", L"-", nullptr},
    {&TForm1::N12808001, L"N12808001", L"1280 * 800", &TForm1::Button4Click},
    {&TForm1::N4, L"N4", L"-", nullptr},
    {&TForm1::zidinyi_t1, L"zidinyi_t1", L"自定义 1024 * 600", &TForm1::Button5Click},
    {&TForm1::N9, L"N9", L"-", nullptr},
    {&TForm1::zidinyi_t2, L"zidinyi_t2", L"自定义 800 * 480", &TForm1::Button6Click},
    {&TForm1::N10, L"N10", L"-", nullptr},
    {&TForm1::N5, L"N5", L"退出", &TForm1::N5Click},
};

// Leaving out the style sets it to 0, which clears bold and italic rather than keeping what the
// control had.
void SetSongTi(TControl *control, int height, TFontStyles style = 0) {
    control->Font().SetName(L"宋体");
    control->Font().SetHeight(height);
    control->Font().SetStyle(style);
}

} // namespace

// The order matters: the controls must exist before ApplyLayout dereferences them, and OnCreate
// must be assigned before DoCreate. FormCreate therefore finds a complete layout and a window
// handle, which posting the hotkey registration needs.
TForm1::TForm1(TComponent *owner) : TForm(owner) {
    Form1 = this;
    CreateControls();
    LoadStored([this] { ApplyLayout(); });
    CreateHandle();
    OnCreate = [this](TObject *s) { FormCreate(s); };
    OnClose = [this](TObject *s, TCloseAction &a) { FormClose(s, a); };
    DoCreate();
}

// Makes the controls with the form as owner and sets no properties. Menu items are not made here
// but in ApplyLayout, from their tables.
void TForm1::CreateControls() {
    zuLabel1 = new TzuLabel(this);
    Button1 = new TButton(this);
    StaticText1 = new TStaticText(this);
    Button2 = new TButton(this);
    Button3 = new TButton(this);
    Button4 = new TButton(this);
    Bevel1 = new TBevel(this);
    Button5 = new TButton(this);
    Shape1 = new TShape(this);
    BitBtn1 = new TBitBtn(this);
    Button6 = new TButton(this);
    Shape2 = new TShape(this);
    BitBtn2 = new TBitBtn(this);
    TrayIcon1 = new TTrayIcon(this);
    ImageList1 = new TImageList(this);
    PopupMenu1 = new TPopupMenu(this);
    MainMenu1 = new TMainMenu(this);
}

void TForm1::ApplyLayout() {
    Name = L"Form1";
    SetCaption(kAppTitle);
    SetBounds(0, 0, 544, 486);
    SetPosition(poScreenCenter);
    SetBorderStyle(bsSizeable);
    SetBorderIcons(biSystemMenu | biMinimize | biMaximize);
    SetColor(clBtnFace);
    Font().SetName(L"MS Sans Serif");
    Font().SetHeight(-11);
    Icon().LoadResource(L"MAINICON", 32);

    // The heading label.
    zuLabel1->Name = L"zuLabel1";
    zuLabel1->SetParent(this);
    // Auto-size goes off before the bounds are set, so that the caption and the larger font set
    // below do not shrink or stretch the 249 x 33 box.
    zuLabel1->SetAutoSize(false);
    zuLabel1->SetBounds(40, 16, 249, 33);
    zuLabel1->SetCaption(L"当前屏幕分辨率设置为");
    SetSongTi(zuLabel1, -21, fsBold | fsItalic);
    zuLabel1->SetLayout(tlCenter);
    zuLabel1->SetGradient(true);
    zuLabel1->SetGradientRtoL(true);
    zuLabel1->SetLine(true);
    zuLabel1->SetShadowPos(spLeftTop);
    // Double-clicking the heading does the same as 关于 in the Help menu.
    zuLabel1->OnDblClick = [this](TObject *s) { N13Click(s); };

    // Counts up across the calls below, so the order of the calls is the tab order: Button1 to
    // Button6 get 0 to 5, then BitBtn1 gets 6 and BitBtn2 gets 7.
    int tab = 0;
    auto placeButton = [&](const ButtonRow &row) {
        TButton *button = this->*row.field;
        button->Name = row.name;
        button->SetParent(this);
        button->SetBounds(row.left, row.top, row.width, row.height);
        button->SetCaption(row.caption);
        SetSongTi(button, kSongTiButtonHeight);
        button->SetTabOrder(tab++);
        // The closure keeps its own copy of the handler, since it runs long after the row
        // reference has gone out of scope.
        Handler handler = row.onClick;
        button->OnClick = [this, handler](TObject *s) { (this->*handler)(s); };
    };
    placeButton(kButtons[0]);

    StaticText1->Name = L"StaticText1";
    StaticText1->SetParent(this);
    StaticText1->SetAutoSize(false);
    StaticText1->SetBounds(224, 67, 153, 25);
    StaticText1->SetBorderStyle(sbsSingle);
    // A placeholder: ActOn replaces it with the start size of the display acted on, for example
    // "1024 * 768".
    StaticText1->SetCaption(L"StaticText1");
    SetSongTi(StaticText1, -16);

    for (int i = 1; i <= 3; ++i)
        placeButton(kButtons[i]);

    Bevel1->Name = L"Bevel1";
    Bevel1->SetParent(this);
    // Frames both custom rows: it spans 264 to 377 vertically, around Button5 (280 to 313) and
    // Button6 (328 to 361), and reaches 481 on the right, past the setting buttons that end at
    // 441.
    Bevel1->SetBounds(32, 264, 449, 113);
    Bevel1->SetShape(bsBox);
    Bevel1->SetStyle(bsLowered);

    // Draws the bar that joins a custom button to its setting button. The button ends at 48 + 201
    // = 249, the bar runs from 256 to 329 and the setting button starts at 336, leaving 7 on
    // either side.
    auto placeBar = [&](TShape *shape, const wchar_t *name, int left, int top) {
        shape->Name = name;
        shape->SetParent(this);
        shape->SetBounds(left, top, 73, 9);
        shape->SetShape(stRectangle);
        shape->Brush().SetColor(clMaroon);
        shape->Changed();
    };
    // Sets no tab order; that waits until both custom buttons have taken theirs.
    auto placeBitBtn = [&](TBitBtn *button, const wchar_t *name, int top, Handler handler) {
        button->Name = name;
        button->SetParent(this);
        button->SetBounds(336, top, 105, 33);
        button->SetCaption(L"自定义设置");
        button->OnClick = [this, handler](TObject *s) { (this->*handler)(s); };
    };

    placeButton(kButtons[4]);
    Button5->SetHint(kPresetHint);
    Button5->SetShowHint(true);
    placeBar(Shape1, L"Shape1", 256, 291);
    placeBitBtn(BitBtn1, L"BitBtn1", 280, &TForm1::BitBtn1Click);
    placeButton(kButtons[5]);
    Button6->SetHint(kPresetHint);
    Button6->SetShowHint(true);
    placeBar(Shape2, L"Shape2", 256, 336);
    placeBitBtn(BitBtn2, L"BitBtn2", 328, &TForm1::BitBtn2Click);
    // Numbered after all six table buttons, so Tab passes both custom buttons before reaching the
    // setting buttons beside them.
    BitBtn1->SetTabOrder(tab++);
    BitBtn2->SetTabOrder(tab++);

    // The tray icon, its settings in declaration order; references to the image list and the popup
    // menu are filled in once the whole window has been read.
    TrayIcon1->Name = L"TrayIcon1";
    TrayIcon1->SetVisible(true);
    TrayIcon1->SetHint(kAppTitle);
    TrayIcon1->SetHide(true);
    TrayIcon1->SetRestoreOn(imNone);
    // The menu belongs to the right button; OnClick below goes to TrayIcon1Click, which the window
    // hotkey also runs.
    TrayIcon1->SetPopupMenuOn(imRightClickUp);
    // Index into ImageList1, where TRAYBULB is added first and so is 0; TRAYPC is 1. Swapping the
    // two calls below would change the icon shown.
    TrayIcon1->SetIconIndexValue(0);
    TrayIcon1->SetAnimateInterval(0);
    TrayIcon1->OnClick = [this](TObject *s) { TrayIcon1Click(s); };

    ImageList1->Name = L"ImageList1";
    ImageList1->SetSize(16, 16);
    ImageList1->AddIconResource(L"TRAYBULB");
    ImageList1->AddIconResource(L"TRAYPC");

    // Menus.
    auto addItems = [this](TMenuItem *parent, const MenuRow *rows, std::size_t count, bool autoCheck) {
        for (std::size_t i = 0; i < count; ++i) {
            const MenuRow &row = rows[i];
            TMenuItem *item = new TMenuItem(this);
            item->Name = row.name;
            item->SetCaption(row.caption);
            // The caption must be set before this test, as "-" is what makes an item a line. Lines
            // get no check mark.
            if (autoCheck && !item->IsLine()) {
                item->SetAutoCheck(true);
                item->SetChecked(true);
            }
            if (row.onClick) {
                Handler handler = row.onClick;
                item->OnClick = [this, handler](TObject *s) { (this->*handler)(s); };
            }
            parent->Add(item);
            // From here on the form's member points at the item; code such as ShowHotkeysInMenus
            // reaches it that way.
            this->*row.field = item;
        }
    };
    // Adds a top-level menu and returns it, so the call can stand as the parent argument of
    // addItems. The field is taken by reference because the new item is stored in it.
    auto addMenu = [this](TMenuItem *&field, const wchar_t *name, const wchar_t *caption) {
        field = new TMenuItem(this);
        field->Name = name;
        field->SetCaption(caption);
        MainMenu1->Items()->Add(field);
        return field;
    };
    PopupMenu1->Name = L"PopupMenu1";
    addItems(PopupMenu1->Items(), kTrayMenu, std::size(kTrayMenu), false);
    MainMenu1->Name = L"MainMenu1";
    addItems(addMenu(N11, L"N11", L"文件"), kFileMenu, std::size(kFileMenu), false);
    addItems(addMenu(N18, L"N18", L"颜色质量"), kColourMenu, std::size(kColourMenu), false);
    // 选项 is filled in three calls, whose order is the order of the items. Only the first passes
    // auto-check; the display submenu and the two dialog commands are not switches.
    addItems(addMenu(N17, L"N17", L"选项"), kOptionsMenu, std::size(kOptionsMenu), true);
    // This call leaves 显示器 without items; ListDisplays adds one for each display, and keeps at
    // least one.
    addItems(N17, kDisplayMenu, std::size(kDisplayMenu), false);
    addItems(N17, kHotkeyMenu, std::size(kHotkeyMenu), false);
    // Only these two captions carry an "&" to mark an access key, so only they turn the marking
    // on. Both pointers are valid only after kHotkeyMenu has been added.
    rejian->SetShowAccelChar(true);
    chengxu->SetShowAccelChar(true);
    addItems(addMenu(N6, L"N6", L"帮助"), kHelpMenu, std::size(kHelpMenu), false);
    SetMenu(MainMenu1);

    // Set last, when the popup menu has its items and the image list its icons.
    TrayIcon1->SetPopupMenu(PopupMenu1);
    TrayIcon1->SetIcons(ImageList1);
}
