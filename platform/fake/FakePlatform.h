// Recording fakes of the platform for native tests: each holds a little state, records every call
// with its arguments, and can be told to fail.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/fake/FakeRestoreRecords.h"
#include "platform/fake/FakeUi.h"

namespace fake {

struct Mode {
    int width, height, bits;
    int frequency = 60; // refresh rate in Hz
    bool operator==(const Mode &) const = default;
};

// A display with a current mode and a list of supported modes. A change to a mode outside the list
// answers DISP_CHANGE_BADMODE, as Windows does (a change that leaves the refresh rate out takes the
// first listed rate of its size and depth when the rate in force is not listed with them); `refuseWith` makes
// every change answer that code.
class FakeDisplay : public plat::IDisplay {
  public:
    struct Call {
        std::string op;          // "bits", "width", "height", "enum0", "enum", "enumcurrent", "change"
        plat::DevModeA record{}; // the record passed to "change" / filled by the enum calls
        long result = 0;
        std::uint32_t modeNumber = 0; // of an "enum" call
    };

    Mode current{1280, 800, 32};
    std::vector<Mode> supported{{800, 600, 32},  {1024, 768, 32}, {1280, 800, 32}, {1280, 720, 32},
                                {800, 600, 16},  {1024, 768, 16}, {1280, 800, 16}, {1280, 720, 16},
                                {1280, 800, 8},  {1280, 800, 24}, {1280, 800, 4},  {1280, 800, 1},
                                {1024, 768, 24}, {1024, 768, 8},  {800, 600, 8}};
    bool failEnum = false; // EnumMode0 / EnumModeNumber / EnumCurrentMode answer false
    long refuseWith = 0;   // non-zero: every change answers this code and changes nothing
    std::vector<Call> calls;

    int DesktopBitsPerPixel() override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    bool EnumMode0(plat::DevModeA &record) override;
    // Mode n of the list is supported[n]; past its end the answer is false.
    bool EnumModeNumber(std::uint32_t modeNumber, plat::DevModeA &record) override;
    bool EnumCurrentMode(plat::DevModeA &record) override;
    long ChangeMode(const plat::DevModeA &record) override;

    // The "change" calls only.
    std::vector<Call> Changes() const;
    // The operation names in order ("bits", "enum0", "change", ...).
    std::vector<std::string> Ops() const;
};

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
    struct Balloon {
        plat::WindowHandle window;
        std::uint32_t id;
        std::wstring title, text;
    };
    std::vector<Balloon> balloons; // every balloon asked for, shown or not
    bool NotifyBalloon(plat::WindowHandle window, std::uint32_t id, const std::wstring &title,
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
    int Show(plat::WindowHandle owner, const std::wstring &text, const std::wstring &caption,
             std::uint32_t flags) override;
    std::vector<std::wstring> Texts() const;
};

// The whole fake platform, installed for the lifetime of the object (the previous platform is put
// back afterwards), its windowing layer included.
class FakePlatform {
  public:
    FakePlatform();
    ~FakePlatform();
    FakeDisplay display;
    FakeShell shell;
    FakeClipboard clipboard;
    FakeFiles files;
    FakeMessageBoxes boxes;
    FakeInstances instances;
    FakeRestoreRecords records;
    FakeUi ui;
    // Puts another windowing layer in place of `ui` (null: `ui` again).
    void InstallUi(plat::IUi *other);

  private:
    plat::Platform previous_;
};

} // namespace fake
