// The program's entry, called by the platform's process entry once the platform is installed.
#pragma once

int ProgramMain();
