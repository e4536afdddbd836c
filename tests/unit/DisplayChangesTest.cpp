// The rules of every display change against the fake displays: the refresh rate a request names, a
// change of one display that leaves the others as they were whatever the system does with them, and
// the restore of the displays as found at start, also after another program rewrote the stored
// settings. Then the same through the main window's buttons and its exit.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "platform/DisplayChanges.h"
#include "platform/fake/FakeDisplayDevices.h"

using plat::DisplayMode;
using plat::ModeRequest;

namespace {

const std::wstring kFirst = L"\\\\.\\DISPLAY1";
const std::wstring kSecond = L"\\\\.\\DISPLAY2";

// Two monitors as people have them: display 1 at 1024x768@75, display 2 at 1280x720@120 to its right.
void TwoMonitors(fake::FakeDisplayDevices &d) {
    d = fake::FakeDisplayDevices();
    d.displays[0].device.current = {1024, 768, 32, 75};
    d.displays[0].modes = {{800, 600, 32, 60},  {800, 600, 32, 75},   {800, 600, 32, 85},
                           {1024, 768, 32, 60}, {1024, 768, 32, 75},  {1024, 768, 32, 85},
                           {1280, 800, 32, 60}, {1024, 768, 16, 60},  {1024, 768, 16, 75},
                           {800, 600, 16, 60},  {1280, 1024, 32, 60}, {1280, 1024, 32, 75}};
    d.displays[0].stored = {1024, 768, 32, 75};
    d.displays[1].device.x = 1024;
    d.displays[1].device.current = {1280, 720, 32, 120};
    d.displays[1].modes = {
        {1280, 720, 32, 60}, {1280, 720, 32, 120}, {1024, 768, 32, 60}, {1920, 1080, 32, 144}};
    d.displays[1].stored = {1280, 720, 32, 120};
}

struct Place {
    int x, y;
    bool operator==(const Place &) const = default;
};
std::ostream &operator<<(std::ostream &os, const Place &p) {
    return os << "(" << p.x << ", " << p.y << ")";
}
Place PlaceOf(fake::FakeDisplayDevices &d, std::size_t index) {
    return {d.Device(index).x, d.Device(index).y};
}

std::ostream &operator<<(std::ostream &os, const ModeRequest &r) {
    os << r.width << "x" << r.height << "@" << r.frequency << ":" << r.bitsPerPixel;
    if (r.positioned)
        os << " at (" << r.x << ", " << r.y << ")";
    return os;
}

// The changes asked of one display, in order.
std::vector<ModeRequest> ChangesOf(const fake::FakeDisplayDevices &d, const std::wstring &device) {
    std::vector<ModeRequest> out;
    for (const auto &c : d.Changes())
        if (c.device == device)
            out.push_back(c.request);
    return out;
}

} // namespace

// ---- The refresh rate a request names ----------------------------------------------------------

TEST(RequestKeepingRate, NamesTheRateInForceOrTheNearestOffered) {
    struct Case {
        const char *name;
        std::vector<DisplayMode> modes; // the driver's list
        DisplayMode current;            // the mode in force
        int width, height, bits, rate;  // what is asked for (bits, rate 0: those in force)
        ModeRequest expected;
    };
    const DisplayMode at75{1024, 768, 32, 75};
    const std::vector<Case> cases = {
        {"offered",
         {{800, 600, 32, 60}, {800, 600, 32, 75}, {800, 600, 32, 85}},
         at75,
         800,
         600,
         0,
         0,
         {800, 600, 32, 75}},
        {"not offered: the highest below",
         {{800, 600, 32, 85}, {800, 600, 32, 56}, {800, 600, 32, 60}},
         at75,
         800,
         600,
         0,
         0,
         {800, 600, 32, 60}},
        {"only higher rates: the lowest of them",
         {{800, 600, 32, 120}, {800, 600, 32, 85}, {800, 600, 32, 100}},
         at75,
         800,
         600,
         0,
         0,
         {800, 600, 32, 85}},
        {"only lower rates: the highest of them",
         {{800, 600, 32, 50}, {800, 600, 32, 60}, {800, 600, 32, 56}},
         at75,
         800,
         600,
         0,
         0,
         {800, 600, 32, 60}},
        {"the rate offered at another size or depth only",
         {{800, 600, 16, 75}, {640, 480, 32, 75}, {800, 600, 32, 60}},
         at75,
         800,
         600,
         0,
         0,
         {800, 600, 32, 60}},
        {"depth change, the rate offered at the new depth",
         {{1024, 768, 16, 60}, {1024, 768, 16, 75}, at75},
         at75,
         1024,
         768,
         16,
         0,
         {1024, 768, 16, 75}},
        {"depth change, the rate not offered at the new depth",
         {{1024, 768, 16, 60}, {1024, 768, 16, 70}, at75},
         at75,
         1024,
         768,
         16,
         0,
         {1024, 768, 16, 70}},
        {"a rate asked for (the start's) rather than the one in force",
         {{1024, 768, 32, 60}, {1024, 768, 32, 75}},
         {800, 600, 32, 60},
         1024,
         768,
         0,
         75,
         {1024, 768, 32, 75}},
        {"the size not offered at all: the rate in force, for the display to refuse",
         {{800, 600, 32, 60}},
         at75,
         1024,
         600,
         0,
         0,
         {1024, 600, 32, 75}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plat::RequestKeepingRate(c.modes, c.current, c.width, c.height, c.bits, c.rate),
                  c.expected);
    }
}

