// The main window's command table and options, the custom resolution dialog, the Help menu and the
// About box.
#include "AppFixture.h"

#include "BuildInfo.h"
#include "classlib/SysUtils.h"
#include "platform/Messages.h"

#include <algorithm>

// ---- Command table -------------------------------------------------------------------------

TEST_F(AppTest, MenusHoldTheirItemsInOrder) {
    Start();
    // Reads one level only: an item with a submenu would give just its own caption. Separators
    // come back as "-", so the expected lists fix their places too, and an extra, missing or moved
    // item fails the comparison.
    auto captions = [](TMenuItem *menu) {
        std::vector<std::wstring> out;
        for (TMenuItem *item : menu->Items())
            out.push_back(item->Caption());
        return out;
    };
    std::vector<std::wstring> top;
    for (TMenuItem *item : Form1->MainMenu1->Items()->Items())
        top.push_back(item->Caption());
    EXPECT_EQ(top, (std::vector<std::wstring>{L"文件", L"颜色质量", L"选项", L"帮助"}));
    EXPECT_EQ(captions(Form1->N18),
              (std::vector<std::wstring>{L"黑白两色", L"-", L"  16色", L"-", L"  256色", L"-", L"真彩色 16位",
                                         L"-", L"真彩色 24位", L"-", L"真彩色 32位"}));
    EXPECT_EQ(captions(Form1->N6),
              (std::vector<std::wstring>{L"帮助", L"个人介绍", L"-", L"Tessaloon_用户反馈表", L"-", L"关于",
                                         L"-", L"接受定做软件", L"-", L"欢迎给我来信"}));
    EXPECT_EQ(captions(Form1->PopupMenu1->Items()),
              (std::vector<std::wstring>{L"恢复系统原来的设置", L"-", L"800 * 600", L"-", L"1024 * 768", L"-",
                                         L"1280 * 800", L"-", L"自定义 1024 * 600", L"-", L"自定义 800 * 480",
                                         L"-", L"退出"}));
}

TEST_F(AppTest, OptionItemsStartTickedAndToggleOnlyTheirTick) {
    platform.files.files.clear(); // no load: the ticks are the window's own
    Start();
    for (TMenuItem *item : {Form1->tuicuzidonghuifu, Form1->tuicuhuifuyanse, Form1->gengaiqueren}) {
        SCOPED_TRACE(item->Name);
        EXPECT_TRUE(item->Checked());
        // Cleared for each item, so the two emptiness checks below cover just the two clicks on
        // this item. The second click also puts the tick back, which leaves the options as they
        // were for the next item.
        platform.displays.calls.clear();
        platform.boxes.shown.clear();
        UserClick(item);
        EXPECT_FALSE(item->Checked());
        UserClick(item);
        EXPECT_TRUE(item->Checked());
        EXPECT_TRUE(platform.displays.calls.empty());
        EXPECT_TRUE(platform.boxes.shown.empty());
    }
    // A click on a colour item can be refused, as 2 colours is in the tray record tests. With
    // AutoCheck the item would change its tick on the click itself, whatever became of the switch.
    for (TMenuItem *item : {Form1->cl2, Form1->clzen16})
        EXPECT_FALSE(item->AutoCheck());
}

TEST_F(AppTest, TrayClickHidesAndRestoresTheWindowInFront) {
    Start();
    Form1->Show();
    EXPECT_FALSE(Application->IsMinimized());
    // The handler is called directly with a null sender, so it has to work without looking at who
    // sent the click. The next test takes the route through the shell's message instead.
    Form1->TrayIcon1Click(nullptr);
    EXPECT_TRUE(Application->IsMinimized());
    EXPECT_FALSE(ui.IsVisible(Form1->Handle()));
    EXPECT_FALSE(ui.IsVisible(Application->Handle())); // no taskbar button while in the tray
    // Drops what hiding the window recorded, so a SetForegroundWindow call found below can come
    // only from the second click.
    ui.ClearCalls();
    Form1->TrayIcon1Click(nullptr);
    EXPECT_FALSE(Application->IsMinimized());
    EXPECT_TRUE(ui.IsVisible(Form1->Handle()));
    // The main window, not only the zero-size application window, comes to the foreground.
    bool formInFront = false;
    // Bringing the program back may raise more than one window. One call for the main window is
    // enough here, and its place among the others is not checked.
    for (const auto &call : ui.CallsOf("SetForegroundWindow"))
        formInFront = formInFront || call.target == Form1->Handle();
    EXPECT_TRUE(formInFront);
}

