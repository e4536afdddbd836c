// Start-up, shut-down, resolution switching and colour-depth switching against the fake display.
#include "AppFixture.h"

using Ops = std::vector<std::string>;

namespace {

fake::FakeDisplayDevices::Call OnlyChange(const fake::FakeDisplayDevices &d) {
    auto changes = d.Changes();
    EXPECT_EQ(changes.size(), 1u);
    return changes.empty() ? fake::FakeDisplayDevices::Call{} : changes.front();
}

const std::wstring kPrimary = L"\\\\.\\DISPLAY1";

// A request on the primary display naming width, height, depth and refresh rate.
plat::ModeRequest Named(int width, int height, int bits, int frequency = 60) {
    return {width, height, bits, frequency};
}

// The same at the primary display's place (a restore puts it there).
plat::ModeRequest AtHome(int width, int height, int bits, int frequency = 60) {
    return {width, height, bits, frequency, true, 0, 0};
}

std::vector<TMenuItem *> ColourItems() {
    return {Form1->cl2, Form1->cl16, Form1->cl256, Form1->clzen16, Form1->clzen24, Form1->clzen32};
}

std::vector<bool> ColourTicks() {
    std::vector<bool> out;
    for (TMenuItem *item : ColourItems())
        out.push_back(item->Checked());
    return out;
}

} // namespace

// ---- Start-up ------------------------------------------------------------------------------

TEST_F(AppTest, StartupReadsDepthThenSizeAndAsksNoChange) {
    StartMainWindow();
    EXPECT_EQ(platform.displays.Ops(), (Ops{"devices"})); // one look at the displays, no change
    EXPECT_EQ(StartFrequency, 60u);
    EXPECT_EQ(StartWidth, 1280);
    EXPECT_EQ(StartHeight, 800);
    EXPECT_EQ(StartBitsPerPel, 32);
    EXPECT_EQ(ChosenBitsPerPel, 16);
    EXPECT_FALSE(ResolutionChanged);
    EXPECT_EQ(Form1->StaticText1->Caption(), L"1280 * 800");
    EXPECT_EQ(ColourTicks(), (std::vector<bool>{false, false, false, false, false, true}));
    EXPECT_EQ(StartDir, L"C:\\Vorlen");
    EXPECT_EQ(SettingsPath, L"C:\\Vorlen\\set");
    EXPECT_EQ(EditSlot, 0);
    EXPECT_TRUE(platform.boxes.shown.empty());
}

namespace {

struct DepthTick {
    int bits, index; // the depth found and the colour item it marks
};

void PrintTo(const DepthTick &c, std::ostream *os) {
    *os << c.bits << " bits";
}

class StartupDepth : public AppTest, public ::testing::WithParamInterface<DepthTick> {};

} // namespace

TEST_P(StartupDepth, TicksTheDepthFound) {
    platform.displays.Current(0).bitsPerPixel = GetParam().bits;
    Start();
    std::vector<bool> expected(6, false);
    expected[GetParam().index] = true;
    EXPECT_EQ(ColourTicks(), expected);
    EXPECT_EQ(StartBitsPerPel, GetParam().bits);
}

INSTANTIATE_TEST_SUITE_P(Depths, StartupDepth,
                         ::testing::Values(DepthTick{1, 0}, DepthTick{4, 1}, DepthTick{8, 2},
                                           DepthTick{16, 3}, DepthTick{24, 4}, DepthTick{32, 5}));

