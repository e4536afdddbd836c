// The tray program's restore record on the fakes: written before a switch while an exit restore is
// ticked (and the switch stopped when it cannot be), dropped once restored or when both options are
// unticked; at start, what a copy ended from outside left switched comes back, told in a balloon.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "platform/Messages.h"
#include "platform/RestoreRecord.h"

namespace {

const std::wstring kFirst = L"\\\\.\\DISPLAY1";
const plat::ProcessIdentity kGoneCopy{777, 132999999999999999ULL};

class TrayRecordTest : public AppTest {
  protected:
    // The record of this copy of the program as stored now; false when there is none.
    bool OwnRecord(plat::RestoreRecord &record) {
        const std::string *bytes = platform.records.Find(plat::RecordName(platform.records.self));
        return bytes && plat::ParseRecord(*bytes, record);
    }
    bool HasOwnRecord() {
        plat::RestoreRecord ignored;
        return OwnRecord(ignored);
    }
    void Options(const char *ticks) {
        platform.files.files[L"C:\\Vorlen\\set"] = std::string("1024 600\r\n800 480\r\n") + ticks;
    }
};

} // namespace

TEST_F(TrayRecordTest, ASwitchWhileAnExitRestoreIsTickedIsRecordedFirstWithTheModesFoundAtStart) {
    for (const char *ticks : {"1 0 0", "0 1 0", "1 1 0"}) {
        SCOPED_TRACE(ticks);
        TearDown();
        platform.displays = fake::FakeDisplayDevices();
        platform.records = fake::FakeRestoreRecords();
        SetUp();
        Options(ticks);
        Start();
        UserClick(Form1->Button3); // 1024x768
        UserClick(Form1->Button2); // 800x600: the record follows the last switch
        plat::RestoreRecord record;
        ASSERT_TRUE(OwnRecord(record));
        ASSERT_FALSE(record.displays.empty());
        EXPECT_EQ(std::wstring(record.displays[0].device), kFirst);
        EXPECT_EQ(record.displays[0].changed, 1u);
        EXPECT_EQ(record.displays[0].before, Mode(1280, 800, 32)); // as found at start
        EXPECT_EQ(record.displays[0].set, Mode(800, 600, 32, 0));
        EXPECT_EQ(platform.displays.Current(0), Mode(800, 600, 32));
    }
}

TEST_F(TrayRecordTest, WithBothExitRestoresUntickedNothingIsRecorded) {
    Options("0 0 0");
    Start();
    UserClick(Form1->Button2);
    UserClick(Form1->clzen16);
    EXPECT_EQ(platform.displays.Current(0), Mode(800, 600, 16));
    EXPECT_TRUE(platform.records.calls.empty());
}

TEST_F(TrayRecordTest, ARecordThatCannotBeWrittenStopsTheSwitch) {
    Options("1 1 0");
    Start();
    platform.records.failWritesWith = 5;
    for (TButton *preset : {Form1->Button2, Form1->Button3}) {
        platform.boxes.shown.clear();
        UserClick(preset);
        EXPECT_EQ(platform.displays.Current(0), Mode(1280, 800, 32)); // never changed
        EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"无法写入恢复记录（错误代码 5），显示模式未更改。"}));
    }
    UserClick(Form1->clzen16);
    EXPECT_EQ(platform.displays.Current(0), Mode(1280, 800, 32));
    EXPECT_FALSE(ResolutionChanged);
}

TEST_F(TrayRecordTest, ASwitchThatDidNotHappenLeavesTheRecordOfTheModeInForce) {
    for (const bool switchedBefore : {true, false}) {
        SCOPED_TRACE(switchedBefore);
        TearDown();
        platform.displays = fake::FakeDisplayDevices();
        platform.records = fake::FakeRestoreRecords();
        SetUp();
        Options("1 1 0");
        Start();
        if (switchedBefore)
            UserClick(Form1->Button2); // 800x600
        UserClick(Form1->Button6);     // 800 * 480: refused
        UserClick(Form1->cl2);         // 2 colours: refused
        plat::RestoreRecord record;
        ASSERT_EQ(OwnRecord(record), switchedBefore);
        if (switchedBefore) {
            // Still what a recovery needs to find 800x600 as the program left it.
            EXPECT_EQ(record.displays[0].set, Mode(800, 600, 32, 0));
            EXPECT_EQ(record.displays[0].before, Mode(1280, 800, 32));
        }
    }
}

TEST_F(TrayRecordTest, TheRecordGoesWhenTheProgramRestored) {
    enum class Way { Exit, RestoreButton, BothUnticked };
    for (Way way : {Way::Exit, Way::RestoreButton, Way::BothUnticked}) {
        SCOPED_TRACE(static_cast<int>(way));
        TearDown();
        platform.displays = fake::FakeDisplayDevices();
        platform.records = fake::FakeRestoreRecords();
        SetUp();
        Options("1 1 0");
        Start();
        UserClick(Form1->Button2);
        ASSERT_TRUE(HasOwnRecord());
        if (way == Way::Exit) {
            Close();
            EXPECT_EQ(platform.displays.Current(0), Mode(1280, 800, 32));
        } else if (way == Way::RestoreButton) {
            UserClick(Form1->Button1);
            EXPECT_EQ(platform.displays.Current(0), Mode(1280, 800, 32));
        } else {
            UserClick(Form1->tuicuzidonghuifu);
            EXPECT_TRUE(HasOwnRecord()); // the colour depth is still to restore at exit
            UserClick(Form1->tuicuhuifuyanse);
        }
        EXPECT_FALSE(HasOwnRecord());
    }
}

TEST_F(TrayRecordTest, TheRestoreButtonKeepsTheRecordWhileAChosenDepthIsStillToRestore) {
    Options("1 1 0");
    Start();
    UserClick(Form1->clzen16);
    UserClick(Form1->Button2);
    UserClick(Form1->Button1);
    EXPECT_TRUE(HasOwnRecord());
}

TEST_F(TrayRecordTest, AtStartWhatAGoneCopyLeftComesBackToldInABalloon) {
    struct Case {
        const char *what;
        plat::DisplayMode shown; // when the program starts
        bool restored;
    };
    for (const Case &c : std::vector<Case>{{"still as the copy set it", Mode(800, 600, 32), true},
                                           {"changed since", Mode(1024, 768, 32), false}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        platform.displays = fake::FakeDisplayDevices();
        platform.records = fake::FakeRestoreRecords();
        platform.shell.balloons.clear();
        SetUp();
        platform.records.stored.push_back(
            {plat::RecordName(kGoneCopy),
             plat::RecordBytes(kGoneCopy, platform.displays.Devices(), kFirst, {800, 600, 32, 0})});
        platform.displays.Current(0) = c.shown;
        Start();
        EXPECT_EQ(platform.displays.Current(0), c.restored ? Mode(1280, 800, 32) : c.shown);
        // The modes found at start are those after the recovery.
        EXPECT_EQ(StartWidth, c.restored ? 1280 : c.shown.width);
        EXPECT_TRUE(platform.records.stored.empty());
        EXPECT_TRUE(Boxes().empty()); // never a box
        if (c.restored) {
            ASSERT_EQ(platform.shell.balloons.size(), 1u);
            EXPECT_EQ(platform.shell.balloons[0].text, L"已恢复上次未能恢复的显示模式…");
            EXPECT_EQ(platform.shell.balloons[0].title, kAppTitle);
            EXPECT_EQ(platform.shell.balloons[0].record.hWnd, Form1->TrayIcon1->Handle());
        } else {
            EXPECT_TRUE(platform.shell.balloons.empty());
        }
    }
}
