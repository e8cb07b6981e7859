#pragma once
// A shortcut (.lnk) read back through the shell's own IShellLinkW and IPersistFile::Load.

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

// Whether the shell's link object keeps the letters of a shortcut's target path: Wine's saves a
// target's Cyrillic letters as "?" where the system's code page has none (a limit of Wine's, not
// of Windows), so there a target is not compared; its name, description, working folder and
// icon still are.
bool ShellKeepsTargetLetters();

}  // namespace e2e
