// The restore record against the fakes: what it holds, that a damaged one never reads, whose owner
// counts as gone (a live owner, a dead one, a reused process id), what the recovery brings back and
// what it leaves alone; and the commands that write it before a change and remove it after.
#include <gtest/gtest.h>

#include <cstring>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "platform/Messages.h"
#include "platform/RestoreRecord.h"
#include "platform/fake/FakeCommandLine.h"

using plat::DisplayMode;
using plat::ProcessIdentity;
using plat::RecoveryOutcome;

namespace {

const std::wstring kFirst = L"\\\\.\\DISPLAY1";
const std::wstring kSecond = L"\\\\.\\DISPLAY2";
// An owner is a process id together with a creation value. This one is not in the fake's running
// list unless a test puts it there, so it counts as gone by default.
const ProcessIdentity kGone{1111, 132000000000000000ULL};

// The bytes a record would have, for a change of `device` of the fake's displays as they are now.
std::string BytesFor(fake::FakeDisplayDevices &displays, const ProcessIdentity &owner,
                     const std::wstring &device, const plat::ModeRequest &request) {
    // The request is not applied here. The displays are read at the moment of the call, so a test
    // has to call this before it changes the mode; otherwise the changed mode is what gets
    // recorded as the one to go back to.
    return plat::RecordBytes(owner, displays.Devices(), device, request);
}

// A record of `owner` in the store, for a change of the primary display from its mode in force to
// 800x600:32 (no rate named); the display is then put at that mode, as the owner left it.
void LeaveRecord(fake::FakeDisplayDevices &displays, fake::FakeRestoreRecords &records,
                 const ProcessIdentity &owner) {
    // The bytes are taken while the display is still at 1280x800, and that becomes the recorded
    // mode before. With the two steps swapped, the record would name 800x600 as the mode to
    // restore, and the recovery would have nothing to bring back.
    records.stored.push_back({plat::RecordName(owner), BytesFor(displays, owner, kFirst, {800, 600, 32, 0})});
    displays.Current(0) = {800, 600, 32, 60};
}

} // namespace

// ---- the record's contents ----------------------------------------------------------------------

TEST(RestoreRecord, HoldsTheOwnerEveryDisplaysPlaceAndTheChangedOnesModes) {
    struct Case {
        std::wstring device;
        plat::ModeRequest request;
        DisplayMode before, set; // of the changed display
    };
    const std::vector<Case> cases = {
        // Depth and rate named: the mode set is the one asked for.
        {kFirst, {1024, 768, 16, 75}, {1280, 800, 32, 60}, {1024, 768, 16, 75}},
        // No depth named: the depth in force; no rate named: none recorded (any rate is the owner's).
        {kSecond, {800, 600, 0, 0}, {1024, 768, 32, 60}, {800, 600, 32, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.device.begin(), c.device.end()));
        fake::FakeDisplayDevices displays;
        const ProcessIdentity owner{4321, 133123456789012345ULL};
        plat::RestoreRecord record;
        // Goes through the bytes and back, so writing and reading are checked against each other.
        // In the second case the request {800, 600, 0, 0} must come back as {800, 600, 32, 0}: the
        // depth is filled in from the mode in force, the rate stays 0.
        ASSERT_TRUE(plat::ParseRecord(BytesFor(displays, owner, c.device, c.request), record));
        EXPECT_EQ(record.owner, owner);
        ASSERT_EQ(record.displays.size(), 2u);
        const plat::RecordedDisplay &first = record.displays[0], &second = record.displays[1];
        EXPECT_EQ(std::wstring(first.device), kFirst);
        EXPECT_EQ(std::wstring(second.device), kSecond);
        EXPECT_EQ(first.x, 0);
        EXPECT_EQ(second.x, 1280); // the second display stands to the right of the first
        EXPECT_EQ(second.y, 0);
        // The entries keep the order of the displays whichever one is changed, so the changed one
        // is picked by its name and the same checks serve both cases.
        const plat::RecordedDisplay &changed = c.device == kFirst ? first : second;
        const plat::RecordedDisplay &other = c.device == kFirst ? second : first;
        EXPECT_EQ(changed.changed, 1u);
        EXPECT_EQ(changed.before, c.before);
        EXPECT_EQ(changed.set, c.set);
        EXPECT_EQ(other.changed, 0u);
    }
}

