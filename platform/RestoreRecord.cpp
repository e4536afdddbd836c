#include "platform/RestoreRecord.h"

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
static_assert(sizeof(StoredHeader) == 40 && sizeof(RecordedDisplay) == 108, "the stored record's layout");
static_assert(std::is_trivially_copyable_v<RecordedDisplay>);

void CopyDevice(char16_t (&to)[kRecordedDeviceUnits], const char16_t (&from)[kRecordedDeviceUnits]) {
    std::memcpy(to, from, sizeof to);
}

} // namespace

std::wstring DeviceName(const char16_t (&device)[kRecordedDeviceUnits]) {
    std::wstring name;
    for (std::size_t i = 0; i < kRecordedDeviceUnits && device[i] != 0; ++i)
        name += static_cast<wchar_t>(device[i]);
    return name;
}

bool IsDevice(const char16_t (&device)[kRecordedDeviceUnits], const std::wstring &name) {
    if (name.size() >= kRecordedDeviceUnits || device[name.size()] != 0)
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (static_cast<char16_t>(name[i]) != device[i])
            return false;
    return true;
}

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
    std::vector<RecordedDisplay> displays(header.count);
    std::memcpy(displays.data(), bytes.data() + sizeof header, header.count * sizeof(RecordedDisplay));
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
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const DisplayDevice &shown = devices[i];
        RecordedDisplay display;
        for (std::size_t c = 0; c < shown.name.size() && c + 1 < kRecordedDeviceUnits; ++c)
            display.device[c] = static_cast<char16_t>(shown.name[c]);
        display.x = shown.x;
        display.y = shown.y;
        if (shown.name == device) {
            display.changed = 1;
            display.before = shown.current;
            display.set = {request.width, request.height,
                           request.bitsPerPixel != 0 ? request.bitsPerPixel : shown.current.bitsPerPixel,
                           request.frequency}; // a frequency of 0: the owner named none
        }
        std::memcpy(bytes.data() + sizeof header + i * sizeof display, &display, sizeof display);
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
    const ProcessIdentity self = records_.Self();
    std::wstring name = RecordName(self);
    std::string bytes = RecordBytes(self, devices, device, request);
    if (!records_.Write(name, bytes, error))
        return false;
    name_.swap(name);
    bytes_.swap(bytes);
    written_ = true;
    return true;
}

void OwnRecord::AddKeeper(const ProcessIdentity &keeper) {
    if (!written_)
        return;
    StoredHeader header;
    std::memcpy(&header, bytes_.data(), sizeof header);
    header.keeperPid = keeper.pid;
    header.keeperCreated = keeper.created;
    std::memcpy(bytes_.data(), &header, sizeof header);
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
    const std::vector<std::wstring> names = records.Names();
    if (names.empty())
        return report;
    const ProcessIdentity self = records.Self();
    for (const std::wstring &name : names) {
        RestoreRecord record;
        if (!ParseRecord(records.Read(name), record) || RecordName(record.owner) != name) {
            records.Discard(name);
            continue;
        }
        if (record.owner == self || records.IsRunning(record.owner) ||
            (record.keeper.pid != 0 && records.IsRunning(record.keeper))) {
            ++report.stillOwned; // its owner still keeps its promise
            continue;
        }
        for (const RecordedDisplay &changed : record.displays) {
            if (!changed.changed)
                continue;
            RecoveredDisplay done;
            CopyDevice(done.device, changed.device);
            done.before = changed.before;
            // Each time afresh: a change back may have moved the others.
            const std::vector<DisplayDevice> devices = displays.Devices();
            for (const DisplayDevice &shown : devices) {
                if (!IsDevice(changed.device, shown.name))
                    continue;
                done.outcome = RecoveryOutcome::ChangedSince;
                if (!ShowsModeSet(shown.current, changed.set))
                    break;
                // The recorded places of every display still there, the displays the owner did not
                // change at the modes they show now: only what the owner changed goes back.
                std::vector<DisplayDevice> layout;
                for (const RecordedDisplay &place : record.displays) {
                    for (const DisplayDevice &now : devices) {
                        if (!IsDevice(place.device, now.name))
                            continue;
                        DisplayDevice was = now;
                        was.x = place.x;
                        was.y = place.y;
                        if (place.changed)
                            was.current = place.before;
                        layout.push_back(was);
                    }
                }
                done.result = RestoreLayout(displays, layout, shown.name, RequestBack(changed.before));
                done.outcome = done.result == win::DISP_CHANGE_SUCCESSFUL ? RecoveryOutcome::Restored
                                                                          : RecoveryOutcome::Failed;
                break;
            }
            report.displays.push_back(done);
        }
        // Removed whatever came of it: a display left alone stays so, and a refused change back would
        // be refused again at every start. A failure is the store's to trace (the record comes again).
        (void)records.Remove(name);
        ++report.records;
    }
    return report;
}

} // namespace plat
