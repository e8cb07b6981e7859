#include "platform/FileSystem.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/NativeFile.h"
#include "platform/WinPath.h"

namespace platform {

namespace {
bool Stat(const std::string& name, struct stat& st) {
  return !name.empty() && ::stat(ToNativePath(name).c_str(), &st) == 0;
}
}  // namespace

bool FileExists(const std::string& name) {
  struct stat st{};
  return Stat(name, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& name) {
  struct stat st{};
  return Stat(name, st) && S_ISDIR(st.st_mode);
}

bool CreateDir(const std::string& name) {
  return !name.empty() && ::mkdir(ToNativePath(name).c_str(), 0755) == 0;
}

// A symbolic link to a folder is removed itself, never its target, as Windows removes a
// junction or a directory link; rmdir alone refuses a link.
bool RemoveDir(const std::string& name) {
  const std::string path = ToNativePath(name);
  struct stat link{}, target{};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
    return ::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode) &&
           ::unlink(path.c_str()) == 0;
  return ::rmdir(path.c_str()) == 0;
}
bool RemoveFile(const std::string& name) {
  const std::string path = ToNativePath(name);
  if (IsHeldOpen(path)) {
    errno = EBUSY;
    return false;
  }
  return ::unlink(path.c_str()) == 0;
}

bool SetCurrentDir(const std::string& name) {
  return !name.empty() && ::chdir(ToNativePath(name).c_str()) == 0;
}

bool IsReparsePoint(const std::string& name) {
  struct stat st{};
  return !name.empty() && ::lstat(ToNativePath(name).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

namespace {
// The name as the system resolves it: symbolic links and "." and ".." resolved, separators
// single; for a name that does not exist, its local form without trailing separators.
std::string ResolvedPath(const std::string& name) {
  std::string path = ToNativePath(name);
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    path = resolved;
    std::free(resolved);
    return path;
  }
  std::string single;
  for (char c : path) {
    if (c == '/' && !single.empty() && single.back() == '/') continue;
    single += c;
  }
  while (single.size() > 1 && single.back() == '/') single.pop_back();
  return single;
}
}  // namespace

bool SamePath(const std::string& a, const std::string& b) {
  return !a.empty() && !b.empty() && ResolvedPath(a) == ResolvedPath(b);
}

std::string GetCurrentDir() {
  char buffer[4096];
  if (!::getcwd(buffer, sizeof buffer)) return {};
  return buffer;
}

std::int64_t FreeBytesOnCurrentDrive() {
  struct statvfs st{};
  if (::statvfs(".", &st) != 0) return -1;
  return static_cast<std::int64_t>(st.f_bavail) * static_cast<std::int64_t>(st.f_frsize);
}

std::vector<FolderEntry> FindFiles(const std::string& pattern, std::uint32_t attributes) {
  std::vector<FolderEntry> entries;
  const std::string folder = ExtractFilePath(pattern);
  const std::string mask = ExtractFileName(pattern);
  if (mask != "*" && mask != "*.*") return entries;
  DIR* dir = ::opendir(ToNativePath(folder.empty() ? "." : folder).c_str());
  if (!dir) return entries;
  const std::uint32_t excluded = ~attributes & (faHidden | faSysFile | faVolumeID | faDirectory);
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    std::uint32_t a = 0;
    struct stat st{};
    if (Stat(folder + name, st) && S_ISDIR(st.st_mode)) a |= faDirectory;
    if (name[0] == '.' && name != "." && name != "..") a |= faHidden;
    if (a == 0) a = faArchive;
    if ((a & excluded) == 0) entries.push_back({name, a});
  }
  ::closedir(dir);
  return entries;
}

}  // namespace platform
