// Watches the process list for the programs of Vorlen.ini's [Programs] and puts their modes in force:
// when a listed program's process appears, its mode goes on its display; while several run on one
// display, the one started last wins; when the last of them has ended, the mode in force before the
// first one came is put back, with its refresh rate and depth. A switch made meanwhile by someone else
// (the user, through this program or another one) leaves the display to them: nothing is put back
// there. The processes watched are the listed ones themselves, so a launcher that starts one and exits
// changes nothing. No window and no Windows call here: it is fed by the platform's process list and
// switches through its display devices, one look at a time (Poll), from the tray program's timer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ProgramList.h"
#include "platform/DisplayDevices.h"
#include "platform/Processes.h"

// A listed program whose mode could not be put in force (told once per start of the program; the
// watcher asks again at every look while it runs).
struct TProgramRefusal {
    std::wstring program; // as listed
    std::wstring mode;    // the mode asked for, as the command line writes it
    std::wstring display; // as listed ("" for the primary display)
    long result = 0;      // DISP_CHANGE_*; kNoSuchDisplay when the display is not there
    static constexpr long kNoSuchDisplay = 1000;
};

class TProgramWatcher {
  public:
    TProgramWatcher(plat::IDisplayDevices &displays, plat::IProcesses &processes)
        : displays_(displays), processes_(processes) {}

    void SetList(std::vector<TProgramMode> list);
    const std::vector<TProgramMode> &List() const { return list_; }

    // One look at the process list: the switches and restores it calls for. Answers the programs
    // whose mode was refused this time.
    std::vector<TProgramRefusal> Poll();
    // Paused: what the watcher put in force goes back at once (as if the programs had ended) and the
    // processes are not looked at until it is resumed; the programs running then get their modes again.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    // Puts back every display where a listed program's mode is in force (at exit).
    void RestoreAll();
    // True while a listed program's mode is in force on some display.
    bool Switched() const { return !inForce_.empty(); }

  private:
    struct Watched {
        std::uint32_t pid = 0;
        std::wstring image;
        std::uint64_t created = 0; // 0 when unknown: then the order in which it was seen decides
        std::uint64_t seen = 0;
        std::size_t entry = 0;
        bool reported = false; // its refusal has been told
    };
    struct InForce {
        std::wstring device;
        plat::DisplayMode before;   // in force before the first listed program came
        plat::ModeRequest set;      // what the watcher's last switch asked for
        plat::ModeRequest previous; // and the one before it (the first: the same)
        std::uint32_t pid = 0;      // whose mode it is
        std::uint64_t seen = 0;
        bool userOwns = false; // switched by someone else since: nothing is put back
    };
    void UpdateWatched();
    bool Later(const Watched &a, const Watched &b) const;
    void PutBack(const InForce &state);
    // True when the display shows a mode neither the watcher's switches nor the one found before.
    static bool SwitchedByOthers(const plat::DisplayMode &current, const InForce &state);
    // Puts the program's mode in force on the device; DISP_CHANGE_* (the state noted on success).
    long SwitchTo(const plat::DisplayDevice &device, const Watched &w, InForce *state);

    plat::IDisplayDevices &displays_;
    plat::IProcesses &processes_;
    std::vector<TProgramMode> list_;
    std::vector<Watched> watched_;
    std::vector<InForce> inForce_;
    std::uint64_t seenCount_ = 0;
    bool paused_ = false;
};

// The device a listed display names among the devices: its number (from 1, in the system's order),
// its device name or its stable ID, without regard to case; the primary device for "". -1: none.
int FindListedDisplay(const std::wstring &display, const std::vector<plat::DisplayDevice> &devices);