TEST(RestoreRecord, IsNamedAfterItsOwnerInDecimal) {
    EXPECT_EQ(plat::RecordName({7, 0}), L"7-0");
    // The largest 32-bit process id, to show that it is printed unsigned: read as signed, the name
    // would begin with -1.
    EXPECT_EQ(plat::RecordName({4294967295u, 134423072551926590ULL}), L"4294967295-134423072551926590");
}

TEST(RestoreRecord, ADamagedRecordNeverReads) {
    fake::FakeDisplayDevices displays;
    const std::string good = BytesFor(displays, kGone, kFirst, {800, 600, 32, 0});
    plat::RestoreRecord check;
    // The undamaged bytes must read first. Without this, the refusals below could come from a bad
    // starting record and would prove nothing about the damage.
    ASSERT_TRUE(plat::ParseRecord(good, check));

    // The fake has two displays and the record ends with one entry for each, so what is left after
    // taking off two entries is the header. The first entry starts right where the header ends.
    const std::size_t header = good.size() - 2 * sizeof(plat::RecordedDisplay);
    const std::size_t firstEntry = header;
    const std::size_t changedField = offsetof(plat::RecordedDisplay, changed);
    struct Case {
        const char *what;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"empty", ""},
        {"the header only", good.substr(0, header)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"one byte more", good + '\0'},
    };
    // Overwrites a single byte in a copy of the good record, so each case differs from it in one
    // place. For a wider field that is its low byte: the count of 2 at offset 12 becomes 0 or 3
    // while the entries behind it stay two, so count and length no longer agree.
    auto damaged = [&](const char *what, std::size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        cases.push_back({what, bytes});
    };
    damaged("another format", 0, 'X');
    damaged("another version", 4, 2);
    damaged("a count of 0", 12, 0);
    damaged("a count of 3", 12, 3);
    // The name begins with a backslash, stored as the unit 0x005C. Clearing its low byte makes
    // that unit zero, so the name ends before it starts.
    damaged("a display without a name", firstEntry, 0);
    // The name's last unit is its end; a name that fills it has none.
    damaged("a name without its end", firstEntry + sizeof(wchar_t) * (plat::kRecordedDeviceUnits - 1), 'A');
    damaged("a changed flag of 2", firstEntry + changedField, 2);
    // The good record marks the first display alone as changed, so clearing this flag leaves an
    // entry list with nothing to undo, which must be refused too.
    damaged("no display changed", firstEntry + changedField, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        plat::RestoreRecord record;
        // A recognisable owner put in beforehand. If the parser filled its output while still
        // checking, a record refused halfway would overwrite these values.
        record.owner = {99, 99};
        EXPECT_FALSE(plat::ParseRecord(c.bytes, record));
        EXPECT_EQ(record.owner, (ProcessIdentity{99, 99})); // left as given
        EXPECT_TRUE(record.displays.empty());
    }
}

// The first argument is the mode shown now, the second the mode recorded as set, and they are not
// interchangeable. A rate of 0 in the recorded mode accepts whatever rate is shown, such as 75,
// but width, height and depth must still be equal.
TEST(RestoreRecord, TheModeSetMatchesWithAnyRateWhenNoneWasNamed) {
    EXPECT_TRUE(plat::ShowsModeSet({800, 600, 32, 75}, {800, 600, 32, 0}));
    EXPECT_TRUE(plat::ShowsModeSet({800, 600, 32, 75}, {800, 600, 32, 75}));
    EXPECT_FALSE(plat::ShowsModeSet({800, 600, 32, 60}, {800, 600, 32, 75}));
    EXPECT_FALSE(plat::ShowsModeSet({800, 600, 16, 60}, {800, 600, 32, 0}));
    EXPECT_FALSE(plat::ShowsModeSet({1024, 600, 32, 60}, {800, 600, 32, 0}));
    EXPECT_FALSE(plat::ShowsModeSet({800, 768, 32, 60}, {800, 600, 32, 0}));
}

