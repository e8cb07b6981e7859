#pragma once
// What the tests know of link files and COM errors, found through the system on its own and not
// through the code under test's helpers.

#include <windows.h>

#include <string>
#include <vector>

namespace install {

// The fields of a link file as the shell's link object reads them back (IPersistFile::Load,
// then the IShellLinkA getters). Raises std::runtime_error when the file cannot be loaded.
struct LinkFields {
  std::string Target;
  std::string WorkingFolder;
  std::string Description;
  std::string Arguments;
  std::string IconFile;
  int IconIndex = -1;
};
LinkFields ReadLinkFile(const std::string& linkFile);

// The texts systems give for one code, without the trailing line break: Wine's are not those of
// Windows, and each follows the language of the user interface (the Wine prefixes of the tests
// run in Russian).
struct SystemTexts {
  const char* WineRussian;
  const char* WineEnglish;
  const char* WindowsRussian;
  const char* WindowsEnglish;
  // The one this system gives: Wine or Windows, Russian or else English.
  std::string OnThisSystem() const;
};
// The message EOleSysError is to carry for one of the codes the shortcut and error tests use,
// written out for each system. Throws std::logic_error for a code not in its table.
std::string ExpectedOleMessage(HRESULT code);
// Whether the system has a message text for `code`.
bool SystemHasText(HRESULT code);

// The ANSI names of what the folder `ansiFolder` (with or without its final `\`) holds, sorted;
// a test checks with it that nothing else was written, a shortened name neither.
std::vector<std::string> FolderEntries(std::string ansiFolder);

// Whether a file of that ANSI name exists.
bool FileExists(const std::string& fileName);

}  // namespace install
