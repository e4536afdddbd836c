/*
 * Simulates a desktop in memory. Change works out the full mode a request means, decides whether
 * to refuse it, logs the call and, for a real change that succeeds, hands over to Apply, which
 * sets the mode and moves the neighbours. RestoreStored and OutsideRegistryWrite end in Apply too,
 * so all of them act on the same displays that Devices reports. The log also takes reads, which
 * lets a test check the order of reads and changes.
 */
#include "platform/fake/FakeDisplayDevices.h"

#include <algorithm>

#include "platform/Messages.h"

namespace fake {

FakeDisplayDevices::FakeDisplayDevices() {
    Display primary;
    primary.device = {L"\\\\.\\DISPLAY1",
                      L"Fake Adapter",
                      L"Fake Monitor",
                      L"\\\\?\\DISPLAY#FAKE0001#4&1a2b3c&0&UID1#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}",
                      true,
                      0,
                      0,
                      {1280, 800, 32, 60}};
    // Unsorted on purpose of use: depths are mixed, and 1024x768 at 32 bits and 60 Hz stands
    // twice, so callers meet duplicates. The 75 Hz entry is what a request for that size and depth
    // without a rate resolves to.
    primary.modes = {{800, 600, 32, 60},  {1024, 768, 32, 60}, {1280, 800, 32, 60}, {800, 600, 16, 60},
                     {1024, 768, 16, 60}, {1280, 800, 16, 60}, {1024, 768, 32, 75}, {1024, 768, 32, 60}};
    primary.stored = {1280, 800, 32, 60};
    Display second;
    second.device = {L"\\\\.\\DISPLAY2",
                     L"Fake Adapter \"B\"",
                     L"Fake Monitor B",
                     L"\\\\?\\DISPLAY#FAKE0002#4&1a2b3c&0&UID2#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}",
                     false,
                     1280,
                     0,
                     {1024, 768, 32, 60}};
    second.modes = {{1024, 768, 32, 60}, {800, 600, 32, 60}};
    second.stored = {1024, 768, 32, 60};
    displays = {primary, second};
}

// Matches the name exactly. The pointer goes into `displays`, so it holds only until that vector
// is resized or replaced.
FakeDisplayDevices::Display *FakeDisplayDevices::Find(const std::wstring &device) {
    for (Display &d : displays)
        if (d.device.name == device)
            return &d;
    return nullptr;
}

std::vector<plat::DisplayDevice> FakeDisplayDevices::Devices() {
    calls.push_back({"devices", L"", {}, 0});
    std::vector<plat::DisplayDevice> out;
    for (const Display &d : displays)
        out.push_back(d.device);
    return out;
}

std::vector<plat::DisplayMode> FakeDisplayDevices::Modes(const std::wstring &device) {
    calls.push_back({"modes", device, {}, 0});
    const Display *d = Find(device);
    // An unknown display and failModes look the same to the caller: an empty list.
    return d && !failModes ? d->modes : std::vector<plat::DisplayMode>{};
}

void FakeDisplayDevices::Apply(std::size_t index, const plat::DisplayMode &mode, int x, int y) {
    plat::DisplayDevice &changed = displays[index].device;
    // The old edges must be taken before the mode and place are overwritten, as neighbours are
    // recognised by them. With the default displays, a primary going from 1280x800 to 800x600 has
    // oldRight 1280 and dx 800 - 1280 = -480, so the second display moves from x 1280 to 800.
    const int oldRight = changed.x + changed.current.width, oldBottom = changed.y + changed.current.height;
    changed.current = mode;
    changed.x = x;
    changed.y = y;
    const int dx = changed.x + mode.width - oldRight, dy = changed.y + mode.height - oldBottom;
    for (std::size_t i = 0; i < displays.size(); ++i) {
        plat::DisplayDevice &other = displays[i].device;
        if (i == index)
            continue;
        // A display that starts at both old edges moves sideways only, because the bottom edge is
        // tested second.
        if (other.x == oldRight)
            other.x += dx; // it was adjacent on the right: it stays so
        else if (other.y == oldBottom)
            other.y += dy;
    }
}

long FakeDisplayDevices::Change(const std::wstring &device, const plat::ModeRequest &mode, bool testOnly) {
    Display *d = Find(device);
    long result = win::DISP_CHANGE_SUCCESSFUL;
    plat::DisplayMode wanted;
    if (!d) {
        result = win::DISP_CHANGE_BADPARAM;
    } else {
        wanted = d->device.current;
        wanted.width = mode.width;
        wanted.height = mode.height;
        if (mode.bitsPerPixel != 0)
            wanted.bitsPerPixel = mode.bitsPerPixel;
        if (mode.frequency != 0) {
            wanted.frequency = mode.frequency;
        } else {
            // The driver's choice: the highest rate listed at that size and depth.
            wanted.frequency = 0;
            for (const plat::DisplayMode &m : d->modes)
                if (m.width == wanted.width && m.height == wanted.height &&
                    m.bitsPerPixel == wanted.bitsPerPixel)
                    wanted.frequency = std::max(wanted.frequency, m.frequency);
        }
        // The order decides which code a test sees: a forced refusal hides a mode missing from the
        // list. Only refuseWith also reaches test calls; refuseRestoreWith needs one successful
        // change before it.
        if (refuseWith != 0)
            result = refuseWith;
        else if (!testOnly && refuseChangeWith != 0)
            result = refuseChangeWith;
        else if (!testOnly && refuseRestoreWith != 0 && changesMade_ > 0)
            result = refuseRestoreWith; // the change back after a first change
        else if (std::find(d->modes.begin(), d->modes.end(), wanted) == d->modes.end())
            result = win::DISP_CHANGE_BADMODE;
    }
    // Logged before anything is applied, so refused calls are kept as well, and calls made by
    // afterChange come later in the log.
    calls.push_back({testOnly ? "test" : "change", device, mode, result});
    if (result == win::DISP_CHANGE_SUCCESSFUL && !testOnly) {
        // Success implies that the display was found, so `d` is not null here. The index is taken
        // before the hook runs, which may alter `displays`.
        const std::size_t index = static_cast<std::size_t>(d - displays.data());
        Apply(index, wanted, mode.positioned ? mode.x : d->device.x, mode.positioned ? mode.y : d->device.y);
        ++changesMade_;
        if (afterChange)
            afterChange(*this, index);
    }
    return result;
}

long FakeDisplayDevices::RestoreStored(const std::wstring &device) {
    Display *d = Find(device);
    // For a known display, refuseRestoreWith is itself the answer: its default 0 is
    // DISP_CHANGE_SUCCESSFUL. A restore neither counts in changesMade_ nor runs afterChange.
    const long result = !d ? win::DISP_CHANGE_BADPARAM : refuseRestoreWith;
    calls.push_back({"restore", device, {}, result});
    if (result == win::DISP_CHANGE_SUCCESSFUL)
        Apply(static_cast<std::size_t>(d - displays.data()), d->stored, d->device.x, d->device.y);
    return result;
}

void FakeDisplayDevices::OutsideRegistryWrite(std::size_t index, const plat::DisplayMode &mode) {
    // Storing the mode as well makes a later RestoreStored return to it instead of the earlier
    // one. Nothing is logged, since the program under test did not ask for this.
    displays[index].stored = mode;
    Apply(index, mode, displays[index].device.x, displays[index].device.y);
}

// Answers copies, so a test can keep the result while further calls are recorded.
std::vector<FakeDisplayDevices::Call> FakeDisplayDevices::Requests() const {
    std::vector<Call> out;
    for (const Call &c : calls)
        if (c.op == "test" || c.op == "change" || c.op == "restore")
            out.push_back(c);
    return out;
}

std::vector<FakeDisplayDevices::Call> FakeDisplayDevices::Changes() const {
    std::vector<Call> out;
    for (const Call &c : calls)
        if (c.op == "change")
            out.push_back(c);
    return out;
}

std::vector<std::string> FakeDisplayDevices::Ops() const {
    std::vector<std::string> out;
    for (const Call &c : calls)
        out.push_back(c.op);
    return out;
}

} // namespace fake
