// The access lists of folders on POSIX, from the folder's mode: the owner's, the group's and the
// world's permission bits, the world standing for Everyone, as Wine reads them.
#include "platform/FolderAccess.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/NativeFile.h"

namespace platform {

namespace {

// The rights that permission bits give in a folder.
std::uint32_t RightsOf(mode_t bits, mode_t read, mode_t write, mode_t search) {
  constexpr std::uint32_t kList = 0x00120089;    // FILE_GENERIC_READ
  constexpr std::uint32_t kSearch = 0x001200A0;  // FILE_GENERIC_EXECUTE
  std::uint32_t rights = 0;
  if (bits & read) rights |= kList;
  if (bits & write) rights |= kAddFile | kAddSubfolder | kDeleteChild;
  if (bits & search) rights |= kSearch;
  return rights;
}

}  // namespace

bool CreateDirWithAccess(const std::string& path, const AccessList&) {
  // No inheritance to stop here; the mode gives the owner alone the right to change the folder.
  return !path.empty() && ::mkdir(ToNativePath(path).c_str(), 0755) == 0;
}

std::optional<AccessList> ReadFolderAccess(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(ToNativePath(path).c_str(), &st) != 0) return std::nullopt;
  AccessList list;
  list.Protected = true;
  list.Owner = "S-1-22-1-" + std::to_string(st.st_uid);
  const auto add = [&](std::string trustee, std::uint32_t rights) {
    if (rights) list.Entries.push_back({std::move(trustee), rights, 0});
  };
  add("S-1-22-1-" + std::to_string(st.st_uid), RightsOf(st.st_mode, S_IRUSR, S_IWUSR, S_IXUSR));
  add("S-1-22-2-" + std::to_string(st.st_gid), RightsOf(st.st_mode, S_IRGRP, S_IWGRP, S_IXGRP));
  add(kEveryoneSid, RightsOf(st.st_mode, S_IROTH, S_IWOTH, S_IXOTH));
  return list;
}

bool IsBelowProgramFiles(const std::string&) { return false; }

std::string CurrentAccountSid() { return "S-1-22-1-" + std::to_string(::geteuid()); }

}  // namespace platform
