#include "platform/FileSystem.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/CodePage.h"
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

bool RemoveDir(const std::string& name) { return ::rmdir(ToNativePath(name).c_str()) == 0; }
bool RemoveFile(const std::string& name) { return ::unlink(ToNativePath(name).c_str()) == 0; }

bool SetCurrentDir(const std::string& name) {
  return !name.empty() && ::chdir(ToNativePath(name).c_str()) == 0;
}

std::string GetCurrentDir() {
  char buffer[4096];
  if (!::getcwd(buffer, sizeof buffer)) return {};
  auto ansi = Utf8ToAnsi(buffer);
  return ansi ? *ansi : std::string(buffer);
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
    const std::string utf8Name = e->d_name;
    auto ansiName = Utf8ToAnsi(utf8Name);
    if (!ansiName) continue;  // a name the code page cannot hold is invisible to an ANSI program
    std::uint32_t a = 0;
    struct stat st{};
    if (Stat(folder + *ansiName, st) && S_ISDIR(st.st_mode)) a |= faDirectory;
    if (utf8Name[0] == '.' && utf8Name != "." && utf8Name != "..") a |= faHidden;
    if (a == 0) a = faArchive;
    if ((a & excluded) == 0) entries.push_back({*ansiName, a});
  }
  ::closedir(dir);
  return entries;
}

std::string CreateTempFileName(const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "XXXXXX";
  const int fd = ::mkstemp(templ.data());
  if (fd < 0) return {};
  ::close(fd);
  return templ;
}

}  // namespace platform
