#pragma once
// Starting the programs under test (setup.exe, the uninstaller) as a person's shell or a
// deployment tool starts them: CreateProcessA with the command line as it stands. Under Wine a
// start now and then fails with ERROR_INTERNAL_ERROR (1359) before the new program has run an
// instruction, when its loader does not come up in time; such a start is tried once more, and the
// account says so. Any other failure, or a second one, raises ScenarioFailure naming `what`.

#include <windows.h>

#include <string>

namespace e2e {

// `application` may be empty (the first word of `commandLine` names the program), `folder` too
// (the driver's current folder); `flags` are CreateProcess's creation flags.
PROCESS_INFORMATION StartProcess(const std::string& what, const std::string& application,
                                 const std::string& commandLine, DWORD flags,
                                 const std::string& folder);

}  // namespace e2e
