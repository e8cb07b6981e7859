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

// The message EOleSysError is to carry for `code`: the system's text without its trailing line
// break, or "OLE error " and eight lowercase hexadecimal digits when the system has none.
std::string ExpectedOleMessage(HRESULT code);
// Whether the system has a message text for `code`.
bool SystemHasText(HRESULT code);

// The ANSI names of what the folder `ansiFolder` (with or without its final `\`) holds, sorted;
// a test checks with it that nothing else was written, a shortened name neither.
std::vector<std::string> FolderEntries(std::string ansiFolder);

// Whether a file of that ANSI name exists.
bool FileExists(const std::string& ansiName);

}  // namespace install
