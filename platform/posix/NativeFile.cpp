#include "platform/NativeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/HeldFolder.h"

namespace platform {

namespace {
// errno in the run time's numbering, which follows the Windows error codes.
int FromErrno(int error) {
  switch (error) {
    case ENOENT: return EInOutError::kFileNotFound;
    case EEXIST:
      return EInOutError::kFileExists;
    case ENOTDIR: return EInOutError::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return EInOutError::kAccessDenied;
    case ENOSPC: return 112;  // ERROR_DISK_FULL
    case EBUSY: return 32;    // ERROR_SHARING_VIOLATION
    default: return error == 0 ? 1 : 1000 + error;
  }
}

// The files this process holds open through NativeFile, by device and inode, with the access and
// the sharing of every open. POSIX has no share modes: without this a file being read could be
// emptied by a CreateAlways of the same file (an archive extracted into its own folder replacing
// itself). The check follows Windows: an open succeeds when what it asks to do is
// allowed by the sharing of every open already held, and what those already do is allowed by
// the sharing it asks for; otherwise it fails with ERROR_SHARING_VIOLATION. Other processes are
// not covered: POSIX locks are advisory and the installer's readers never take them.
constexpr int kSharingViolation = 32;  // ERROR_SHARING_VIOLATION

constexpr unsigned kReadBit = 1;
constexpr unsigned kWriteBit = 2;

unsigned AccessBits(FileAccess access) {
  return access == FileAccess::Read ? kReadBit : kReadBit | kWriteBit;
}

// What other opens may do while this one is held.
unsigned ShareBits(FileShare share) {
  switch (share) {
    case FileShare::DenyNone: return kReadBit | kWriteBit;
    case FileShare::DenyWrite: return kReadBit;
    case FileShare::Exclusive: return 0;
  }
  return 0;
}

struct FileId {
  dev_t Device;
  ino_t Inode;
  bool operator<(const FileId& other) const {
    return Device != other.Device ? Device < other.Device : Inode < other.Inode;
  }
};

struct HeldOpen {
  int Fd;
  unsigned Access;
  unsigned Share;
};

class OpenFiles {
 public:
  // Takes `fd`, already open on `id`, into the registry when it may share the file with the opens
  // held, emptying it first when `truncate` says so; answers 0 or the error code. The check, the
  // truncation and the registration are one step for all threads.
  int Admit(int fd, FileId id, unsigned access, unsigned share, bool truncate) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<HeldOpen>& held = files_[id];
    for (const HeldOpen& other : held) {
      if ((access & ~other.Share) != 0 || (other.Access & ~share) != 0) return kSharingViolation;
    }
    if (truncate && ::ftruncate(fd, 0) != 0) {
      const int error = LastSystemErrorCode();
      if (held.empty()) files_.erase(id);
      return error;
    }
    held.push_back({fd, access, share});
    byFd_[fd] = id;
    return 0;
  }

  bool IsHeld(FileId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    return files_.count(id) != 0;
  }

  void Release(int fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto at = byFd_.find(fd);
    if (at == byFd_.end()) return;
    const auto file = files_.find(at->second);
    if (file != files_.end()) {
      std::erase_if(file->second, [fd](const HeldOpen& open) { return open.Fd == fd; });
      if (file->second.empty()) files_.erase(file);
    }
    byFd_.erase(at);
  }

 private:
  std::mutex mutex_;
  std::map<FileId, std::vector<HeldOpen>> files_;
  std::unordered_map<int, FileId> byFd_;
};

// Never destroyed: files may still be closed by the destructors of other static objects.
OpenFiles& Held() {
  static OpenFiles* const files = new OpenFiles;
  return *files;
}

}  // namespace

int LastSystemErrorCode() { return FromErrno(errno); }

bool IsHeldOpen(const std::string& nativePath) {
  struct stat st{};
  // lstat: a link is deleted itself, whatever it leads to.
  return ::lstat(nativePath.c_str(), &st) == 0 && Held().IsHeld(FileId{st.st_dev, st.st_ino});
}

bool IsHeldOpen(unsigned long long device, unsigned long long inode) {
  return Held().IsHeld(FileId{static_cast<dev_t>(device), static_cast<ino_t>(inode)});
}

