#include "app/Unit1.h"

#include "app/Unit2/Unit2.h"
#include "app/Unit3/Unit3.h"
#include "classlib/SysUtils.h"
#include "platform/DisplayChanges.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

TForm1 *Form1 = nullptr;

// ---- Program state -------------------------------------------------------------------------

std::int32_t StartWidth;
std::int32_t StartHeight;
std::uint32_t StartFrequency;
std::int32_t StartBitsPerPel;
std::int32_t ChosenBitsPerPel;
std::int32_t FoundBitsPerPel;
bool ResolutionChanged;
std::vector<plat::DisplayDevice> StartLayout;
std::wstring StartDir;
std::wstring SettingsPath;
std::int32_t CustomWidth1;
std::int32_t CustomHeight1;
std::int32_t CustomWidth2;
std::int32_t CustomHeight2;
std::int32_t EditSlot;
TSettingsFile SettingsFile;

namespace {

plat::IDisplayDevices &Displays() {
    return *plat::Current().displays;
}
plat::IFileSystem &Files() {
    return *plat::Current().files;
}

std::wstring ModeText(std::int32_t width, std::int32_t height) {
    return IntToStr(width) + L"*" + IntToStr(height);
}

void ShowResolutionRefused(std::int32_t width, std::int32_t height) {
    ShowMessage(L"显示器不支持这种分辨率：" + ModeText(width, height) + L"，屏幕保持原样。");
}

constexpr const wchar_t *kErrorCaption = L"出错";

// The mode in force on the display `device` and the modes its driver offers (none when the list
// cannot be read). False when the display is gone.
bool QueryDisplay(const std::wstring &device, plat::DisplayMode &current,
                  std::vector<plat::DisplayMode> &modes) {
    const std::vector<plat::DisplayDevice> devices = Displays().Devices();
    const plat::DisplayDevice *d = plat::FindDevice(devices, device);
    if (!d)
        return false;
    current = d->current;
    modes = Displays().Modes(device);
    return true;
}

// A resolution request to width by height on `device`, at the depth in force and at the refresh rate
// `rate` (0: the one in force), or the nearest the driver's list offers, so that no driver falls back
// to a rate of its own. A switch leaves the other displays as they were; a restore (`restore` true)
// brings every display back to its mode and place at start. False when the mode query fails (nothing
// is requested then: the display is gone or its mode list cannot be read); `result` is the change's
// answer.
bool RequestResolution(const std::wstring &device, std::int32_t width, std::int32_t height,
                       std::uint32_t rate, bool restore, long &result) {
    plat::DisplayMode current;
    std::vector<plat::DisplayMode> modes;
    if (!QueryDisplay(device, current, modes) || modes.empty())
        return false;
    const plat::ModeRequest request =
        plat::RequestKeepingRate(modes, current, width, height, 0, static_cast<int>(rate));
    result = restore ? plat::RestoreLayout(Displays(), StartLayout, device, request)
                     : plat::ChangeKeepingOthers(Displays(), device, request);
    return true;
}

} // namespace

void ResetProgramState() {
    StartWidth = StartHeight = StartBitsPerPel = ChosenBitsPerPel = FoundBitsPerPel = 0;
    StartFrequency = 0;
    ResolutionChanged = false;
    StartLayout.clear();
    StartDir.clear();
    SettingsPath.clear();
    CustomWidth1 = CustomHeight1 = CustomWidth2 = CustomHeight2 = 0;
    EditSlot = 0;
    SettingsFile = {};
    ResetHotkeyState();
}

std::wstring PresetCaption(std::int32_t width, std::int32_t height) {
    return L"自定义 " + IntToStr(width) + L" * " + IntToStr(height);
}

// ---- Start-up and shut-down ----------------------------------------------------------------

