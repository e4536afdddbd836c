// The hotkeys: how keys are written, Vorlen.ini at start and after the dialog, registration, what a
// key does, and the tray menu's texts.
#include "AppFixture.h"

#include "app/Unit4/Unit4.h"

namespace {

constexpr std::uint32_t kCtrl = plat::kModControl, kAlt = plat::kModAlt, kShift = plat::kModShift,
                        kWin = plat::kModWin;

struct NameCase {
    const char *text;    // as read
    THotkey key;         // what it means
    const char *written; // how it is written again
};

const NameCase kNameCases[] = {
    {"Ctrl+Alt+1", {kCtrl | kAlt, '1'}, "Ctrl+Alt+1"},
    {"alt + ctrl + a", {kCtrl | kAlt, 'A'}, "Ctrl+Alt+A"},
    {"Win+Shift+Z", {kShift | kWin, 'Z'}, "Shift+Win+Z"},
    {"Control+F24", {kCtrl, 0x87}, "Ctrl+F24"},
    {"F1", {0, 0x70}, "F1"},
    {"Ctrl+Alt+Shift+Win+F12", {kCtrl | kAlt | kShift | kWin, 0x7B}, "Ctrl+Alt+Shift+Win+F12"},
    {"ctrl+home", {kCtrl, 0x24}, "Ctrl+Home"},
    {"Ctrl+PageUp", {kCtrl, 0x21}, "Ctrl+PgUp"},
    {"Alt+num 5", {kAlt, 0x65}, "Alt+Num 5"},
    {"Alt+Num /", {kAlt, 0x6F}, "Alt+Num /"},
    {"Ctrl+Space", {kCtrl, 0x20}, "Ctrl+Space"},
    {"Shift+Del", {kShift, 0x2E}, "Shift+Del"},
};

const char *const kBadNames[] = {
    "",         "Ctrl+",     "+A",      "Ctrl++A",  "Ctrl+Ctrl+A", "Ctrl+Alt",    "Hyper+A",    "Ctrl+F0",
    "Ctrl+F25", "Ctrl+F100", "Ctrl+AB", "Ctrl+A+B", "Ctrl+Ä",      "Ctrl+Num 55", "ctrl alt 1",
};

} // namespace

TEST(HotkeyNames, ReadAndWrittenAsMenusShowThem) {
    for (const NameCase &c : kNameCases) {
        THotkey read{99, 99};
        ASSERT_TRUE(ParseHotkey(c.text, read)) << c.text;
        EXPECT_EQ(read, c.key) << c.text;
        EXPECT_EQ(FormatHotkey(read), c.written) << c.text;
        THotkey again;
        ASSERT_TRUE(ParseHotkey(FormatHotkey(read), again)) << c.text;
        EXPECT_EQ(again, read) << c.text;
    }
}

TEST(HotkeyNames, AnythingElseIsRefusedAndChangesNothing) {
    for (const char *text : kBadNames) {
        THotkey read{7, 7};
        EXPECT_FALSE(ParseHotkey(text, read)) << text;
        EXPECT_EQ(read, (THotkey{7, 7})) << text;
    }
    EXPECT_EQ(FormatHotkey({}), "");
}

TEST(HotkeyNames, TheFieldsValueBothWays) {
    // HOTKEYF_CONTROL | HOTKEYF_ALT in the high byte, '7' in the low one.
    EXPECT_EQ(FromHotkeyField(0x0637), (THotkey{kCtrl | kAlt, '7'}));
    EXPECT_EQ(FromHotkeyField(0x0170), (THotkey{kShift, 0x70}));
    EXPECT_EQ(ToHotkeyField({kCtrl | kShift, 'Q'}), 0x0351);
    EXPECT_EQ(ToHotkeyField({kWin | kAlt, 'Q'}), 0x0451); // the field has no Win
    EXPECT_TRUE(FromHotkeyField(0).Empty());
}

