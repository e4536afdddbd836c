#include "platform/fake/FakeCommandLine.h"

#include <algorithm>

#include "platform/Platform.h"

namespace fake {

FakeDisplayDevices::FakeDisplayDevices() {
    Display primary;
    primary.device = {L"\\\\.\\DISPLAY1", L"Fake Adapter", true, 0, 0, {1280, 800, 32, 60}};
    primary.modes = {{800, 600, 32, 60},  {1024, 768, 32, 60}, {1280, 800, 32, 60}, {800, 600, 16, 60},
                     {1024, 768, 16, 60}, {1280, 800, 16, 60}, {1024, 768, 32, 75}, {1024, 768, 32, 60}};
    primary.stored = {1280, 800, 32, 60};
    Display second;
    second.device = {L"\\\\.\\DISPLAY2", L"Fake Adapter \"B\"", false, 1280, 0, {1024, 768, 32, 60}};
    second.modes = {{1024, 768, 32, 60}, {800, 600, 32, 60}};
    second.stored = {1024, 768, 32, 60};
    displays = {primary, second};
}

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
    return d ? d->modes : std::vector<plat::DisplayMode>{};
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
        if (mode.frequency != 0)
            wanted.frequency = mode.frequency;
        if (refuseWith != 0)
            result = refuseWith;
        else if (!testOnly && refuseChangeWith != 0)
            result = refuseChangeWith;
        else if (!testOnly && refuseRestoreWith != 0 && changesMade_ > 0)
            result = refuseRestoreWith; // the change back after a first change
        else if (std::find(d->modes.begin(), d->modes.end(), wanted) == d->modes.end())
            result = win::DISP_CHANGE_BADMODE;
    }
    calls.push_back({testOnly ? "test" : "change", device, mode, result});
    if (result == win::DISP_CHANGE_SUCCESSFUL && !testOnly) {
        d->device.current = wanted;
        ++changesMade_;
    }
    return result;
}

long FakeDisplayDevices::RestoreStored(const std::wstring &device) {
    Display *d = Find(device);
    const long result = !d ? win::DISP_CHANGE_BADPARAM : refuseRestoreWith;
    calls.push_back({"restore", device, {}, result});
    if (result == win::DISP_CHANGE_SUCCESSFUL)
        d->device.current = d->stored;
    return result;
}

std::vector<FakeDisplayDevices::Call> FakeDisplayDevices::Requests() const {
    std::vector<Call> out;
    for (const Call &c : calls)
        if (c.op == "test" || c.op == "change" || c.op == "restore")
            out.push_back(c);
    return out;
}

plat::KeepAnswer FakeCommandHost::AskToKeep(int seconds, const plat::KeepQuestion &asked) {
    question = asked;
    for (int left = seconds; left > 0; --left)
        prompts.push_back(asked.prompt(left));
    if (whileAsking)
        whileAsking();
    return keepAnswer;
}

bool FakeCommandHost::StartProgram(const std::wstring &commandLine, std::wstring &error) {
    started = commandLine;
    if (startFails) {
        error = L"系统找不到指定的文件。";
        return false;
    }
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
