// The main window's command table and options, the custom resolution dialog, the Help menu and the
// About box.
#include "AppFixture.h"

#include "BuildInfo.h"
#include "classlib/SysUtils.h"

// ---- Command table -------------------------------------------------------------------------

TEST_F(AppTest, MenusHoldTheirItemsInOrder) {
    Start();
    auto captions = [](TMenuItem* menu) {
        std::vector<std::wstring> out;
        for (TMenuItem* item : menu->Items()) out.push_back(item->Caption());
        return out;
    };
    std::vector<std::wstring> top;
    for (TMenuItem* item : Form1->MainMenu1->Items()->Items()) top.push_back(item->Caption());
    EXPECT_EQ(top, (std::vector<std::wstring>{L"文件", L"颜色质量", L"选项", L"帮助"}));
    EXPECT_EQ(captions(Form1->N18), (std::vector<std::wstring>{L"黑白两色", L"-", L"  16色", L"-", L"  256色", L"-",
                                                               L"真彩色 16位", L"-", L"真彩色 24位", L"-",
                                                               L"真彩色 32位"}));
    EXPECT_EQ(captions(Form1->N6),
              (std::vector<std::wstring>{L"帮助", L"个人介绍", L"-", L"Tessaloon_用户反馈表", L"-", L"关于", L"-",
                                         L"接受定做软件", L"-", L"欢迎给我来信"}));
    EXPECT_EQ(captions(Form1->PopupMenu1->Items()),
              (std::vector<std::wstring>{L"恢复系统原来的设置", L"-", L"800 * 600", L"-", L"1024 * 768", L"-",
                                         L"1280 * 800", L"-", L"自定义 1024 * 600", L"-", L"自定义 800 * 480", L"-",
                                         L"退出"}));
}

TEST_F(AppTest, OptionItemsStartTickedAndToggleOnlyTheirTick) {
    platform.files.files.clear(); // no load: the ticks are the window's own
    Start();
    for (TMenuItem* item : {Form1->tuicuzidonghuifu, Form1->tuicuhuifuyanse, Form1->gengaiqueren}) {
        SCOPED_TRACE(item->Name);
        EXPECT_TRUE(item->Checked());
        platform.display.calls.clear();
        platform.boxes.shown.clear();
        UserClick(item);
        EXPECT_FALSE(item->Checked());
        UserClick(item);
        EXPECT_TRUE(item->Checked());
        EXPECT_TRUE(platform.display.calls.empty());
        EXPECT_TRUE(platform.boxes.shown.empty());
    }
    for (TMenuItem* item : {Form1->cl2, Form1->clzen16}) EXPECT_FALSE(item->AutoCheck());
}

TEST_F(AppTest, TrayClickHidesAndRestoresTheWindowInFront) {
    Start();
    Form1->Show();
    EXPECT_FALSE(Application->IsMinimized());
    Form1->TrayIcon1Click(nullptr);
    EXPECT_TRUE(Application->IsMinimized());
    EXPECT_FALSE(ui.IsVisible(Form1->Handle()));
    EXPECT_FALSE(ui.IsVisible(Application->Handle())); // no taskbar button while in the tray
    ui.ClearCalls();
    Form1->TrayIcon1Click(nullptr);
    EXPECT_FALSE(Application->IsMinimized());
    EXPECT_TRUE(ui.IsVisible(Form1->Handle()));
    // The main window, not only the zero-size application window, comes to the foreground.
    bool formInFront = false;
    for (const auto& call : ui.CallsOf("SetForegroundWindow"))
        formInFront = formInFront || call.target == Form1->Handle();
    EXPECT_TRUE(formInFront);
}

// ---- Custom resolution dialog --------------------------------------------------------------

TEST_F(AppTest, KeyFilterPassesDigitsAndBackspaceOnly) {
    Start();
    const std::vector<std::pair<wchar_t, bool>> cases = {
        {L'0', true}, {L'5', true}, {L'9', true}, {8, true},    {L'-', false}, {L' ', false}, {L'a', false},
        {13, false},  {3, false},   {22, false},  {24, false}, {L'+', false}, {L'９', false}, {L'$', false}};
    for (auto [key, passes] : cases) {
        SCOPED_TRACE(static_cast<int>(key));
        for (TEdit* edit : {Form2->Edit1, Form2->Edit2}) EXPECT_EQ(edit->KeyPress(key), passes ? key : 0);
    }
}

