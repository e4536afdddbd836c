// Recording fakes of the display devices and of the command host, for native tests of the commands.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/CommandHost.h"
#include "platform/DisplayDevices.h"
#include "platform/fake/FakeRestoreRecords.h"

namespace fake {

// Displays with their modes and the mode in force. A change to a mode outside a display's list
// answers DISP_CHANGE_BADMODE, as Windows does; `refuseWith` makes every change (test or not) answer
// that code. Fields a request leaves out keep the values in force.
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

    // Two displays: the primary one at 1280x800@60:32 and a second one to its right.
    FakeDisplayDevices();

    std::vector<Display> displays;
    long refuseWith = 0;
    long refuseChangeWith = 0;  // non-zero: changes with flags 0 answer this (CDS_TEST still accepts)
    long refuseRestoreWith = 0; // non-zero: RestoreStored, and every change after a first one, answer this
    std::vector<Call> calls;

    std::vector<plat::DisplayDevice> Devices() override;
    std::vector<plat::DisplayMode> Modes(const std::wstring &device) override;
    long Change(const std::wstring &device, const plat::ModeRequest &mode, bool testOnly) override;
    long RestoreStored(const std::wstring &device) override;

    // The calls that ask for or make a change ("test", "change", "restore"), in order.
    std::vector<Call> Requests() const;
    plat::DisplayMode &Current(std::size_t index) { return displays[index].device.current; }

  private:
    Display *Find(const std::wstring &device);
    int changesMade_ = 0;
};

// A command host that keeps what is written and answers as a test sets it up.
class FakeCommandHost : public plat::ICommandHost {
  public:
    std::wstring out, errors, help, notes;
    FakeRestoreRecords records;
    std::vector<std::wstring> prompts; // the prompts of AskToKeep, one per second left
    plat::KeepQuestion question;       // the last question asked
    plat::KeepAnswer keepAnswer = plat::KeepAnswer::TimedOut;
    std::wstring started; // the command line of StartProgram
    bool startFails = false;
    plat::ProgramEnd programEnd;
    std::function<void()> whileWaiting; // runs inside WaitForProgram (a test looks at the display, or throws)
    std::function<void()> whileAsking;  // runs inside AskToKeep
    std::function<void()> emergency;
    int waits = 0;

    void Out(const std::wstring &text) override { out += text; }
    void Error(const std::wstring &text) override { errors += text + L"\n"; }
    void Help(const std::wstring &text) override { help += text; }
    void Note(const std::wstring &text) override { notes += text + L"\n"; }
    plat::IRestoreRecords &Records() override { return records; }
    plat::KeepAnswer AskToKeep(int seconds, const plat::KeepQuestion &question) override;
    bool StartProgram(const std::wstring &commandLine, std::wstring &error) override;
    plat::ProgramEnd WaitForProgram() override;
    plat::ProcessIdentity program{5151, 133000000000000777ULL}; // what StartedProgram answers
    plat::ProcessIdentity StartedProgram() override { return program; }
    void SetEmergencyExit(std::function<void()> action) override { emergency = std::move(action); }
};

} // namespace fake
