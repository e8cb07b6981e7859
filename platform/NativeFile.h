#pragma once
// One open file of the operating system, named by a Windows-form path (UTF-8). On Windows this
// is a HANDLE from CreateFileW; on POSIX a descriptor, the name mapped to the local form first.
// Operations return an error code in the run time's numbering (0 for success) so that the
// layers above can raise the error class that their callers expect.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class FileAccess { Read, ReadWrite };
enum class FileShare { DenyNone, DenyWrite, Exclusive };
// CreateNew fails when anything (a file, a folder, a link, even a dangling one) has the name.
// ReplacePlain creates the file or empties an existing one, but only a plain file with no other
// name: a link at the name (followed by CreateAlways) or a file with hard links (whose other
// names would change with it) is refused with EInOutError::kNotPlainFile. A device is written
// as it is. AppendPlain opens or creates the same kind of file without emptying it, and every
// write goes to its end, also when another handle or process has written there meanwhile (a
// log that two processes add to in turn).
enum class FileDisposition { OpenExisting, CreateAlways, CreateNew, ReplacePlain, AppendPlain };

// How NativeFile::OpenIn opens a name of a held folder: made where nothing has the name yet, or
// an existing plain file with no other name, opened as it is (not emptied).
enum class FileInFolder { CreateNew, ExistingPlain };

class HeldFolder;

class NativeFile {
 public:
  NativeFile() = default;
  ~NativeFile();
  NativeFile(const NativeFile&) = delete;
  NativeFile& operator=(const NativeFile&) = delete;
  NativeFile(NativeFile&& other) noexcept;
  NativeFile& operator=(NativeFile&& other) noexcept;

  int Open(const std::string& name, FileAccess access, FileShare share,
           FileDisposition disposition);
  // The file `name` (one name) of the held `folder`, for reading and writing with no sharing,
  // never through a link at the name: CreateNew fails with EInOutError::kFileExists when anything
  // has the name; ExistingPlain fails with EInOutError::kNotPlainFile when the name is a link
  // (a junction, a symbolic link) or a file with hard links, whose other names would change
  // with it, and with kAccessDenied for a folder.
  int OpenIn(const HeldFolder& folder, std::string_view name, FileInFolder how);
  bool IsOpen() const;
  // Reads up to `count` bytes; `done` is how many arrived (0 at the end of the file).
  int Read(void* buffer, std::size_t count, std::size_t& done);
  int Write(const void* buffer, std::size_t count, std::size_t& done);
  int Seek(std::int64_t position);
  int Tell(std::int64_t& position) const;
  int Size(std::int64_t& size) const;
  // Cuts the file at the current position.
  int TruncateHere();
  int Close();

 private:
#ifdef _WIN32
  void* handle_ = reinterpret_cast<void*>(-1);
#else
  int fd_ = -1;
#endif
};

// The code of the last failed call of this thread to the file system (a file or folder operation
// that returned a failure), in the run time's numbering; never 0.
int LastSystemErrorCode();

#ifndef _WIN32
// Whether this process holds the file at `nativePath` open through NativeFile. Windows refuses to
// delete a file open without delete sharing, which no open of the program grants; the POSIX
// RemoveFile refuses such a file likewise, with the sharing violation.
bool IsHeldOpen(const std::string& nativePath);
// The same of the file with this device and inode number (as fstatat gives them).
bool IsHeldOpen(unsigned long long device, unsigned long long inode);
#endif

// The local form of a Windows-form path: unchanged on Windows; on POSIX `\` becomes `/`.
std::string ToNativePath(const std::string& windowsPath);

}  // namespace platform
