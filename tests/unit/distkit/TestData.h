#pragma once
// Fixtures shared by the distkit tests: a setup.dat model that uses every field and the edge
// values of the format, scratch folders, and helpers that spell out expected bytes by hand.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "SetupData.h"

namespace distkit::test {

// Every section filled, with the awkward values a manifest must carry through: texts at their
// field's capacity, quotes, backslashes and control characters, a checked byte of 2, value type
// codes outside 0..2, extreme integers, a flag byte with its top bit set, port groups with count
// 0 and count > 0, a block with eleven parameters, and the byte 0x98 that 1251 leaves undefined.
SetupData RichSetupData();

// Expected bytes spelt out independently of the writer.
std::string Int32Bytes(std::int32_t value);
std::string StringBytes(std::string_view text);  // length byte and the characters
std::string FixedBytes(std::string_view text, std::size_t capacity);

// The UTF-8 form of a 1251 literal, so that test manifests can be written in plain Russian
// (literals are compiled to 1251; manifests are UTF-8).
std::string Utf8(std::string_view ansi);

// A fresh, empty folder under the system's temporary folder, removed at the end of the test.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& leaf) const { return path_ / leaf; }
  // Writes `bytes` to the file at `relative`, making its folders.
  std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

}  // namespace distkit::test
