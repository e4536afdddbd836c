// The display the main window acts on: the 显示器 submenu, the choice kept in Vorlen.ini by the
// monitor's ID, and the commands and restores on the display chosen.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "platform/Messages.h"

namespace {

const std::wstring kIni = L"C:\\Vorlen\\Vorlen.ini";
const std::string kSecondId =
    "\\\\?\\DISPLAY#FAKE0002#4&1a2b3c&0&UID2#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";

struct ShownItem {
    std::wstring text;
    bool checked;
    bool operator==(const ShownItem &) const = default;
};
void PrintTo(const ShownItem &item, std::ostream *os) {
    *os << testing::PrintToString(item.text) << (item.checked ? " (checked)" : "");
}

class DisplayMenuTest : public AppTest {
  protected:
    std::string &IniFile() { return platform.files.files[kIni]; }
    void StartAndIdle() {
        Start();
        ui.ProcessMessages();
    }
    // The 显示器 submenu as the window's menu bar shows it.
    std::vector<ShownItem> Shown() {
        const fake::FakeMenuItem *displays = nullptr;
        for (const fake::FakeMenuItem &top : ui.Menu(Form1->MainMenu1->Handle()).items)
            if (top.text == L"选项")
                for (const fake::FakeMenuItem &item : ui.Menu(top.submenu).items)
                    if (item.text == L"显示器")
                        displays = &item;
        std::vector<ShownItem> shown;
        EXPECT_NE(displays, nullptr);
        if (displays)
            for (const fake::FakeMenuItem &item : ui.Menu(displays->submenu).items)
                shown.push_back({item.text, item.checked});
        return shown;
    }
    void Choose(std::size_t index) {
        ASSERT_LT(index, Form1->DisplayItems.size());
        UserClick(Form1->DisplayItems[index]);
    }
};

const std::wstring kFirst = L"1  Fake Monitor  1280 x 800，60 Hz";
const std::wstring kSecond = L"2  Fake Monitor B  1024 x 768，60 Hz";

} // namespace

// Each display has its item with its number, monitor and mode in force; the primary one is checked
// when Vorlen.ini names none. With one display there is one item, there from the window's making:
// the start-up names it, and the menu bar is made once.
struct ListCase {
    std::size_t displays;
    std::vector<ShownItem> shown;
    std::size_t menuBarsMade;
};
class DisplayList : public DisplayMenuTest, public testing::WithParamInterface<ListCase> {};

TEST_P(DisplayList, TheSubmenuListsEachDisplayWithThePrimaryChecked) {
    platform.displays.displays.resize(GetParam().displays);
    StartAndIdle();
    EXPECT_EQ(Shown(), GetParam().shown);
    std::size_t menuBars = 0;
    for (const auto &call : ui.CallsOf("CreateMenu"))
        menuBars += call.args == std::vector<std::int64_t>{0} ? 1 : 0;
    EXPECT_EQ(menuBars, GetParam().menuBarsMade);
    EXPECT_EQ(Form1->ActsOn, L"\\\\.\\DISPLAY1");
    EXPECT_EQ(platform.files.files.count(kIni), 0u); // nothing written without a choice
}
INSTANTIATE_TEST_SUITE_P(Displays, DisplayList,
                         testing::Values(ListCase{2, {{kFirst, true}, {kSecond, false}}, 2},
                                         ListCase{1, {{kFirst, true}}, 1}));

// A monitor without a name shows its adapter's; a rate of the hardware's default is not shown.
TEST_F(DisplayMenuTest, AnItemWithoutMonitorNameOrRate) {
    plat::DisplayDevice device;
    device.description = L"Adapter";
    device.current = Mode(800, 600, 16, 1);
    EXPECT_EQ(DisplayItemCaption(3, device), L"3  Adapter  800 x 600");
}

