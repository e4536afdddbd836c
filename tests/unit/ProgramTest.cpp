// The program entry as a whole: a normal run ends with exit code 0, a tray icon the shell refuses
// while the main window is created ends the program with the run time's error report and exit code 1.
#include "AppFixture.h"

#include "app/Program.h"

TEST_F(AppTest, ARunFromStartToTheCloseBoxEndsWithExitCode0) {
    platform.displays.Current(0).bitsPerPixel = 24;
    ui.loopActions.push_back([] {
        ASSERT_NE(Form1, nullptr);
        EXPECT_TRUE(Form1->Visible());
        EXPECT_EQ(Application->Title(), kAppTitle);
        EXPECT_EQ(Form1->Caption(), kAppTitle);
        UserClick(Form1->Button3); // 1024 * 768 at 24 bits
        UserClick(Form1->clzen16);
        Form1->Perform(win::WM_CLOSE);
    });
    EXPECT_EQ(ProgramMain(), 0);
    EXPECT_EQ(platform.displays.Current(0), Mode(1280, 800, 24));
    EXPECT_EQ(SetFile(), kDefaultSettings);
    EXPECT_TRUE(platform.shell.icons.empty()); // the tray icon leaves with the program
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"当前屏幕分辨率设置为：1024*768"}));
}

TEST_F(AppTest, ARefusedTrayIconEndsTheProgramWithTheApplicationError) {
    platform.shell.refuseAdd = true;
    EXPECT_EQ(ProgramMain(), 1);
    ASSERT_EQ(platform.boxes.shown.size(), 1u);
    const auto &box = platform.boxes.shown[0];
    EXPECT_EQ(box.caption, L"Application Error");
    EXPECT_EQ(box.flags, win::MB_OK | win::MB_ICONERROR | win::MB_TASKMODAL);
    EXPECT_EQ(box.text.rfind(L"Exception EOutOfResources in module Vorlen.exe at ", 0), 0u);
    const std::wstring tail = L".\nCannot Create System Shell Notification Icon";
    ASSERT_GE(box.text.size(), tail.size());
    EXPECT_EQ(box.text.substr(box.text.size() - tail.size()), tail);
    EXPECT_TRUE(platform.displays.Changes().empty());
}