void TForm1::FormCreate(TObject *) {
    // First, so that a second start during a start-up box finds this copy.
    Application->OnRegisteredMessage(kComeForwardMessage, [this] { ComeForward(); });
    RecoverAtStart(); // before the modes are read: those put back are the ones found
    // Every display as found, kept for the restores; the window acts on the primary one.
    StartLayout = Displays().Devices();
    StartDir = Files().GetCurrentDir();
    // Vorlen.ini names the display to act on (the primary one when it names none present) and the keys.
    const bool keys = LoadIniFile(StartDir);
    plat::DisplayMode found;
    if (const plat::DisplayDevice *chosen = StartDisplay()) {
        ActsOn = chosen->name;
        found = chosen->current;
    }
    StartBitsPerPel = found.bitsPerPixel;
    FoundBitsPerPel = StartBitsPerPel;
    StartupCheckMark();
    ChosenBitsPerPel = 16;
    StartWidth = found.width;
    StartHeight = found.height;
    StartFrequency = found.frequency > 0 ? static_cast<std::uint32_t>(found.frequency) : 0;
    StaticText1->SetCaption(IntToStr(StartWidth) + L" * " + IntToStr(StartHeight));
    ResolutionChanged = false;
    TrayIcon1->SetHide(true);
    TrayIcon1->SetIconIndex(1);
    ListDisplays(StartLayout);
    // At a drive root the settings path holds two backslashes in a row, which the file system accepts;
    // the messages that the file is missing or its data wrong show it so. The read and save failures
    // name the file with the path-join helper (one backslash).
    SettingsPath = StartDir + L"\\" + L"set";
    CustomWidth1 = 1024;
    CustomHeight1 = 600;
    CustomWidth2 = 800;
    CustomHeight2 = 480;
    EditSlot = 0;
    try {
        congdiaoruClick(nullptr);
    } catch (...) {
        Application->HandleException(); // reported; start-up goes on
    }
    LoadHotkeys(keys);
    LoadPrograms();
}

void TForm1::FormClose(TObject *, TCloseAction &) {
    EndWatching();
    if (ResolutionChanged && tuicuzidonghuifu->Checked()) {
        // At exit nothing is reported: a failed query or a refused restore leaves the display as it is.
        long ignored = 0;
        (void)RequestResolution(ActsOn, StartWidth, StartHeight, StartFrequency, true, ignored);
    }
    if (ChosenBitsPerPel != FoundBitsPerPel && tuicuhuifuyanse->Checked()) {
        ChosenBitsPerPel = FoundBitsPerPel;
        (void)RequestColourDepth(FoundBitsPerPel); // nothing is reported at exit
    }
    try {
        baocunClick(nullptr);
    } catch (...) {
        Application->HandleException(); // reported; the program ends all the same
    }
    DropRecord(); // what the exit was to restore, it has
    Application->Terminate();
}

// ---- Resolution ----------------------------------------------------------------------------

void TForm1::pinmusezi(std::int32_t width, std::int32_t height) {
    if (!RecordSwitch(width, height, 0))
        return;
    long result = 0;
    if (!RequestResolution(ActsOn, width, height, 0, false, result)) {
        RecordAsSwitched();
        ShowMessage(L"系统出错，无法设置分辨率！");
        return;
    }
    if (result != win::DISP_CHANGE_SUCCESSFUL) {
        RecordAsSwitched();
        ShowResolutionRefused(width, height);
        return;
    }
    ResolutionChanged = true;
    if (gengaiqueren->Checked())
        ShowMessage(L"当前屏幕分辨率设置为：" + ModeText(width, height));
}

void TForm1::Button1Click(TObject *) {
    if (!ResolutionChanged)
        return;
    long result = 0;
    if (!RequestResolution(ActsOn, StartWidth, StartHeight, StartFrequency, true, result))
        return; // tried again later or at exit
    if (result != win::DISP_CHANGE_SUCCESSFUL) {
        ShowResolutionRefused(StartWidth, StartHeight);
        return;
    }
    ResolutionChanged = false;
    if (!FDepthSwitched || !tuicuhuifuyanse->Checked())
        DropRecord(); // nothing else is left for the exit to restore
    if (gengaiqueren->Checked())
        ShowMessage(L"屏幕分辨率设置成功恢复为：" + ModeText(StartWidth, StartHeight));
}

void TForm1::Button2Click(TObject *) {
    pinmusezi(800, 600);
}
void TForm1::Button3Click(TObject *) {
    pinmusezi(1024, 768);
}
void TForm1::Button4Click(TObject *) {
    pinmusezi(1280, 800);
}
void TForm1::Button5Click(TObject *) {
    pinmusezi(CustomWidth1, CustomHeight1);
}
void TForm1::Button6Click(TObject *) {
    pinmusezi(CustomWidth2, CustomHeight2);
}

// ---- Colour depth --------------------------------------------------------------------------

TMenuItem *TForm1::ColourItem(std::int32_t bits) {
    switch (bits) {
    case 1:
        return cl2;
    case 4:
        return cl16;
    case 8:
        return cl256;
    case 16:
        return clzen16;
    case 24:
        return clzen24;
    case 32:
        return clzen32;
    default:
        return nullptr;
    }
}