// The record the shell gets names the tray icon's window and message 1025; that message, sent as the
// shell sends it, reaches the tray icon: a left click hides the window to the tray, a right click opens
// the tray menu, whose commands run.
TEST_F(AppTest, TheShellsTrayNotificationsReachTheTrayIcon) {
    Start();
    Form1->Show();
    TTrayIcon *tray = Form1->TrayIcon1;
    tray->SetHide(false);
    ASSERT_FALSE(platform.shell.notifies.empty());
    const plat::NotifyIconRecord &record = platform.shell.notifies.back().record;
    // The size ends after a 64-character tip. With 4-byte pointers six 4-byte fields come first:
    // 24 + 128 = 152. With 8-byte pointers the window and icon handles grow and are aligned, so
    // the tip starts at 40: 40 + 128 = 168.
    EXPECT_EQ(record.cbSize, sizeof(void *) == 8 ? 168u : 152u); // NOTIFYICONDATAW_V1_SIZE
    EXPECT_EQ(record.hWnd, tray->Handle());
    EXPECT_EQ(record.uCallbackMessage, 1025u);
    const auto notify = [&](std::intptr_t mouseMessage) {
        // In this form of the callback wParam carries the icon's id and lParam the mouse message.
        // Both the window and the id are taken from the record, so the message goes where the
        // program asked the shell to send it.
        ui.Deliver(record.hWnd, 1025, record.uID, mouseMessage);
    };
    constexpr std::intptr_t kLeftDown = 513, kLeftUp = 514, kRightDown = 516, kRightUp = 517;

    notify(kLeftDown);
    notify(kLeftUp);
    EXPECT_TRUE(Application->IsMinimized());
    EXPECT_FALSE(ui.IsVisible(Form1->Handle()));

    ui.ClearCalls();
    // The fake has no user to pick an item, so the choice is queued before the right click: the
    // menu is tracked while that notification is being handled, and an answer queued afterwards
    // would come too late. Here it is the command of ccc1, which sets 1024x768.
    ui.popupAnswers = {Form1->ccc1->Command()};
    notify(kRightDown);
    notify(kRightUp);
    const auto tracks = ui.CallsOf("TrackPopupMenu");
    // Both halves of the right click were delivered, so opening the menu on the press as well as
    // on the release would give two calls and fail here.
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].target, plat::HandleValue(Form1->PopupMenu1->Handle()));
    // Then a null message to the menu's owner, so that the system switches tasks properly afterwards.
    const auto track = std::find_if(ui.calls.begin(), ui.calls.end(),
                                    [](const fake::UiCall &c) { return c.op == "TrackPopupMenu"; });
    // The search starts at the menu call and not at the beginning of the list, so a null message
    // posted before the menu opened does not count.
    const auto null = std::find_if(track, ui.calls.end(), [](const fake::UiCall &c) {
        return c.op == "PostMessage" && c.args[0] == win::WM_NULL;
    });
    ASSERT_NE(null, ui.calls.end());
    // The recorded call has the menu as its target, so the window that owns the menu is read from
    // its arguments instead.
    EXPECT_EQ(null->target, static_cast<plat::WindowHandle>(tracks[0].args[2]));
    EXPECT_EQ(platform.displays.Current(0), Mode(1024, 768, 32));
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"当前屏幕分辨率设置为：1024*768"}));
}

// ---- Custom resolution dialog --------------------------------------------------------------

TEST_F(AppTest, KeyFilterPassesDigitsAndBackspaceOnly) {
    Start();
    // Backspace, code 8, is the one control code let through; 13, 3, 22 and 24 come back as 0,
    // which swallows the key. The full-width nine is a digit to Unicode but must be refused, so a
    // test for digits in the wide sense would fail here.
    const std::vector<std::pair<wchar_t, bool>> cases = {
        {L'0', true}, {L'5', true}, {L'9', true}, {8, true},   {L'-', false}, {L' ', false},  {L'a', false},
        {13, false},  {3, false},   {22, false},  {24, false}, {L'+', false}, {L'９', false}, {L'$', false}};
    for (auto [key, passes] : cases) {
        SCOPED_TRACE(static_cast<int>(key));
        for (TEdit *edit : {Form2->Edit1, Form2->Edit2})
            EXPECT_EQ(edit->KeyPress(key), passes ? key : 0);
    }
}

TEST_F(AppTest, OpeningFillsTheDialogForItsPreset) {
    Start();
    UserClick(Form1->BitBtn2);
    // EditSlot is what ties the one dialog to the two presets: opening sets it to 1 or 2, and OK
    // uses it to choose where the numbers go.
    EXPECT_EQ(EditSlot, 2);
    EXPECT_EQ(Form2->StaticText1->Caption(), L"自定义屏幕分辨率 #2");
    EXPECT_EQ(Form2->Edit1->Text(), L"800");
    EXPECT_EQ(Form2->Edit2->Text(), L"480");
    EXPECT_TRUE(Form2->Visible());
    Form2->Edit1->SetText(L"1");
    UserClick(Form1->BitBtn1); // refilled for preset 1, what was typed is lost
    EXPECT_EQ(EditSlot, 1);
    EXPECT_EQ(Form2->StaticText1->Caption(), L"自定义屏幕分辨率 #1");
    EXPECT_EQ(Form2->Edit1->Text(), L"1024");
    EXPECT_EQ(Form2->Edit2->Text(), L"600");
}

