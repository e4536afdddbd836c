// The dialog 程序专用分辨率: the list of Vorlen.ini's [Programs] shown, rows added with the file-open
// dialog, removed, given a mode from their display's list and another display; 确定 writes the section
// (the rest of the file byte for byte) and the watcher takes the new list; 取消, Esc and a failed save
// leave the file and the program's settings as they were.
#include "AppFixture.h"

#include "app/Unit5/Unit5.h"
#include "cli/Commands.h"

namespace {

const std::wstring kIni = L"C:\\Vorlen\\Vorlen.ini";
const std::wstring kSecondId =
    L"\\\\?\\DISPLAY#FAKE0002#4&1a2b3c&0&UID2#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";

class ProgramsDialogTest : public AppTest {
  protected:
    void TearDown() override {
        AppTest::TearDown();
        Form5 = nullptr;
    }
    std::string &IniFile() { return platform.files.files[kIni]; }
    void StartWith(const std::string &ini) {
        IniFile() = ini;
        Start();
        ui.ProcessMessages();
    }
    TForm5 *OpenDialog() {
        UserClick(Form1->chengxu);
        EXPECT_NE(Form5, nullptr);
        return Form5;
    }
    const fake::FakeWindow &List() { return ui.Window(Form5->ListView1->Handle()); }
    std::vector<std::wstring> Row(int row) { return List().rows.at(static_cast<std::size_t>(row)); }
    std::vector<std::wstring> Items(TComboBox *combo) { return ui.Window(combo->Handle()).items; }
    // The user chooses the item with this text in the combo box.
    void Choose(TComboBox *combo, const std::wstring &text) {
        const std::vector<std::wstring> items = Items(combo);
        const auto at = std::find(items.begin(), items.end(), text);
        ASSERT_NE(at, items.end()) << fake::Utf8(text);
        ui.ChooseItem(combo->Handle(), static_cast<int>(at - items.begin()));
    }
    std::wstring Chosen(TComboBox *combo) {
        const fake::FakeWindow &w = ui.Window(combo->Handle());
        return w.itemIndex < 0 ? L"" : w.items.at(static_cast<std::size_t>(w.itemIndex));
    }
};

} // namespace

