#include "StartProcess.h"

#include "Report.h"

namespace e2e {

PROCESS_INFORMATION StartProcess(const std::string& what, const std::string& application,
                                 const std::string& commandLine, DWORD flags,
                                 const std::string& folder) {
  for (int attempt = 1;; ++attempt) {
    std::string line = commandLine;  // CreateProcessA may write into it
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessA(application.empty() ? nullptr : application.c_str(), line.data(), nullptr,
                       nullptr, FALSE, flags, nullptr, folder.empty() ? nullptr : folder.c_str(),
                       &startup, &process))
      return process;
    const DWORD error = GetLastError();
    if (error != ERROR_INTERNAL_ERROR || attempt == 2)
      throw ScenarioFailure("cannot start " + what + " (error " + std::to_string(error) + ")");
    Report("  the start of " + what + " failed with error 1359 before it ran; starting it again");
    Sleep(500);
  }
}

}  // namespace e2e