namespace {

// The flag stored decides which of the later fields count. When it is true, w, h and caption are
// compared and error stays null; when it is false, error is the expected box text and the rest is
// not read.
struct DialogCase {
    std::wstring width, height;
    bool stored;
    std::int32_t w, h;
    const wchar_t *caption; // of the preset's button and tray item once stored
    const wchar_t *error;   // default error report text, or a refusal message, or null
};

// Numbers follow Pascal's rules: leading blanks and zeros are accepted, and $1E0 is hexadecimal,
// 1*256 + 14*16 + 0 = 480. A minus sign is dropped, so -1024 is stored as 1024, while -0 is still
// zero and refused. 4294967296 is 2^32, too large for 32 bits; it has to fail as a number, since
// wrapping round to 0 would bring up the other message.
const DialogCase kDialogCases[] = {
    {L"1280", L"720", true, 1280, 720, L"自定义 1280 * 720", nullptr},
    {L"00800", L"600", true, 800, 600, L"自定义 800 * 600", nullptr},
    {L"-1024", L"768", true, 1024, 768, L"自定义 1024 * 768", nullptr},
    {L" 640", L"$1E0", true, 640, 480, L"自定义 640 * 480", nullptr},
    {L"0", L"600", false, 0, 0, nullptr, L"宽度和高度都必须大于0，请重新输入。"},
    {L"1024", L"-0", false, 0, 0, nullptr, L"宽度和高度都必须大于0，请重新输入。"},
    {L"", L"600", false, 0, 0, nullptr, L"'' is not a valid integer value."},
    {L"1280", L"", false, 0, 0, nullptr, L"'' is not a valid integer value."},
    {L"12a", L"600", false, 0, 0, nullptr, L"'12a' is not a valid integer value."},
    {L"1280", L"4294967296", false, 0, 0, nullptr, L"'4294967296' is not a valid integer value."},
};

// GoogleTest finds this function through the namespace of DialogCase, so it has to stay beside the
// struct. Each wide character is narrowed on its own, which keeps the text intact as long as the
// cases' widths and heights are plain ASCII.
void PrintTo(const DialogCase &c, std::ostream *os) {
    *os << '"' << std::string(c.width.begin(), c.width.end()) << "\" / \""
        << std::string(c.height.begin(), c.height.end()) << '"';
}

class DialogOk : public AppTest, public ::testing::WithParamInterface<DialogCase> {};

} // namespace

TEST_P(DialogOk, StoresBothNumbersOrNeither) {
    const DialogCase &c = GetParam();
    Start();
    UserClick(Form1->BitBtn1);
    // SetText puts the text in without passing KeyPress, which is how signs, blanks, letters and $
    // reach the conversion although the key filter refuses them.
    Form2->Edit1->SetText(c.width);
    Form2->Edit2->SetText(c.height);
    // Opening the dialog is done by now, so from here on the display calls and the settings file
    // show the effect of OK alone.
    platform.displays.calls.clear();
    const std::string fileBefore = SetFile();
    UserClick(Form2->Button1);
    if (c.stored) {
        EXPECT_EQ(CustomWidth1, c.w);
        EXPECT_EQ(CustomHeight1, c.h);
        EXPECT_EQ(Form1->Button5->Caption(), c.caption);
        EXPECT_EQ(Form1->zidinyi_t1->Caption(), c.caption);
        EXPECT_FALSE(Form2->Visible());
        EXPECT_TRUE(Boxes().empty());
    } else {
        // Both numbers must be valid before either is stored. With 1280 and an empty height the
        // width alone would convert, yet preset 1 has to stay at 1024 by 600.
        EXPECT_EQ(CustomWidth1, 1024);
        EXPECT_EQ(CustomHeight1, 600);
        EXPECT_EQ(Form1->Button5->Caption(), L"自定义 1024 * 600");
        EXPECT_EQ(Form1->zidinyi_t1->Caption(), L"自定义 1024 * 600");
        // A refused entry leaves the dialog open, so the text can be corrected and OK pressed
        // again.
        EXPECT_TRUE(Form2->Visible());
        EXPECT_EQ(Boxes(), (std::vector<std::wstring>{c.error}));
    }
    // Preset 2 is never touched; neither the display nor the file changes.
    EXPECT_EQ(Form1->Button6->Caption(), L"自定义 800 * 480");
    // Its height is not compared on its own, but the button caption checked above holds both
    // numbers.
    EXPECT_EQ(CustomWidth2, 800);
    EXPECT_TRUE(platform.displays.calls.empty());
    EXPECT_EQ(SetFile(), fileBefore);
}

// Runs the test once for each row of the table, so a new input needs only a new row.
INSTANTIATE_TEST_SUITE_P(Typed, DialogOk, ::testing::ValuesIn(kDialogCases));

