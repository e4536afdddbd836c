// Recording fakes of the platform for native tests: each holds a little state, records every call
// with its arguments, and can be told to fail.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/fake/FakeDisplayDevices.h"
#include "platform/fake/FakeHotkeys.h"
#include "platform/fake/FakeProcesses.h"
#include "platform/fake/FakeRestoreRecords.h"
#include "platform/fake/FakeUi.h"

namespace fake {

class FakeShell : public plat::IShell {
  public:
    struct ExecuteCall {
        plat::WindowHandle parent;
        std::wstring verb, file;
        int showCmd;
        std::wstring currentDir; // the fake file system's current directory at the call, when linked
    };
    struct NotifyCall {
        std::uint32_t message;
        plat::NotifyIconRecord record;
    };
    std::vector<ExecuteCall> executes;
    std::vector<NotifyCall> notifies;
    bool refuseAdd = false;           // NIM_ADD answers false
    bool refuseDelete = false;        // NIM_DELETE answers false
    bool strictIcons = true;          // NIM_ADD of an icon already added / NIM_DELETE of an unknown one fail
    class FakeFiles *files = nullptr; // to record the current directory at each execute

    std::intptr_t Execute(plat::WindowHandle parent, const std::wstring &verb, const std::wstring &file,
                          int showCmd) override;
    bool NotifyIcon(std::uint32_t message, const plat::NotifyIconRecord &record) override;
    struct BalloonCall {
        plat::NotifyIconRecord record;
        std::wstring title, text;
    };
    std::vector<BalloonCall> balloons;
    // Records the balloon; true when the icon of the record is in the notification area.
    bool NotifyBalloon(const plat::NotifyIconRecord &record, const std::wstring &title,
                       const std::wstring &text) override;
    // Icons in the notification area now, by (hWnd, uID).
    std::map<std::pair<plat::WindowHandle, std::uint32_t>, plat::NotifyIconRecord> icons;
};

class FakeClipboard : public plat::IClipboard {
  public:
    std::wstring text;
    bool locked = false; // SetText fails, the text stays
    int sets = 0;
    bool SetText(plat::WindowHandle owner, const std::wstring &text) override;
};

// An in-memory file system: files by full path, folders by full path, a current directory.
class FakeFiles : public plat::IFileSystem {
  public:
    // File attributes.
    static constexpr std::uint32_t kReadOnly = win::FILE_ATTRIBUTE_READONLY;
    static constexpr std::uint32_t kHidden = win::FILE_ATTRIBUTE_HIDDEN;

    std::map<std::wstring, std::string> files;
    std::map<std::wstring, std::uint32_t> attributes; // of files in `files`; none given: 0
    std::vector<std::wstring> folders;
    std::wstring currentDir = L"C:\\Vorlen";
    bool failRead = false;
    std::uint32_t readFailCode = win::ERROR_ACCESS_DENIED; // the code a failed read gives
    // ReplaceFileContent fails at this step with this code (the temporary file, when there is one
    // already, is removed; a failed write leaves half the bytes in it before that).
    plat::FileStep failAt = plat::FileStep::None;
    std::uint32_t failCode = win::ERROR_DISK_FULL;
    std::vector<std::wstring> replaceCalls;
    std::vector<std::wstring> temporaries; // every temporary file a replace created, in order
    std::vector<std::wstring> setDirCalls;
    std::wstring moduleName = L"Vorlen.exe";

    std::wstring ModuleName() override { return moduleName; }
    bool FileExists(const std::wstring &path) override;
    std::wstring GetCurrentDir() override;
    bool SetCurrentDir(const std::wstring &path) override;
    bool ReadFile(const std::wstring &path, std::string &bytes, std::uint32_t &error) override;
    bool ReplaceFileContent(const std::wstring &path, const std::string &bytes,
                            plat::FileError &error) override;
    // Fails at Replace with ERROR_ALREADY_EXISTS when the file exists, and at `failAt` as a replace does.
    bool CreateFileContent(const std::wstring &path, const std::string &bytes,
                           plat::FileError &error) override;
    std::vector<std::wstring> createCalls;
};

// Copies of the program: `firstCopy` false plays a second start.
class FakeInstances : public plat::IInstances {
  public:
    bool firstCopy = true;
    std::vector<std::wstring> claims; // names asked for
    std::vector<std::wstring> calls;  // messages sent to the first copy
    bool ClaimFirstCopy(const std::wstring &name) override;
    void CallFirstCopy(const std::wstring &message) override;
};

class FakeMessageBoxes : public plat::IMessageBoxes {
  public:
    struct Box {
        plat::WindowHandle owner;
        std::wstring text, caption;
        std::uint32_t flags;
    };
    std::vector<Box> shown;
    // Runs while the box is open (another program, or the user, acts meanwhile); the box's answer.
    std::function<int(const Box &)> whileShown;
    int open = 0;           // boxes open now
    int broughtForward = 0; // BringOpenBoxForward calls while a box was open
    int Show(plat::WindowHandle owner, const std::wstring &text, const std::wstring &caption,
             std::uint32_t flags) override;
    bool BringOpenBoxForward() override;
    std::vector<std::wstring> Texts() const;
};

// The whole fake platform, installed for the lifetime of the object (the previous platform is put
// back afterwards), its windowing layer included.
class FakePlatform {
  public:
    FakePlatform();
    ~FakePlatform();
    FakeDisplayDevices displays; // the two displays of its default, the primary one with the modes below
    FakeShell shell;
    FakeClipboard clipboard;
    FakeFiles files;
    FakeMessageBoxes boxes;
    FakeInstances instances;
    FakeHotkeys hotkeys;
    FakeTrace trace;
    FakeRestoreRecords records;
    FakeProcesses processes;
    FakeUi ui;
    // Puts another windowing layer in place of `ui` (null: `ui` again).
    void InstallUi(plat::IUi *other);

  private:
    plat::Platform previous_;
};

} // namespace fake