TEST_F(AppTest, UnknownDepthIsReportedUnmarkedAndRestoredAsFoundAtExit) {
    platform.displays.Current(0).bitsPerPixel = 15;
    platform.displays.displays[0].modes.push_back({1280, 800, 15, 60});
    StartMainWindow();
    ASSERT_EQ(platform.boxes.shown.size(), 1u);
    EXPECT_EQ(platform.boxes.shown[0].text,
              L"我认不出你的显示器颜色质量，例如 真彩色 16位或32位，你真够牛的！");
    EXPECT_EQ(platform.boxes.shown[0].caption, L"出错");
    EXPECT_EQ(platform.boxes.shown[0].flags, win::MB_OK);
    EXPECT_EQ(StartBitsPerPel, 16);
    EXPECT_EQ(ColourTicks(), std::vector<bool>(6, false));

    // The first click marks its item; the exit then asks for the depth really found (15), not 16.
    UserClick(Form1->clzen32);
    EXPECT_EQ(ColourTicks(), (std::vector<bool>{false, false, false, false, false, true}));
    platform.displays.calls.clear();
    Close();
    EXPECT_EQ(OnlyChange(platform.displays).request, Named(1280, 800, 15));
    EXPECT_EQ(platform.displays.Current(0).bitsPerPixel, 15);
}

struct StartFolder {
    const wchar_t *startDir;
    const wchar_t *settingsPath; // as the file is opened and shown in the missing-file messages
    const wchar_t *named;        // as the read and save failures name it
};
const StartFolder kStartFolders[] = {
    {L"R:\\", L"R:\\\\set", L"R:\\set"},
    {L"C:\\dir", L"C:\\dir\\set", L"C:\\dir\\set"},
    {L"\\\\server\\share", L"\\\\server\\share\\set", L"\\\\server\\share\\set"},
};
void PrintTo(const StartFolder &c, std::ostream *os) {
    *os << testing::PrintToString(std::wstring(c.startDir));
}
class StartFolders : public AppTest, public ::testing::WithParamInterface<StartFolder> {};

TEST_P(StartFolders, TheSettingsPathKeepsTheStartFolderAndTheFailuresNameTheFileWithOneSeparator) {
    const StartFolder &c = GetParam();
    platform.files.currentDir = c.startDir;
    platform.files.files = {{c.settingsPath, kDefaultSettings}};
    Start();
    EXPECT_EQ(SettingsPath, c.settingsPath);
    // A failed save names the file with one separator.
    platform.files.failAt = plat::FileStep::Replace;
    platform.files.failCode = win::ERROR_SHARING_VIOLATION;
    UserClick(Form1->baocun);
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{std::wstring(L"无法保存设置文件 ") + c.named +
                                                 L"：文件正被另一个程序使用。原文件保持不变。"});
    // The missing-file message shows the settings path as it is.
    platform.files.files.clear();
    platform.boxes.shown.clear();
    UserClick(Form1->congdiaoru);
    EXPECT_EQ(Boxes(),
              std::vector<std::wstring>{std::wstring(L"设置文件不存在,无法读取  ") + c.settingsPath});
}

std::string StartFolderName(const ::testing::TestParamInfo<StartFolder> &info) {
    static const char *const names[] = {"DriveRoot", "Folder", "Unc"};
    return names[info.index];
}
INSTANTIATE_TEST_SUITE_P(Folders, StartFolders, ::testing::ValuesIn(kStartFolders), StartFolderName);

// ---- Resolution switching ------------------------------------------------------------------

TEST_F(AppTest, SwitchQueriesModeZeroThenChangesWidthAndHeightAndConfirms) {
    Start();
    UserClick(Form1->Button3);
    const auto change = OnlyChange(platform.displays);
    EXPECT_EQ(change.device, kPrimary);
    EXPECT_EQ(change.request, Named(1024, 768, 32));
    EXPECT_EQ(platform.displays.Current(0), Mode(1024, 768, 32));
    EXPECT_TRUE(ResolutionChanged);
    ASSERT_EQ(platform.boxes.shown.size(), 1u);
    EXPECT_EQ(platform.boxes.shown[0].text, L"当前屏幕分辨率设置为：1024*768");
    EXPECT_EQ(platform.boxes.shown[0].caption, kAppTitle);
    // The resolution text keeps what was found at start.
    EXPECT_EQ(Form1->StaticText1->Caption(), L"1280 * 800");
}

