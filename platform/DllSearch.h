#pragma once
// Where the program's own DLL loads may look (Windows only).

#include <windows.h>

namespace platform {

// The system DLL `name` (a bare file name), loaded from the system folder by its full name: never
// a DLL of that name beside the program or in the current folder. Null when it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* name);

// System DLLs from the system folder only: not from the program's folder (a download folder, a
// temporary folder), where anyone may have put a DLL of the same name. SetDefaultDllDirectories
// is looked up at run time: a Windows 7 without its DLL-search update lacks it, and a static
// import would keep the program from starting there at all. Without it, the current folder at
// least leaves the search.
void RestrictDllSearch();

}  // namespace platform
