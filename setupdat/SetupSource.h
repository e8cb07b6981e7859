#pragma once
// Where the bytes of setup.dat come from, and the three field encodings every part of the file
// is made of. The installer reads its open FSetupFile, where a short read raises the run time's
// "Read beyond end of file"; the package makers' tools read the file's bytes from memory and name
// the offset and the field in their messages.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/FileStream.h"

namespace setupdat {

class SetupSource {
 public:
  virtual ~SetupSource() = default;
  // Delivers exactly `count` bytes into `buffer` or raises. `what` names the field being read,
  // for sources whose messages name it.
  virtual void Read(void* buffer, std::size_t count, const char* what) = 0;
};

// The installer's source: the open file, read sequentially from where it stands. A read past
// the end raises EInOutError 100 ("Read beyond end of file").
class FileSource : public SetupSource {
 public:
  explicit FileSource(platform::UntypedFile& file) : file_(file) {}
  void Read(void* buffer, std::size_t count, const char* what) override;

 private:
  platform::UntypedFile& file_;
};

// The tools' source: the whole file in memory. A read past the end raises platform::Exception
// "setup.dat ends at offset N inside <what>".
class MemorySource : public SetupSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  // The source keeps a view of the bytes: they must outlive it, which a temporary does not.
  explicit MemorySource(std::string&&) = delete;
  void Read(void* buffer, std::size_t count, const char* what) override;
  std::size_t Offset() const { return offset_; }
  std::size_t Left() const { return bytes_.size() - offset_; }

 private:
  std::string_view bytes_;
  std::size_t offset_ = 0;
};

// The encodings: Byte (unsigned), Int32 (signed, little-endian), String (a length Byte L, then
// L single-byte characters of code page 1251, no terminator; read and written as UTF-8). Every
// count of the settings sections is a Byte.
constexpr std::size_t kMaxStringLength = 255;
constexpr std::size_t kMaxCount = 255;

std::uint8_t ReadSetupByte(SetupSource& source, const char* what = "a byte");
std::int32_t ReadSetupInt(SetupSource& source, const char* what = "an integer");
std::string ReadSetupString(SetupSource& source, const char* what = "a string");

}  // namespace setupdat
