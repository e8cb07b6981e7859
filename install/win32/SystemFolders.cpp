#include "install/win32/SystemFolders.h"

#include <shlobj.h>

#include "platform/Exceptions.h"
#include "platform/Utf16.h"

namespace install {

std::string SpecialFolderPath(HWND owner, int folder) {
  LPITEMIDLIST list = nullptr;
  if (SHGetSpecialFolderLocation(owner, folder, &list) != S_OK) return {};
  wchar_t path[MAX_PATH] = {};
  if (!SHGetPathFromIDListW(list, path)) path[0] = L'\0';
  CoTaskMemFree(list);
  return platform::Narrow(path);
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
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) throw platform::EInOutError(static_cast<int>(GetLastError()));
    if (length < name.size()) return platform::Narrow(std::wstring_view(name).substr(0, length));
    name.resize(name.size() * 2);
  }
}

}  // namespace install
