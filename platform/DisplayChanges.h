// The rules every display change of the program follows, over IDisplayDevices: a request names the
// refresh rate and depth it wants kept, and a change of one display leaves the others as they were.
// The windows and the command line make their changes through these.
#pragma once

#include <string>
#include <vector>

#include "platform/DisplayDevices.h"

namespace plat {

// The refresh rate to ask for at width x height and `bits`, given the driver's list: `wanted` when
// the list offers it there; otherwise the nearest rate offered there: the highest one below `wanted`,
// or else the lowest one above it. `wanted` itself when the list offers that size at that depth at no
// rate (the display then refuses the request as it refuses the size).
int NearestRate(const std::vector<DisplayMode> &modes, int width, int height, int bits, int wanted);

// A request for width x height on a display whose mode in force is `current`, naming the depth
// (`bits`, 0: the depth in force) and the refresh rate NearestRate gives for `rate` (0: the rate in
// force), so that no driver falls back to a rate of its own choosing.
ModeRequest RequestKeepingRate(const std::vector<DisplayMode> &modes, const DisplayMode &current, int width,
                               int height, int bits = 0, int rate = 0);

// The request that brings a mode back as it was (a rate of 0 or 1, the hardware's default, is not named).
ModeRequest RequestBack(const DisplayMode &mode);

// The display called `device` (its device name), null when there is none.
const DisplayDevice *FindDevice(const std::vector<DisplayDevice> &devices, const std::wstring &device);

// Changes one display (flags 0) and leaves the others as they were: each keeps its mode (size, depth,
// refresh rate) and stays on the same side of the changed display. The system may shift them so that
// they stay adjacent, as Windows does; one that it moved off its side, or whose mode it changed, is
// put back with its mode and a position (DM_POSITION) on its side, at the same distance from the
// changed display's edge as before. Each put-back is a change of its own with flags 0: a change kept
// for later (CDS_NORESET) is only valid with CDS_UPDATEREGISTRY, and the call that applies such
// changes (ChangeDisplaySettingsEx with no device) brings in the stored settings, which another
// program may have rewritten. Returns the DISP_CHANGE_* result of the change of `device`.
long ChangeKeepingOthers(IDisplayDevices &displays, const std::wstring &device, const ModeRequest &request);

// Puts the displays back as the program found them (`layout`, read at its start): `device` with
// `request` at its place in `layout`, then every other display of `layout` whose mode or place now
// differs, with its mode and place there. Never what the stored settings say: those may have been
// rewritten since. Returns the DISP_CHANGE_* result of the change of `device`.
long RestoreLayout(IDisplayDevices &displays, const std::vector<DisplayDevice> &layout,
                   const std::wstring &device, const ModeRequest &request);

} // namespace plat