// Reopened for the other preset before OK: OK stores into the preset it was opened for last.
TEST_F(AppTest, OkAfterReopeningForTheOtherPresetStoresIntoThatOne) {
    Start();
    UserClick(Form1->BitBtn1);
    Form2->Edit1->SetText(L"1280");
    Form2->Edit2->SetText(L"720");
    UserClick(Form1->BitBtn2);
    Form2->Edit1->SetText(L"640");
    Form2->Edit2->SetText(L"480");
    UserClick(Form2->Button1);
    EXPECT_EQ(CustomWidth2, 640);
    EXPECT_EQ(CustomHeight2, 480);
    EXPECT_EQ(Form1->Button6->Caption(), L"自定义 640 * 480");
    EXPECT_EQ(Form1->zidinyi_t2->Caption(), L"自定义 640 * 480");
    // The 1280 and 720 typed for preset 1 were never confirmed. Reopening the dialog overwrote
    // them, so they must turn up in neither preset.
    EXPECT_EQ(CustomWidth1, 1024);
    EXPECT_EQ(CustomHeight1, 600);
    EXPECT_EQ(Form1->Button5->Caption(), L"自定义 1024 * 600");
    EXPECT_FALSE(Form2->Visible());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AppTest, ConversionErrorIsTheDefaultErrorReport) {
    Start();
    UserClick(Form1->BitBtn1);
    Form2->Edit1->SetText(L"abc");
    UserClick(Form2->Button1);
    // The table above checks the texts of the conversion errors; this test pins the title and the
    // error icon, which Boxes() does not compare.
    ASSERT_EQ(platform.boxes.shown.size(), 1u);
    EXPECT_EQ(platform.boxes.shown[0].caption, kAppTitle);
    EXPECT_EQ(platform.boxes.shown[0].flags, win::MB_OK | win::MB_ICONERROR);
}

TEST_F(AppTest, EditedPresetAppliesAtOnce) {
    Start();
    UserClick(Form1->BitBtn1);
    Form2->Edit1->SetText(L"1280");
    Form2->Edit2->SetText(L"720");
    UserClick(Form2->Button1);
    // The tray item has to use the preset's numbers as they are at the click, not as they were at
    // start. The colour depth is not part of a preset, so it stays at 32 bits.
    UserClick(Form1->zidinyi_t1);
    EXPECT_EQ(platform.displays.Current(0), Mode(1280, 720, 32));
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"当前屏幕分辨率设置为：1280*720"}));
}

TEST_F(AppTest, CancelStoresNothing) {
    Start();
    UserClick(Form1->BitBtn2);
    Form2->Edit1->SetText(L"1280");
    UserClick(Form2->Button2);
    EXPECT_FALSE(Form2->Visible());
    EXPECT_EQ(CustomWidth2, 800);
    // Reopening fills the fields from the stored preset again. The cancelled 1280 would show up
    // here if it had been kept anywhere.
    UserClick(Form1->BitBtn2);
    EXPECT_EQ(Form2->Edit1->Text(), L"800");
}

TEST_F(AppTest, InternalErrorWhenNoPresetIsBeingEdited) {
    Start();
    // Shown directly, because the two preset buttons would set EditSlot to 1 or 2. The value 0
    // stands for no preset, a state those buttons cannot produce.
    Form2->Show();
    EditSlot = 0;
    UserClick(Form2->Button1);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"对不起，程序内部错误，无法执行操作"}));
    EXPECT_EQ(platform.boxes.shown[0].caption, L"出错");
    // Unlike a wrong number, this error closes the dialog: correcting the text could not help
    // while there is no preset to store into.
    EXPECT_FALSE(Form2->Visible());
}

// ---- Help menu -----------------------------------------------------------------------------

// The start directory: a folder, or a drive's root, whose paths hold two backslashes after the drive;
// the messages show them so. Each with the help documents' folder as the messages show it.
struct HelpFolder {
    const wchar_t *startDir;
    const wchar_t *helpDir;
};
// Without this GoogleTest would print the struct's raw bytes, which are two pointers and say
// nothing about the folder.
void PrintTo(const HelpFolder &c, std::ostream *os) {
    *os << testing::PrintToString(std::wstring(c.startDir));
}
class HelpDocuments : public AppTest, public ::testing::WithParamInterface<HelpFolder> {};