// ---- whose owner is gone, and what the recovery does ---------------------------------------------

TEST(RestoreRecord, OnlyTheRecordsOfGoneOwnersAreActedOn) {
    enum class Owner { Gone, Running, IdReused, Self };
    struct Case {
        Owner owner;
        bool restored;
    };
    for (const Case &c : std::vector<Case>{
             {Owner::Gone, true}, {Owner::Running, false}, {Owner::IdReused, true}, {Owner::Self, false}}) {
        SCOPED_TRACE(static_cast<int>(c.owner));
        fake::FakeDisplayDevices displays;
        fake::FakeRestoreRecords records;
        // For Self the record carries the identity of the process doing the recovery. It is not
        // added to the running list, so it has to be spared by comparison with records.self;
        // otherwise a process would undo its own change.
        const ProcessIdentity owner = c.owner == Owner::Self ? records.self : kGone;
        if (c.owner == Owner::Running)
            records.running.push_back(kGone);
        // The id is in use again but the creation value is one higher, so a check of the id alone
        // would take the newcomer for the owner and leave the display at 800x600.
        if (c.owner == Owner::IdReused)
            records.running.push_back({kGone.pid, kGone.created + 1}); // another process with its id
        LeaveRecord(displays, records, owner);

        const plat::RecoveryReport report = plat::RecoverGoneOwners(records, displays);
        // The two counts split the single stored record: one that was acted on counts in records,
        // one whose owner lives counts in stillOwned.
        EXPECT_EQ(report.records, c.restored ? 1 : 0);
        EXPECT_EQ(report.stillOwned, c.restored ? 0 : 1);
        EXPECT_EQ(displays.Current(0),
                  (c.restored ? DisplayMode{1280, 800, 32, 60} : DisplayMode{800, 600, 32, 60}));
        EXPECT_EQ(records.stored.empty(), c.restored); // removed once acted on; kept while owned
        if (c.restored) {
            ASSERT_EQ(report.displays.size(), 1u);
            EXPECT_EQ(report.displays[0].outcome, RecoveryOutcome::Restored);
            EXPECT_EQ(std::wstring(report.displays[0].device), kFirst);
            // The mode found before, with its rate named, at the display's recorded place.
            ASSERT_FALSE(displays.Requests().empty());
            EXPECT_EQ(displays.Requests().back().request, (plat::ModeRequest{1280, 800, 32, 60, true, 0, 0}));
        } else {
            EXPECT_TRUE(displays.Requests().empty());
        }
    }
}

TEST(RestoreRecord, TheRecordedPlacesComeBackAndTheOtherDisplaysKeepTheirModes) {
    fake::FakeDisplayDevices displays;
    fake::FakeRestoreRecords records;
    // The record is made while the second display still stands at x 1280 and has 32 bits of depth.
    // What is changed below comes after it, as it would on a real desktop.
    LeaveRecord(displays, records, kGone); // the first display, 1280 wide, set to 800x600
    // The second display moved left with the first one's edge, and someone changed its depth.
    displays.displays[1].device.x = 800;
    displays.displays[1].device.current = {1024, 768, 16, 60};
    // The 16-bit mode is added to the fake's list as well, so that the mode in force is one the
    // display offers.
    displays.displays[1].modes.push_back({1024, 768, 16, 60});

    plat::RecoverGoneOwners(records, displays);
    EXPECT_EQ(displays.Current(0), (DisplayMode{1280, 800, 32, 60}));
    EXPECT_EQ(displays.displays[0].device.x, 0);
    // Once the first display is 1280 wide again, a second one left at 800 would overlap it, so its
    // place is put back although its mode is not.
    EXPECT_EQ(displays.displays[1].device.x, 1280); // back at its recorded place
    EXPECT_EQ(displays.displays[1].device.y, 0);
    EXPECT_EQ(displays.Current(1), (DisplayMode{1024, 768, 16, 60})); // not the owner's to undo
}

