#include "platform/RestoreRecord.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "platform/Decimal.h"
#include "platform/DisplayChanges.h"
#include "platform/Messages.h"

namespace plat {

namespace {

// The stored form: this header, then the displays as they are in memory. Every field is as the
// machine keeps it (the record never leaves it).
constexpr char kMagic[4] = {'V', 'R', 'R', 'C'};
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kMostDisplays = 64;

struct StoredHeader {
    char magic[4];
    std::uint32_t version;
    std::uint32_t pid;
    std::uint32_t count; // displays that follow
    std::uint64_t created;
    std::uint32_t keeperPid;
    std::uint32_t reserved;
    std::uint64_t keeperCreated;
};
static_assert(sizeof(StoredHeader) == 40, "the stored record's header");
static_assert(std::is_trivially_copyable_v<RecordedDisplay>);

// What became of one changed display of a gone owner's record: it gets the mode found before back
// when it still shows the mode the owner set, and the displays their recorded places.
RecoveredDisplay Recover(const RestoreRecord &record, const RecordedDisplay &changed,
                         IDisplayDevices &displays) {
    RecoveredDisplay done;
    std::memcpy(done.device, changed.device, sizeof done.device);
    done.before = changed.before;
    // Afresh for each display: a change back may have moved the others. The recorded places of the
    // displays still there; only this display's mode goes back, the others keep the modes they show.
    std::vector<DisplayDevice> layout = displays.Devices();
    const DisplayDevice *shown = nullptr;
    bool showsModeSet = false;
    for (DisplayDevice &now : layout) {
        for (const RecordedDisplay &place : record.displays) {
            if (now.name != place.device)
                continue;
            now.x = place.x;
            now.y = place.y;
            if (&place == &changed) {
                shown = &now;
                showsModeSet = ShowsModeSet(now.current, changed.set);
                now.current = changed.before;
            }
        }
    }
    if (!shown)
        return done; // Missing
    done.outcome = RecoveryOutcome::ChangedSince;
    if (!showsModeSet)
        return done;
    done.result = RestoreLayout(displays, layout, shown->name, RequestBack(changed.before));
    done.outcome =
        done.result == win::DISP_CHANGE_SUCCESSFUL ? RecoveryOutcome::Restored : RecoveryOutcome::Failed;
    return done;
}

} // namespace

std::wstring RecordName(const ProcessIdentity &owner) {
    // A creation time is far below 2^63 (FILETIME units since 1601).
    return Decimal(owner.pid) + L"-" + Decimal(static_cast<std::int64_t>(owner.created));
}

bool ParseRecord(const std::string &bytes, RestoreRecord &record) {
    StoredHeader header;
    if (bytes.size() < sizeof header)
        return false;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kVersion ||
        header.count == 0 || header.count > kMostDisplays ||
        bytes.size() != sizeof header + header.count * sizeof(RecordedDisplay))
        return false;
    // The displays, copied byte for byte out of the stored form.
    const auto *first = reinterpret_cast<const RecordedDisplay *>(bytes.data() + sizeof header);
    std::vector<RecordedDisplay> displays(first, first + header.count);
    bool anyChanged = false;
    for (const RecordedDisplay &display : displays) {
        // A name, with its end inside the field; a flag that is 0 or 1.
        if (display.device[0] == 0 || display.device[kRecordedDeviceUnits - 1] != 0 || display.changed > 1)
            return false;
        anyChanged = anyChanged || display.changed;
    }
    if (!anyChanged)
        return false;
    record.owner = {header.pid, header.created};
    record.keeper = {header.keeperPid, header.keeperCreated};
    record.displays.swap(displays);
    return true;
}