TEST_P(HelpDocuments, OpenMaximisedOrAreReportedMissing) {
    const std::wstring startDir = GetParam().startDir;
    const std::wstring helpDir = GetParam().helpDir;
    struct Case {
        // A pointer to member lets the table be built before Start; the menu item itself is looked
        // up in Form1 at each click.
        TMenuItem *TForm1::*item;
        const wchar_t *document;
    };
    const std::vector<Case> cases = {
        {&TForm1::N7, L"帮助.txt"}, {&TForm1::N8, L"个人介绍.txt"}, {&TForm1::N28, L"接受定做软件.txt"}};
    // Has to be set before Start, as the help paths are built on the directory the program was
    // started in.
    platform.files.currentDir = startDir;
    Start();
    for (const auto &c : cases) {
        const std::wstring path = helpDir + c.document;
        // Makes the document missing whatever the fixture holds, so each item is tried first
        // without its file and then with it, in the same run of the program.
        platform.files.files.erase(path);
        platform.shell.executes.clear();
        platform.boxes.shown.clear();
        UserClick((Form1->*c.item));
        EXPECT_TRUE(platform.shell.executes.empty());
        EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"文件不存在  " + path}));
        EXPECT_EQ(platform.boxes.shown[0].caption, kAppTitle);

        platform.files.files[path] = "text";
        platform.boxes.shown.clear();
        UserClick((Form1->*c.item));
        ASSERT_EQ(platform.shell.executes.size(), 1u);
        EXPECT_EQ(platform.shell.executes[0].verb, L"open");
        EXPECT_EQ(platform.shell.executes[0].file, path);
        // 3 is SW_SHOWMAXIMIZED, the maximised window the test's name asks for.
        EXPECT_EQ(platform.shell.executes[0].showCmd, 3);
        EXPECT_EQ(platform.shell.executes[0].parent, Form1->Handle());
        EXPECT_TRUE(Boxes().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(StartDirs, HelpDocuments,
                         ::testing::Values(HelpFolder{L"C:\\Vorlen", L"C:\\Vorlen\\帮助\\"},
                                           HelpFolder{L"D:\\", L"D:\\\\帮助\\"}),
                         [](const ::testing::TestParamInfo<HelpFolder> &info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the paths cannot serve. A third folder needs a name of
                             // its own here: everything after the first is called DriveRoot, and
                             // duplicate names are rejected.
                             return info.index == 0 ? "Folder" : "DriveRoot";
                         });

TEST_F(AppTest, FeedbackToolStartsFromItsOwnFolder) {
    Start();
    // The three steps build on each other in one run: no folder, then the folder without the tool,
    // then both. The current directory is checked after each, because it belongs to the whole
    // process and must not stay in the tool's folder.
    const std::wstring folder = L"C:\\Vorlen\\Tessaloon_用户反馈表v1.0";
    const std::wstring tool = folder + L"\\Tessaloon_用户反馈表v1.0.exe";

    // No folder: only the error box, the current directory stays.
    UserClick(Form1->N25);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"文件夹 Tessaloon_用户反馈表v1.0不存在，请手工启动"}));
    EXPECT_EQ(platform.boxes.shown[0].caption, L"出错");
    EXPECT_EQ(platform.files.currentDir, L"C:\\Vorlen");

    // Folder without the tool: the plain message with the tool's path; back in the start directory.
    platform.files.folders.push_back(folder);
    platform.boxes.shown.clear();
    UserClick(Form1->N25);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"文件不存在  " + tool}));
    EXPECT_EQ(platform.files.currentDir, L"C:\\Vorlen");

    // The tool starts with its folder as the current directory.
    platform.files.files[tool] = "MZ";
    platform.boxes.shown.clear();
    UserClick(Form1->N25);
    ASSERT_EQ(platform.shell.executes.size(), 1u);
    EXPECT_EQ(platform.shell.executes[0].file, tool);
    EXPECT_EQ(platform.shell.executes[0].showCmd, 1);
    // This is the directory at the moment of the start, while the next check reads the one left
    // afterwards. Together they show that the program moves into the tool's folder just for the
    // start and then goes back.
    EXPECT_EQ(platform.shell.executes[0].currentDir, folder);
    EXPECT_EQ(platform.files.currentDir, L"C:\\Vorlen");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AppTest, SuggestionMessage) {
    Start();
    UserClick(Form1->N15);
    ASSERT_EQ(platform.boxes.shown.size(), 1u);
    EXPECT_EQ(platform.boxes.shown[0].text, L"欢迎给我来信提出建议，我会感激你的哦!");
    EXPECT_EQ(platform.boxes.shown[0].caption, L"欢迎给我来信");
    // MB_OK alone, with no icon flag, unlike the box for a conversion error.
    EXPECT_EQ(platform.boxes.shown[0].flags, win::MB_OK);
}

// ---- About box -----------------------------------------------------------------------------

