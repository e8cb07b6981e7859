#pragma once
// Start-menu shortcuts. CreateShortcut derives a link's file name and working folder and hands
// the link to ShellLinks, which writes it: the shell's link object over COM on Windows
// (ComShellLinks), a recorder in tests.

#include <cstdint>
#include <string>

namespace install {

class ShellLinks {
 public:
  virtual ~ShellLinks() = default;
  // Writes the link file `linkFile` (replacing one of that name) that opens `target` in
  // `workingFolder` with `arguments`, described by `description`, showing icon `iconIndex` of
  // `iconFile`. Failures raise platform::EOleSysError.
  virtual void CreateShellLink(const std::string& description, const std::string& target,
                               const std::string& workingFolder, const std::string& arguments,
                               const std::string& iconFile, const std::string& linkFile,
                               std::int32_t iconIndex) = 0;
};

// Writes `folder`\`name`.lnk opening `target`, in the folder part of `target` (up to and
// including its last `\` or `:`), with the target's first icon.
void CreateShortcut(ShellLinks& links, const std::string& name, const std::string& folder,
                    const std::string& description, const std::string& target,
                    const std::string& arguments);

}  // namespace install
