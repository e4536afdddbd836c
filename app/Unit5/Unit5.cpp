#include "app/Unit5/Unit5.h"

#include "app/ProgramWatcher.h"
#include "app/Unit1.h"
#include "cli/Commands.h"

TForm5 *Form5 = nullptr;

namespace {

// The layout at 96 DPI.
constexpr int kMargin = 12, kListWidth = 536, kListHeight = 196;
constexpr int kEditTop = kMargin + kListHeight + 12;
constexpr int kButtonTop = kEditTop + 40, kButtonWidth = 89, kButtonHeight = 30;
constexpr int kClientWidth = kMargin + kListWidth + kMargin;

void SetSongTi(TControl *control, int height) {
    control->Font().SetName(L"宋体");
    control->Font().SetHeight(height);
}

// "2  Generic Non-PnP Monitor".
std::wstring DisplayCaption(int index, const plat::DisplayDevice &device) {
    return IntToStr(index + 1) + L"  " + (device.monitor.empty() ? device.description : device.monitor);
}

bool SameMode(const cli::ModeArgument &a, const plat::DisplayMode &b) {
    return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel &&
           a.frequency == b.frequency;
}

} // namespace

std::wstring ProgramModeCaption(const cli::ModeArgument &mode) {
    std::wstring text = IntToStr(mode.width);
    text += L" x ";
    text += IntToStr(mode.height);
    const int fields[2] = {mode.frequency > 1 ? mode.frequency : 0, mode.bitsPerPixel};
    static const wchar_t *const kUnits[2] = {L" Hz", L" 位"};
    for (int i = 0; i < 2; ++i) {
        if (fields[i] == 0)
            continue;
        text += L"，";
        text += IntToStr(fields[i]);
        text += kUnits[i];
    }
    return text;
}

// 程序专用分辨率(&P)… of the 选项 menu.
void TForm1::chengxuClick(TObject *) {
    if (!Form5)
        Application->CreateForm(Form5);
    Form5->Open();
}

TForm5::TForm5(TComponent *owner) : TForm(owner) {
    ListView1 = new TListView(this);
    Label1 = new TLabel(this);
    ComboBox1 = new TComboBox(this);
    Label2 = new TLabel(this);
    ComboBox2 = new TComboBox(this);
    Button3 = new TButton(this);
    Button4 = new TButton(this);
    Button1 = new TButton(this);
    Button2 = new TButton(this);
    LoadStored([this] { ApplyLayout(); });
    // Made when first shown, like the other dialogs.
    DoCreate();
}

TForm5::~TForm5() {
    if (Form5 == this)
        Form5 = nullptr; // made on demand: the next opening makes it again
}