namespace {

const std::wstring kIni = L"C:\\Vorlen\\Vorlen.ini";

class HotkeysTest : public AppTest {
  protected:
    std::string &IniFile() { return platform.files.files[kIni]; }
    // Starts the program and lets the message loop run what start-up posted.
    void StartAndIdle() {
        Start();
        ui.ProcessMessages();
    }
    std::vector<std::wstring> TrayTexts() {
        std::vector<std::wstring> texts;
        Form1->PopupMenu1->Rebuild();
        for (const auto &item : ui.Menu(Form1->PopupMenu1->Handle()).items)
            texts.push_back(item.text);
        return texts;
    }
    void PressHotkey(int action) {
        ui.SendMessage(Form1->Handle(), plat::kWmHotkey, static_cast<std::uintptr_t>(action + 1), 0);
    }
    TForm4 *OpenDialog() {
        UserClick(Form1->rejian);
        EXPECT_NE(Form4, nullptr);
        return Form4;
    }
};

} // namespace

// Without Vorlen.ini nothing new happens: no key, no file, no message, no balloon, nothing posted.
TEST_F(HotkeysTest, WithoutTheFileEverythingIsAsBefore) {
    StartAndIdle();
    EXPECT_TRUE(platform.hotkeys.attempts.empty());
    EXPECT_EQ(platform.files.files.count(kIni), 0u);
    EXPECT_TRUE(platform.shell.balloons.empty());
    EXPECT_TRUE(platform.trace.lines.empty());
    EXPECT_TRUE(Boxes().empty());
    const auto posts = ui.CallsOf("PostMessage");
    EXPECT_TRUE(std::none_of(posts.begin(), posts.end(),
                             [](const fake::UiCall &c) { return c.target == Form1->Handle(); }));
    EXPECT_EQ(TrayTexts(),
              (std::vector<std::wstring>{L"恢复系统原来的设置", L"", L"800 * 600", L"", L"1024 * 768", L"",
                                         L"1280 * 800", L"", L"自定义 1024 * 600", L"", L"自定义 800 * 480",
                                         L"", L"退出"}));
    Close();
    EXPECT_EQ(platform.files.files.count(kIni), 0u); // nothing written at exit either
    EXPECT_TRUE(platform.files.createCalls.empty());
}

// Keys from the file are registered on the main window once the loop runs (not during the start),
// with MOD_NOREPEAT; the tray items show theirs after a tab, the others keep their texts.
TEST_F(HotkeysTest, KeysFromTheFileAreRegisteredAfterStartAndShownInTheTrayMenu) {
    IniFile() = "[Hotkeys]\r\npreset2 = ctrl+alt+7\r\nrestore=Ctrl+Alt+0\r\nwindow=Win+W\r\n";
    Start();
    EXPECT_TRUE(platform.hotkeys.attempts.empty()); // not on the way to the first window
    ui.ProcessMessages();
    const plat::WindowHandle main = Form1->Handle();
    using Key = fake::FakeHotkeys::Key;
    EXPECT_EQ(platform.hotkeys.registered,
              (std::vector<Key>{{main, 2, kCtrl | kAlt | plat::kModNoRepeat, '7'},
                                {main, 6, kCtrl | kAlt | plat::kModNoRepeat, '0'},
                                {main, 7, kWin | plat::kModNoRepeat, 'W'}}));
    const auto texts = TrayTexts();
    EXPECT_EQ(texts[0], L"恢复系统原来的设置\tCtrl+Alt+0");
    EXPECT_EQ(texts[2], L"800 * 600");
    EXPECT_EQ(texts[4], L"1024 * 768\tCtrl+Alt+7");
    EXPECT_EQ(texts[8], L"自定义 1024 * 600");
    EXPECT_TRUE(platform.shell.balloons.empty());
    EXPECT_TRUE(Boxes().empty());
}