TEST_F(AppTest, PresetCommandsAskForTheirResolutions) {
    Start();
    CustomWidth1 = 1280;
    CustomHeight1 = 720;
    struct Case {
        TButton *button;
        TMenuItem *trayItem;
        std::uint32_t width, height;
    };
    const std::vector<Case> cases = {{Form1->Button2, Form1->bbb1, 800, 600},
                                     {Form1->Button3, Form1->ccc1, 1024, 768},
                                     {Form1->Button4, Form1->N12808001, 1280, 800},
                                     {Form1->Button5, Form1->zidinyi_t1, 1280, 720},
                                     {Form1->Button6, Form1->zidinyi_t2, 800, 480}};
    for (const auto &c : cases) {
        for (bool fromTray : {false, true}) {
            SCOPED_TRACE(std::to_string(c.width) + (fromTray ? " tray" : " button"));
            platform.displays.calls.clear();
            if (fromTray)
                UserClick(c.trayItem);
            else
                UserClick(c.button);
            const auto change = OnlyChange(platform.displays);
            EXPECT_EQ(change.request.width, static_cast<int>(c.width));
            EXPECT_EQ(change.request.height, static_cast<int>(c.height));
        }
    }
}

TEST_F(AppTest, FailedModeQueryReportsAndChangesNothing) {
    Start();
    platform.displays.failModes = true;
    UserClick(Form1->Button2);
    EXPECT_TRUE(platform.displays.Changes().empty());
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"系统出错，无法设置分辨率！"}));
    EXPECT_FALSE(ResolutionChanged);
    // After a real switch the flag stays set, so the exit still restores.
    platform.displays.failModes = false;
    UserClick(Form1->Button3);
    ASSERT_TRUE(ResolutionChanged);
    platform.displays.failModes = true;
    platform.displays.calls.clear();
    platform.boxes.shown.clear();
    UserClick(Form1->Button2);
    EXPECT_TRUE(platform.displays.Changes().empty());
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"系统出错，无法设置分辨率！"}));
    EXPECT_TRUE(ResolutionChanged);
    EXPECT_EQ(platform.displays.Current(0), Mode(1024, 768, 32));
    platform.boxes.shown.clear();
    // Shown even with the confirmation option off.
    Form1->gengaiqueren->SetChecked(false);
    UserClick(Form1->Button2);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"系统出错，无法设置分辨率！"}));
}

TEST_F(AppTest, RefusedResolutionIsReportedNotConfirmed) {
    Start();
    UserClick(Form1->Button5); // 1024 * 600: not a mode of this display
    EXPECT_EQ(platform.displays.Current(0), Mode(1280, 800, 32));
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"显示器不支持这种分辨率：1024*600，屏幕保持原样。"}));
    EXPECT_FALSE(ResolutionChanged);

    // After a real switch the flag keeps its true value through a refusal, so exit still restores.
    UserClick(Form1->Button3);
    UserClick(Form1->Button6); // 800 * 480: refused
    EXPECT_TRUE(ResolutionChanged);
    platform.displays.calls.clear();
    Close();
    ASSERT_FALSE(platform.displays.Changes().empty());
    EXPECT_EQ(platform.displays.Changes().front().request.width, 1280);
}

TEST_F(AppTest, ConfirmationOptionOffShowsNothing) {
    Start();
    Form1->gengaiqueren->SetChecked(false);
    UserClick(Form1->Button3);
    UserClick(Form1->Button1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(platform.displays.Current(0), Mode(1280, 800, 32));
}

TEST_F(AppTest, RestoreBeforeAnySwitchAsksNothing) {
    Start();
    UserClick(Form1->Button1);
    UserClick(Form1->aaa1);
    EXPECT_TRUE(platform.displays.calls.empty());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AppTest, RestoreReturnsToTheStartResolutionAfterTwoSwitches) {
    Start();
    UserClick(Form1->Button2);
    UserClick(Form1->Button3);
    platform.displays.calls.clear();
    platform.boxes.shown.clear();
    UserClick(Form1->Button1);
    EXPECT_EQ(OnlyChange(platform.displays).request, AtHome(1280, 800, 32));
    EXPECT_EQ(platform.displays.Current(0), Mode(1280, 800, 32));
    EXPECT_FALSE(ResolutionChanged);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"屏幕分辨率设置成功恢复为：1280*800"}));
    // A second restore asks nothing.
    platform.displays.calls.clear();
    UserClick(Form1->Button1);
    EXPECT_TRUE(platform.displays.calls.empty());
}