std::string RecordBytes(const ProcessIdentity &owner, const std::vector<DisplayDevice> &devices,
                        const std::wstring &device, const ModeRequest &request) {
    StoredHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.pid = owner.pid;
    header.count = static_cast<std::uint32_t>(devices.size());
    header.created = owner.created;
    std::string bytes(sizeof header + devices.size() * sizeof(RecordedDisplay), '\0');
    std::memcpy(bytes.data(), &header, sizeof header);
    // The displays go into the string's storage as they are (plain data).
    auto *display = reinterpret_cast<RecordedDisplay *>(bytes.data() + sizeof header);
    for (const DisplayDevice &shown : devices) {
        // A longer name is none the system gives; cut, it matches no display later.
        std::memcpy(display->device, shown.name.c_str(),
                    std::min<std::size_t>(shown.name.size(), kRecordedDeviceUnits - 1) * sizeof(wchar_t));
        display->x = shown.x;
        display->y = shown.y;
        if (shown.name == device) {
            display->changed = 1;
            display->before = shown.current;
            display->set = {request.width, request.height,
                            request.bitsPerPixel != 0 ? request.bitsPerPixel : shown.current.bitsPerPixel,
                            request.frequency}; // a frequency of 0: the owner named none
        }
        ++display;
    }
    return bytes;
}

bool ShowsModeSet(const DisplayMode &current, const DisplayMode &set) {
    return current.width == set.width && current.height == set.height &&
           current.bitsPerPixel == set.bitsPerPixel &&
           (set.frequency == 0 || set.frequency == current.frequency);
}

bool OwnRecord::Write(const std::vector<DisplayDevice> &devices, const std::wstring &device,
                      const ModeRequest &request, std::uint32_t &error) {
    // A failed write leaves the record written before (if any) as the store holds it: the same name,
    // and bytes that only AddKeeper reads, after a write that succeeded.
    const ProcessIdentity self = records_.Self();
    name_ = RecordName(self);
    bytes_ = RecordBytes(self, devices, device, request);
    if (!records_.Write(name_, bytes_, error))
        return false;
    written_ = true;
    return true;
}

void OwnRecord::AddKeeper(const ProcessIdentity &keeper) {
    if (!written_)
        return;
    std::memcpy(bytes_.data() + offsetof(StoredHeader, keeperPid), &keeper.pid, sizeof keeper.pid);
    std::memcpy(bytes_.data() + offsetof(StoredHeader, keeperCreated), &keeper.created,
                sizeof keeper.created);
    std::uint32_t error = 0;
    // On purpose unchecked: the record written first still holds; only the program's own end would
    // then not keep its mode (the store traces the failure).
    (void)records_.Write(name_, bytes_, error);
}

void OwnRecord::Remove() {
    if (!written_.exchange(false))
        return;
    // On purpose unchecked: see the header; a record left behind is found and dropped later.
    (void)records_.Remove(name_);
}

RecoveryReport RecoverGoneOwners(IRestoreRecords &records, IDisplayDevices &displays) {
    RecoveryReport report;
    std::wstring name;
    std::string bytes;
    const ProcessIdentity self = records.Self();
    // A record removed makes room for the next one at its index; one that stays is passed.
    for (std::uint32_t index = 0; records.At(index, name, bytes);) {
        RestoreRecord record;
        bool removed = false;
        if (!ParseRecord(bytes, record) || RecordName(record.owner) != name) {
            removed = !name.empty() && records.Discard(name);
        } else if (record.owner == self || records.IsRunning(record.owner) ||
                   (record.keeper.pid != 0 && records.IsRunning(record.keeper))) {
            ++report.stillOwned; // its owner still keeps its promise
        } else {
            for (const RecordedDisplay &changed : record.displays)
                if (changed.changed)
                    report.displays.push_back(Recover(record, changed, displays));
            // Removed whatever came of it: a display left alone stays so, and a refused change back
            // would be refused again at every start. A failure is the store's to trace (the record
            // comes again).
            removed = records.Remove(name);
            ++report.records;
        }
        if (!removed)
            ++index;
    }
    return report;
}

} // namespace plat
