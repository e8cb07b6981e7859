#include "DistText.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/CodePage.h"
#include "product/Layout.h"

namespace distkit {

namespace {

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

std::uint32_t CodePoint(std::string_view sequence) {
  const auto lead = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) return lead;
  std::uint32_t value = lead & (0x7F >> sequence.size());
  for (std::size_t i = 1; i < sequence.size(); ++i)
    value = (value << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
  return value;
}

// Converts character by character to find the first one that does not cross.
std::string DescribeUnconvertible(std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t length = platform::Utf8SequenceLength(utf8.substr(pos));
    if (length == 0) return "holds bytes that are not UTF-8";
    const std::string_view sequence = utf8.substr(pos, length);
    if (!platform::Utf8ToAnsi(sequence, kDistributionCodePage))
      return "holds the character " + CharacterName(sequence) +
             ", which code page 1251 cannot hold";
    pos += length;
  }
  return "cannot be converted to code page 1251";
}

}  // namespace

std::string CharacterName(std::string_view sequence) { return "U+" + Hex(CodePoint(sequence), 4); }

std::string DistTextFromUtf8(std::string_view utf8) {
  if (!platform::Utf8ToAnsi(utf8, kDistributionCodePage))
    throw ETextConversion(DescribeUnconvertible(utf8));
  return std::string(utf8);
}

std::size_t DistTextLength(std::string_view text) {
  const std::optional<std::string> bytes = platform::Utf8ToAnsi(text, kDistributionCodePage);
  if (!bytes) throw ETextConversion(DescribeUnconvertible(text));
  return bytes->size();
}

std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathText(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

std::string PlatformPath(const std::filesystem::path& path) {
  std::string name = PathText(path);
  for (char& c : name)
    if (c == '/') c = '\\';
  return name;
}

std::filesystem::path ArchiveFileName(const std::string& archive) {
  return PathFromUtf8(archive + product::kArchiveExtension);
}

}  // namespace distkit