void TForm5::ApplyLayout() {
    Name = L"Form5";
    SetCaption(L"程序专用分辨率");
    SetClientSize(kClientWidth, kButtonTop + kButtonHeight + 14);
    SetPosition(poMainFormCenter);
    SetBorderStyle(bsDialog);
    SetBorderIcons(biSystemMenu);
    SetColor(clBtnFace);
    // The controls take the form's font; the buttons a larger one, as in the other dialogs.
    Font().SetName(L"宋体");
    Font().SetHeight(-12);

    // Placed in the Tab order: the list, the two boxes, the buttons.
    struct Place {
        short left, top, width, height;
        const wchar_t *caption;
    };
    constexpr int kRight = kClientWidth - kMargin - kButtonWidth, kLabel1 = 72, kLabel2 = 60, kBox1 = 220;
    constexpr int kLabel2Left = kMargin + kLabel1 + kBox1 + 16;
    static const Place kPlaces[] = {
        {kMargin, kMargin, kListWidth, kListHeight, nullptr},
        {kMargin, kEditTop + 4, kLabel1, 18, L"显示模式："},
        {kMargin + kLabel1, kEditTop, kBox1, 240, nullptr},
        {kLabel2Left, kEditTop + 4, kLabel2, 18, L"显示器："},
        {kLabel2Left + kLabel2, kEditTop, kMargin + kListWidth - kLabel2Left - kLabel2, 160, nullptr},
        {kMargin, kButtonTop, kButtonWidth, kButtonHeight, L"添加…"},
        {kMargin + kButtonWidth + 12, kButtonTop, kButtonWidth, kButtonHeight, L"删除"},
        {kRight - kButtonWidth - 12, kButtonTop, kButtonWidth, kButtonHeight, L"确定"},
        {kRight, kButtonTop, kButtonWidth, kButtonHeight, L"取消"},
    };
    TControl *const controls[] = {ListView1, Label1,  ComboBox1, Label2, ComboBox2,
                                  Button3,   Button4, Button1,   Button2};
    for (int i = 0; i < 9; ++i) {
        const Place &place = kPlaces[i];
        controls[i]->SetParent(this);
        controls[i]->SetBounds(place.left, place.top, place.width, place.height);
        if (place.caption)
            controls[i]->SetCaption(place.caption);
        if (i >= 5)
            SetSongTi(controls[i], -14);
    }
    Label1->SetAutoSize(false);
    Label2->SetAutoSize(false);
    static const TListColumn kColumns[] = {{L"程序", 180}, {L"显示模式", 160}, {L"显示器", 180}};
    ListView1->SetColumns(kColumns, 3);
    ListView1->OnSelectItem = [this](TObject *s) { ListView1SelectItem(s); };
    ListView1->OnKeyDown = [this](TObject *s, int key) {
        if (key == win::VK_DELETE)
            Button4Click(s);
    };
    ComboBox1->OnChange = [this](TObject *s) { ComboBox1Change(s); };
    ComboBox2->OnChange = [this](TObject *s) { ComboBox2Change(s); };
    static void (TForm5::*const kClicks[4])(TObject *) = {&TForm5::Button3Click, &TForm5::Button4Click,
                                                          &TForm5::Button1Click, &TForm5::Button2Click};
    TButton *const buttons[4] = {Button3, Button4, Button1, Button2};
    for (int i = 0; i < 4; ++i)
        buttons[i]->OnClick = [this, i](TObject *s) { (this->*kClicks[i])(s); };
    Button1->SetDefault(true);
}

int TForm5::RowDisplay(int row) const {
    return FindListedDisplay(Rows[static_cast<std::size_t>(row)].display, devices_);
}

void TForm5::ShowRow(int row) {
    const TProgramMode &entry = Rows[static_cast<std::size_t>(row)];
    ListView1->SetCell(row, 0, entry.name);
    ListView1->SetCell(row, 1, ProgramModeCaption(entry.mode));
    const int display = RowDisplay(row);
    ListView1->SetCell(row, 2,
                       display < 0 ? entry.display
                                   : DisplayCaption(display, devices_[static_cast<std::size_t>(display)]));
}

void TForm5::Open() {
    CreateHandle(); // the rows live in the list view's window
    devices_ = plat::Current().displays->Devices();
    Rows = ReadProgramModes(IniText);
    ListView1->Clear();
    for (std::size_t i = 0; i < Rows.size(); ++i)
        ShowRow(static_cast<int>(i));
    ComboBox2->Clear();
    for (std::size_t i = 0; i < devices_.size(); ++i)
        ComboBox2->Add(DisplayCaption(static_cast<int>(i), devices_[i]));
    Label2->SetVisible(devices_.size() > 1);
    ComboBox2->SetVisible(devices_.size() > 1);
    ListView1->Select(Rows.empty() ? -1 : 0);
    ShowSelected();
    Show();
    BringToFront();
}

void TForm5::ShowSelected() {
    const int row = ListView1->Selected();
    const int display = row < 0 ? -1 : RowDisplay(row);
    modes_.clear();
    if (display >= 0)
        modes_ =
            cli::SortedModes(*plat::Current().displays, devices_[static_cast<std::size_t>(display)].name);
    ComboBox1->Clear();
    int chosen = -1;
    for (std::size_t i = 0; i < modes_.size(); ++i) {
        ComboBox1->Add(ProgramModeCaption(
            {modes_[i].width, modes_[i].height, modes_[i].frequency, modes_[i].bitsPerPixel}));
        if (SameMode(Rows[static_cast<std::size_t>(row)].mode, modes_[i]))
            chosen = static_cast<int>(i);
    }
    // A mode written by hand with fields left out is none of the list's: nothing is chosen until the
    // user picks one.
    ComboBox1->SetItemIndex(chosen);
    ComboBox2->SetItemIndex(display);
    ComboBox1->SetEnabled(row >= 0);
    ComboBox2->SetEnabled(row >= 0);
    Button4->SetEnabled(row >= 0);
}