TEST_F(AppTest, AboutShowsOneBoxFromTheMenuAndTheHeading) {
    Start();
    EXPECT_FALSE(AboutBox->Visible());
    UserClick(Form1->N13);
    EXPECT_TRUE(AboutBox->Visible());
    UserClick(AboutBox->OKButton);
    EXPECT_FALSE(AboutBox->Visible());
    // The heading is a second way to the same box. The menu is then used while the box is already
    // open, which must leave it showing and do no harm.
    UserDblClick(Form1->zuLabel1);
    EXPECT_TRUE(AboutBox->Visible());
    UserClick(Form1->N13);
    EXPECT_TRUE(AboutBox->Visible());
    // Closing the About box with OK hides that window alone; the program goes on running.
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(AppTest, AboutLabelsCopyAndOpen) {
    Start();
    const std::wstring mail = buildinfo::MailAddress;
    const std::wstring web = buildinfo::WebAddress;

    UserDblClick(AboutBox->zuLabel1);
    EXPECT_EQ(platform.clipboard.text, L"Vorlen屏幕分辨率设置v2.1");
    UserDblClick(AboutBox->Version);
    EXPECT_EQ(platform.clipboard.text, buildinfo::AuthorLine);
    EXPECT_TRUE(platform.shell.executes.empty());

    // A double click is preceded by a click.
    auto doubleClick = [](TControl *c) {
        UserClick(c);
        UserDblClick(c);
    };
    doubleClick(AboutBox->Copyright);
    // A real double click on the web line reaches both handlers, so the address is opened twice,
    // and the test holds the program to that number.
    ASSERT_EQ(platform.shell.executes.size(), 2u);
    for (const auto &e : platform.shell.executes) {
        EXPECT_EQ(e.file, web);
        EXPECT_EQ(e.verb, L"open");
        EXPECT_EQ(e.showCmd, 1);
        EXPECT_EQ(e.parent, AboutBox->Handle());
    }
    // Emptied so that what is found below can come only from the mail line. There the click copies
    // and the double click opens, so the same pair of events gives one start and not two.
    platform.shell.executes.clear();
    platform.clipboard.text.clear();
    doubleClick(AboutBox->Comments);
    EXPECT_EQ(platform.clipboard.text, mail);
    ASSERT_EQ(platform.shell.executes.size(), 1u);
    EXPECT_EQ(platform.shell.executes[0].file, L"mailto:" + mail);
    EXPECT_EQ(AboutBox->Comments->Caption(), L"邮件：" + mail + L"  （双击打开，单击复制）");
    EXPECT_EQ(AboutBox->Copyright->Caption(), L"网站：" + web);
}

TEST_F(AppTest, LockedClipboardIsReportedAndKeepsItsText) {
    Start();
    // The old text shows whether a failed copy touched the clipboard: it must still be there after
    // the error.
    platform.clipboard.text = L"before";
    platform.clipboard.locked = true;
    AboutBox->Show();
    UserDblClick(AboutBox->zuLabel1);
    EXPECT_EQ(platform.clipboard.text, L"before");
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"Cannot open clipboard."}));
    EXPECT_TRUE(AboutBox->Visible());
}

// ---- Windows made when first needed --------------------------------------------------------

namespace {
// Every control of the form, at any depth.
std::vector<TControl *> AllControls(TWinControl *container) {
    // Parents come before the controls placed on them, and the container itself is not in the
    // list. A control that cannot hold others fails the cast to TWinControl and ends the recursion
    // there.
    std::vector<TControl *> out;
    for (TControl *c : container->Controls()) {
        out.push_back(c);
        if (auto *inner = dynamic_cast<TWinControl *>(c))
            for (TControl *d : AllControls(inner))
                out.push_back(d);
    }
    return out;
}
} // namespace

TEST_F(AppTest, TheDialogAndTheAboutBoxGetTheirWindowsAtTheirFirstShowing) {
    Start();
    EXPECT_TRUE(Form1->HandleAllocated());
    EXPECT_TRUE(ui.CallsOf("LoadJpegResource").empty()); // the About picture is not decoded at start
    const std::vector<std::pair<TForm *, std::wstring>> forms = {{Form2, L"自定义设置"},
                                                                 {AboutBox, L"About"}};
    for (const auto &[form, caption] : forms) {
        SCOPED_TRACE(form->Name);
        // Checked before anything asks this form for its handle, so that the test itself cannot be
        // what brings the window into being.
        EXPECT_FALSE(form->HandleAllocated());
        for (TControl *c : AllControls(form))
            EXPECT_FALSE(c->HandleAllocated());

        form->Show();
        // Stops the test here if there is no window, since the checks below look it up by its
        // handle.
        ASSERT_TRUE(form->HandleAllocated());
        EXPECT_EQ(ui.Window(form->Handle()).text, caption);
        EXPECT_TRUE(ui.IsVisible(form->Handle()));
        EXPECT_EQ(ui.Window(form->Handle()).parent, Application->Handle()); // owned as before
        for (TControl *c : AllControls(form))
            EXPECT_TRUE(c->HandleAllocated()) << c->Name;

        // Made once: hidden and shown again, the form keeps its window.
        const plat::WindowHandle window = form->Handle();
        form->Hide();
        EXPECT_FALSE(ui.IsVisible(window));
        form->Show();
        EXPECT_EQ(form->Handle(), window);
        EXPECT_TRUE(ui.IsVisible(window));
    }
    // The About picture is decoded when its control is first painted, and only then.
    EXPECT_TRUE(ui.CallsOf("LoadJpegResource").empty());
    // Painted twice on purpose: one decoding for two paints shows that the picture is kept after
    // the first.
    ui.PaintWindow(AboutBox->ProgramIcon->Handle());
    ui.PaintWindow(AboutBox->ProgramIcon->Handle());
    EXPECT_EQ(ui.CallsOf("LoadJpegResource").size(), 1u);
}

