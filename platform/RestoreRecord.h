// The restore record: what a change that is meant to be undone must put back, written before the
// change and removed once it is undone. It outlives its owner when the owner is killed or crashes, so
// that the next start of the program (the tray program or any command) can put the displays back.
// It does not outlive the session: platform/win32 keeps it in a volatile registry key, which the
// system drops at log-off and restart, as a dynamic display mode ends there too.
//
// IRestoreRecords is the store and the process identity; the rest of this header (platform/
// RestoreRecord.cpp) is portable: the record's stored form, and the recovery both entries run at start.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/DisplayDevices.h"

namespace plat {

// A process as it is known beyond its end: its id and its creation time (FILETIME units), so that a
// later process given the same id is not taken for it.
struct ProcessIdentity {
    std::uint32_t pid = 0;
    std::uint64_t created = 0;
    bool operator==(const ProcessIdentity &) const = default;
};

class IRestoreRecords {
  public:
    virtual ~IRestoreRecords() = default;
    // This process: GetCurrentProcessId, and GetProcessTimes for its creation time.
    virtual ProcessIdentity Self() = 0;
    // True while that process runs: OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION), its creation time
    // equal to the identity's, and GetExitCodeProcess still STILL_ACTIVE. A process that cannot be
    // opened for another reason than its absence (access denied) counts as running.
    virtual bool IsRunning(const ProcessIdentity &process) = 0;
    // Writes (or replaces) the record of that name. False with the system's error code on failure.
    virtual bool Write(const std::wstring &name, const std::string &bytes, std::uint32_t &error) = 0;
    // The record at `index` in the store's order (the one after it moves up when it is removed): its
    // name and bytes (no bytes when its value is not one of ours). A value whose name or size no record
    // has comes with an empty name. False past the last one.
    virtual bool At(std::uint32_t index, std::wstring &name, std::string &bytes) = 0;
    // Removes the record of that name; true when it is gone (also when there was none).
    virtual bool Remove(const std::wstring &name) = 0;
    // Removes a record that does not read as one, noting it in the trace of the platform layer; true
    // when it is gone.
    virtual bool Discard(const std::wstring &name) = 0;
};

constexpr std::size_t kRecordedDeviceUnits = 32; // CCHDEVICENAME, with the terminating NUL

// A display as the record holds it: where it stood on the desktop when the record was written, and,
// when the owner changes it, the mode found before and the mode the owner set. A frequency of 0 in
// `set` means the owner named none (any refresh rate counts as the one it set). Plain data: the stored
// form holds it as it is (the record never leaves the machine that wrote it).
struct RecordedDisplay {
    wchar_t device[kRecordedDeviceUnits] = {}; // NUL-terminated
    std::int32_t x = 0, y = 0;
    std::uint32_t changed = 0; // 1: the owner changes this display
    DisplayMode before;
    DisplayMode set;
};

struct RestoreRecord {
    ProcessIdentity owner;
    ProcessIdentity keeper; // the program `run` started, whose mode it is while it runs; pid 0: none
    std::vector<RecordedDisplay> displays; // every display, changed or not
};

// The name of the record of that owner: "<pid>-<creation time>", in decimal.
std::wstring RecordName(const ProcessIdentity &owner);

// The stored record, by `owner`, for a change of the display `device` of `devices` (the displays as
// they are before the change) to the mode requested: a small binary value of our own, a header with
// its format, version, owner and count, then one RecordedDisplay per display.
std::string RecordBytes(const ProcessIdentity &owner, const std::vector<DisplayDevice> &devices,
                        const std::wstring &device, const ModeRequest &request);
// Reads stored bytes back. False for anything that is not a whole record of this version with at
// least one display changed (`record` is then left as given).
bool ParseRecord(const std::string &bytes, RestoreRecord &record);

// True when the mode in force is the one the owner set (the rate only when the owner named one).
bool ShowsModeSet(const DisplayMode &current, const DisplayMode &set);

// The record of this process, written before a change and removed once the change is undone. A
// record not removed stays for the next start to act on (the owner ended without undoing it).
class OwnRecord {
  public:
    explicit OwnRecord(IRestoreRecords &records) : records_(records) {}
    OwnRecord(const OwnRecord &) = delete;
    OwnRecord &operator=(const OwnRecord &) = delete;
    // Writes a record of this process for a change of `device` of `devices` (as they are before it).
    // False with the system's error code.
    bool Write(const std::vector<DisplayDevice> &devices, const std::wstring &device,
               const ModeRequest &request, std::uint32_t &error);
    // Names the program that keeps the mode while it runs (run's program): rewrites the record with
    // it. A failure to rewrite leaves the record as it was (the store traces it).
    void AddKeeper(const ProcessIdentity &keeper);
    // Removes it if it was written (a failure is the store's to trace: the record then stays, and a
    // later start finds its owner gone).
    void Remove();

  private:
    IRestoreRecords &records_;
    std::wstring name_;                // of the record last written (or being written)
    std::string bytes_;                // as written
    std::atomic<bool> written_{false}; // and not removed since (Remove may come from another thread)
};

// What the recovery did with one display of a record.
enum class RecoveryOutcome {
    Restored,     // it showed the mode the owner set: the mode found before is back
    ChangedSince, // it shows another mode: someone changed it since, it is left alone
    Missing,      // it is no longer attached to the desktop
    Failed,       // the change back was refused (`result`)
};
struct RecoveredDisplay {
    wchar_t device[kRecordedDeviceUnits] = {};
    DisplayMode before;
    RecoveryOutcome outcome = RecoveryOutcome::Missing;
    long result = 0; // DISP_CHANGE_* of the change back
};
struct RecoveryReport {
    int records = 0;    // records of gone owners acted on (and removed)
    int stillOwned = 0; // records left alone: their owner still runs
    std::vector<RecoveredDisplay> displays;
};

// For each record whose owner (and keeper, if any) is gone: each display of it that still shows the
// mode the owner set gets the mode found before back, and the displays their recorded places
// (platform/DisplayChanges.h, RestoreLayout); a display that shows another mode is left alone; the
// record is then removed. Records whose owner still runs stay as they are; records that do not read
// are discarded.
RecoveryReport RecoverGoneOwners(IRestoreRecords &records, IDisplayDevices &displays);

} // namespace plat