void TForm1::StartupCheckMark() {
    if (TMenuItem *item = ColourItem(StartBitsPerPel)) {
        item->SetChecked(true);
        return;
    }
    StartBitsPerPel = 16;
    Application->MessageBox(L"我认不出你的显示器颜色质量，例如 真彩色 16位或32位，你真够牛的！",
                            kErrorCaption, win::MB_OK);
}

// A colour-depth request names the depth with the size and refresh rate in force (or the rate the
// driver's list offers nearest to it at that depth): drivers that do not fill in the rest (Wine's
// among them) take it, and none falls back to a rate of its own. The other displays stay as they were.
long TForm1::RequestColourDepth(std::int32_t bits) {
    plat::DisplayMode current;
    std::vector<plat::DisplayMode> modes;
    if (!QueryDisplay(ActsOn, current, modes))
        return win::DISP_CHANGE_BADPARAM; // the display is gone
    const plat::ModeRequest request =
        plat::RequestKeepingRate(modes, current, current.width, current.height, bits);
    return plat::ChangeKeepingOthers(Displays(), ActsOn, request);
}

void TForm1::ChooseColour(TMenuItem *item, std::int32_t bits) {
    if (!RecordSwitch(0, 0, bits))
        return;
    if (RequestColourDepth(bits) != win::DISP_CHANGE_SUCCESSFUL) {
        RecordAsSwitched();
        ShowMessage(L"显示器不支持这种颜色质量：" + IntToStr(bits) + L"位，颜色质量保持原样。");
        return;
    }
    ChosenBitsPerPel = bits;
    FDepthSwitched = true;
    if (!item->Checked()) {
        for (std::int32_t depth : {1, 4, 8, 16, 24, 32})
            ColourItem(depth)->SetChecked(false);
        item->SetChecked(true);
    }
}

void TForm1::cl2Click(TObject *) {
    ChooseColour(cl2, 1);
}
void TForm1::cl16Click(TObject *) {
    ChooseColour(cl16, 4);
}
void TForm1::cl256Click(TObject *) {
    ChooseColour(cl256, 8);
}
void TForm1::clzen16Click(TObject *) {
    ChooseColour(clzen16, 16);
}
void TForm1::clzen24Click(TObject *) {
    ChooseColour(clzen24, 24);
}
void TForm1::clzen32Click(TObject *) {
    ChooseColour(clzen32, 32);
}

// ---- Settings file -------------------------------------------------------------------------

void TForm1::congdiaoruClick(TObject *) {
    if (!Files().FileExists(SettingsPath)) {
        Application->MessageBox(L"设置文件不存在,无法读取  " + SettingsPath, kErrorCaption, win::MB_OK);
        return;
    }
    SettingsFile.path = SettingsPath;
    SettingsFile.bytes.clear();
    std::uint32_t error = 0;
    if (!Files().ReadFile(SettingsFile.path, SettingsFile.bytes, error))
        throw EInOutError(LoadFailureText(plat::JoinPath(StartDir, L"set"), error));
    SettingsValues read;
    const bool readable = ReadSettingsValues(SettingsFile.bytes, read);
    SettingsFile.bytes.clear();
    const std::int32_t *v = read.values;
    // All seven values are read and checked before anything changes.
    if (!readable || v[0] <= 0 || v[1] <= 0 || v[2] <= 0 || v[3] <= 0) {
        Application->MessageBox(L"设置文件数据有错误！  " + SettingsPath, kErrorCaption, win::MB_OK);
        return;
    }
    CustomWidth1 = v[0];
    CustomHeight1 = v[1];
    CustomWidth2 = v[2];
    CustomHeight2 = v[3];
    tuicuzidonghuifu->SetChecked(v[4] != 0);
    tuicuhuifuyanse->SetChecked(v[5] != 0);
    gengaiqueren->SetChecked(v[6] != 0);
    Button5->SetCaption(PresetCaption(CustomWidth1, CustomHeight1));
    Button6->SetCaption(PresetCaption(CustomWidth2, CustomHeight2));
    zidinyi_t1->SetCaption(PresetCaption(CustomWidth1, CustomHeight1));
    zidinyi_t2->SetCaption(PresetCaption(CustomWidth2, CustomHeight2));
}