// A key does what its button does, with the same messages; the window key hides and shows.
TEST_F(HotkeysTest, AKeyDoesWhatItsButtonDoes) {
    IniFile() = "[Hotkeys]\r\npreset1=Ctrl+Alt+1\r\ncustom2=Ctrl+Alt+5\r\nrestore=Ctrl+Alt+0\r\nwindow=Ctrl+"
                "Alt+W\r\n";
    StartAndIdle();
    PressHotkey(haPreset1);
    EXPECT_EQ(platform.displays.Current(0), Mode(800, 600, 32));
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"当前屏幕分辨率设置为：800*600"}));
    PressHotkey(haCustom2); // 800 * 480 is not offered: refused as the button says
    EXPECT_EQ(Boxes().back(), L"显示器不支持这种分辨率：800*480，屏幕保持原样。");
    PressHotkey(haRestore);
    EXPECT_EQ(platform.displays.Current(0), Mode(1280, 800, 32));
    EXPECT_EQ(Boxes().back(), L"屏幕分辨率设置成功恢复为：1280*800");
    PressHotkey(haPreset3);                            // no key set: nothing happens
    EXPECT_EQ(platform.displays.Changes().size(), 3u); // 800 * 600, the refused one, the restore
    PressHotkey(haWindow);
    EXPECT_TRUE(Application->IsMinimized());
    PressHotkey(haWindow);
    EXPECT_FALSE(Application->IsMinimized());
}

// A key another program holds is named once in a balloon at start, never in a box, and shown next to
// its field in the dialog; the other keys still work.
TEST_F(HotkeysTest, AKeyHeldElsewhereIsNamedInABalloonAndInTheDialog) {
    IniFile() = "[Hotkeys]\r\npreset1=Ctrl+Alt+1\r\npreset3=Ctrl+Alt+3\r\n";
    platform.hotkeys.takenByOthers.push_back({kCtrl | kAlt, '3'});
    StartAndIdle();
    ASSERT_EQ(platform.shell.balloons.size(), 1u);
    EXPECT_EQ(platform.shell.balloons[0].title, kAppTitle);
    EXPECT_EQ(platform.shell.balloons[0].text, L"热键 Ctrl+Alt+3 已被其他程序占用。");
    EXPECT_EQ(platform.shell.balloons[0].record.hWnd, Form1->TrayIcon1->Handle());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(platform.hotkeys.registered.size(), 1u);

    TForm4 *dialog = OpenDialog();
    EXPECT_EQ(dialog->Notes[haPreset3]->Caption(), L"已被其他程序占用");
    EXPECT_EQ(dialog->Notes[haPreset1]->Caption(), L"");
    EXPECT_EQ(dialog->Keys[haPreset3]->HotKey(), 0x0633);
    // 确定 with nothing changed: tried again, still taken, the dialog stays, nothing written, no balloon.
    const std::string before = IniFile();
    UserClick(dialog->Button1);
    EXPECT_TRUE(dialog->Showing());
    EXPECT_EQ(IniFile(), before);
    EXPECT_TRUE(platform.files.replaceCalls.empty());
    EXPECT_EQ(platform.shell.balloons.size(), 1u);
}

// The dialog: a key pressed into a field, a field cleared, 确定 writes the file (made new when there
// was none) and registers; 取消 changes nothing.
TEST_F(HotkeysTest, TheDialogsGestures) {
    StartAndIdle();
    TForm4 *dialog = OpenDialog();
    EXPECT_TRUE(dialog->Showing());
    EXPECT_EQ(dialog->Caption(), L"热键设置");
    EXPECT_EQ(dialog->Names[haCustom1]->Caption(), L"自定义 1024 * 600");
    for (int i = 0; i < kHotkeyCount; ++i)
        EXPECT_EQ(dialog->Keys[i]->HotKey(), 0) << i;

    // 取消 after typing: nothing taken.
    ui.SendMessage(dialog->Keys[haPreset2]->Handle(), plat::kHkmSetHotkey, 0x0637, 0);
    UserClick(dialog->Button2);
    EXPECT_FALSE(dialog->Showing());
    EXPECT_TRUE(Hotkeys[haPreset2].Empty());
    EXPECT_EQ(platform.files.files.count(kIni), 0u);

    // Opened again: the fields show the keys in force, so the typed key is gone.
    OpenDialog();
    EXPECT_EQ(dialog->Keys[haPreset2]->HotKey(), 0);
    ui.SendMessage(dialog->Keys[haPreset2]->Handle(), plat::kHkmSetHotkey, 0x0637, 0);
    ui.SendMessage(dialog->Keys[haWindow]->Handle(), plat::kHkmSetHotkey, 0x0157, 0);
    UserClick(dialog->Button1);
    EXPECT_FALSE(dialog->Showing());
    EXPECT_EQ(IniFile(), "[Hotkeys]\r\npreset2=Ctrl+Alt+7\r\nwindow=Shift+W\r\n");
    EXPECT_EQ(platform.files.createCalls, (std::vector<std::wstring>{kIni}));
    EXPECT_EQ(platform.hotkeys.registered.size(), 2u);
    EXPECT_EQ(TrayTexts()[4], L"1024 * 768\tCtrl+Alt+7");

    // 清除 clears the field; 确定 then takes the key away, from the file, the system and the menu.
    OpenDialog();
    UserClick(dialog->Clears[haPreset2]);
    EXPECT_EQ(dialog->Keys[haPreset2]->HotKey(), 0);
    UserClick(dialog->Button1);
    EXPECT_EQ(IniFile(), "[Hotkeys]\r\nwindow=Shift+W\r\n");
    EXPECT_EQ(platform.files.replaceCalls, (std::vector<std::wstring>{kIni}));
    EXPECT_EQ(platform.hotkeys.registered.size(), 1u);
    // Only what the window held was given back: ids 2 and 7, once each.
    using Freed = std::pair<plat::WindowHandle, int>;
    EXPECT_EQ(platform.hotkeys.unregistered,
              (std::vector<Freed>{{Form1->Handle(), 2}, {Form1->Handle(), 7}}));
    EXPECT_EQ(TrayTexts()[4], L"1024 * 768");
    EXPECT_TRUE(Boxes().empty());
}