// Choosing display 2: its item is checked, Vorlen.ini keeps its ID at once, the label shows its mode
// at start, and the buttons change it alone; the restore brings it back to its own start mode.
TEST_F(DisplayMenuTest, ChoosingDisplayTwoStoresItsIdAndTheButtonsActOnItAlone) {
    IniFile() = "; mine\r\n[Other]\r\nx=1\r\n";
    StartAndIdle();
    Choose(1);
    EXPECT_EQ(Shown(), (std::vector<ShownItem>{{kFirst, false}, {kSecond, true}}));
    EXPECT_EQ(IniFile(), "; mine\r\n[Other]\r\nx=1\r\n\r\n[Display]\r\nid=" + kSecondId + "\r\n");
    EXPECT_EQ(Form1->StaticText1->Caption(), L"1024 * 768");
    UserClick(Form1->Button2); // 800 * 600
    EXPECT_EQ(platform.displays.Current(1), Mode(800, 600, 32));
    EXPECT_EQ(platform.displays.Current(0), Mode(1280, 800, 32));
    UserClick(Form1->Button1);
    EXPECT_EQ(platform.displays.Current(1), Mode(1024, 768, 32));
    EXPECT_EQ(platform.displays.Current(0), Mode(1280, 800, 32));
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"当前屏幕分辨率设置为：800*600",
                                                  L"屏幕分辨率设置成功恢复为：1024*768"}));
    for (const auto &change : platform.displays.Changes())
        EXPECT_EQ(change.device, L"\\\\.\\DISPLAY2");
    EXPECT_TRUE(platform.trace.lines.empty());
}

// At start an ID that is present selects its display, wherever the system numbers it now; one no
// longer present falls back to the primary display, noted in the trace and not in a box.
struct StartCase {
    std::string id;
    bool swapped; // the system numbers the displays the other way round now
    std::wstring actsOn, label;
    std::vector<std::string> trace;
};
class StoredDisplay : public DisplayMenuTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StoredDisplay, TheStoredIdSelectsItsDisplayAtStartOrFallsBack) {
    const StartCase &c = GetParam();
    if (c.swapped)
        std::swap(platform.displays.displays[0], platform.displays.displays[1]);
    IniFile() = "[Display]\r\nID = " + c.id + "\r\n[Hotkeys]\r\npreset1=Ctrl+Alt+1\r\n";
    StartAndIdle();
    EXPECT_EQ(Form1->ActsOn, c.actsOn);
    EXPECT_EQ(Form1->StaticText1->Caption(), c.label);
    EXPECT_EQ(platform.trace.lines, c.trace);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(platform.hotkeys.registered.size(), 1u); // the keys are read from the same file
    const std::vector<ShownItem> shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].checked, Form1->DisplayNames[i] == c.actsOn) << i;
    UserClick(Form1->Button2); // 800 * 600 on the display acted on, the other one left alone
    const std::size_t acted = platform.displays.Device(0).name == c.actsOn ? 0 : 1;
    EXPECT_EQ(platform.displays.Current(acted), Mode(800, 600, 32));
    EXPECT_NE(platform.displays.Current(1 - acted), Mode(800, 600, 32));
}
INSTANTIATE_TEST_SUITE_P(
    Ids, StoredDisplay,
    testing::Values(StartCase{kSecondId, false, L"\\\\.\\DISPLAY2", L"1024 * 768", {}},
                    StartCase{kSecondId, true, L"\\\\.\\DISPLAY2", L"1024 * 768", {}},
                    StartCase{"\\\\?\\DISPLAY#GONE",
                              false,
                              L"\\\\.\\DISPLAY1",
                              L"1280 * 800",
                              {"Vorlen.ini [Display] id=\\\\?\\DISPLAY#GONE failed: error 13"}}));

// The exit restore brings back every display the program changed, each to its own start mode.
TEST_F(DisplayMenuTest, TheExitRestoreCoversEveryDisplayChanged) {
    StartAndIdle();
    UserClick(Form1->Button3); // 1024 * 768 on display 1
    Choose(1);
    UserClick(Form1->Button2); // 800 * 600 on display 2
    EXPECT_EQ(platform.displays.Current(0), Mode(1024, 768, 32));
    EXPECT_EQ(platform.displays.Current(1), Mode(800, 600, 32));
    Close();
    EXPECT_EQ(platform.displays.Current(0), Mode(1280, 800, 32));
    EXPECT_EQ(platform.displays.Current(1), Mode(1024, 768, 32));
}

