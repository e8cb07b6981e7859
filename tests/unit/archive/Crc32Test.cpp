#include "archive/Crc32.h"

#include <gtest/gtest.h>

#include <string>

#include "ArchiveTestSupport.h"

namespace {

// The byte table defines the checksum; zlib's crc32, used on every hot path, must be the same
// function whatever the blocking of the bytes.
TEST(Crc32Test, TableAndZlibGiveTheCheckValueAndAgreeOnAnyBlocking) {
  zlb::Crc32Table table;
  zlb::BuildCrc32Table(table);
  EXPECT_EQ(table[1], 0x77073096u);
  EXPECT_EQ(table[255], 0x2D02EF8Du);

  const std::string check = "123456789";
  EXPECT_EQ(zlb::Crc32ByTable(table, 0, check.data(), check.size()), 0xCBF43926u);
  EXPECT_EQ(zlb::Crc32(0, check.data(), check.size()), 0xCBF43926u);
  EXPECT_EQ(zlb::Crc32(0, "", 0), 0u);
  EXPECT_EQ(zlb::Crc32(0x12345678u, nullptr, 0), 0x12345678u);  // no bytes change nothing

  const std::string data = archive_test::SampleBytes(100000, 7);
  const std::uint32_t whole = zlb::Crc32ByTable(table, 0, data.data(), data.size());
  for (std::size_t block : {1u, 4096u, 10240u, 65536u}) {
    std::uint32_t crc = 0;
    for (std::size_t at = 0; at < data.size(); at += block)
      crc = zlb::Crc32(crc, data.data() + at, std::min(block, data.size() - at));
    EXPECT_EQ(crc, whole) << "blocks of " << block;
  }
}

}  // namespace