TEST(RestoreRecord, TheModeOfARunWhoseProgramStillRunsIsKept) {
    const ProcessIdentity program{2222, 132000000000000555ULL};
    for (const bool programRuns : {true, false}) {
        SCOPED_TRACE(programRuns);
        fake::FakeDisplayDevices displays;
        fake::FakeRestoreRecords records;
        plat::RestoreRecord check;
        // The record as run leaves it: written by its owner, then naming the program it started.
        records.self = kGone;
        // The record is stored under the identity in records.self, which is why that is set to
        // kGone first. Write also has to come before the mode changes further down, as it takes
        // the mode to go back to from the displays it is given.
        plat::OwnRecord own(records);
        std::uint32_t error = 0;
        ASSERT_TRUE(own.Write(displays.Devices(), kFirst, {800, 600, 32, 0}, error));
        // Stores the record again with the program's identity in it. From then on the record has
        // two holders, and the recovery must wait until both are gone.
        own.AddKeeper(program);
        ASSERT_TRUE(plat::ParseRecord(records.stored.at(0).bytes, check));
        EXPECT_EQ(check.keeper, program);
        displays.Current(0) = {800, 600, 32, 60};
        // Without this switch the record would still belong to the recovering process itself and
        // would be kept in both rounds, whether the program runs or not.
        records.self = {9, 9}; // a later process; the owner is gone
        if (programRuns)
            records.running.push_back(program);

        const plat::RecoveryReport report = plat::RecoverGoneOwners(records, displays);
        EXPECT_EQ(report.stillOwned, programRuns ? 1 : 0);
        EXPECT_EQ(displays.Current(0),
                  (programRuns ? DisplayMode{800, 600, 32, 60} : DisplayMode{1280, 800, 32, 60}));
        EXPECT_EQ(records.stored.size(), programRuns ? 1u : 0u);
    }
}

TEST(RestoreRecord, ADisplayChangedSinceOrGoneIsLeftAloneAndTheRecordRemoved) {
    enum class Since { ChangedSize, ChangedDepth, ChangedRate, Detached, Refused };
    struct Case {
        Since since;
        RecoveryOutcome outcome;
    };
    for (const Case &c : std::vector<Case>{{Since::ChangedSize, RecoveryOutcome::ChangedSince},
                                           {Since::ChangedDepth, RecoveryOutcome::ChangedSince},
                                           {Since::ChangedRate, RecoveryOutcome::ChangedSince},
                                           {Since::Detached, RecoveryOutcome::Missing},
                                           {Since::Refused, RecoveryOutcome::Failed}}) {
        SCOPED_TRACE(static_cast<int>(c.since));
        fake::FakeDisplayDevices displays;
        fake::FakeRestoreRecords records;
        // The owner set the second display to 800x600 at 60 Hz.
        records.stored.push_back(
            {plat::RecordName(kGone), BytesFor(displays, kGone, kSecond, {800, 600, 32, 60})});
        // The rate of 60 was named in the record, unlike in LeaveRecord, so a display now showing
        // 75 counts as changed by someone else. With a recorded rate of 0 it would still match.
        displays.displays[1].device.current = {800, 600, 32, 60};
        // Detached and Refused keep this mode. For Refused that matters: the display still shows
        // what the owner set, so the recovery does ask for the change back and gets the refusal.
        DisplayMode after = {800, 600, 32, 60};
        if (c.since == Since::ChangedSize)
            after = {1024, 768, 32, 60};
        if (c.since == Since::ChangedDepth)
            after = {800, 600, 16, 60};
        if (c.since == Since::ChangedRate)
            after = {800, 600, 32, 75};
        displays.displays[1].device.current = after;
        if (c.since == Since::Detached)
            displays.displays.pop_back();
        if (c.since == Since::Refused)
            displays.refuseChangeWith = win::DISP_CHANGE_FAILED;

        const plat::RecoveryReport report = plat::RecoverGoneOwners(records, displays);
        ASSERT_EQ(report.displays.size(), 1u);
        EXPECT_EQ(report.displays[0].outcome, c.outcome);
        // The mode before comes from the record and not from the display, so it is reported even
        // when the display is no longer there.
        EXPECT_EQ(report.displays[0].before, (DisplayMode{1024, 768, 32, 60}));
        // After Detached one display is left, and index 1 would lie outside the list.
        if (c.since != Since::Detached) {
            EXPECT_EQ(displays.Current(1), after); // left as it is
        }
        if (c.since == Since::Refused) {
            EXPECT_EQ(report.displays[0].result, win::DISP_CHANGE_FAILED);
        } else {
            EXPECT_TRUE(displays.Requests().empty()); // not even asked
        }
        EXPECT_EQ(displays.Current(0), (DisplayMode{1280, 800, 32, 60})); // the other display untouched
        // The record goes in all five cases, even after a refusal, so the recovery tries once and
        // does not repeat the same failure at each later start.
        EXPECT_TRUE(records.stored.empty());
        EXPECT_EQ(report.records, 1);
    }
}

