// The recording fake of the command host (and, through its header, of the display devices), for
// native tests of the commands.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/CommandHost.h"
#include "platform/fake/FakeDisplayDevices.h"
#include "platform/fake/FakeRestoreRecords.h"

namespace fake {

// A command host that keeps what is written and answers as a test sets it up.
class FakeCommandHost : public plat::ICommandHost {
  public:
    std::wstring out, errors, help;
    std::wstring notices; // the texts of Notice (no box), each with a line end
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
    void Notice(const std::wstring &text) override { notices += text + L"\n"; }
    void Help(const std::wstring &text) override { help += text; }
    plat::IRestoreRecords &Records() override { return records; }
    plat::KeepAnswer AskToKeep(int seconds, const plat::KeepQuestion &question) override;
    bool StartProgram(const std::wstring &commandLine, plat::OwnRecord *record, std::wstring &error) override;
    plat::ProgramEnd WaitForProgram() override;
    plat::ProcessIdentity program{5151, 133000000000000777ULL}; // the program StartProgram starts
    void SetEmergencyExit(std::function<void()> action) override { emergency = std::move(action); }
};

// The running exe's path as a test sets it, and the programs started beside it.
class FakeProgramStarter : public plat::IProgramStarter {
  public:
    std::wstring programFile = L"C:\\Program Files\\Vorlen\\Vorlen.com"; // what ProgramFile answers
    std::vector<std::wstring> started; // StartDetached's path and command line, two entries a call
    bool startFails = false;           // StartDetached fails with the system's text for a missing file

    std::wstring ProgramFile() override { return programFile; }
    bool StartDetached(const std::wstring &path, const std::wstring &commandLine,
                       std::wstring &error) override;
};

} // namespace fake