TEST_F(AppTest, TheDialogShowsTheTextsSetWhileItHadNoWindow) {
    Start();
    UserClick(Form1->BitBtn2); // the second preset's dialog: filled, then shown for the first time
    ASSERT_TRUE(Form2->HandleAllocated());
    // Read from the window layer and not from the controls, so this shows that the texts set
    // earlier were handed over when the windows were created.
    EXPECT_EQ(ui.GetText(Form2->StaticText1->Handle()), L"自定义屏幕分辨率 #2");
    EXPECT_EQ(ui.GetText(Form2->Edit1->Handle()), L"800");
    EXPECT_EQ(ui.GetText(Form2->Edit2->Handle()), L"480");
}

// The taskbar button is the application window's. A taskbar that looks at the windows again when one
// activates (Wine's does) shows it only if the application window is visible before the main window
// shows and activates; shown after it, the button stays away until some other window opens.
TEST_F(AppTest, TheApplicationWindowShowsWithoutActivatingBeforeTheMainWindow) {
    Start();
    ui.ClearCalls();
    // Queued before Run, because Run does not return until the program ends; the checks therefore
    // have to be made from inside its message loop.
    ui.loopActions.push_back([this] {
        std::vector<plat::WindowHandle> shown;
        std::vector<std::int64_t> commands;
        // Hiding calls are skipped and the rest keep their order, so the lists hold the windows in
        // the order they were shown. Exactly two are expected, the application window and then the
        // main window.
        for (const auto &call : ui.CallsOf("ShowWindow"))
            if (call.args[0] != win::SW_HIDE) {
                shown.push_back(call.target);
                commands.push_back(call.args[0]);
            }
        EXPECT_EQ(shown, (std::vector<plat::WindowHandle>{Application->Handle(), Form1->Handle()}));
        ASSERT_EQ(commands.size(), 2u);
        EXPECT_TRUE(commands[0] == win::SW_SHOWNA || commands[0] == win::SW_SHOWNOACTIVATE)
            << "the main window keeps the activation: " << commands[0];
        EXPECT_TRUE(ui.IsVisible(Application->Handle())); // the taskbar button is there
        EXPECT_TRUE(ui.IsVisible(Form1->Handle()));
        // Closing the main window ends the message loop, which lets Run return and the test
        // finish.
        Form1->Perform(win::WM_CLOSE);
    });
    Application->Run();
}

// ---- What a paint asks of the display ------------------------------------------------------

TEST_F(AppTest, EachPaintOfTheHeadingAsksAtMost249NearestColours) {
    Start();
    Form1->Show();
    // The limit holds for every paint on its own, so a repeated paint is measured as well as the
    // first.
    for (int paint = 1; paint <= 2; ++paint) {
        SCOPED_TRACE(paint);
        fake::FakeCanvas *canvas = ui.PaintWindow(Form1->zuLabel1->Handle());
        ASSERT_NE(canvas, nullptr);
        const std::size_t queries = canvas->Of("NearestColor").size();
        EXPECT_GT(queries, 0u); // the gradient is drawn with the device's colours
        EXPECT_LE(queries, 249u);
    }
}

// ---- Layout --------------------------------------------------------------------------------

namespace {

// A window of the layout as the window layer has it: kind, rectangle in its parent, text, and the
// windows placed on it, in creation (tab) order. Tooltip windows are left out.
struct Placed {
    plat::WindowKind kind;
    int x, y, width, height;
    std::wstring text;
    std::vector<Placed> children;
    // Compares all the fields and, through the vector, the children at every depth, in order. One
    // comparison thus covers a whole window.
    bool operator==(const Placed &) const = default;
};

// Used by GoogleTest when a comparison fails. Just the printed text is cut to 12 characters to
// keep the nested output readable; the comparison uses the full text.
std::ostream &operator<<(std::ostream &out, const Placed &p) {
    out << "{kind " << static_cast<int>(p.kind) << ", " << p.x << ", " << p.y << ", " << p.width << ", "
        << p.height << ", \""
        << std::string(p.text.begin(), p.text.begin() + std::min<std::size_t>(p.text.size(), 12)) << "\"";
    for (const Placed &c : p.children)
        out << " " << c;
    return out << "}";
}

// Calls itself for the windows on each child, so a window with none ends the recursion with an
// empty list. It reads the fake window layer and not the controls, so a control that never got its
// window would be missing from the result.
std::vector<Placed> PlacedOn(fake::FakeUi &ui, plat::WindowHandle parent) {
    std::vector<Placed> out;
    for (plat::WindowHandle child : ui.Children(parent)) {
        const fake::FakeWindow &w = ui.Window(child);
        if (w.params.kind == plat::WindowKind::Tooltip)
            continue;
        out.push_back({w.params.kind, w.x, w.y, w.width, w.height, w.text, PlacedOn(ui, child)});
    }
    return out;
}

using K = plat::WindowKind;

} // namespace