TEST_F(AppTest, RefusedOrUnqueryableRestoreKeepsTheFlagSoExitTriesAgain) {
    Start();
    UserClick(Form1->Button3);
    platform.boxes.shown.clear();
    platform.displays.failModes = true;
    UserClick(Form1->Button1);
    EXPECT_TRUE(ResolutionChanged);
    EXPECT_TRUE(Boxes().empty());

    platform.displays.failModes = false;
    platform.displays.refuseWith = win::DISP_CHANGE_FAILED;
    UserClick(Form1->Button1);
    EXPECT_TRUE(ResolutionChanged);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"显示器不支持这种分辨率：1280*800，屏幕保持原样。"}));

    platform.displays.refuseWith = 0;
    platform.displays.calls.clear();
    Close();
    ASSERT_FALSE(platform.displays.Changes().empty());
    EXPECT_EQ(platform.displays.Changes().front().request.width, 1280);
    EXPECT_EQ(platform.displays.Current(0), Mode(1280, 800, 32));
}

// ---- Shut-down -----------------------------------------------------------------------------

namespace {

struct ShutdownCase {
    const char *name;
    int startBits;
    bool switchRes, restoreRes, optionRes, optionColour;
    std::vector<int> changeBits; // the depth of each change (0: the resolution restore)
};

const ShutdownCase kShutdownCases[] = {
    {"nothing changed, 32 bits found", 32, false, false, true, true, {32}},
    {"nothing changed, 16 bits found", 16, false, false, true, true, {}},
    {"switched", 32, true, false, true, false, {0}},
    {"switched, option off", 32, true, false, false, false, {}},
    {"switched and restored", 32, true, true, true, false, {}},
    {"switched, both options", 24, true, false, true, true, {0, 24}},
};

void PrintTo(const ShutdownCase &c, std::ostream *os) {
    *os << c.name;
}

class Shutdown : public AppTest, public ::testing::WithParamInterface<ShutdownCase> {};

} // namespace

TEST_P(Shutdown, RestoresAsTheOptionsSay) {
    const ShutdownCase &c = GetParam();
    platform.displays.Current(0) = Mode(1280, 800, c.startBits);
    Start();
    Form1->gengaiqueren->SetChecked(false);
    if (c.switchRes)
        UserClick(Form1->Button3);
    if (c.restoreRes)
        UserClick(Form1->Button1);
    Form1->tuicuzidonghuifu->SetChecked(c.optionRes);
    Form1->tuicuhuifuyanse->SetChecked(c.optionColour);
    platform.displays.calls.clear();
    Close();
    const auto changes = platform.displays.Changes();
    ASSERT_EQ(changes.size(), c.changeBits.size());
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].device, kPrimary);
        if (c.changeBits[i] == 0)
            EXPECT_EQ(changes[i].request, AtHome(1280, 800, c.startBits));
        else
            EXPECT_EQ(changes[i].request, Named(1280, 800, c.changeBits[i]));
    }
    // Switched with the option off: the switched resolution stays in force after the program ends.
    const bool staysSwitched = c.switchRes && !c.restoreRes && !c.optionRes;
    EXPECT_EQ(platform.displays.Current(0),
              Mode(staysSwitched ? 1024 : 1280, staysSwitched ? 768 : 800, c.startBits));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Application->Terminated());
}

