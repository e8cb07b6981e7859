#include "platform/HeldFolder.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/NativeFile.h"

namespace platform {

struct HeldFolder::Native {
  int Fd;
};

std::optional<HeldFolder> HeldFolder::Open(const std::string& path) {
  const int fd = ::open(ToNativePath(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  return HeldFolder(new Native{fd});
}

void HeldFolder::Release(Native* native) {
  ::close(native->Fd);
  delete native;
}

std::optional<HeldFolder> HeldFolder::Subfolder(std::string_view name, HeldOutcome* outcome) const {
  HeldOutcome result = HeldOutcome::Failed;
  int fd = -1;
  if (IsSingleName(name)) {
    fd = ::openat(native_->Fd, std::string(name).c_str(),
                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0)
      result = HeldOutcome::Done;
    else if (errno == ENOENT)
      result = HeldOutcome::Missing;
    else if (errno == ELOOP ||  // O_DIRECTORY may answer a link with ENOTDIR first
             (errno == ENOTDIR &&
              ::fstatat(native_->Fd, std::string(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
              S_ISLNK(st.st_mode)))
      result = HeldOutcome::Link;
  }
  if (outcome) *outcome = result;
  if (fd < 0) return std::nullopt;
  return HeldFolder(new Native{fd});
}

std::optional<HeldFolder> HeldFolder::MakeSubfolder(std::string_view name, HeldOutcome* outcome,
                                                    bool* made) const {
  // Made when missing; whatever has the name afterwards (made now, there before, or swapped in
  // since) is then judged by the open, which follows no link.
  const bool madeNow =
      IsSingleName(name) && ::mkdirat(native_->Fd, std::string(name).c_str(), 0755) == 0;
  if (made) *made = madeNow;
  return Subfolder(name, outcome);
}

std::intptr_t HeldFolder::SystemHandle() const { return native_->Fd; }

HeldOutcome HeldFolder::RemoveFile(std::string_view name) const {
  if (!IsSingleName(name)) return HeldOutcome::Failed;
  const std::string local(name);
  struct stat st {};
  if (::fstatat(native_->Fd, local.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? HeldOutcome::Missing : HeldOutcome::Failed;
  if (S_ISLNK(st.st_mode)) return HeldOutcome::Link;
  // Windows refuses to delete a file that a handle without delete sharing holds open, as every
  // open of the program's is; the POSIX layer keeps that rule.
  if (!S_ISREG(st.st_mode) || IsHeldOpen(st.st_dev, st.st_ino)) return HeldOutcome::Failed;
  // Should the name have become a link since, unlinkat removes the link, never what it leads to.
  if (::unlinkat(native_->Fd, local.c_str(), 0) == 0) return HeldOutcome::Done;
  return errno == ENOENT ? HeldOutcome::Missing : HeldOutcome::Failed;
}

HeldOutcome HeldFolder::RemoveEmptyFolder(std::string_view name) const {
  if (!IsSingleName(name)) return HeldOutcome::Failed;
  const std::string local(name);
  struct stat st {};
  if (::fstatat(native_->Fd, local.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? HeldOutcome::Missing : HeldOutcome::Failed;
  // A link is unlinked itself; one put there since is not a folder to AT_REMOVEDIR (ENOTDIR,
  // nothing removed).
  if (::unlinkat(native_->Fd, local.c_str(), S_ISLNK(st.st_mode) ? 0 : AT_REMOVEDIR) == 0)
    return HeldOutcome::Done;
  return errno == ENOENT ? HeldOutcome::Missing : HeldOutcome::Failed;
}

}  // namespace platform
