// The recording fake of the display devices, for native tests of the windows and the commands.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/DisplayDevices.h"

namespace fake {

// Displays with their modes, the mode in force and a place on the desktop, and a system that keeps
// them adjacent. A change to a mode outside a display's list answers DISP_CHANGE_BADMODE, as Windows
// does; `refuseWith` makes every change (test or not) answer that code. A request's depth left out
// keeps the depth in force; a refresh rate left out is the driver's choice: the highest rate the list
// offers at that size and depth (as drivers are seen to do), never the rate in force by itself. After
// a change the system shifts the displays right of (or below) the changed one by as much as its
// right (bottom) edge moved, so that they stay adjacent, as Windows does; `afterChange` then plays
// what else a system does.
class FakeDisplayDevices : public plat::IDisplayDevices {
  public:
    struct Display {
        plat::DisplayDevice device;
        std::vector<plat::DisplayMode> modes; // as the driver lists them
        plat::DisplayMode stored;             // the mode of the system's stored settings
    };
    struct Call {
        std::string op; // "devices", "modes", "test", "change", "restore"
        std::wstring device;
        plat::ModeRequest request;
        long result = 0;
    };

    // Two displays: the primary one at 1280x800@60:32 and a second one at 1024x768@60:32 to its right.
    FakeDisplayDevices();

    std::vector<Display> displays;
    long refuseWith = 0;
    long refuseChangeWith = 0;  // non-zero: changes with flags 0 answer this (CDS_TEST still accepts)
    long refuseRestoreWith = 0; // non-zero: RestoreStored, and every change after a first one, answer this
    bool failModes = false;     // the mode lists cannot be read (Modes answers none)
    // Runs after each change made (and after the system's own shift), with the index of the display
    // changed: a test's system that moves or changes the others.
    std::function<void(FakeDisplayDevices &, std::size_t)> afterChange;
    std::vector<Call> calls;

    std::vector<plat::DisplayDevice> Devices() override;
    std::vector<plat::DisplayMode> Modes(const std::wstring &device) override;
    long Change(const std::wstring &device, const plat::ModeRequest &mode, bool testOnly) override;
    long RestoreStored(const std::wstring &device) override;

    // Another program wrote `mode` into the stored settings of display `index` (CDS_UPDATEREGISTRY),
    // which also puts it in force.
    void OutsideRegistryWrite(std::size_t index, const plat::DisplayMode &mode);

    // The calls that ask for or make a change ("test", "change", "restore"), in order.
    std::vector<Call> Requests() const;
    // The changes made or refused with flags 0 ("change"), in order.
    std::vector<Call> Changes() const;
    // The operation names in order ("devices", "modes", "change", ...).
    std::vector<std::string> Ops() const;
    plat::DisplayMode &Current(std::size_t index) { return displays[index].device.current; }
    plat::DisplayDevice &Device(std::size_t index) { return displays[index].device; }

  private:
    Display *Find(const std::wstring &device);
    // Puts `mode` in force on display `index` at (x, y) and shifts its neighbours as the system does.
    void Apply(std::size_t index, const plat::DisplayMode &mode, int x, int y);
    int changesMade_ = 0;
};

} // namespace fake