INSTANTIATE_TEST_SUITE_P(Options, Shutdown, ::testing::ValuesIn(kShutdownCases));

// A refused or failed request at exit is not reported: the depth is still asked for, the settings
// are saved and the program ends, leaving the display as the driver keeps it.
namespace {

struct ExitFailure {
    const char *name;
    bool unqueryable; // the mode list cannot be read; otherwise every change is refused
};

void PrintTo(const ExitFailure &c, std::ostream *os) {
    *os << c.name;
}

class ShutdownFailure : public AppTest, public ::testing::WithParamInterface<ExitFailure> {};

} // namespace

TEST_P(ShutdownFailure, IsNotReportedAndTheExitGoesOn) {
    Start();
    Form1->gengaiqueren->SetChecked(false);
    UserClick(Form1->Button3);
    UserClick(Form1->clzen16);
    ASSERT_EQ(platform.displays.Current(0), Mode(1024, 768, 16));
    if (GetParam().unqueryable)
        platform.displays.failModes = true;
    else
        platform.displays.refuseWith = win::DISP_CHANGE_FAILED;
    platform.displays.calls.clear();
    Close();
    // No resolution change goes out when the list cannot be read; the depth request always does.
    std::vector<fake::FakeDisplayDevices::Call> changes;
    for (const auto &change : platform.displays.Changes())
        if (change.device == kPrimary)
            changes.push_back(change);
    ASSERT_EQ(changes.size(), GetParam().unqueryable ? 1u : 2u);
    if (!GetParam().unqueryable) {
        EXPECT_EQ(changes.front().request.width, 1280);
    }
    EXPECT_EQ(changes.back().request.bitsPerPixel, 32);
    EXPECT_EQ(platform.displays.Current(0).width, 1024);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(SetFile(), "1024 600\r\n800 480\r\n1 1 0"); // the confirmation option unticked
    EXPECT_TRUE(Application->Terminated());
}

INSTANTIATE_TEST_SUITE_P(Requests, ShutdownFailure,
                         ::testing::Values(ExitFailure{"refused", false}, ExitFailure{"unqueryable", true}));

// A switch to the resolution in force is asked for and confirmed like any other, and sets the flag:
// the exit asks for the start resolution again.
TEST_F(AppTest, SwitchToTheResolutionInForceIsRequestedAndConfirmed) {
    Start();
    UserClick(Form1->Button4); // 1280 * 800, the start resolution
    const auto change = OnlyChange(platform.displays);
    EXPECT_EQ(change.request.width, 1280);
    EXPECT_EQ(change.request.height, 800);
    EXPECT_EQ(platform.displays.Current(0), Mode(1280, 800, 32));
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"当前屏幕分辨率设置为：1280*800"}));
    EXPECT_TRUE(ResolutionChanged);
    platform.displays.calls.clear();
    Form1->tuicuhuifuyanse->SetChecked(false);
    Close();
    EXPECT_EQ(OnlyChange(platform.displays).request.width, 1280);
}

TEST_F(AppTest, TrayExitClosesLikeTheCloseBox) {
    Start();
    Form1->gengaiqueren->SetChecked(false);
    UserClick(Form1->Button3);
    UserClick(Form1->clzen16);
    Form1->gengaiqueren->SetChecked(true);
    UserClick(Form1->N5);
    EXPECT_EQ(platform.displays.Current(0), Mode(1280, 800, 32));
    EXPECT_EQ(SetFile(), kDefaultSettings);
    EXPECT_TRUE(Application->Terminated());
}

// ---- Colour depth --------------------------------------------------------------------------