// The three windows as designed, at 96 DPI: every control's kind, rectangle and text, nested as placed.
TEST_F(AppTest, TheThreeWindowsAreLaidOutAsDesigned) {
    Start();
    Form1->Show();
    // Shown directly and not through a preset button, so nothing has filled the dialog: the fields
    // still hold Edit1 and Edit2, and the heading has no preset number.
    Form2->Show();
    AboutBox->Show();
    // Listed in creation order, which is also the tab order, so moving an entry fails the test
    // even when the window would look the same.
    const std::vector<Placed> main = {
        {K::Button, 48, 64, 169, 33, L"恢复系统原来的设置", {}},
        {K::Button, 48, 114, 169, 33, L"800 * 600", {}},
        {K::Button, 48, 165, 169, 33, L"1024 * 768", {}},
        {K::Button, 48, 216, 169, 33, L"1280 * 800", {}},
        {K::Button, 48, 280, 201, 33, L"自定义 1024 * 600", {}},
        {K::Button, 48, 328, 201, 33, L"自定义 800 * 480", {}},
        {K::Button, 336, 280, 105, 33, L"自定义设置", {}},
        {K::Button, 336, 328, 105, 33, L"自定义设置", {}},
        {K::Frame, 40, 16, 249, 33, L"当前屏幕分辨率设置为", {}},
        {K::Static, 224, 67, 153, 25, L"1280 * 800", {}},
        {K::Frame, 256, 291, 73, 9, L"", {}},
        {K::Frame, 256, 336, 73, 9, L"", {}},
        {K::Frame, 32, 264, 449, 113, L"", {}},
    };
    const std::vector<Placed> dialog = {
        {K::Edit, 40, 112, 137, 33, L"Edit1", {}},
        {K::Edit, 248, 112, 137, 33, L"Edit2", {}},
        {K::Button, 88, 320, 105, 41, L"确定", {}},
        {K::Button, 232, 320, 105, 41, L"取消", {}},
        {K::Static, 88, 56, 225, 25, L"自定义屏幕分辨率", {}},
        {K::Frame, 200, 112, 33, 33, L"*", {}},
        {K::Frame,
         47,
         167,
         329,
         129,
         L"注意：不要设置为显示器不支持的分辨率，本人不承担所引起的一切后果！         "
         L"以下为我的显示器支持的分辨率，"
         L"仅供参考！   640*480，  720*480，  800*600，  848*480，  1024*768，  1152*864，  1280*720，  "
         L"1280*768，  "
         L"1280*800，  1280*960，  1280*1024，  1360*768，  1440*900，  1600*1200",
         {}},
    };
    // Positions count from the parent, not from the form. The first frame inside the large one is
    // at 8, 8 there, which is 14, 16 in the About box, as the large one starts at 6, 8.
    const std::vector<Placed> about = {
        {K::Button, 143, 180, 75, 25, L"OK", {}},
        {K::Frame,
         6,
         8,
         355,
         161,
         L"",
         {{K::Frame, 8, 8, 65, 57, L"", {}},
          {K::Frame, 88, 8, 161, 25, L"Vorlen屏幕分辨率设置v2.1", {}},
          {K::Frame, 88, 43, 233, 17, L"作者：Vorlen（中国·杭州）", {}},
          {K::Frame, 8, 80, 273, 33, L"网站：https://vorlen.example.com/", {}},
          {K::Frame, 8, 120, 337, 26, L"邮件：vorlen@example.com  （双击打开，单击复制）", {}}}},
    };
    const struct {
        const char *name;
        TForm *form;
        const wchar_t *caption;
        int width, height; // outer, for the main window; client, for the others
        const std::vector<Placed> *controls;
    } windows[] = {
        {"main window", Form1, L"Vorlen屏幕分辨率设置v2.1", 544, 486, &main},
        {"dialog", Form2, L"自定义设置", 420, 390, &dialog},
        {"About box", AboutBox, L"About", 369, 213, &about},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.name);
        const fake::FakeWindow &frame = ui.Window(w.form->Handle());
        EXPECT_EQ(frame.text, w.caption);
        const plat::Rect client = ui.GetClientRect(w.form->Handle());
        // The main window is measured with its border, title and menu, the other two by the area
        // inside the frame, so the numbers in the table are not of the same kind.
        if (w.form == Form1) {
            EXPECT_EQ(frame.width, w.width);
            EXPECT_EQ(frame.height, w.height);
        } else {
            EXPECT_EQ(client.right - client.left, w.width);
            EXPECT_EQ(client.bottom - client.top, w.height);
        }
        EXPECT_EQ(PlacedOn(ui, w.form->Handle()), *w.controls);
    }
}
