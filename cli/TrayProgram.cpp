#include "cli/Commands.h"

#include "platform/Paths.h"

namespace cli {

int StartTrayProgram(plat::IProgramStarter &starter, plat::ICommandHost &host) {
    const std::wstring self = starter.ProgramFile();
    const std::size_t slash = self.find_last_of(L"\\/");
    if (slash == std::wstring::npos) {
        host.Error(L"无法启动托盘程序 " + std::wstring(kTrayProgram) + L"：找不到本程序所在的文件夹。");
        return kExitCannotStart;
    }
    const std::wstring tray = plat::JoinPath(self.substr(0, slash + 1), kTrayProgram);
    std::wstring error;
    // A path holds no quotes and this one ends in the file name: quoted as it is, it reads back whole.
    if (!starter.StartDetached(tray, L"\"" + tray + L"\"", error)) {
        host.Error(L"无法启动托盘程序 " + tray + L"：" + error);
        return kExitCannotStart;
    }
    return kExitSuccess;
}

} // namespace cli