TEST_F(AppTest, ColourCommandsRequestTheirDepthAndMoveTheMark) {
    Start();
    struct Case {
        TMenuItem *item;
        std::uint32_t bits;
        int index;
    };
    const std::vector<Case> cases = {{Form1->cl2, 1, 0},      {Form1->cl16, 4, 1},
                                     {Form1->cl256, 8, 2},    {Form1->clzen16, 16, 3},
                                     {Form1->clzen24, 24, 4}, {Form1->clzen32, 32, 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bits);
        platform.displays.calls.clear();
        UserClick(c.item);
        // The depth, with the width, height and refresh rate in force.
        EXPECT_EQ(OnlyChange(platform.displays).request, Named(1280, 800, static_cast<int>(c.bits)));
        EXPECT_EQ(ChosenBitsPerPel, static_cast<int>(c.bits));
        std::vector<bool> expected(6, false);
        expected[c.index] = true;
        EXPECT_EQ(ColourTicks(), expected);
    }
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(ResolutionChanged);
}

TEST_F(AppTest, ColourRecordTakesTheResolutionInForce) {
    Start();
    Form1->gengaiqueren->SetChecked(false);
    UserClick(Form1->Button3);
    platform.displays.calls.clear();
    UserClick(Form1->clzen16);
    const auto change = OnlyChange(platform.displays);
    EXPECT_EQ(change.request.width, 1024);
    EXPECT_EQ(change.request.height, 768);
    EXPECT_EQ(platform.displays.Current(0), Mode(1024, 768, 16));
}

TEST_F(AppTest, ClickOnTheMarkedItemRequestsAgainAndKeepsTheMenu) {
    Start();
    ui.ClearCalls();
    UserClick(Form1->clzen32);
    EXPECT_EQ(OnlyChange(platform.displays).request.bitsPerPixel, 32);
    EXPECT_EQ(ColourTicks(), (std::vector<bool>{false, false, false, false, false, true}));
    // The menu is not touched at all: no mark is cleared and set again.
    EXPECT_TRUE(ui.CallsOf("SetMenuItemChecked").empty());
}

TEST_F(AppTest, RefusedDepthIsReportedAndTheMarkStays) {
    Start();
    platform.displays.refuseWith = win::DISP_CHANGE_BADMODE;
    UserClick(Form1->cl16);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"显示器不支持这种颜色质量：4位，颜色质量保持原样。"}));
    EXPECT_EQ(ColourTicks(), (std::vector<bool>{false, false, false, false, false, true}));
    EXPECT_EQ(ChosenBitsPerPel, 16);
}

TEST_F(AppTest, SixteenBitsFoundPickedBackMeansNoColourRequestAtExit) {
    platform.displays.Current(0).bitsPerPixel = 16;
    Start();
    EXPECT_TRUE(Form1->clzen16->Checked());
    UserClick(Form1->clzen32);
    EXPECT_TRUE(Form1->clzen32->Checked());
    UserClick(Form1->clzen16);
    EXPECT_TRUE(Form1->clzen16->Checked());
    EXPECT_FALSE(Form1->clzen32->Checked());
    platform.displays.calls.clear();
    Close();
    EXPECT_TRUE(platform.displays.Changes().empty());
}

TEST_F(AppTest, DepthPickLeavesTheResolutionStateAlone) {
    Start();
    UserClick(Form1->clzen16);
    platform.displays.calls.clear();
    UserClick(Form1->Button1);
    EXPECT_TRUE(platform.displays.calls.empty());
}

// ---- Refresh rate and depth of a resolution request ------------------------------------------