TEST_F(ProgramsDialogTest, TheMenuItemShowsTheListWithEachRowsModeAndDisplay) {
    platform.displays.displays[0].modes.push_back({1024, 768, 32, 75});
    StartWith("[Programs]\r\nvgame.exe=1024x768@75:32\r\nC:\\Old\\b.exe=800x600,2\r\ngone.exe=800x600,7\r\n");
    const fake::FakeMenuItem *item = ui.FindItem(Form1->MainMenu1->Handle(), Form1->chengxu->Command());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, L"程序专用分辨率(&P)…");

    TForm5 *dialog = OpenDialog();
    EXPECT_TRUE(dialog->Showing());
    EXPECT_EQ(dialog->Caption(), L"程序专用分辨率");
    EXPECT_EQ(List().columns, (std::vector<std::wstring>{L"程序", L"显示模式", L"显示器"}));
    ASSERT_EQ(List().rows.size(), 3u);
    EXPECT_EQ(Row(0),
              (std::vector<std::wstring>{L"vgame.exe", L"1024 x 768，75 Hz，32 位", L"1  Fake Monitor"}));
    EXPECT_EQ(Row(1), (std::vector<std::wstring>{L"C:\\Old\\b.exe", L"800 x 600", L"2  Fake Monitor B"}));
    EXPECT_EQ(Row(2),
              (std::vector<std::wstring>{L"gone.exe", L"800 x 600", L"7"})); // not attached: as written

    // The first row is selected; the mode combo lists its display's modes, each once, and shows its mode.
    EXPECT_EQ(List().selectedRow, 0);
    const std::vector<plat::DisplayMode> modes = cli::SortedModes(platform.displays, L"\\\\.\\DISPLAY1");
    ASSERT_EQ(Items(dialog->ComboBox1).size(), modes.size());
    EXPECT_EQ(Items(dialog->ComboBox1).front(), L"800 x 600，60 Hz，8 位");
    EXPECT_EQ(Chosen(dialog->ComboBox1), L"1024 x 768，75 Hz，32 位");
    EXPECT_TRUE(dialog->ComboBox2->Visible()); // two displays
    EXPECT_EQ(Items(dialog->ComboBox2),
              (std::vector<std::wstring>{L"1  Fake Monitor", L"2  Fake Monitor B"}));
    EXPECT_EQ(Chosen(dialog->ComboBox2), L"1  Fake Monitor");

    // Another row: its display's list; a mode written with fields left out is none of its items.
    ui.ClickRow(dialog->ListView1->Handle(), 1);
    EXPECT_EQ(Items(dialog->ComboBox1),
              (std::vector<std::wstring>{L"800 x 600，60 Hz，32 位", L"1024 x 768，60 Hz，32 位"}));
    EXPECT_EQ(Chosen(dialog->ComboBox1), L"");
    EXPECT_EQ(Chosen(dialog->ComboBox2), L"2  Fake Monitor B");
    // A display that is not attached: nothing to choose from, but the row can still be removed.
    ui.ClickRow(dialog->ListView1->Handle(), 2);
    EXPECT_TRUE(Items(dialog->ComboBox1).empty());
    EXPECT_TRUE(dialog->Button4->Enabled());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ProgramsDialogTest, AddChangeAndRemoveRowsThenTheSectionIsWrittenAndWatched) {
    const std::string before =
        "; games\r\n[Hotkeys]\r\npreset1=Ctrl+Alt+1\r\n\r\n[Programs]\r\nold.exe=800x600\r\n"
        "keep.exe = 1024x768\r\nnot a line\r\n[Other]\r\nx=1";
    StartWith(before);
    TForm5 *dialog = OpenDialog();
    ASSERT_EQ(List().rows.size(), 2u);

    // 添加…: the file-open dialog for programs; the row is named by the file and selected, in the mode
    // in force on the primary display until a mode is chosen.
    ui.fileAnswers = {L"C:\\Games\\New Game.exe"};
    UserClick(dialog->Button3);
    const auto chooser = ui.CallsOf("ChooseFile");
    ASSERT_EQ(chooser.size(), 1u);
    EXPECT_EQ(chooser[0].target, dialog->Handle());
    EXPECT_EQ(chooser[0].text, L"添加程序|程序 (*.exe)|*.exe");
    ASSERT_EQ(List().rows.size(), 3u);
    EXPECT_EQ(Row(2),
              (std::vector<std::wstring>{L"New Game.exe", L"1280 x 800，60 Hz，32 位", L"1  Fake Monitor"}));
    EXPECT_EQ(List().selectedRow, 2);
    EXPECT_EQ(Chosen(dialog->ComboBox1), L"1280 x 800，60 Hz，32 位");
    Choose(dialog->ComboBox1, L"800 x 600，60 Hz，16 位");
    EXPECT_EQ(Row(2)[1], L"800 x 600，60 Hz，16 位");

    // The same program again (in another case) selects its row; a cancelled file dialog adds nothing.
    ui.fileAnswers = {L"D:\\elsewhere\\OLD.EXE", L""};
    UserClick(dialog->Button3);
    EXPECT_EQ(List().selectedRow, 0);
    UserClick(dialog->Button3);
    EXPECT_EQ(List().rows.size(), 3u);

    // Del in the list removes the selected row; the next one is selected then.
    ui.PressKey(dialog->ListView1->Handle(), win::VK_DELETE);
    ASSERT_EQ(List().rows.size(), 2u);
    EXPECT_EQ(Row(0)[0], L"keep.exe");
    EXPECT_EQ(List().selectedRow, 0);
    EXPECT_EQ(platform.files.replaceCalls.size(), 0u); // nothing written before 确定

    UserClick(dialog->Button1);
    EXPECT_FALSE(dialog->Showing());
    // keep.exe's line as written, the new one after the section's last line, the rest as it was.
    EXPECT_EQ(IniFile(),
              "; games\r\n[Hotkeys]\r\npreset1=Ctrl+Alt+1\r\n\r\n[Programs]\r\nkeep.exe = 1024x768\r\n"
              "not a line\r\nNew Game.exe=800x600@60:16\r\n[Other]\r\nx=1");
    EXPECT_EQ(platform.files.replaceCalls, (std::vector<std::wstring>{kIni}));
    EXPECT_TRUE(Boxes().empty());

    // The watcher has the new list: the new program switches, the removed one does not.
    platform.processes.running = {{41, L"old.exe", L"C:\\old.exe", 100}};
    Form1->ProgramTimer->Tick();
    EXPECT_TRUE(platform.displays.Changes().empty());
    platform.processes.running.push_back({42, L"new game.exe", L"C:\\Games\\New Game.exe", 110});
    Form1->ProgramTimer->Tick();
    ASSERT_EQ(platform.displays.Changes().size(), 1u);
    EXPECT_EQ(platform.displays.Changes()[0].request, (plat::ModeRequest{800, 600, 16, 60}));

    // Opened again: the list as written.
    OpenDialog();
    ASSERT_EQ(List().rows.size(), 2u);
    EXPECT_EQ(Row(1)[0], L"New Game.exe");
}

