// Watches the processes for the programs of Vorlen.ini's [Programs] and puts their modes in force:
// when a listed program's process appears, its mode goes on its display (the record of what to put
// back written first); while several run on one display, the one started last wins; when the last of
// them has ended, the mode in force before the first one came is put back, with its refresh rate and
// depth, the other displays kept as they are. A switch made meanwhile by someone else (the user,
// through this program or another one) leaves the display to them: nothing is put back there. The
// processes watched are the listed ones themselves, so a launcher that starts one and exits changes
// nothing. No window and no Windows call here: it is fed by the platform's process ids and switches
// through its display devices, one look at a time (Poll), from the tray program's timer.
//
// A look takes the ids only; a process is looked at closer (its image path) once, when its id is new,
// and kept open while it runs, so that its id is given to no other process meanwhile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ProgramList.h"
#include "platform/DisplayDevices.h"
#include "platform/Processes.h"

// Where the watcher's switches are recorded before they are made, so that a program ended from
// outside does not leave a listed program's mode behind (the restore record).
class IProgramRecord {
  public:
    virtual ~IProgramRecord() = default;
    // Before a switch of `device` to `request`, `before` being the mode to put back. False, with the
    // system's error code, when it cannot be written: the switch is then not made.
    virtual bool Write(const std::wstring &device, const plat::DisplayMode &before,
                       const plat::ModeRequest &request, std::uint32_t &error) = 0;
    // No listed program's mode is in force any more: the record is done with.
    virtual void Remove() = 0;
};

class TProgramWatcher {
  public:
    TProgramWatcher(plat::IDisplayDevices &displays, plat::IProcesses &processes,
                    IProgramRecord *record = nullptr)
        : displays_(displays), processes_(processes), record_(record) {}
    ~TProgramWatcher();
    TProgramWatcher(const TProgramWatcher &) = delete;
    TProgramWatcher &operator=(const TProgramWatcher &) = delete;

    void SetList(std::vector<TProgramMode> list);
    const std::vector<TProgramMode> &List() const { return list_; }

    // One look at the processes: the switches and restores it calls for. Answers what is to be told
    // (a line for each listed program whose mode could not be put in force, once per start of it), ""
    // for nothing.
    std::wstring Poll();
    // Paused: what the watcher put in force goes back at once (as if the programs had ended) and the
    // processes are not looked at until it is resumed; the programs running then get their modes again.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    // Puts back every display where a listed program's mode is in force (at exit), and forgets the
    // processes seen.
    void RestoreAll();
    // True while a listed program's mode is in force on some display.
    bool Switched() const { return !inForce_.empty(); }

  private:
    struct Seen { // a process of the last look, kept open
        std::uint32_t pid = 0;
        std::uintptr_t process = 0; // what Open answered
        int entry = -1;             // the listed program it is (-1: none)
        std::uint64_t created = 0;  // its start (0: not known)
        std::uint64_t look = 0;     // the look that found it: where the start is not known, a later start
        bool reported = false;      // its refusal has been told
        bool tried = false;         // its mode asked for in this round of a look
    };
    struct InForce {
        std::wstring device;
        plat::DisplayMode before;   // in force before the first listed program came
        plat::DisplayMode set;      // what the watcher's last switch asked for
        plat::DisplayMode previous; // and the one before it (the first: the same)
        std::uint64_t owner = 0;    // whose mode it is (Owner of its process)
        bool userOwns = false;      // switched by someone else since: nothing is put back
    };
    // A process seen, told from any other seen before or after under the same id.
    static std::uint64_t Owner(const Seen &s) { return s.look << 32 | s.pid; }
    bool Look();
    void PutBack(const InForce &state);
    void Forget(); // closes every process seen
    void RecordDone();
    // Puts the program's mode in force on the device: DISP_CHANGE_*, or the record's failure with
    // its error code.
    long SwitchTo(const plat::DisplayDevice &device, const Seen &w, InForce *state, std::uint32_t &error);

    plat::IDisplayDevices &displays_;
    plat::IProcesses &processes_;
    IProgramRecord *record_;
    std::vector<TProgramMode> list_;
    std::vector<Seen> seen_;
    std::vector<std::uint32_t> ids_;
    std::vector<InForce> inForce_;
    std::uint64_t looks_ = 0;
    bool paused_ = false;
    bool recorded_ = false; // a switch was recorded and not yet done with
};

// The device a listed display names among the devices: its number (from 1, in the system's order),
// its device name or its stable ID, without regard to case, as `--display` takes them; the primary
// device for "". -1: none.
int FindListedDisplay(const std::wstring &display, const std::vector<plat::DisplayDevice> &devices);