TEST(RestoreRecord, RecordsThatDoNotReadAreDiscardedAndTheOthersStillActedOn) {
    fake::FakeDisplayDevices displays;
    fake::FakeRestoreRecords records;
    // Two ways to be discarded: bytes that do not parse, and bytes that parse but whose owner
    // gives another name. The second record's owner is kGone, whose name is
    // 1111-132000000000000000 and not 12-35.
    records.stored.push_back({L"12-34", "not a record"});
    // A good record under another owner's name: not this one's, so not trusted either.
    records.stored.push_back({L"12-35", BytesFor(displays, kGone, kFirst, {800, 600, 32, 0})});
    LeaveRecord(displays, records, kGone);

    const plat::RecoveryReport report = plat::RecoverGoneOwners(records, displays);
    EXPECT_EQ(records.discarded, (std::vector<std::wstring>{L"12-34", L"12-35"}));
    // Discarded records are not counted here; the one is the good record stored last, which must
    // be reached in spite of the two before it.
    EXPECT_EQ(report.records, 1);
    EXPECT_EQ(displays.Current(0), (DisplayMode{1280, 800, 32, 60}));
    EXPECT_TRUE(records.stored.empty());
}

TEST(RestoreRecord, WithoutRecordsNothingIsAskedOfTheDisplays) {
    fake::FakeDisplayDevices displays;
    fake::FakeRestoreRecords records;
    const plat::RecoveryReport report = plat::RecoverGoneOwners(records, displays);
    EXPECT_EQ(report.records, 0);
    // Not even the list of displays is read when there is nothing to recover.
    EXPECT_TRUE(displays.calls.empty());
}

// ---- the commands: the record before the change, removed after -----------------------------------

namespace {

class RecordCommandsTest : public ::testing::Test {
  protected:
    fake::FakeDisplayDevices displays;
    fake::FakeCommandHost host;

    // Runs a whole command line against the fixture's fakes. Both keep their state between calls,
    // so tests that loop over several commands replace them where a round needs a fresh start.
    int Run(const std::vector<std::wstring> &args) { return cli::RunCommandLine(args, displays, host); }
    // The record of this process as it is stored now; false when there is none.
    bool OwnRecord(plat::RestoreRecord &record) const {
        // The name is worked out from the identity the fake host has at this moment. Bytes that
        // are stored but do not read give false as well, so a true result means a complete record.
        const std::string *bytes = host.records.Find(plat::RecordName(host.records.self));
        return bytes && plat::ParseRecord(*bytes, record);
    }
    // Counts real changes alone. Requests that merely test a mode, or that go back to the stored
    // settings, carry another op and are left out.
    std::size_t Changes() const {
        std::size_t n = 0;
        for (const auto &c : displays.Requests())
            n += c.op == "change";
        return n;
    }
};

} // namespace