void TForm5::ListView1SelectItem(TObject *) {
    ShowSelected();
}

void TForm5::ComboBox1Change(TObject *) {
    const int row = ListView1->Selected(), index = ComboBox1->ItemIndex();
    if (row < 0 || index < 0)
        return;
    const plat::DisplayMode &mode = modes_[static_cast<std::size_t>(index)];
    Rows[static_cast<std::size_t>(row)].mode = {mode.width, mode.height, mode.frequency, mode.bitsPerPixel};
    ShowRow(row);
}

void TForm5::ComboBox2Change(TObject *) {
    const int row = ListView1->Selected(), index = ComboBox2->ItemIndex();
    if (row < 0 || index < 0)
        return;
    const plat::DisplayDevice &device = devices_[static_cast<std::size_t>(index)];
    TProgramMode &entry = Rows[static_cast<std::size_t>(row)];
    // Named by the monitor's ID, which stays when the numbering changes; the primary one by none.
    entry.display = device.primary ? L"" : device.id.empty() ? device.name : device.id;
    ShowSelected();
    // A mode the newly chosen display does not offer gives way to the one in force there.
    if (ComboBox1->ItemIndex() < 0) {
        const plat::DisplayMode &now = device.current;
        entry.mode = {now.width, now.height, now.frequency, now.bitsPerPixel};
        ShowSelected();
    }
    ShowRow(row);
}

void TForm5::Button3Click(TObject *) {
    std::wstring path;
    if (!Ui()->ChooseFile(Handle(), L"添加程序", L"程序 (*.exe)\0*.exe\0", path))
        return;
    const std::wstring name = FileNameOf(path);
    // A name the file's lines cannot hold (an = in it, a ; or [ first) would come back as another line.
    if (name.empty() || name.find(L'=') != std::wstring::npos || name[0] == L';' || name[0] == L'[') {
        ShowMessage(L"无法添加这个程序：程序名中不能有“=”，也不能以“;”或“[”开头。");
        return;
    }
    int row = 0;
    while (row < static_cast<int>(Rows.size()) && !SameText(Rows[static_cast<std::size_t>(row)].name, name))
        ++row;
    if (row == static_cast<int>(Rows.size())) {
        // On the primary display, at first in the mode in force there (the user then picks one).
        TProgramMode entry;
        entry.name = name;
        for (const plat::DisplayDevice &device : devices_)
            if (device.primary)
                entry.mode = {device.current.width, device.current.height, device.current.frequency,
                              device.current.bitsPerPixel};
        Rows.push_back(entry);
        ShowRow(row);
    }
    ListView1->Select(row); // a program listed already: its row
    SetActiveControl(ComboBox1);
}

void TForm5::Button4Click(TObject *) {
    const int row = ListView1->Selected();
    if (row < 0)
        return;
    Rows.erase(Rows.begin() + row);
    ListView1->Delete(row);
    ListView1->Select(row < static_cast<int>(Rows.size()) ? row : row - 1);
    ShowSelected();
}

void TForm5::Button1Click(TObject *) {
    const std::string before = IniText.Text();
    WriteProgramModes(IniText, Rows);
    if (IniText.Text() != before) {
        try {
            SaveIniFile(); // a failure is reported like a failed save of `set`; the dialog stays open
        } catch (...) {
            IniText.Parse(before); // nothing taken: a later save writes nothing of it
            throw;
        }
        Form1->ProgramsChanged();
    }
    Hide();
}

void TForm5::Button2Click(TObject *) {
    Hide();
}

bool TForm5::HandleMessage(plat::WindowHandle window, plat::Message &m) {
    // Esc: the dialog keys send IDCANCEL without a control.
    if (m.msg == win::WM_COMMAND && m.lParam == 0 && win::LoWord(m.wParam) == win::IDCANCEL) {
        Button2Click(this);
        m.result = 0;
        return true;
    }
    return TForm::HandleMessage(window, m);
}
