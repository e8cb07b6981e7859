#include "support/Bytes.h"

#include <stdexcept>

namespace test_support {

namespace {
constexpr std::size_t kMaxCounted = 255;  // what one length byte can count

void RequireInt32At(std::size_t size, std::size_t offset) {
  if (offset > size || size - offset < 4)
    throw std::out_of_range("no 32-bit integer at offset " + std::to_string(offset) + " of " +
                            std::to_string(size) + " bytes");
}
}  // namespace

std::string Int32Bytes(std::int32_t value) {
  std::string bytes(4, '\0');
  PutInt32(bytes, 0, static_cast<std::uint32_t>(value));
  return bytes;
}

std::string CountedString(std::string_view text) {
  if (text.size() > kMaxCounted)
    throw std::length_error("a counted string holds at most 255 characters, not " +
                            std::to_string(text.size()));
  std::string bytes(1, static_cast<char>(text.size()));
  bytes += text;
  return bytes;
}

std::string CountedStrings(std::initializer_list<std::string_view> texts) {
  std::string bytes;
  for (std::string_view text : texts) bytes += CountedString(text);
  return bytes;
}

std::string FixedString(std::string_view text, std::size_t capacity, char fill) {
  if (text.size() > capacity)
    throw std::length_error(std::to_string(text.size()) + " characters do not fit a field of " +
                            std::to_string(capacity));
  return CountedString(text) + std::string(capacity - text.size(), fill);
}

void PutInt32(std::string& bytes, std::size_t offset, std::uint32_t value) {
  RequireInt32At(bytes.size(), offset);
  for (std::size_t i = 0; i < 4; ++i)
    bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::int32_t Int32At(std::string_view bytes, std::size_t offset) {
  RequireInt32At(bytes.size(), offset);
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  return static_cast<std::int32_t>(value);
}

}  // namespace test_support