TEST_F(RecordCommandsTest, RunAndKeepHoldARecordWhileTheModeIsTheirsAndRemoveItAfter) {
    struct Case {
        std::vector<std::wstring> args;
        plat::KeepAnswer answer;
    };
    const std::vector<Case> cases = {
        {{L"run", L"800x600", L"--", L"game.exe"}, plat::KeepAnswer::TimedOut},
        {{L"set", L"800x600", L"--keep", L"5"}, plat::KeepAnswer::Revert},
        {{L"set", L"800x600", L"--keep", L"5"}, plat::KeepAnswer::Keep}, // kept: nothing left to undo
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        displays = fake::FakeDisplayDevices();
        host = fake::FakeCommandHost();
        host.keepAnswer = c.answer;
        bool recorded = false;
        // A number no round would reach, so that a look that never happened cannot pass for the
        // expected single change.
        std::size_t changesWhenRecorded = 99;
        plat::RestoreRecord record;
        auto look = [&] {
            recorded = OwnRecord(record);
            changesWhenRecorded = Changes();
        };
        // The same look hangs on both hooks: run is caught while it waits for its program, set
        // --keep while it asks the user. In either case the mode is in force at that moment, which
        // is when a sudden end would need the record.
        host.whileWaiting = look;
        host.whileAsking = look;
        host.records.calls.clear();
        Run(c.args);
        ASSERT_TRUE(recorded);
        EXPECT_EQ(changesWhenRecorded, 1u);
        ASSERT_EQ(record.displays.size(), 2u);
        EXPECT_EQ(record.displays[0].before, (DisplayMode{1280, 800, 32, 60}));
        // The command names no rate, yet the record holds 60. The command line fills in the rate
        // in force before the request reaches the record, while a request handed over directly
        // with rate 0 is recorded with 0.
        EXPECT_EQ(record.displays[0].set, (DisplayMode{800, 600, 32, 60})); // as requested: the rate in force
        EXPECT_EQ(record.displays[0].changed, 1u);
        const bool run = c.args[0] == L"run";
        // Only run has a program whose life prolongs the record; for set --keep the keeper stays
        // at its empty default.
        EXPECT_EQ(record.keeper, run ? host.program : ProcessIdentity{});
        // Written before the change (the first call of all), removed at the end.
        const std::string name = "4242-133000000000000000";
        // run writes it again as it starts its program, before the program runs, to name it.
        EXPECT_EQ(host.records.calls,
                  run ? (std::vector<std::string>{"write " + name, "write " + name, "remove " + name})
                      : (std::vector<std::string>{"write " + name, "remove " + name}));
        EXPECT_TRUE(host.records.stored.empty());
    }
}

TEST_F(RecordCommandsTest, APlainSetOrATestWritesNoRecord) {
    for (const auto &args : {std::vector<std::wstring>{L"set", L"800x600"},
                             std::vector<std::wstring>{L"set", L"800x600", L"--test"}}) {
        // The displays are not replaced here, so the --test round starts from what the plain set
        // left. That does no harm, as the checks are on the exit code and the record calls.
        host = fake::FakeCommandHost();
        EXPECT_EQ(Run(args), 0);
        EXPECT_TRUE(host.records.calls.empty());
    }
}

