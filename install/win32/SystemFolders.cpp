#include "install/win32/SystemFolders.h"

#include <shlobj.h>

#include "platform/Exceptions.h"

namespace install {

std::string SpecialFolderPath(HWND owner, int folder) {
  LPITEMIDLIST list = nullptr;
  if (SHGetSpecialFolderLocation(owner, folder, &list) != S_OK) return {};
  char path[MAX_PATH] = {};
  if (!SHGetPathFromIDListA(list, path)) path[0] = '\0';
  CoTaskMemFree(list);
  return path;
}

std::vector<std::string> RemovalProgramsFolders() {
  std::vector<std::string> folders;
  for (const int folder : {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS}) {
    std::string path = SpecialFolderPath(nullptr, folder);
    if (!path.empty()) folders.push_back(std::move(path));
  }
  return folders;
}

std::string ProgramFileName() {
  std::string name(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) throw platform::EInOutError(static_cast<int>(GetLastError()));
    if (length < name.size()) return name.substr(0, length);
    name.resize(name.size() * 2);
  }
}

}  // namespace install
