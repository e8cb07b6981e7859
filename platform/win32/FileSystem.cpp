#include "platform/FileSystem.h"

#include <windows.h>

namespace platform {

namespace {
DWORD Attributes(const std::string& name) { return GetFileAttributesA(name.c_str()); }
}  // namespace

bool FileExists(const std::string& name) {
  const DWORD a = Attributes(name);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& name) {
  const DWORD a = Attributes(name);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CreateDir(const std::string& name) { return CreateDirectoryA(name.c_str(), nullptr) != 0; }

bool RemoveDir(const std::string& name) { return RemoveDirectoryA(name.c_str()) != 0; }
bool RemoveFile(const std::string& name) { return ::DeleteFileA(name.c_str()) != 0; }
bool SetCurrentDir(const std::string& name) { return SetCurrentDirectoryA(name.c_str()) != 0; }

std::string GetCurrentDir() {
  char buffer[MAX_PATH + 1] = {};
  const DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
  return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

std::int64_t FreeBytesOnCurrentDrive() {
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceExA(nullptr, &available, nullptr, nullptr)) return -1;
  return static_cast<std::int64_t>(available.QuadPart);
}

std::vector<FolderEntry> FindFiles(const std::string& pattern, std::uint32_t attributes) {
  std::vector<FolderEntry> entries;
  const std::uint32_t excluded = ~attributes & (faHidden | faSysFile | faVolumeID | faDirectory);
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::uint32_t a = data.dwFileAttributes & faAnyFile;
    if ((a & excluded) == 0) entries.push_back({data.cFileName, a});
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return entries;
}

std::string CreateTempFileName(const std::string& prefix) {
  char folder[MAX_PATH] = {};
  char name[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  if (GetTempFileNameA(folder, prefix.c_str(), 0, name) == 0) return {};
  return name;
}

}  // namespace platform
