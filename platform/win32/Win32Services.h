// The Win32 implementations of the shell, clipboard, file-system and message-box
// interfaces: each method is the Windows call its interface names, nothing more.
#pragma once

#include "platform/Platform.h"

namespace plat::win32 {

// Thin adapters over Win32 that declare no fields; both saving methods write a flushed temporary
// file beside the target, then move it into place, so a failed write leaves existing content
// untouched.
class Win32Shell final : public IShell {
  public:
    std::intptr_t Execute(WindowHandle parent, const std::wstring &verb, const std::wstring &file,
                          int showCmd) override;
    bool NotifyIcon(std::uint32_t message, const NotifyIconRecord &record) override;
    bool NotifyBalloon(const NotifyIconRecord &record, const std::wstring &title,
                       const std::wstring &text) override;
};

class Win32Clipboard final : public IClipboard {
  public:
    bool SetText(WindowHandle owner, const std::wstring &text) override;
};

class Win32FileSystem final : public IFileSystem {
  public:
    std::wstring ModuleName() override;
    bool FileExists(const std::wstring &path) override;
    std::wstring GetCurrentDir() override;
    bool SetCurrentDir(const std::wstring &path) override;
    // Refuses files above 2 GiB; `bytes` changes only on success.
    bool ReadFile(const std::wstring &path, std::string &bytes, std::uint32_t &error) override;
    // A missing, read-only or directory target fails at FileStep::Check, before a temporary file
    // is made.
    bool ReplaceFileContent(const std::wstring &path, const std::string &bytes, FileError &error) override;
    bool CreateFileContent(const std::wstring &path, const std::string &bytes, FileError &error) override;
};

class Win32Instances final : public IInstances {
  public:
    // Claim once per name: the mutex handle stays open, so a second call in the same process
    // answers false.
    bool ClaimFirstCopy(const std::wstring &name) override;
    void CallFirstCopy(const std::wstring &message) override;
};

class Win32MessageBoxes final : public IMessageBoxes {
  public:
    int Show(WindowHandle owner, const std::wstring &text, const std::wstring &caption,
             std::uint32_t flags) override;
    // Searches only the calling thread's windows; true means a box was found, even if the
    // foreground was refused.
    bool BringOpenBoxForward() override;
};

} // namespace plat::win32
