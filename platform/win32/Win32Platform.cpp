/*
 * Creates the Win32 objects behind the platform interfaces and hands their addresses to Install in
 * one table.
 */
#include "platform/win32/Win32Platform.h"

#include "platform/Platform.h"
#include "platform/win32/Win32DisplayDevices.h"
#include "platform/win32/Win32Hotkeys.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32RestoreRecords.h"
#include "platform/win32/Win32Services.h"
#include "platform/win32/Win32Ui.h"

namespace plat::win32 {

void InstallWin32Platform() {
    // These are static because the table receives only their addresses, which would dangle after
    // the return if the objects lived on the stack. They are built in this order on the first
    // call, reused by a later one, and destroyed in reverse order at normal exit.
    static Win32DisplayDevices displays;
    static Win32Shell shell;
    static Win32Clipboard clipboard;
    static Win32FileSystem files;
    static Win32MessageBoxes messageBoxes;
    static Win32Ui ui;
    static Win32Instances instances;
    static Win32Hotkeys hotkeys;
    static Win32Trace trace;
    static Win32RestoreRecords records;
    static Win32Processes processes;

    Platform platform;
    platform.displays = &displays;
    platform.shell = &shell;
    platform.clipboard = &clipboard;
    platform.files = &files;
    platform.messageBoxes = &messageBoxes;
    platform.ui = &ui;
    platform.instances = &instances;
    platform.hotkeys = &hotkeys;
    platform.trace = &trace;
    platform.records = &records;
    platform.processes = &processes;
    Install(platform);
}

} // namespace plat::win32
