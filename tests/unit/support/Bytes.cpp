#include "support/Bytes.h"

#include <cstdio>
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

std::string Cp1251(std::string_view utf8) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      bytes += static_cast<char>(lead);
      ++i;
      continue;
    }
    char32_t c = 0;
    std::size_t length = lead >= 0xE0 ? 3 : 2;
    if (i + length > utf8.size() || lead < 0xC2 || lead > 0xEF)
      throw std::invalid_argument("not UTF-8 at byte " + std::to_string(i));
    c = lead & (length == 2 ? 0x1F : 0x0F);
    for (std::size_t k = 1; k < length; ++k)
      c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    unsigned byte = 0;
    if (c >= 0x410 && c <= 0x44F) {
      byte = 0xC0 + (c - 0x410);  // А..я lie in order at C0..FF
    } else {
      switch (c) {
        case 0x401:
          byte = 0xA8;
          break;  // Ё
        case 0x451:
          byte = 0xB8;
          break;  // ё
        case 0xAB:
          byte = 0xAB;
          break;  // «
        case 0xBB:
          byte = 0xBB;
          break;  // »
        case 0x2116:
          byte = 0xB9;
          break;  // №
        case 0x2013:
          byte = 0x96;
          break;  // –
        case 0x2014:
          byte = 0x97;
          break;  // —
        case 0x20AC:
          byte = 0x88;
          break;  // €
        default:
          char name[16];
          std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
          throw std::invalid_argument(std::string(name) + " is not in the table of 1251");
      }
    }
    bytes += static_cast<char>(byte);
  }
  return bytes;
}

std::string Repeated(std::string_view text, std::size_t times) {
  std::string repeated;
  for (std::size_t i = 0; i < times; ++i) repeated += text;
  return repeated;
}

std::string CountedBytes(std::string_view bytes) {
  if (bytes.size() > kMaxCounted)
    throw std::length_error("a counted string holds at most 255 characters, not " +
                            std::to_string(bytes.size()));
  std::string counted(1, static_cast<char>(bytes.size()));
  counted += bytes;
  return counted;
}

std::string CountedString(std::string_view text) { return CountedBytes(Cp1251(text)); }

std::string CountedStrings(std::initializer_list<std::string_view> texts) {
  std::string bytes;
  for (std::string_view text : texts) bytes += CountedString(text);
  return bytes;
}

std::string FixedString(std::string_view text, std::size_t capacity, char fill) {
  const std::string bytes = Cp1251(text);
  if (bytes.size() > capacity)
    throw std::length_error(std::to_string(bytes.size()) + " characters do not fit a field of " +
                            std::to_string(capacity));
  return CountedBytes(bytes) + std::string(capacity - bytes.size(), fill);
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