TEST_F(AppTest, OpeningFillsTheDialogForItsPreset) {
    Start();
    UserClick(Form1->BitBtn2);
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

TEST_F(AppTest, DialogOkStoresBothNumbersOrNeither) {
    struct Case {
        std::wstring width, height;
        bool stored;
        std::int32_t w, h;
        const wchar_t* error; // default error report text, or a refusal message, or null
    };
    const std::vector<Case> cases = {
        {L"1280", L"720", true, 1280, 720, nullptr},
        {L"00800", L"600", true, 800, 600, nullptr},
        {L"-1024", L"768", true, 1024, 768, nullptr},
        {L" 640", L"$1E0", true, 640, 480, nullptr},
        {L"0", L"600", false, 0, 0, L"宽度和高度都必须大于0，请重新输入。"},
        {L"1024", L"-0", false, 0, 0, L"宽度和高度都必须大于0，请重新输入。"},
        {L"", L"600", false, 0, 0, L"'' is not a valid integer value."},
        {L"1280", L"", false, 0, 0, L"'' is not a valid integer value."},
        {L"12a", L"600", false, 0, 0, L"'12a' is not a valid integer value."},
        {L"1280", L"4294967296", false, 0, 0, L"'4294967296' is not a valid integer value."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.width.begin(), c.width.end()) + "/" + std::string(c.height.begin(), c.height.end()));
        TearDown();
        ResetProgramState();
        Start();
        UserClick(Form1->BitBtn1);
        Form2->Edit1->SetText(c.width);
        Form2->Edit2->SetText(c.height);
        platform.display.calls.clear();
        const std::string fileBefore = SetFile();
        UserClick(Form2->Button1);
        if (c.stored) {
            EXPECT_EQ(CustomWidth1, c.w);
            EXPECT_EQ(CustomHeight1, c.h);
            EXPECT_EQ(Form1->Button5->Caption(), PresetCaption(c.w, c.h));
            EXPECT_EQ(Form1->zidinyi_t1->Caption(), PresetCaption(c.w, c.h));
            EXPECT_FALSE(Form2->Visible());
            EXPECT_TRUE(Boxes().empty());
        } else {
            EXPECT_EQ(CustomWidth1, 1024);
            EXPECT_EQ(CustomHeight1, 600);
            EXPECT_EQ(Form1->Button5->Caption(), L"自定义 1024 * 600");
            EXPECT_EQ(Form1->zidinyi_t1->Caption(), L"自定义 1024 * 600");
            EXPECT_TRUE(Form2->Visible());
            EXPECT_EQ(Boxes(), (std::vector<std::wstring>{c.error}));
        }
        // Preset 2 is never touched; neither the display nor the file changes.
        EXPECT_EQ(Form1->Button6->Caption(), L"自定义 800 * 480");
        EXPECT_EQ(CustomWidth2, 800);
        EXPECT_TRUE(platform.display.calls.empty());
        EXPECT_EQ(SetFile(), fileBefore);
    }
}

TEST_F(AppTest, ConversionErrorIsTheDefaultErrorReport) {
    Start();
    UserClick(Form1->BitBtn1);
    Form2->Edit1->SetText(L"abc");
    UserClick(Form2->Button1);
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
    UserClick(Form1->zidinyi_t1);
    EXPECT_EQ(platform.display.current, (fake::Mode{1280, 720, 32}));
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"当前屏幕分辨率设置为：1280*720"}));
}

TEST_F(AppTest, CancelStoresNothing) {
    Start();
    UserClick(Form1->BitBtn2);
    Form2->Edit1->SetText(L"1280");
    UserClick(Form2->Button2);
    EXPECT_FALSE(Form2->Visible());
    EXPECT_EQ(CustomWidth2, 800);
    UserClick(Form1->BitBtn2);
    EXPECT_EQ(Form2->Edit1->Text(), L"800");
}

TEST_F(AppTest, InternalErrorWhenNoPresetIsBeingEdited) {
    Start();
    Form2->Show();
    EditSlot = 0;
    UserClick(Form2->Button1);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"对不起，程序内部错误，无法执行操作"}));
    EXPECT_EQ(platform.boxes.shown[0].caption, L"出错");
    EXPECT_FALSE(Form2->Visible());
}

// ---- Help menu -----------------------------------------------------------------------------