TEST_F(ProgramsDialogTest, CancelEscAndTheCloseBoxLeaveEverythingAsItWas) {
    const std::string before = "[Programs]\r\nvgame.exe=1024x768\r\n";
    enum Way { kCancel, kEsc, kCloseBox };
    for (Way way : {kCancel, kEsc, kCloseBox}) {
        SCOPED_TRACE(way);
        StartWith(before);
        TForm5 *dialog = OpenDialog();
        ui.fileAnswers = {L"C:\\x.exe"};
        UserClick(dialog->Button3);
        Choose(dialog->ComboBox1, L"800 x 600，60 Hz，8 位");
        ui.ClickRow(dialog->ListView1->Handle(), 0);
        UserClick(dialog->Button4);
        ASSERT_EQ(List().rows.size(), 1u);
        if (way == kCancel)
            UserClick(dialog->Button2);
        else if (way == kEsc) // what the dialog keys send for Esc
            ui.Deliver(dialog->Handle(), win::WM_COMMAND, win::IDCANCEL, 0);
        else
            ui.Deliver(dialog->Handle(), win::WM_CLOSE);
        EXPECT_FALSE(dialog->Showing());
        EXPECT_EQ(IniFile(), before);
        EXPECT_TRUE(platform.files.replaceCalls.empty());
        EXPECT_EQ(IniText.Text(), before);
        OpenDialog(); // the list as in the file again
        ASSERT_EQ(List().rows.size(), 1u);
        EXPECT_EQ(Row(0)[0], L"vgame.exe");
        Close();
        TearDown();
        ResetProgramState();
        platform.files.replaceCalls.clear();
    }
}

// A save that fails is reported as the other saves are; the file, the program's settings and the
// rows in the dialog stay, so that 确定 can be tried again and 取消 still takes nothing.
TEST_F(ProgramsDialogTest, AFailedSaveIsReportedAndLosesNothing) {
    const std::string before = "[Programs]\r\nvgame.exe=1024x768\r\n";
    platform.files.attributes[kIni] = fake::FakeFiles::kReadOnly;
    StartWith(before);
    TForm5 *dialog = OpenDialog();
    UserClick(dialog->Button4);
    UserClick(dialog->Button1);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{
                           L"无法保存设置文件 C:\\Vorlen\\Vorlen.ini：文件是只读的。原文件保持不变。"}));
    EXPECT_EQ(IniFile(), before);
    EXPECT_EQ(IniText.Text(), before);
    EXPECT_TRUE(dialog->Showing());
    EXPECT_TRUE(List().rows.empty());
    platform.files.attributes[kIni] = 0;
    UserClick(dialog->Button1);
    EXPECT_EQ(IniFile(), "[Programs]\r\n");
    EXPECT_FALSE(dialog->Showing());
}