TEST_F(RecordCommandsTest, ARecordThatCannotBeWrittenStopsTheChange) {
    for (const auto &args : {std::vector<std::wstring>{L"run", L"800x600", L"--", L"game.exe"},
                             std::vector<std::wstring>{L"set", L"800x600", L"--keep", L"5"}}) {
        displays = fake::FakeDisplayDevices();
        host = fake::FakeCommandHost();
        // Makes the store refuse the write. The 5 must come back in the message, and everything
        // that would follow the record has to stay undone: the change, the program's start and the
        // question to the user.
        host.records.failWritesWith = 5; // ERROR_ACCESS_DENIED
        EXPECT_EQ(Run(args), cli::kExitRefused);
        EXPECT_EQ(Changes(), 0u); // asked (CDS_TEST), never changed
        EXPECT_EQ(displays.Current(0), (DisplayMode{1280, 800, 32, 60}));
        EXPECT_EQ(host.started, L""); // no program started
        EXPECT_TRUE(host.prompts.empty());
        EXPECT_NE(host.errors.find(L"无法写入恢复记录（错误代码 5），显示模式未更改。"), std::wstring::npos);
    }
}

TEST_F(RecordCommandsTest, ARefusedChangeLeavesNoRecord) {
    displays.refuseChangeWith = win::DISP_CHANGE_FAILED;
    EXPECT_EQ(Run({L"run", L"800x600", L"--", L"game.exe"}), cli::kExitRefused);
    // A record left behind after a refused change would describe a mode that was never set, and
    // the next start would take it up for nothing.
    EXPECT_TRUE(host.records.stored.empty());
}

TEST_F(RecordCommandsTest, ARestoreThatFailsLeavesTheRecordForTheNextStart) {
    // Refuses only the way back; the change to 800x600 goes through. The run still ends with 0, so
    // the record that stays is what allows the mode to be brought back later.
    displays.refuseRestoreWith = win::DISP_CHANGE_FAILED;
    EXPECT_EQ(Run({L"run", L"800x600", L"--", L"game.exe"}), 0);
    plat::RestoreRecord record;
    EXPECT_TRUE(OwnRecord(record));
}

TEST_F(RecordCommandsTest, TheConsolesCloseRestoresAndRemovesTheRecord) {
    // Calls the emergency handler in the middle of the wait, as the closing of the console would.
    // The command then goes on to its normal end, so both ways out together must leave the old
    // mode in force and no record.
    host.whileWaiting = [&] { host.emergency(); };
    Run({L"run", L"800x600", L"--", L"game.exe"});
    EXPECT_EQ(displays.Current(0), (DisplayMode{1280, 800, 32, 60}));
    EXPECT_TRUE(host.records.stored.empty());
}

// The set command works on display 2 so that it cannot cover up what the recovery does to display
// 1. For restore, which could bring the mode back by itself, the notice and the removed record
// show that the recovery took part.
TEST_F(RecordCommandsTest, EveryCommandFirstRestoresWhatAGoneOwnerLeftAndSaysSo) {
    for (const auto &args : {std::vector<std::wstring>{L"list"}, std::vector<std::wstring>{L"--help"},
                             std::vector<std::wstring>{L"set", L"1024x768", L"--display", L"2"},
                             std::vector<std::wstring>{L"restore"}}) {
        SCOPED_TRACE(std::string(args[0].begin(), args[0].end()));
        displays = fake::FakeDisplayDevices();
        host = fake::FakeCommandHost();
        LeaveRecord(displays, host.records, kGone);
        EXPECT_EQ(Run(args), 0);
        EXPECT_EQ(displays.Current(0), (DisplayMode{1280, 800, 32, 60}));
        // The mode reads as width, height, rate after the @ and depth after the colon.
        EXPECT_EQ(host.notices, L"已恢复上次未能恢复的显示模式：\\\\.\\DISPLAY1 恢复为 1280x800@60:32。\n");
        EXPECT_TRUE(host.records.stored.empty());
        EXPECT_EQ(host.errors, L""); // a note, not an error (Vorlen.exe shows errors in a box)
    }
}

TEST_F(RecordCommandsTest, BadInputActsOnNoRecord) {
    LeaveRecord(displays, host.records, kGone);
    // The incomplete mode is refused while parsing, before the recovery gets its turn, so the
    // display stays at 800x600 and the record waits for the next good command.
    EXPECT_EQ(Run({L"set", L"1024x"}), cli::kExitUsage);
    EXPECT_EQ(displays.Current(0), (DisplayMode{800, 600, 32, 60}));
    EXPECT_EQ(host.records.stored.size(), 1u);
}

