#include "platform/FileStream.h"

#include "platform/Exceptions.h"

namespace platform {

namespace {
// The system's codes for a write that found no room: ERROR_DISK_FULL (the POSIX layer's ENOSPC
// too) and ERROR_HANDLE_DISK_FULL.
constexpr int kErrorDiskFull = 112;
constexpr int kErrorHandleDiskFull = 39;

// Every failure names the file it was on, for the log.
void Check(int errorCode, const std::string& fileName) {
  if (errorCode != 0) throw EInOutError(errorCode, fileName);
}

// A write that failed for lack of room is the run time's "Disk full" (whichever of its codes
// the system gave), so that the person learns that space ran out rather than some other fault.
bool IsDiskFull(int errorCode) {
  return errorCode == kErrorDiskFull || errorCode == kErrorHandleDiskFull;
}

void CheckWrite(int errorCode, const std::string& fileName) {
  if (IsDiskFull(errorCode)) throw EInOutError(EInOutError::kDiskFull, fileName);
  Check(errorCode, fileName);
}
}  // namespace

FileStream::FileStream(const std::string& fileName, Mode mode) : fileName_(fileName) {
  if (mode == Mode::OpenReadDenyWrite) {
    if (file_.Open(fileName, FileAccess::Read, FileShare::DenyWrite, FileDisposition::OpenExisting))
      throw EFOpenError(fileName);
  } else {
    const FileDisposition disposition = mode == Mode::CreateNew ? FileDisposition::CreateNew
                                                                : FileDisposition::CreateAlways;
    if (file_.Open(fileName, FileAccess::ReadWrite, FileShare::Exclusive, disposition))
      throw EFCreateError(fileName);
  }
}

std::size_t FileStream::Read(void* buffer, std::size_t count) {
  std::size_t done = 0;
  Check(file_.Read(buffer, count, done), fileName_);
  return done;
}

void FileStream::ReadBuffer(void* buffer, std::size_t count) {
  if (Read(buffer, count) != count) throw Exception("Stream read error");
}

void FileStream::WriteBuffer(const void* buffer, std::size_t count) {
  std::size_t done = 0;
  const int errorCode = file_.Write(buffer, count, done);
  if (IsDiskFull(errorCode)) throw EInOutError(EInOutError::kDiskFull, fileName_);
  if (errorCode != 0 || done != count) throw Exception("Stream write error");
}

void FileStream::Seek(std::int64_t position) { Check(file_.Seek(position), fileName_); }

std::int64_t FileStream::Position() const {
  std::int64_t position = 0;
  Check(file_.Tell(position), fileName_);
  return position;
}

std::int64_t FileStream::Size() const {
  std::int64_t size = 0;
  Check(file_.Size(size), fileName_);
  return size;
}

void UntypedFile::ResetReadOnly(const std::string& fileName) {
  fileName_ = fileName;
  Check(file_.Open(fileName, FileAccess::Read, FileShare::DenyNone, FileDisposition::OpenExisting),
        fileName_);
}

void UntypedFile::Rewrite(const std::string& fileName) {
  fileName_ = fileName;
  Check(file_.Open(fileName, FileAccess::ReadWrite, FileShare::DenyNone,
                   FileDisposition::ReplacePlain),
        fileName_);
}

void UntypedFile::RewriteIn(const HeldFolder& folder, std::string_view name,
                            const std::string& knownAs) {
  fileName_ = knownAs;
  const int made = file_.OpenIn(folder, name, FileInFolder::CreateNew);
  if (made != EInOutError::kFileExists) return Check(made, fileName_);
  Check(file_.OpenIn(folder, name, FileInFolder::ExistingPlain), fileName_);
  const int cut = file_.TruncateHere();
  if (cut != 0) file_.Close();
  Check(cut, fileName_);
}

void UntypedFile::Append(const std::string& fileName) {
  fileName_ = fileName;
  Check(file_.Open(fileName, FileAccess::ReadWrite, FileShare::DenyNone,
                   FileDisposition::AppendPlain),
        fileName_);
}

void UntypedFile::RequireOpen() const {
  if (!file_.IsOpen()) throw EInOutError(EInOutError::kFileNotOpen, fileName_);
}

void UntypedFile::BlockRead(void* buffer, std::size_t count) {
  RequireOpen();
  std::size_t done = 0;
  Check(file_.Read(buffer, count, done), fileName_);
  if (done != count) throw EInOutError(EInOutError::kReadBeyondEnd, fileName_);
}

void UntypedFile::BlockWrite(const void* buffer, std::size_t count) {
  RequireOpen();
  std::size_t done = 0;
  CheckWrite(file_.Write(buffer, count, done), fileName_);
  if (done != count) throw EInOutError(EInOutError::kDiskFull, fileName_);
}

std::int64_t UntypedFile::FileSize() const {
  RequireOpen();
  std::int64_t size = 0;
  Check(file_.Size(size), fileName_);
  return size;
}

std::int64_t UntypedFile::FilePos() const {
  RequireOpen();
  std::int64_t position = 0;
  Check(file_.Tell(position), fileName_);
  return position;
}

void UntypedFile::Seek(std::int64_t position) {
  RequireOpen();
  Check(file_.Seek(position), fileName_);
}

void UntypedFile::Close() {
  RequireOpen();
  Check(file_.Close(), fileName_);
}

}  // namespace platform