// ---- A change of one display ---------------------------------------------------------------------

class OtherDisplays : public ::testing::Test {
  protected:
    fake::FakeDisplayDevices displays;
    void SetUp() override { TwoMonitors(displays); }
    long Shrink() { return plat::ChangeKeepingOthers(displays, kFirst, {800, 600, 32, 75}); }
};

TEST_F(OtherDisplays, ShiftedAlongByTheSystemTheyAreLeftWhereTheSystemPutThem) {
    EXPECT_EQ(Shrink(), win::DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(displays.Current(0), (DisplayMode{800, 600, 32, 75}));
    // The system moved display 2 from x=1024 to x=800 to keep it adjacent: still right of display 1.
    EXPECT_EQ(PlaceOf(displays, 1), (Place{800, 0}));
    EXPECT_EQ(displays.Current(1), (DisplayMode{1280, 720, 32, 120}));
    EXPECT_TRUE(ChangesOf(displays, kSecond).empty());
}

TEST_F(OtherDisplays, MovedOffTheirSideOrChangedTheyArePutBack) {
    struct Case {
        const char *name;
        std::function<void(fake::FakeDisplayDevices &)> system; // what the system does after the change
    };
    const std::vector<Case> cases = {
        {"moved to the left", [](fake::FakeDisplayDevices &d) { d.Device(1).x = -1280; }},
        {"moved under display 1",
         [](fake::FakeDisplayDevices &d) { d.Device(1).x = 0, d.Device(1).y = 600; }},
        {"left overlapping", [](fake::FakeDisplayDevices &d) { d.Device(1).x = 400; }},
        {"reset to 60 Hz", [](fake::FakeDisplayDevices &d) { d.Current(1).frequency = 60; }},
        {"reset to another size",
         [](fake::FakeDisplayDevices &d) {
             d.Current(1) = {1024, 768, 32, 60};
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TwoMonitors(displays);
        displays.afterChange = [&](fake::FakeDisplayDevices &d, std::size_t index) {
            if (index == 0)
                c.system(d);
        };
        EXPECT_EQ(Shrink(), win::DISP_CHANGE_SUCCESSFUL);
        // Back with its own mode, right of display 1 again, touching it as before.
        EXPECT_EQ(ChangesOf(displays, kSecond),
                  (std::vector<ModeRequest>{{1280, 720, 32, 120, true, 800, 0}}));
        EXPECT_EQ(displays.Current(1), (DisplayMode{1280, 720, 32, 120}));
        EXPECT_EQ(PlaceOf(displays, 1), (Place{800, 0}));
        EXPECT_EQ(displays.Current(0), (DisplayMode{800, 600, 32, 75}));
    }
}

TEST_F(OtherDisplays, KeepTheirSideAndDistanceWhereverTheyAre) {
    struct Case {
        const char *name;
        Place at;       // display 2 before the change
        Place expected; // display 2 after display 1 went from 1024x768 to 800x600
    };
    const std::vector<Case> cases = {
        {"right, with a gap", {1100, 0}, {876, 0}},
        {"left", {-1280, 0}, {-1280, 0}},
        {"below", {0, 768}, {0, 600}},
        {"above", {0, -720}, {0, -720}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TwoMonitors(displays);
        displays.Device(1).x = c.at.x;
        displays.Device(1).y = c.at.y;
        // A system that lays the second display over the first, whatever side it was on.
        displays.afterChange = [](fake::FakeDisplayDevices &d, std::size_t index) {
            if (index == 0)
                d.Device(1).x = 100, d.Device(1).y = 100;
        };
        EXPECT_EQ(Shrink(), win::DISP_CHANGE_SUCCESSFUL);
        EXPECT_EQ(PlaceOf(displays, 1), c.expected);
    }
}

TEST_F(OtherDisplays, ARefusedChangeTouchesNothingElse) {
    displays.afterChange = [](fake::FakeDisplayDevices &d, std::size_t) { d.Device(1).x = -1280; };
    EXPECT_EQ(plat::ChangeKeepingOthers(displays, kFirst, {1024, 600, 32, 75}), win::DISP_CHANGE_BADMODE);
    EXPECT_EQ(displays.Changes().size(), 1u);
    EXPECT_EQ(PlaceOf(displays, 1), (Place{1024, 0}));
}

// ---- The restore of the displays as found ----------------------------------------------------

TEST_F(OtherDisplays, RestoreBringsBackEveryDisplayAsFoundNotTheStoredSettings) {
    const std::vector<plat::DisplayDevice> found = displays.Devices();
    ASSERT_EQ(Shrink(), win::DISP_CHANGE_SUCCESSFUL);
    ASSERT_EQ(plat::ChangeKeepingOthers(displays, kSecond, {1024, 768, 32, 60}), win::DISP_CHANGE_SUCCESSFUL);
    // Another program writes new modes into the stored settings of both (CDS_UPDATEREGISTRY) and
    // moves display 2 below.
    displays.OutsideRegistryWrite(0, {1280, 800, 32, 60});
    displays.OutsideRegistryWrite(1, {1280, 720, 32, 60});
    displays.Device(1).x = 0, displays.Device(1).y = 800;
    displays.calls.clear();

    EXPECT_EQ(plat::RestoreLayout(displays, found, kFirst, {1024, 768, 32, 75}), win::DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(displays.Current(0), (DisplayMode{1024, 768, 32, 75}));
    EXPECT_EQ(displays.Current(1), (DisplayMode{1280, 720, 32, 120}));
    EXPECT_EQ(PlaceOf(displays, 0), (Place{0, 0}));
    EXPECT_EQ(PlaceOf(displays, 1), (Place{1024, 0}));
    EXPECT_EQ(ChangesOf(displays, kFirst), (std::vector<ModeRequest>{{1024, 768, 32, 75, true, 0, 0}}));
    EXPECT_EQ(ChangesOf(displays, kSecond), (std::vector<ModeRequest>{{1280, 720, 32, 120, true, 1024, 0}}));
    for (const auto &c : displays.calls)
        EXPECT_NE(c.op, "restore"); // never what the stored settings say
}

TEST_F(OtherDisplays, RestoreLeavesAloneWhatIsAsFound) {
    const std::vector<plat::DisplayDevice> found = displays.Devices();
    ASSERT_EQ(Shrink(), win::DISP_CHANGE_SUCCESSFUL);
    displays.calls.clear();
    EXPECT_EQ(plat::RestoreLayout(displays, found, kFirst, {1024, 768, 32, 75}), win::DISP_CHANGE_SUCCESSFUL);
    EXPECT_TRUE(ChangesOf(displays, kSecond).empty()); // the system shifted it back beside display 1
    EXPECT_EQ(PlaceOf(displays, 1), (Place{1024, 0}));
}

// ---- The same through the main window --------------------------------------------------------

class TwoMonitorWindow : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        TwoMonitors(platform.displays);
    }
    const std::vector<plat::DisplayDevice> AsFound() { return platform.displays.Devices(); }
};

TEST_F(TwoMonitorWindow, ThePresetKeepsTheRateAndTheOtherDisplay) {
    Start();
    Form1->gengaiqueren->SetChecked(false);
    // A system that also resets the other display's rate and moves it left.
    platform.displays.afterChange = [](fake::FakeDisplayDevices &d, std::size_t index) {
        if (index == 0)
            d.Current(1).frequency = 60, d.Device(1).x = -1280;
    };
    UserClick(Form1->Button2); // 800 * 600
    EXPECT_EQ(ChangesOf(platform.displays, kFirst), (std::vector<ModeRequest>{{800, 600, 32, 75}}));
    EXPECT_EQ(platform.displays.Current(0), Mode(800, 600, 32, 75));
    EXPECT_EQ(platform.displays.Current(1), Mode(1280, 720, 32, 120));
    EXPECT_EQ(PlaceOf(platform.displays, 1), (Place{800, 0}));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TwoMonitorWindow, RestoreButtonAndExitBringBothBackAsFoundAfterAnOutsideWrite) {
    for (bool atExit : {false, true}) {
        SCOPED_TRACE(atExit ? "exit restore" : "restore button");
        TwoMonitors(platform.displays);
        ResetProgramState();
        Start();
        const auto found = AsFound();
        Form1->gengaiqueren->SetChecked(false);
        UserClick(Form1->Button2);
        // Meanwhile another program stores 1280 x 800 @ 60 for display 1 and 60 Hz for display 2.
        platform.displays.OutsideRegistryWrite(0, {1280, 800, 32, 60});
        platform.displays.OutsideRegistryWrite(1, {1280, 720, 32, 60});
        platform.displays.calls.clear();
        if (atExit)
            Close();
        else
            UserClick(Form1->Button1);
        const auto now = AsFound();
        ASSERT_EQ(now.size(), found.size());
        for (std::size_t i = 0; i < now.size(); ++i) {
            EXPECT_EQ(now[i].current, found[i].current) << i;
            EXPECT_EQ((Place{now[i].x, now[i].y}), (Place{found[i].x, found[i].y})) << i;
        }
        for (const auto &c : platform.displays.calls)
            EXPECT_NE(c.op, "restore");
        EXPECT_EQ(ResolutionChanged, atExit); // the exit does not clear it
        TearDown();
    }
}
