#pragma once
// A shortcut (.lnk) read back through the shell's own IShellLinkA and IPersistFile::Load.

#include <string>

namespace e2e {

struct ShellLink {
  std::string Target;
  std::string WorkingFolder;
  std::string Description;
  std::string IconLocation;
  int IconIndex = -1;
  std::string Arguments;
};

// Fails when `file` is not a shortcut the shell can load.
ShellLink ReadShellLink(const std::string& file);

}  // namespace e2e
