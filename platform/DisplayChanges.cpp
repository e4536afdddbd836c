#include "platform/DisplayChanges.h"

#include "platform/Messages.h"

namespace plat {

namespace {

// Where a display lies next to another one.
enum class Side { None, Right, Left, Below, Above };

Side SideOf(int x, int y, const DisplayMode &mode, const DisplayDevice &of) {
    if (x >= of.x + of.current.width)
        return Side::Right;
    if (x + mode.width <= of.x)
        return Side::Left;
    if (y >= of.y + of.current.height)
        return Side::Below;
    if (y + mode.height <= of.y)
        return Side::Above;
    return Side::None;
}

// The place of `other` on the side of `changed` it had before (`before`: the changed display then),
// at the same distance from that side's edge.
void PlaceOnItsSide(const DisplayDevice &other, Side side, const DisplayDevice &before,
                    const DisplayDevice &changed, ModeRequest &request) {
    request.positioned = true;
    request.x = other.x;
    request.y = other.y;
    switch (side) {
    case Side::Right:
        request.x = changed.x + changed.current.width + (other.x - (before.x + before.current.width));
        break;
    case Side::Left:
        request.x = changed.x - (before.x - other.x);
        break;
    case Side::Below:
        request.y = changed.y + changed.current.height + (other.y - (before.y + before.current.height));
        break;
    case Side::Above:
        request.y = changed.y - (before.y - other.y);
        break;
    case Side::None:
        break;
    }
}

} // namespace

int NearestRate(const std::vector<DisplayMode> &modes, int width, int height, int bits, int wanted) {
    int below = 0, above = 0;
    bool anyBelow = false, anyAbove = false;
    for (const DisplayMode &m : modes) {
        if (m.width != width || m.height != height || m.bitsPerPixel != bits)
            continue;
        if (m.frequency == wanted)
            return wanted;
        if (m.frequency < wanted && (!anyBelow || m.frequency > below)) {
            below = m.frequency;
            anyBelow = true;
        } else if (m.frequency > wanted && (!anyAbove || m.frequency < above)) {
            above = m.frequency;
            anyAbove = true;
        }
    }
    return anyBelow ? below : anyAbove ? above : wanted;
}

ModeRequest RequestKeepingRate(const std::vector<DisplayMode> &modes, const DisplayMode &current, int width,
                               int height, int bits, int rate) {
    ModeRequest request;
    request.width = width;
    request.height = height;
    request.bitsPerPixel = bits != 0 ? bits : current.bitsPerPixel;
    request.frequency =
        NearestRate(modes, width, height, request.bitsPerPixel, rate != 0 ? rate : current.frequency);
    return request;
}

ModeRequest RequestBack(const DisplayMode &mode) {
    return {mode.width, mode.height, mode.bitsPerPixel, mode.frequency > 1 ? mode.frequency : 0};
}

const DisplayDevice *FindDevice(const std::vector<DisplayDevice> &devices, const std::wstring &device) {
    for (const DisplayDevice &d : devices)
        if (d.name == device)
            return &d;
    return nullptr;
}

long ChangeKeepingOthers(IDisplayDevices &displays, const std::wstring &device, const ModeRequest &request) {
    const std::vector<DisplayDevice> before = displays.Devices();
    const long result = displays.Change(device, request, false);
    const DisplayDevice *was = FindDevice(before, device);
    if (result != win::DISP_CHANGE_SUCCESSFUL || !was)
        return result;
    const std::vector<DisplayDevice> after = displays.Devices();
    const DisplayDevice *changed = FindDevice(after, device);
    if (!changed)
        return result;
    for (const DisplayDevice &other : before) {
        if (other.name == device)
            continue;
        const DisplayDevice *now = FindDevice(after, other.name);
        if (!now)
            continue;
        const Side side = SideOf(other.x, other.y, other.current, *was);
        if (now->current == other.current && SideOf(now->x, now->y, other.current, *changed) == side)
            continue; // as it was, or only shifted along by the system
        ModeRequest back = RequestBack(other.current);
        PlaceOnItsSide(other, side, *was, *changed, back);
        // On purpose unchecked: the display asked for has its mode; one the system will not put back
        // stays as the system left it, and there is nothing more to try.
        (void)displays.Change(other.name, back, false);
    }
    return result;
}

long RestoreLayout(IDisplayDevices &displays, const std::vector<DisplayDevice> &layout,
                   const std::wstring &device, const ModeRequest &request) {
    ModeRequest first = request;
    if (const DisplayDevice *home = FindDevice(layout, device)) {
        first.positioned = true;
        first.x = home->x;
        first.y = home->y;
    }
    const long result = displays.Change(device, first, false);
    const std::vector<DisplayDevice> now = displays.Devices();
    for (const DisplayDevice &was : layout) {
        const DisplayDevice *is = FindDevice(now, was.name);
        if (was.name == device || !is || (is->current == was.current && is->x == was.x && is->y == was.y))
            continue;
        ModeRequest back = RequestBack(was.current);
        back.positioned = true;
        back.x = was.x;
        back.y = was.y;
        // On purpose unchecked: the others are brought back as far as the system lets them; the
        // result that counts is the one of the display the restore was asked for.
        (void)displays.Change(was.name, back, false);
    }
    return result;
}

} // namespace plat