std::string ToNativePath(const std::string& windowsPath) {
  std::string path = windowsPath;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

NativeFile::~NativeFile() { Close(); }

NativeFile::NativeFile(NativeFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

int NativeFile::Open(const std::string& name, FileAccess access, FileShare share,
                     FileDisposition disposition) {
  Close();
  // CreateAlways empties the file only once the sharing check has let it in (see OpenFiles).
  int flags = O_CLOEXEC | (access == FileAccess::Read ? O_RDONLY : O_RDWR);
  if (disposition == FileDisposition::CreateAlways) flags |= O_CREAT;
  if (disposition == FileDisposition::CreateNew) flags |= O_CREAT | O_EXCL;
  const bool plain =
      disposition == FileDisposition::ReplacePlain || disposition == FileDisposition::AppendPlain;
  if (plain) flags |= O_CREAT | O_NOFOLLOW;
  if (disposition == FileDisposition::AppendPlain) flags |= O_APPEND;
  const int fd = ::open(ToNativePath(name).c_str(), flags, 0644);
  if (fd < 0) return plain && errno == ELOOP ? EInOutError::kNotPlainFile : LastSystemErrorCode();
  struct stat st{};
  if (fstat(fd, &st) != 0) {
    const int error = LastSystemErrorCode();
    ::close(fd);
    return error;
  }
  // Opening a folder for reading succeeds on POSIX; Windows refuses it, and so do we.
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return EInOutError::kAccessDenied;
  }
  if (plain && S_ISREG(st.st_mode) && st.st_nlink != 1) {
    ::close(fd);
    return EInOutError::kNotPlainFile;
  }
  // Only a regular file with something in it is emptied: a device (/dev/full, /dev/null) is
  // written as it is, as O_TRUNC and Windows' CREATE_ALWAYS leave it, and a file just made is
  // empty already. Truncating an empty file is not free: on ext4 a truncation to zero arms the
  // block allocation at close that protects replace-by-truncate, and every close then waits for
  // it (extracting thousands of small files took about twice as long).
  const bool truncate = (disposition == FileDisposition::CreateAlways ||
                         disposition == FileDisposition::ReplacePlain) &&
                        S_ISREG(st.st_mode) && st.st_size > 0;
  const int admitted = Held().Admit(fd, FileId{st.st_dev, st.st_ino}, AccessBits(access),
                                    ShareBits(share), truncate);
  if (admitted != 0) {
    ::close(fd);
    return admitted;
  }
  fd_ = fd;
  return 0;
}

int NativeFile::OpenIn(const HeldFolder& folder, std::string_view name, FileInFolder how) {
  Close();
  if (!IsSingleName(name)) return EInOutError::kPathNotFound;
  const std::string local(name);
  const int folderFd = static_cast<int>(folder.SystemHandle());
  // O_NOFOLLOW: a symbolic link at the name is refused (ELOOP), never followed; with O_EXCL it
  // counts as a name taken.
  int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW;
  if (how == FileInFolder::CreateNew) flags |= O_CREAT | O_EXCL;
  const int fd = ::openat(folderFd, local.c_str(), flags, 0644);
  if (fd < 0) return errno == ELOOP ? EInOutError::kNotPlainFile : LastSystemErrorCode();
  struct stat st {};
  int error = ::fstat(fd, &st) != 0 ? LastSystemErrorCode() : 0;
  if (error == 0 && S_ISDIR(st.st_mode)) error = EInOutError::kAccessDenied;
  if (error == 0 && how == FileInFolder::ExistingPlain &&
      (!S_ISREG(st.st_mode) || st.st_nlink != 1))
    error = EInOutError::kNotPlainFile;
  if (error == 0)
    error = Held().Admit(fd, FileId{st.st_dev, st.st_ino}, AccessBits(FileAccess::ReadWrite),
                         ShareBits(FileShare::Exclusive), false);
  if (error != 0) {
    ::close(fd);
    return error;
  }
  fd_ = fd;
  return 0;
}

bool NativeFile::IsOpen() const { return fd_ >= 0; }

int NativeFile::Read(void* buffer, std::size_t count, std::size_t& done) {
  done = 0;
  auto* out = static_cast<char*>(buffer);
  while (count > 0) {
    const ssize_t got = ::read(fd_, out + done, count);
    if (got < 0) {
      if (errno == EINTR) continue;
      return LastSystemErrorCode();
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
    count -= static_cast<std::size_t>(got);
  }
  return 0;
}

int NativeFile::Write(const void* buffer, std::size_t count, std::size_t& done) {
  done = 0;
  const auto* in = static_cast<const char*>(buffer);
  while (count > 0) {
    const ssize_t put = ::write(fd_, in + done, count);
    if (put < 0) {
      if (errno == EINTR) continue;
      return LastSystemErrorCode();
    }
    done += static_cast<std::size_t>(put);
    count -= static_cast<std::size_t>(put);
  }
  return 0;
}

int NativeFile::Seek(std::int64_t position) {
  return ::lseek(fd_, position, SEEK_SET) < 0 ? LastSystemErrorCode() : 0;
}

int NativeFile::Tell(std::int64_t& position) const {
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return LastSystemErrorCode();
  position = at;
  return 0;
}

int NativeFile::Size(std::int64_t& size) const {
  struct stat st{};
  if (fstat(fd_, &st) != 0) return LastSystemErrorCode();
  size = st.st_size;
  return 0;
}

int NativeFile::TruncateHere() {
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0 || ::ftruncate(fd_, at) != 0) return LastSystemErrorCode();
  return 0;
}

int NativeFile::Close() {
  if (fd_ < 0) return 0;
  Held().Release(fd_);
  const int rc = ::close(fd_);
  fd_ = -1;
  return rc == 0 ? 0 : LastSystemErrorCode();
}

}  // namespace platform
