#include "setupdat/SetupSource.h"

#include <cstring>

#include "platform/CodePage.h"
#include "platform/Exceptions.h"

namespace setupdat {

void FileSource::Read(void* buffer, std::size_t count, const char* /*what*/) {
  file_.BlockRead(buffer, count);
}

void MemorySource::Read(void* buffer, std::size_t count, const char* what) {
  if (count > Left())
    throw platform::Exception("setup.dat ends at offset " + std::to_string(bytes_.size()) +
                              " inside " + what);
  if (count > 0) std::memcpy(buffer, bytes_.data() + offset_, count);
  offset_ += count;
}

std::uint8_t ReadSetupByte(SetupSource& source, const char* what) {
  std::uint8_t value = 0;
  source.Read(&value, 1, what);
  return value;
}

std::int32_t ReadSetupInt(SetupSource& source, const char* what) {
  unsigned char bytes[4];
  source.Read(bytes, sizeof bytes, what);
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

std::string ReadSetupString(SetupSource& source, const char* what) {
  const std::size_t length = ReadSetupByte(source, what);
  std::string text(length, '\0');
  if (length > 0) source.Read(text.data(), length, what);  // an empty text is its length only
  return platform::AnsiToUtf8(text);
}

}  // namespace setupdat
