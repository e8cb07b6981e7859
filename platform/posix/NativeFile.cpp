#include "platform/NativeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/CodePage.h"
#include "platform/Exceptions.h"

namespace platform {

namespace {
// errno in the run time's numbering, which follows the Windows error codes.
int FromErrno(int error) {
  switch (error) {
    case ENOENT: return EInOutError::kFileNotFound;
    case ENOTDIR: return EInOutError::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return EInOutError::kAccessDenied;
    case ENOSPC: return 112;  // ERROR_DISK_FULL
    default: return error == 0 ? 1 : 1000 + error;
  }
}
}  // namespace

int LastSystemErrorCode() { return FromErrno(errno); }

std::string ToNativePath(const std::string& ansiPath) {
  std::string path = AnsiToUtf8(ansiPath);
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

int NativeFile::Open(const std::string& name, FileAccess access, FileShare /*share*/,
                     FileDisposition disposition) {
  Close();
  int flags = O_CLOEXEC | (access == FileAccess::Read ? O_RDONLY : O_RDWR);
  if (disposition == FileDisposition::CreateAlways) flags |= O_CREAT | O_TRUNC;
  const int fd = ::open(ToNativePath(name).c_str(), flags, 0644);
  if (fd < 0) return LastSystemErrorCode();
  // Opening a folder for reading succeeds on POSIX; Windows refuses it, and so do we.
  struct stat st{};
  if (access == FileAccess::Read && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return EInOutError::kAccessDenied;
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

int NativeFile::Close() {
  if (fd_ < 0) return 0;
  const int rc = ::close(fd_);
  fd_ = -1;
  return rc == 0 ? 0 : LastSystemErrorCode();
}

}  // namespace platform