TEST_F(AppTest, HelpDocumentsOpenMaximisedOrAreReportedMissing) {
    struct Case {
        TMenuItem* TForm1::*item;
        const wchar_t* document;
    };
    const std::vector<Case> cases = {
        {&TForm1::N7, L"帮助.txt"}, {&TForm1::N8, L"个人介绍.txt"}, {&TForm1::N28, L"接受定做软件.txt"}};
    for (std::wstring startDir : {L"C:\\Vorlen", L"D:\\"}) {
        TearDown();
        ResetProgramState();
        platform.files.currentDir = startDir;
        Start();
        for (const auto& c : cases) {
            const std::wstring path = startDir + L"\\帮助\\" + c.document;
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
            EXPECT_EQ(platform.shell.executes[0].showCmd, 3);
            EXPECT_EQ(platform.shell.executes[0].parent, Form1->Handle());
            EXPECT_TRUE(Boxes().empty());
        }
    }
    EXPECT_EQ(SettingsPath, L"D:\\\\set");
}

TEST_F(AppTest, FeedbackToolStartsFromItsOwnFolder) {
    Start();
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
    UserDblClick(Form1->zuLabel1);
    EXPECT_TRUE(AboutBox->Visible());
    UserClick(Form1->N13);
    EXPECT_TRUE(AboutBox->Visible());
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
    auto doubleClick = [](TControl* c) {
        UserClick(c);
        UserDblClick(c);
    };
    doubleClick(AboutBox->Copyright);
    ASSERT_EQ(platform.shell.executes.size(), 2u);
    for (const auto& e : platform.shell.executes) {
        EXPECT_EQ(e.file, web);
        EXPECT_EQ(e.verb, L"open");
        EXPECT_EQ(e.showCmd, 1);
        EXPECT_EQ(e.parent, AboutBox->Handle());
    }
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
        SCOPED_TRACE(std::string(form->Name.begin(), form->Name.end()));
        EXPECT_FALSE(form->HandleAllocated());
        for (TControl *c : AllControls(form))
            EXPECT_FALSE(c->HandleAllocated());

        form->Show();
        ASSERT_TRUE(form->HandleAllocated());
        EXPECT_EQ(ui.Window(form->Handle()).text, caption);
        EXPECT_TRUE(ui.IsVisible(form->Handle()));
        EXPECT_EQ(ui.Window(form->Handle()).parent, Application->Handle()); // owned as before
        for (TControl *c : AllControls(form))
            EXPECT_TRUE(c->HandleAllocated()) << std::string(c->Name.begin(), c->Name.end());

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
    ui.PaintWindow(AboutBox->ProgramIcon->Handle());
    ui.PaintWindow(AboutBox->ProgramIcon->Handle());
    EXPECT_EQ(ui.CallsOf("LoadJpegResource").size(), 1u);
}

TEST_F(AppTest, TheDialogShowsTheTextsSetWhileItHadNoWindow) {
    Start();
    UserClick(Form1->BitBtn2); // the second preset's dialog: filled, then shown for the first time
    ASSERT_TRUE(Form2->HandleAllocated());
    EXPECT_EQ(ui.GetText(Form2->StaticText1->Handle()), L"自定义屏幕分辨率 #2");
    EXPECT_EQ(ui.GetText(Form2->Edit1->Handle()), L"800");
    EXPECT_EQ(ui.GetText(Form2->Edit2->Handle()), L"480");
}

TEST_F(AppTest, TheMainWindowShowsBeforeTheApplicationWindow) {
    Start();
    ui.ClearCalls();
    ui.loopActions.push_back([this] {
        std::vector<plat::WindowHandle> shown;
        for (const auto &call : ui.CallsOf("ShowWindow"))
            if (call.args[0] != win::SW_HIDE)
                shown.push_back(call.target);
        EXPECT_EQ(shown, (std::vector<plat::WindowHandle>{Form1->Handle(), Application->Handle()}));
        EXPECT_TRUE(ui.IsVisible(Application->Handle())); // the taskbar button is there
        Form1->Perform(win::WM_CLOSE);
    });
    Application->Run();
}

// ---- What a paint asks of the display ------------------------------------------------------

TEST_F(AppTest, EachPaintOfTheHeadingAsksAtMost249NearestColours) {
    Start();
    Form1->Show();
    for (int paint = 1; paint <= 2; ++paint) {
        SCOPED_TRACE(paint);
        fake::FakeCanvas *canvas = ui.PaintWindow(Form1->zuLabel1->Handle());
        ASSERT_NE(canvas, nullptr);
        const std::size_t queries = canvas->Of("NearestColor").size();
        EXPECT_GT(queries, 0u); // the gradient is drawn with the device's colours
        EXPECT_LE(queries, 249u);
    }
}
