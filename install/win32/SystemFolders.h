#pragma once
// The system's folders an installation needs, whoever runs it (the window or the unattended
// modes): the Start-menu Programs folders and the folder setup.exe was started from.

#include <windows.h>

#include <string>
#include <vector>

namespace install {

// The full path of a special folder (CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS, ...); empty when the
// system names none. `owner` is the window a dialog the shell may show belongs to, or null.
std::string SpecialFolderPath(HWND owner, int folder);

// The Start-menu Programs folders a removal may touch: the user's and the common one, each that
// the system names.
std::vector<std::string> RemovalProgramsFolders();

// The full name of the running program, however long.
std::string ProgramFileName();

}  // namespace install
