#pragma once
// Buffered-nothing file objects over NativeFile, with the two error styles the program uses:
//  - FileStream: a stream object; failing to make it raises "Cannot open file %s" or
//    "Cannot create file %s"; Read returns what it got, ReadBuffer/WriteBuffer insist.
//  - UntypedFile: a checked untyped file of record size 1; every failure raises EInOutError
//    with the run time's code ("Read beyond end of file", "I/O error 103" for a file not open).
// In both, a write that finds no room on the disk raises EInOutError 101, "Disk full".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/HeldFolder.h"
#include "platform/NativeFile.h"

namespace platform {

class FileStream {
 public:
  enum class Mode {
    OpenReadDenyWrite,  // read; others may read but not write
    CreateExclusive,    // create or empty; read and write; no sharing
    CreateNew,          // create where nothing has the name yet; read and write; no sharing
  };

  FileStream(const std::string& fileName, Mode mode);
  // A stream over a file opened already (NativeFile::OpenIn), known as `fileName`.
  FileStream(std::string fileName, NativeFile&& file)
      : fileName_(std::move(fileName)), file_(std::move(file)) {}

  // Reads up to `count` bytes and returns how many arrived; raises only on a device error.
  std::size_t Read(void* buffer, std::size_t count);
  void ReadBuffer(void* buffer, std::size_t count);
  void WriteBuffer(const void* buffer, std::size_t count);
  void Seek(std::int64_t position);
  std::int64_t Position() const;
  std::int64_t Size() const;
  const std::string& FileName() const { return fileName_; }

 private:
  std::string fileName_;
  NativeFile file_;
};

class UntypedFile {
 public:
  // Opens an existing file for reading; others may still read and write it.
  void ResetReadOnly(const std::string& fileName);
  // Creates or empties a file for writing.
  void Rewrite(const std::string& fileName);
  // The same of the file `name` of the held `folder`, never through a link at the name: made
  // where nothing has the name, or an existing plain file with one name emptied through the
  // handle that was checked (EInOutError::kNotPlainFile otherwise). Nobody else may open it
  // while it is open.
  // `knownAs` is its full name, as errors name it.
  void RewriteIn(const HeldFolder& folder, std::string_view name, const std::string& knownAs);
  // Opens a file for adding to its end, creating it when there is none; each write goes to the
  // end as it is then. The same plain-file rule as Rewrite's.
  void Append(const std::string& fileName);
  bool IsOpen() const { return file_.IsOpen(); }
  void BlockRead(void* buffer, std::size_t count);
  void BlockWrite(const void* buffer, std::size_t count);
  std::int64_t FileSize() const;
  std::int64_t FilePos() const;
  void Seek(std::int64_t position);
  // Raises EInOutError 103 when the file is not open.
  void Close();

 private:
  void RequireOpen() const;
  NativeFile file_;
  std::string fileName_;  // what errors name
};

}  // namespace platform
