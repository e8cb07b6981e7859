#include "archive/Crc32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "ArchiveTestSupport.h"

namespace {

using Crc32Table = std::uint32_t[256];

// The byte table that defines the checksum: entry i is i run through 8 reflected shifts.
void BuildCrc32Table(Crc32Table& table) {
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t r = i;
    for (int bit = 0; bit < 8; ++bit) r = (r & 1) ? (r >> 1) ^ 0xEDB88320u : r >> 1;
    table[i] = r;
  }
}

// The checksum one byte at a time through `table`; `crc` is a finished CRC of earlier bytes
// (0 for none) and the result is the finished CRC of those bytes followed by `data`.
std::uint32_t Crc32ByTable(const Crc32Table& table, std::uint32_t crc, const void* data,
                           std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::uint32_t r = crc ^ 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) r = table[(r ^ bytes[i]) & 0xFF] ^ (r >> 8);
  return r ^ 0xFFFFFFFFu;
}

// The byte table defines the checksum; libdeflate's crc32, used on every hot path, must be the
// same function whatever the blocking of the bytes.
TEST(Crc32Test, TableAndLibraryGiveTheCheckValueAndAgreeOnAnyBlocking) {
  Crc32Table table;
  BuildCrc32Table(table);
  EXPECT_EQ(table[1], 0x77073096u);
  EXPECT_EQ(table[255], 0x2D02EF8Du);

  const std::string check = "123456789";
  EXPECT_EQ(Crc32ByTable(table, 0, check.data(), check.size()), 0xCBF43926u);
  EXPECT_EQ(zlb::Crc32(0, check.data(), check.size()), 0xCBF43926u);
  EXPECT_EQ(zlb::Crc32(0, "", 0), 0u);
  EXPECT_EQ(zlb::Crc32(0x12345678u, nullptr, 0), 0x12345678u);  // no bytes change nothing

  const std::string data = archive_test::SampleBytes(100000, 7);
  const std::uint32_t whole = Crc32ByTable(table, 0, data.data(), data.size());
  for (std::size_t block : {1u, 4096u, 10240u, 65536u}) {
    std::uint32_t crc = 0;
    for (std::size_t at = 0; at < data.size(); at += block)
      crc = zlb::Crc32(crc, data.data() + at, std::min(block, data.size() - at));
    EXPECT_EQ(crc, whole) << "blocks of " << block;
  }
}

}  // namespace