// The same key twice in the dialog: the second is refused with its own note.
TEST_F(HotkeysTest, OneKeyForTwoThingsIsRefusedForTheSecond) {
    StartAndIdle();
    TForm4 *dialog = OpenDialog();
    ui.SendMessage(dialog->Keys[haPreset1]->Handle(), plat::kHkmSetHotkey, 0x0631, 0);
    ui.SendMessage(dialog->Keys[haRestore]->Handle(), plat::kHkmSetHotkey, 0x0631, 0);
    UserClick(dialog->Button1);
    EXPECT_TRUE(dialog->Showing());
    EXPECT_EQ(dialog->Notes[haRestore]->Caption(), L"与另一项的热键相同");
    EXPECT_EQ(platform.hotkeys.registered.size(), 1u);
    EXPECT_EQ(platform.hotkeys.registered[0].id, 1);
}

// A key the file has no name for (the field takes any key, such as ; here) is not taken.
TEST_F(HotkeysTest, AKeyWithoutANameIsNotTaken) {
    StartAndIdle();
    TForm4 *dialog = OpenDialog();
    ui.SendMessage(dialog->Keys[haPreset1]->Handle(), plat::kHkmSetHotkey, 0x06BA, 0); // Ctrl+Alt+;
    ui.SendMessage(dialog->Keys[haPreset2]->Handle(), plat::kHkmSetHotkey, 0x0632, 0);
    UserClick(dialog->Button1);
    EXPECT_TRUE(Hotkeys[haPreset1].Empty());
    EXPECT_EQ(dialog->Keys[haPreset1]->HotKey(), 0);
    EXPECT_EQ(platform.hotkeys.registered.size(), 1u);
    EXPECT_EQ(IniFile(), "[Hotkeys]\r\npreset2=Ctrl+Alt+2\r\n");
}

// Two keys swapped in the dialog: every old key is given back before the new ones are asked for, so
// both are taken.
TEST_F(HotkeysTest, KeysSwappedInTheDialogAreBothRegistered) {
    IniFile() = "[Hotkeys]\r\npreset1=Ctrl+Alt+1\r\nrestore=Ctrl+Alt+0\r\n";
    StartAndIdle();
    TForm4 *dialog = OpenDialog();
    ui.SendMessage(dialog->Keys[haPreset1]->Handle(), plat::kHkmSetHotkey, 0x0630, 0);
    ui.SendMessage(dialog->Keys[haRestore]->Handle(), plat::kHkmSetHotkey, 0x0631, 0);
    UserClick(dialog->Button1);
    EXPECT_FALSE(dialog->Showing());
    using Key = fake::FakeHotkeys::Key;
    const plat::WindowHandle main = Form1->Handle();
    EXPECT_EQ(platform.hotkeys.registered,
              (std::vector<Key>{{main, 1, kCtrl | kAlt | plat::kModNoRepeat, '0'},
                                {main, 6, kCtrl | kAlt | plat::kModNoRepeat, '1'}}));
    EXPECT_EQ(IniFile(), "[Hotkeys]\r\npreset1=Ctrl+Alt+0\r\nrestore=Ctrl+Alt+1\r\n");
}

