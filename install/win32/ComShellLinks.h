#pragma once
// Shortcuts written by the shell's link object (CLSID_ShellLink) over COM: the ShellLinks of the
// Windows program.

#include <cstdint>
#include <string>

#include "install/Shortcut.h"

namespace install {

class ComShellLinks : public ShellLinks {
 public:
  // Initialises COM on the calling thread for the call and leaves the thread's count as it was.
  // A failed COM step raises platform::EOleSysError with its HRESULT and nothing is saved; a
  // link file name longer than MAX_PATH - 1 UTF-16 units raises EOleSysError with
  // HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE) before anything is saved.
  void CreateShellLink(const std::string& description, const std::string& target,
                       const std::string& workingFolder, const std::string& arguments,
                       const std::string& iconFile, const std::string& linkFile,
                       std::int32_t iconIndex) override;
};

}  // namespace install
