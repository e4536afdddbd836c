/*
 * Answers the program's system calls from plain in-memory state that a test sets beforehand and
 * reads afterwards. Constructing a FakePlatform links the fakes to one another and installs
 * pointers to them as the current platform, so program code reaches them through plat::Current
 * until the destructor puts the earlier platform back. Calls that are logged go into the log
 * before the outcome is decided, so refused ones show up there too. File content lives in one map,
 * which the temporary files of a replace share with the real ones.
 */
#include "platform/fake/FakePlatform.h"

#include <algorithm>
#include <cstring>

namespace fake {

// ---------------------------------------------------------------------------------------------
// Shell

std::intptr_t FakeShell::Execute(plat::WindowHandle parent, const std::wstring &verb,
                                 const std::wstring &file, int showCmd) {
    // Takes the current directory at the moment of the call, since a later SetCurrentDir would
    // hide where the command ran.
    executes.push_back({parent, verb, file, showCmd, files ? files->currentDir : std::wstring()});
    return 42;
}

bool FakeShell::NotifyBalloon(const plat::NotifyIconRecord &record, const std::wstring &title,
                              const std::wstring &text) {
    balloons.push_back({record, title, text});
    // The answer follows `icons`, so a balloon needs an earlier successful NIM_ADD with the same
    // window and id.
    return icons.count(std::make_pair(record.hWnd, record.uID)) != 0;
}

bool FakeShell::NotifyIcon(std::uint32_t message, const plat::NotifyIconRecord &record) {
    notifies.push_back({message, record});
    const auto key = std::make_pair(record.hWnd, record.uID);
    switch (message) {
    case win::NIM_ADD:
        // With strictIcons off, a second add overwrites the stored record and a delete of an
        // unknown icon succeeds.
        if (refuseAdd || (strictIcons && icons.count(key)))
            return false;
        icons[key] = record;
        return true;
    case win::NIM_MODIFY:
        if (!icons.count(key))
            return false;
        // The whole record is replaced; fields are not merged with the earlier ones.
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
    // "C:\Vorlen\" becomes "C:\Vorlen", while "C:\" has three characters and keeps its backslash.
    // Entries in `folders` must therefore be written without a trailing backslash, roots excepted.
    while (normal.size() > 3 && normal.back() == L'\\')
        normal.pop_back();
    if (std::find(folders.begin(), folders.end(), normal) == folders.end())
        return false;
    currentDir = normal;
    return true;
}

bool FakeFiles::ReadFile(const std::wstring &path, std::string &bytes, std::uint32_t &error) {
    auto it = files.find(path);
    // An injected failure wins over a missing file. On failure `bytes` keeps its earlier content.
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
    // Used for failures before and after the temporary file exists; an empty name means there is
    // nothing to remove yet.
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
    // Comes after the real checks, so a missing or read-only file reports its own code even when
    // `failAt` is set.
    if (failAt == FileStep::Check || failAt == FileStep::CreateTemporary)
        return fail(failAt, failCode);
    // The count of temporaries only grows here, which keeps names apart: two replaces of a.ini use
    // a.ini.0.tmp and a.ini.1.tmp.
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

bool FakeFiles::CreateFileContent(const std::wstring &path, const std::string &bytes,
                                  plat::FileError &error) {
    using plat::FileStep;
    createCalls.push_back(path);
    error = {};
    // Injected failures come before the check for an existing file, and leave `files` as it was.
    if (failAt == FileStep::CreateTemporary || failAt == FileStep::Write || failAt == FileStep::Flush ||
        failAt == FileStep::Replace) {
        error = {failAt, failCode};
        return false;
    }
    if (files.count(path)) {
        error = {FileStep::Replace, plat::kErrorAlreadyExists};
        return false;
    }
    files[path] = bytes;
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
    // Without a handler the box closes at once, and `open` is never raised.
    if (!whileShown)
        return win::IDOK;
    // A copy, because the handler may show another box, and growing `shown` would invalidate a
    // reference into it.
    const Box box = shown.back();
    ++open;
    // Lowers the count even when the handler throws. Nested boxes count separately, so two open
    // boxes give 2.
    struct Closes {
        int &open;
        ~Closes() { --open; }
    } closes{open};
    return whileShown(box);
}

bool FakeMessageBoxes::BringOpenBoxForward() {
    if (open == 0)
        return false;
    ++broughtForward;
    return true;
}

std::vector<std::wstring> FakeMessageBoxes::Texts() const {
    std::vector<std::wstring> out;
    for (const auto &b : shown)
        out.push_back(b.text);
    return out;
}

// ---------------------------------------------------------------------------------------------

FakePlatform::FakePlatform() : previous_(plat::Current()) {
    // Lets Execute record the current directory; without the link it records an empty one.
    shell.files = &files;
    // The primary display offers the windows' presets at 60 Hz, and every depth at 1280 x 800.
    displays.displays[0].modes = {{800, 600, 32, 60},  {1024, 768, 32, 60}, {1280, 800, 32, 60},
                                  {1280, 720, 32, 60}, {800, 600, 16, 60},  {1024, 768, 16, 60},
                                  {1280, 800, 16, 60}, {1280, 720, 16, 60}, {1280, 800, 8, 60},
                                  {1280, 800, 24, 60}, {1280, 800, 4, 60},  {1280, 800, 1, 60},
                                  {1024, 768, 24, 60}, {1024, 768, 8, 60},  {800, 600, 8, 60}};
    plat::Platform p;
    p.displays = &displays;
    p.shell = &shell;
    p.clipboard = &clipboard;
    p.files = &files;
    p.messageBoxes = &boxes;
    p.ui = &ui;
    p.instances = &instances;
    p.hotkeys = &hotkeys;
    p.trace = &trace;
    p.records = &records;
    p.processes = &processes;
    plat::Install(p);
}

FakePlatform::~FakePlatform() {
    // Runs before the members are destroyed, so the installed platform does not point at dead
    // fakes. Nested objects must end in reverse order of creation.
    plat::Install(previous_);
}

void FakePlatform::InstallUi(plat::IUi *other) {
    // Starts from the installed platform so that the other services stay in place. The caller
    // keeps ownership of `other`.
    plat::Platform p = plat::Current();
    p.ui = other ? other : &ui;
    plat::Install(p);
}

} // namespace fake