TEST_F(RecordCommandsTest, RestoreRecordedActsOnlyOnTheRecordsAndSaysWhatItDid) {
    // The flags ownerRuns and changedSince have a meaning only together with a record. Leaving a
    // display alone is no failure, so all four cases end with 0.
    struct Case {
        const char *what;
        bool record, ownerRuns, changedSince;
        int exit;
        std::wstring out;
        DisplayMode after;
    };
    const std::vector<Case> cases = {
        {"none", false, false, false, 0, L"没有需要恢复的显示模式记录。\n", {1280, 800, 32, 60}},
        {"gone owner",
         true,
         false,
         false,
         0,
         L"已恢复上次未能恢复的显示模式：\\\\.\\DISPLAY1 恢复为 1280x800@60:32。\n",
         {1280, 800, 32, 60}},
        {"owner runs",
         true,
         true,
         false,
         0,
         L"没有需要恢复的显示模式记录。\n另有 1 个记录的程序仍在运行，其显示模式保持不变。\n",
         {800, 600, 32, 60}},
        {"changed since",
         true,
         false,
         true,
         0,
         L"\\\\.\\DISPLAY1 已被他人更改，保持不变，未恢复为 1280x800@60:32。\n",
         {1024, 768, 32, 60}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        displays = fake::FakeDisplayDevices();
        host = fake::FakeCommandHost();
        if (c.record)
            LeaveRecord(displays, host.records, kGone);
        if (c.ownerRuns)
            host.records.running.push_back(kGone);
        // Has to follow LeaveRecord, which itself sets the display to 800x600 and would wipe out
        // this later change.
        if (c.changedSince)
            displays.Current(0) = {1024, 768, 32, 60};
        EXPECT_EQ(Run({L"restore", L"--recorded"}), c.exit);
        EXPECT_EQ(host.out, c.out);
        // Here the outcome is what the user asked for, so it goes to the normal output. The other
        // commands put the same text in the notices.
        EXPECT_EQ(host.notices, L"");
        EXPECT_EQ(displays.Current(0), c.after);
        for (const auto &request : displays.Requests())
            EXPECT_NE(request.op, "restore"); // never the stored settings
    }
}

TEST_F(RecordCommandsTest, RestoreRecordedThatCannotChangeBackFails) {
    LeaveRecord(displays, host.records, kGone);
    // The recovery goes back by an ordinary change to the recorded mode, so this refusal hits it.
    // Unlike a display changed by others, a change that was tried and refused makes the command
    // fail.
    displays.refuseChangeWith = win::DISP_CHANGE_BADMODE;
    EXPECT_EQ(Run({L"restore", L"--recorded"}), cli::kExitRefused);
    EXPECT_NE(host.out.find(L"\\\\.\\DISPLAY1 无法恢复为 1280x800@60:32（BADMODE："), std::wstring::npos);
}

TEST(RecordCommandLine, RecordedIsAnOptionOfRestoreAlone) {
    const cli::ParseResult parsed = cli::ParseCommandLine({L"restore", L"--recorded"});
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.command.kind, cli::CommandKind::Restore);
    EXPECT_TRUE(parsed.command.recordedOnly);
    EXPECT_FALSE(cli::ParseCommandLine({L"restore"}).command.recordedOnly);
    // The option stands alone: it takes no display number, may not be given twice, and is refused
    // by the other commands tried here.
    for (const auto &args : {std::vector<std::wstring>{L"restore", L"--recorded", L"--display", L"1"},
                             std::vector<std::wstring>{L"restore", L"--recorded", L"--recorded"},
                             std::vector<std::wstring>{L"set", L"800x600", L"--recorded"},
                             std::vector<std::wstring>{L"list", L"--recorded"}})
        EXPECT_FALSE(cli::ParseCommandLine(args).ok) << std::string(args.back().begin(), args.back().end());
}
