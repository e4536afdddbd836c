// The exe's platform: the Win32 implementations of every platform interface.
#pragma once

namespace plat::win32 {

// Installs one instance of each Win32 implementation into plat::Install. They live until the end of
// the process. Call once, on the user-interface thread, after COM and the common controls are
// initialised (wWinMain does both).
void InstallWin32Platform();

} // namespace plat::win32