// A depth changed on display 1 before display 2 is chosen is also brought back at exit; the colour
// menu then marks display 2's depth.
TEST_F(DisplayMenuTest, ADepthChangedBeforeAnotherChoiceIsRestoredAtExit) {
    platform.displays.displays[1].modes.push_back({1024, 768, 16, 60});
    StartAndIdle();
    UserClick(Form1->clzen16);
    EXPECT_EQ(platform.displays.Current(0), Mode(1280, 800, 16));
    Choose(1);
    EXPECT_TRUE(Form1->clzen32->Checked());
    EXPECT_FALSE(Form1->clzen16->Checked());
    UserClick(Form1->clzen16);
    EXPECT_EQ(platform.displays.Current(1), Mode(1024, 768, 16));
    EXPECT_EQ(platform.displays.Current(0), Mode(1280, 800, 16));
    Close();
    EXPECT_EQ(platform.displays.Current(0), Mode(1280, 800, 32));
    EXPECT_EQ(platform.displays.Current(1), Mode(1024, 768, 32));
}

// A choice that cannot be written is reported as the other save errors are; it is in force all the same.
TEST_F(DisplayMenuTest, AFailedSaveIsReported) {
    IniFile() = "[Hotkeys]\r\n";
    platform.files.attributes[kIni] = fake::FakeFiles::kReadOnly;
    StartAndIdle();
    Choose(1);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{
                           L"无法保存设置文件 C:\\Vorlen\\Vorlen.ini：文件是只读的。原文件保持不变。"}));
    EXPECT_EQ(IniFile(), "[Hotkeys]\r\n");
    EXPECT_EQ(Form1->ActsOn, L"\\\\.\\DISPLAY2");
}

// When the displays change, the items follow: a new mode is shown, a display gone loses its item.
TEST_F(DisplayMenuTest, TheItemsFollowAChangeOfTheDisplays) {
    StartAndIdle();
    platform.displays.Current(1) = Mode(800, 600, 32, 75);
    ui.Deliver(Form1->Handle(), win::WM_DISPLAYCHANGE, 32, 0);
    EXPECT_EQ(Shown(),
              (std::vector<ShownItem>{{kFirst, true}, {L"2  Fake Monitor B  800 x 600，75 Hz", false}}));
    platform.displays.displays.resize(1);
    ui.Deliver(Form1->Handle(), win::WM_DISPLAYCHANGE, 32, 0);
    EXPECT_EQ(Shown(), (std::vector<ShownItem>{{kFirst, true}}));
}

// An ID with characters other than ASCII (none the system gives) is written without them, on one
// line, and selects no display when read back: the primary one then, as for an ID no longer present.
TEST_F(DisplayMenuTest, AnIdBeyondAsciiStaysOnItsLineAndFallsBack) {
    platform.displays.Device(1).id = L"\\\\?\\DISPLAY#\u00C4\u010A";
    StartAndIdle();
    Choose(1);
    EXPECT_EQ(IniFile(), "[Display]\r\nid=\\\\?\\DISPLAY#??\r\n");
    EXPECT_EQ(Form1->ActsOn, L"\\\\.\\DISPLAY2");
    TearDown(); // a restart on the same machine and files
    ResetProgramState();
    const std::string written = IniFile();
    StartAndIdle();
    EXPECT_EQ(Form1->ActsOn, L"\\\\.\\DISPLAY1");
    EXPECT_EQ(platform.trace.lines,
              (std::vector<std::string>{"Vorlen.ini [Display] id=\\\\?\\DISPLAY#?? failed: error 13"}));
    EXPECT_EQ(IniFile(), written);
}
