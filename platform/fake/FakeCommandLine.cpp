/*
 * Plays the user, the system and the started program for commands under test. Calls record what
 * they are given, run the test's hook where there is one, and return the answer set beforehand; no
 * time passes and no process starts.
 */
#include "platform/fake/FakeCommandLine.h"

#include <algorithm>

#include "platform/Platform.h"

namespace fake {

plat::KeepAnswer FakeCommandHost::AskToKeep(int seconds, const plat::KeepQuestion &asked) {
    question = asked;
    // Counts down without waiting: 3 seconds record the prompts for 3, 2 and 1, and 0 or less
    // records none.
    for (int left = seconds; left > 0; --left)
        prompts.push_back(asked.prompt(left));
    if (whileAsking)
        whileAsking();
    return keepAnswer;
}

bool FakeCommandHost::StartProgram(const std::wstring &commandLine, plat::OwnRecord *record,
                                   std::wstring &error) {
    started = commandLine;
    if (startFails) {
        error = L"系统找不到指定的文件。";
        return false;
    }
    // Reached only by a start that succeeds. The record must be written by then, since AddKeeper
    // does nothing before a successful Write.
    if (record)
        record->AddKeeper(program);
    return true;
}

bool FakeProgramStarter::StartDetached(const std::wstring &path, const std::wstring &commandLine,
                                       std::wstring &error) {
    started.push_back(path);
    started.push_back(commandLine);
    if (startFails) {
        error = L"系统找不到指定的文件。";
        return false;
    }
    return true;
}

plat::ProgramEnd FakeCommandHost::WaitForProgram() {
    ++waits;
    if (whileWaiting)
        whileWaiting();
    return programEnd;
}

} // namespace fake