TEST_F(ProgramsDialogTest, AnotherDisplayForARowAndOneDisplayWithoutTheChoice) {
    StartWith("[Programs]\r\nvgame.exe=1280x800@60:32\r\nother.exe=800x600@60:32\r\n");
    TForm5 *dialog = OpenDialog();
    // 1280 x 800 is not offered on display 2: the row takes the mode in force there.
    Choose(dialog->ComboBox2, L"2  Fake Monitor B");
    EXPECT_EQ(Row(0),
              (std::vector<std::wstring>{L"vgame.exe", L"1024 x 768，60 Hz，32 位", L"2  Fake Monitor B"}));
    EXPECT_EQ(Chosen(dialog->ComboBox1), L"1024 x 768，60 Hz，32 位");
    // 800 x 600 is: it stays. And back to the primary display, which is written as none.
    ui.ClickRow(dialog->ListView1->Handle(), 1);
    Choose(dialog->ComboBox2, L"2  Fake Monitor B");
    EXPECT_EQ(Row(1)[1], L"800 x 600，60 Hz，32 位");
    UserClick(dialog->Button1);
    EXPECT_EQ(IniFile(), "[Programs]\r\nvgame.exe=1024x768@60:32," + Utf8FromWide(kSecondId) +
                             "\r\nother.exe=800x600@60:32," + Utf8FromWide(kSecondId) + "\r\n");
    OpenDialog();
    Choose(dialog->ComboBox2, L"1  Fake Monitor");
    UserClick(dialog->Button1);
    EXPECT_EQ(IniFile(), "[Programs]\r\nvgame.exe=1024x768@60:32\r\nother.exe=800x600@60:32," +
                             Utf8FromWide(kSecondId) + "\r\n");
    Close();
    TearDown();
    ResetProgramState();

    platform.displays.displays.pop_back();
    StartWith("[Programs]\r\nvgame.exe=1280x800@60:32\r\n");
    EXPECT_FALSE(OpenDialog()->ComboBox2->Visible());
    EXPECT_FALSE(Form5->Label2->Visible());
}

TEST_F(ProgramsDialogTest, TheFirstProgramAddedStartsTheWatchingAndTheTrayItem) {
    StartWith("[Hotkeys]\r\npreset1=Ctrl+Alt+1\r\n");
    EXPECT_EQ(Form1->zanting, nullptr);
    TForm5 *dialog = OpenDialog();
    EXPECT_TRUE(List().rows.empty());
    EXPECT_FALSE(dialog->Button4->Enabled());
    EXPECT_FALSE(dialog->ComboBox1->Enabled());
    ui.fileAnswers = {L"C:\\Games\\vgame.exe"};
    UserClick(dialog->Button3);
    EXPECT_TRUE(dialog->Button4->Enabled());
    Choose(dialog->ComboBox1, L"1024 x 768，60 Hz，32 位");
    UserClick(dialog->Button1);
    EXPECT_EQ(IniFile(), "[Hotkeys]\r\npreset1=Ctrl+Alt+1\r\n\r\n[Programs]\r\nvgame.exe=1024x768@60:32\r\n");
    EXPECT_NE(Form1->zanting, nullptr);
    ui.ProcessMessages(); // the watching starts as at start
    ASSERT_NE(Form1->ProgramTimer, nullptr);
}

TEST_F(ProgramsDialogTest, ANameTheFileCannotHoldIsRefused) {
    StartWith("");
    TForm5 *dialog = OpenDialog();
    for (const wchar_t *path : {L"C:\\a=b.exe", L"C:\\;game.exe", L"C:\\[x].exe"}) {
        ui.fileAnswers = {path};
        UserClick(dialog->Button3);
    }
    EXPECT_TRUE(List().rows.empty());
    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Boxes()[0], L"无法添加这个程序：程序名中不能有“=”，也不能以“;”或“[”开头。");
}

TEST_F(ProgramsDialogTest, KeyboardTabOrderEnterAndDel) {
    StartWith("");
    TForm5 *dialog = OpenDialog();
    EXPECT_TRUE(dialog->Button1->Default()); // Enter
    const TControl *order[] = {dialog->ListView1, dialog->ComboBox1, dialog->ComboBox2, dialog->Button3,
                               dialog->Button4,   dialog->Button1,   dialog->Button2};
    for (std::size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(order[i - 1]->TabOrder(), order[i]->TabOrder()) << i;
    // Del with no row selected does nothing.
    ui.PressKey(dialog->ListView1->Handle(), win::VK_DELETE);
    EXPECT_TRUE(Boxes().empty());
}