// A key that cannot be read is skipped and noted in the trace, not in a box; a broken line is skipped; the
// unknown rest is kept when the dialog writes the file.
TEST_F(HotkeysTest, BadInputIsSkippedNotedAndKept) {
    IniFile() =
        "; mine\r\n[Hotkeys]\r\npreset1=Ctrl+Hyper+1\r\nnonsense\r\npreset2=Ctrl+Alt+2\r\nfuture=1\r\n"
        "[Programs]\r\ngame.exe=1024x768@60:32\r\n";
    StartAndIdle();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(platform.trace.lines,
              (std::vector<std::string>{"Vorlen.ini [Hotkeys] preset1=Ctrl+Hyper+1 failed: error 13"}));
    EXPECT_TRUE(Hotkeys[haPreset1].Empty());
    EXPECT_EQ(Hotkeys[haPreset2], (THotkey{kCtrl | kAlt, '2'}));

    TForm4 *dialog = OpenDialog();
    ui.SendMessage(dialog->Keys[haCustom1]->Handle(), plat::kHkmSetHotkey, 0x0634, 0);
    UserClick(dialog->Button1);
    EXPECT_EQ(IniFile(),
              "; mine\r\n[Hotkeys]\r\nnonsense\r\npreset2=Ctrl+Alt+2\r\nfuture=1\r\ncustom1=Ctrl+Alt+4\r\n"
              "[Programs]\r\ngame.exe=1024x768@60:32\r\n");
}

// An unreadable file: no hotkeys, nothing said but the trace line.
TEST_F(HotkeysTest, AnUnreadableFileMeansNoHotkeys) {
    IniFile() = "[Hotkeys]\r\npreset1=Ctrl+Alt+1\r\n";
    platform.files.failRead = true;
    platform.files.files[L"C:\\Vorlen\\set"] = kDefaultSettings;
    StartMainWindow();
    ui.ProcessMessages();
    EXPECT_TRUE(platform.hotkeys.attempts.empty());
    EXPECT_EQ(platform.trace.lines, (std::vector<std::string>{"ReadFile(Vorlen.ini) failed: error 13"}));
}

// A save that fails is reported as a failed save of `set` is, and the old file stays.
TEST_F(HotkeysTest, AFailedSaveIsReportedLikeTheSettingsFile) {
    IniFile() = "[Hotkeys]\r\npreset1=Ctrl+Alt+1\r\n";
    platform.files.attributes[kIni] = fake::FakeFiles::kReadOnly;
    StartAndIdle();
    TForm4 *dialog = OpenDialog();
    UserClick(dialog->Clears[haPreset1]);
    UserClick(dialog->Button1);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{
                           L"无法保存设置文件 C:\\Vorlen\\Vorlen.ini：文件是只读的。原文件保持不变。"}));
    EXPECT_EQ(IniFile(), "[Hotkeys]\r\npreset1=Ctrl+Alt+1\r\n");
    EXPECT_TRUE(dialog->Showing());
}

// The menu item that opens the dialog shows its access key; items without a key keep their text.
TEST_F(HotkeysTest, TheOptionsMenuEndsWithTheDialogsItem) {
    Start();
    const auto &items = Form1->N17->Items();
    ASSERT_GE(items.size(), 2u);
    EXPECT_TRUE(items[items.size() - 2]->IsLine());
    EXPECT_EQ(items.back(), Form1->rejian);
    const fake::FakeMenuItem *item = ui.FindItem(Form1->MainMenu1->Handle(), Form1->rejian->Command());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, L"热键设置(&K)…");
    EXPECT_FALSE(Form1->rejian->Checked());
    UserClick(Form1->rejian);
    EXPECT_FALSE(Form1->rejian->Checked()); // not a switch
}
