#include "platform/fake/FakePlatform.h"

#include <algorithm>
#include <cstring>

namespace fake {

// ---------------------------------------------------------------------------------------------
// Display

int FakeDisplay::DesktopBitsPerPixel() {
    calls.push_back({"bits", {}, current.bits});
    return current.bits;
}

int FakeDisplay::ScreenWidth() {
    calls.push_back({"width", {}, current.width});
    return current.width;
}

int FakeDisplay::ScreenHeight() {
    calls.push_back({"height", {}, current.height});
    return current.height;
}

static void FillMode(plat::DevModeA &record, const Mode &mode) {
    // The driver writes a complete description; keep the caller's dmSize as Windows does.
    const std::uint16_t size = record.dmSize;
    std::memset(&record, 0, sizeof record);
    std::strcpy(record.dmDeviceName, "FakeDisplay");
    record.dmSize = size;
    record.dmFields = win::DM_BITSPERPEL | win::DM_PELSWIDTH | win::DM_PELSHEIGHT | win::DM_DISPLAYFREQUENCY;
    record.dmBitsPerPel = static_cast<std::uint32_t>(mode.bits);
    record.dmPelsWidth = static_cast<std::uint32_t>(mode.width);
    record.dmPelsHeight = static_cast<std::uint32_t>(mode.height);
    record.dmDisplayFrequency = static_cast<std::uint32_t>(mode.frequency);
}

bool FakeDisplay::EnumMode0(plat::DevModeA &record) {
    if (!failEnum)
        FillMode(record, supported.empty() ? current : supported.front());
    calls.push_back({"enum0", record, failEnum ? 0 : 1});
    return !failEnum;
}

bool FakeDisplay::EnumModeNumber(std::uint32_t modeNumber, plat::DevModeA &record) {
    const bool found = !failEnum && modeNumber < supported.size();
    if (found)
        FillMode(record, supported[modeNumber]);
    calls.push_back({"enum", record, found ? 1 : 0, modeNumber});
    return found;
}

bool FakeDisplay::EnumCurrentMode(plat::DevModeA &record) {
    if (!failEnum)
        FillMode(record, current);
    calls.push_back({"enumcurrent", record, failEnum ? 0 : 1});
    return !failEnum;
}

long FakeDisplay::ChangeMode(const plat::DevModeA &record) {
    long result = win::DISP_CHANGE_SUCCESSFUL;
    if (record.dmSize != sizeof(plat::DevModeA)) {
        result = win::DISP_CHANGE_BADPARAM;
    } else if (refuseWith != 0) {
        result = refuseWith;
    } else {
        // Fields the record leaves out are taken from the mode in force.
        Mode wanted = current;
        if (record.dmFields & win::DM_PELSWIDTH)
            wanted.width = static_cast<int>(record.dmPelsWidth);
        if (record.dmFields & win::DM_PELSHEIGHT)
            wanted.height = static_cast<int>(record.dmPelsHeight);
        if (record.dmFields & win::DM_BITSPERPEL)
            wanted.bits = static_cast<int>(record.dmBitsPerPel);
        if (record.dmFields & win::DM_DISPLAYFREQUENCY)
            wanted.frequency = static_cast<int>(record.dmDisplayFrequency);
        auto found = std::find(supported.begin(), supported.end(), wanted);
        if (found == supported.end() && !(record.dmFields & win::DM_DISPLAYFREQUENCY)) {
            // A request that leaves the refresh rate out and finds the size and depth at another
            // one only: the driver runs it at the first rate it lists.
            found = std::find_if(supported.begin(), supported.end(), [&](const Mode &m) {
                return m.width == wanted.width && m.height == wanted.height && m.bits == wanted.bits;
            });
        }
        if (found == supported.end())
            result = win::DISP_CHANGE_BADMODE;
        else
            current = *found;
    }
    calls.push_back({"change", record, result});
    return result;
}

std::vector<FakeDisplay::Call> FakeDisplay::Changes() const {
    std::vector<Call> out;
    for (const auto &c : calls)
        if (c.op == "change")
            out.push_back(c);
    return out;
}

std::vector<std::string> FakeDisplay::Ops() const {
    std::vector<std::string> out;
    for (const auto &c : calls)
        out.push_back(c.op);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Shell

std::intptr_t FakeShell::Execute(plat::WindowHandle parent, const std::wstring &verb,
                                 const std::wstring &file, int showCmd) {
    executes.push_back({parent, verb, file, showCmd, files ? files->currentDir : std::wstring()});
    return 42;
}

bool FakeShell::NotifyBalloon(plat::WindowHandle window, std::uint32_t id, const std::wstring &title,
                              const std::wstring &text) {
    balloons.push_back({window, id, title, text});
    return icons.count(std::make_pair(window, id)) != 0; // only at an icon that is there
}

bool FakeShell::NotifyIcon(std::uint32_t message, const plat::NotifyIconRecord &record) {
    notifies.push_back({message, record});
    const auto key = std::make_pair(record.hWnd, record.uID);
    switch (message) {
    case win::NIM_ADD:
        if (refuseAdd || (strictIcons && icons.count(key)))
            return false;
        icons[key] = record;
        return true;
    case win::NIM_MODIFY:
        if (!icons.count(key))
            return false;
        icons[key] = record;
        return true;
    case win::NIM_DELETE:
        if (refuseDelete || (strictIcons && !icons.count(key)))
            return false;
        icons.erase(key);
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Clipboard

bool FakeClipboard::SetText(plat::WindowHandle, const std::wstring &newText) {
    if (locked)
        return false;
    text = newText;
    ++sets;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Files

bool FakeFiles::FileExists(const std::wstring &path) {
    return files.count(path) != 0;
}

std::wstring FakeFiles::GetCurrentDir() {
    return currentDir;
}

bool FakeFiles::SetCurrentDir(const std::wstring &path) {
    setDirCalls.push_back(path);
    std::wstring normal = path;
    while (normal.size() > 3 && normal.back() == L'\\')
        normal.pop_back();
    if (std::find(folders.begin(), folders.end(), normal) == folders.end())
        return false;
    currentDir = normal;
    return true;
}

bool FakeFiles::ReadFile(const std::wstring &path, std::string &bytes, std::uint32_t &error) {
    auto it = files.find(path);
    error = failRead ? readFailCode : it == files.end() ? win::ERROR_FILE_NOT_FOUND : 0;
    if (error != 0)
        return false;
    bytes = it->second;
    return true;
}

bool FakeFiles::ReplaceFileContent(const std::wstring &path, const std::string &bytes,
                                   plat::FileError &error) {
    using plat::FileStep;
    replaceCalls.push_back(path);
    error = {};
    std::wstring temporary;
    const auto fail = [&](FileStep step, std::uint32_t code) {
        if (!temporary.empty())
            files.erase(temporary);
        error = {step, code};
        return false;
    };
    if (!files.count(path))
        return fail(FileStep::Check, win::ERROR_FILE_NOT_FOUND);
    if (attributes[path] & kReadOnly)
        return fail(FileStep::Check, win::ERROR_FILE_READ_ONLY);
    if (failAt == FileStep::Check || failAt == FileStep::CreateTemporary)
        return fail(failAt, failCode);
    temporary = path + L"." + std::to_wstring(temporaries.size()) + L".tmp";
    temporaries.push_back(temporary);
    files[temporary] = bytes.substr(0, bytes.size() / 2);
    if (failAt == FileStep::Write)
        return fail(failAt, failCode);
    files[temporary] = bytes;
    if (failAt == FileStep::Flush || failAt == FileStep::Replace)
        return fail(failAt, failCode);
    files[path] = bytes; // the file keeps its attributes
    files.erase(temporary);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Copies of the program

bool FakeInstances::ClaimFirstCopy(const std::wstring &name) {
    claims.push_back(name);
    return firstCopy;
}

void FakeInstances::CallFirstCopy(const std::wstring &message) {
    calls.push_back(message);
}

// ---------------------------------------------------------------------------------------------
// Message boxes

int FakeMessageBoxes::Show(plat::WindowHandle owner, const std::wstring &text, const std::wstring &caption,
                           std::uint32_t flags) {
    shown.push_back({owner, text, caption, flags});
    return win::IDOK;
}

std::vector<std::wstring> FakeMessageBoxes::Texts() const {
    std::vector<std::wstring> out;
    for (const auto &b : shown)
        out.push_back(b.text);
    return out;
}

// ---------------------------------------------------------------------------------------------

FakePlatform::FakePlatform() : previous_(plat::Current()) {
    shell.files = &files;
    plat::Platform p;
    p.display = &display;
    p.shell = &shell;
    p.clipboard = &clipboard;
    p.files = &files;
    p.messageBoxes = &boxes;
    p.ui = &ui;
    p.instances = &instances;
    p.records = &records;
    plat::Install(p);
}

FakePlatform::~FakePlatform() {
    plat::Install(previous_);
}

void FakePlatform::InstallUi(plat::IUi *other) {
    plat::Platform p = plat::Current();
    p.ui = other ? other : &ui;
    plat::Install(p);
}

} // namespace fake