void TForm1::baocunClick(TObject *) {
    if (!Files().FileExists(SettingsPath)) {
        Application->MessageBox(L"设置文件不存在,无法保存  " + SettingsPath, kErrorCaption, win::MB_OK);
        return;
    }
    SettingsFile.path = SettingsPath;
    SettingsFile.bytes =
        FormatSettings(CustomWidth1, CustomHeight1, CustomWidth2, CustomHeight2, tuicuzidonghuifu->Checked(),
                       tuicuhuifuyanse->Checked(), gengaiqueren->Checked());
    plat::FileError error;
    const bool written = Files().ReplaceFileContent(SettingsFile.path, SettingsFile.bytes, error);
    SettingsFile.bytes.clear();
    if (!written)
        throw EInOutError(SaveFailureText(plat::JoinPath(StartDir, L"set"), error));
}

// ---- Custom resolution dialog --------------------------------------------------------------

void TForm1::OpenCustomDialog(std::int32_t slot) {
    if (!Form2)
        return; // not made yet: start-up has not finished
    EditSlot = slot;
    Form2->StaticText1->SetCaption(L"自定义屏幕分辨率 #" + IntToStr(EditSlot));
    Form2->Edit1->SetText(IntToStr(slot == 1 ? CustomWidth1 : CustomWidth2));
    Form2->Edit2->SetText(IntToStr(slot == 1 ? CustomHeight1 : CustomHeight2));
    Form2->Show();
    Form2->BringToFront();
}

void TForm1::BitBtn1Click(TObject *) {
    OpenCustomDialog(1);
}
void TForm1::BitBtn2Click(TObject *) {
    OpenCustomDialog(2);
}

// ---- Tray ----------------------------------------------------------------------------------

void TForm1::TrayIcon1Click(TObject *) {
    if (Application->IsMinimized())
        TrayIcon1->Restore();
    else
        TrayIcon1->Minimize();
}

void TForm1::N5Click(TObject *) {
    Perform(win::WM_CLOSE);
}

void TForm1::ComeForward() {
    // A box of the program is open (also one of the start-up): it comes forward, and the windows it
    // disables stay beneath it.
    if (Application->BringOpenBoxForward())
        return;
    // Nothing is shown before start-up has finished: the start shows the main window and brings it
    // forward itself.
    if (!Application->Running())
        return;
    if (Application->IsMinimized())
        TrayIcon1->Restore();
    Show();
}

// ---- Help menu -----------------------------------------------------------------------------

namespace {
constexpr const wchar_t *kFeedbackFolder = L"Tessaloon_用户反馈表v1.0";
} // namespace

void TForm1::OpenHelpDocument(const wchar_t *name) {
    const std::wstring path =
        StartDir + L"\\" + L"帮助\\" + name; // two backslashes at a drive root, as shown
    if (Files().FileExists(path))
        (void)plat::Current().shell->Execute(Handle(), L"open", path, win::SW_SHOWMAXIMIZED); // result unused
    else
        ShowMessage(L"文件不存在  " + path);
}

void TForm1::N7Click(TObject *) {
    OpenHelpDocument(L"帮助.txt");
}
void TForm1::N8Click(TObject *) {
    OpenHelpDocument(L"个人介绍.txt");
}
void TForm1::N28Click(TObject *) {
    OpenHelpDocument(L"接受定做软件.txt");
}

void TForm1::N25Click(TObject *) {
    const std::wstring folder = StartDir + L"\\" + kFeedbackFolder;
    if (!Files().SetCurrentDir(folder)) {
        Application->MessageBox(L"文件夹 Tessaloon_用户反馈表v1.0不存在，请手工启动", kErrorCaption,
                                win::MB_OK);
        return;
    }
    const std::wstring tool = folder + L"\\" + L"Tessaloon_用户反馈表v1.0.exe";
    if (Files().FileExists(tool))
        (void)plat::Current().shell->Execute(Handle(), L"open", tool, win::SW_SHOWNORMAL); // result unused
    else
        ShowMessage(L"文件不存在  " + tool);
    (void)Files().SetCurrentDir(StartDir); // back where the program started; nothing to report
}

void TForm1::N13Click(TObject *) {
    if (!AboutBox)
        return; // not made yet: start-up has not finished
    AboutBox->Show();
    AboutBox->BringToFront();
}

void TForm1::N15Click(TObject *) {
    Application->MessageBox(L"欢迎给我来信提出建议，我会感激你的哦!", L"欢迎给我来信", win::MB_OK);
}
