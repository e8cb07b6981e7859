/*
 * Wraps CreateProcessW in a loop that returns the new process or throws, pausing and repeating for
 * one error code.
 */
#include "StartProcess.h"

#include "Report.h"
#include "platform/Utf16.h"

namespace e2e {

// The caller owns the process and thread handles returned and closes both.
PROCESS_INFORMATION StartProcess(const std::string& what, const std::string& application,
                                 const std::string& commandLine, DWORD flags,
                                 const std::string& folder) {
  // The strings are built inside the loop, so a second attempt gets the command line unaltered by
  // the first.
  for (int attempt = 1;; ++attempt) {
    std::wstring line = platform::Wide(commandLine);  // CreateProcessW may write into it
    const std::wstring program = platform::Wide(application);
    const std::wstring current = platform::Wide(folder);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(program.empty() ? nullptr : program.c_str(), line.data(), nullptr, nullptr,
                       FALSE, flags, nullptr, current.empty() ? nullptr : current.c_str(), &startup,
                       &process))
      return process;
    const DWORD error = GetLastError();
    // Error 1359 passes here with attempt at 1 and throws at 2.
    if (error != ERROR_INTERNAL_ERROR || attempt == 2)
      throw ScenarioFailure("cannot start " + what + " (error " + std::to_string(error) + ")");
    Report("  the start of " + what + " failed with error 1359 before it ran; starting it again");
    Sleep(500);
  }
}

}  // namespace e2e