// A switch asks for the refresh rate and depth in force, the restore and the exit restore for the
// start mode's refresh rate at the depth in force; each names the depth and a refresh rate always:
// the one wanted when the driver's list offers it at that size and depth, else the nearest offered
// (the highest below it, else the lowest above it).
namespace {

enum Action { Switch, Restore, ExitRestore };

const plat::DisplayMode kRateStart{1280, 800, 32, 75}; // the mode in force at start

struct RateCase {
    const char *name;
    Action action;
    std::vector<plat::DisplayMode> modes; // the driver's list
    int frequency;                        // named in the request
};

const RateCase kRateCases[] = {
    {"switch, offered at the rate in force",
     Switch,
     {kRateStart, {1024, 768, 32, 60}, {1024, 768, 32, 75}},
     75},
    {"switch, offered at a lower rate only", Switch, {kRateStart, {1024, 768, 32, 60}}, 60},
    {"switch, offered at higher rates only",
     Switch,
     {kRateStart, {1024, 768, 32, 100}, {1024, 768, 32, 85}},
     85},
    {"switch, the rate offered at another depth only",
     Switch,
     {kRateStart, {1024, 768, 16, 75}, {1024, 768, 32, 60}},
     60},
    {"restore, the start rate offered", Restore, {{1280, 800, 32, 60}, kRateStart, {1024, 768, 32, 60}}, 75},
    {"restore, the start rate not offered", Restore, {{1280, 800, 32, 60}, {1024, 768, 32, 60}}, 60},
    {"exit restore, the start rate offered",
     ExitRestore,
     {{1280, 800, 32, 60}, kRateStart, {1024, 768, 32, 60}},
     75},
    {"exit restore, the start rate not offered", ExitRestore, {{1280, 800, 32, 60}, {1024, 768, 32, 60}}, 60},
};

void PrintTo(const RateCase &c, std::ostream *os) {
    *os << c.name;
}

class RequestedRate : public AppTest, public ::testing::WithParamInterface<RateCase> {};

} // namespace

TEST_P(RequestedRate, NamesTheDepthAndTheNearestRefreshRateOffered) {
    const RateCase &c = GetParam();
    platform.displays.Current(0) = kRateStart;
    platform.displays.displays[0].modes = c.modes;
    Start();
    Form1->gengaiqueren->SetChecked(false);
    Form1->tuicuhuifuyanse->SetChecked(false);
    if (c.action != Switch) {
        UserClick(Form1->Button3); // to 1024 x 768: the list offers it at 60 Hz only
        ASSERT_EQ(platform.displays.Current(0), Mode(1024, 768, 32, 60));
    }
    platform.displays.calls.clear();
    if (c.action == Switch)
        UserClick(Form1->Button3);
    else if (c.action == Restore)
        UserClick(Form1->Button1);
    else
        Close();
    const auto change = OnlyChange(platform.displays);
    if (c.action == Switch) {
        EXPECT_EQ(change.request, Named(1024, 768, 32, c.frequency));
        EXPECT_EQ(platform.displays.Current(0), Mode(1024, 768, 32, c.frequency));
    } else {
        EXPECT_EQ(change.request, AtHome(1280, 800, 32, c.frequency));
        EXPECT_EQ(platform.displays.Current(0), Mode(1280, 800, 32, c.frequency));
    }
    EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Requests, RequestedRate, ::testing::ValuesIn(kRateCases));

// A depth changed in the menu is kept by a later switch: the list offers the size at that depth.
TEST_F(AppTest, SwitchAfterADepthChangeKeepsThatDepth) {
    Start();
    UserClick(Form1->clzen16);
    ASSERT_EQ(platform.displays.Current(0).bitsPerPixel, 16);
    platform.displays.calls.clear();
    platform.boxes.shown.clear();
    UserClick(Form1->Button2);
    EXPECT_EQ(OnlyChange(platform.displays).request, Named(800, 600, 16));
    EXPECT_EQ(platform.displays.Current(0), Mode(800, 600, 16));
}

// A refused request is reported as before, whatever it named.
TEST_F(AppTest, RefusedRequestNamingTheRateIsReportedAsBefore) {
    Start();
    platform.displays.refuseWith = win::DISP_CHANGE_BADMODE;
    UserClick(Form1->Button3);
    EXPECT_EQ(OnlyChange(platform.displays).request, Named(1024, 768, 32));
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"显示器不支持这种分辨率：1024*768，屏幕保持原样。"}));
    EXPECT_FALSE(ResolutionChanged);
}
