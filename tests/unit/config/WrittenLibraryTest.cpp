// A block library's file checked against what the installation wrote before it is loaded.
#include <gtest/gtest.h>

#include <string>

#include "archive/Crc32.h"
#include "config/BlockLibrary.h"
#include "config/WrittenLibrary.h"
#include "platform/FileSystem.h"
#include "support/ExpectError.h"
#include "support/ScratchFolderTest.h"

namespace {

using test_support::ExpectError;
using test_support::StartsWith;

config::WrittenFile WrittenOf(const std::string& bytes) {
  return {static_cast<std::int64_t>(bytes.size()), zlb::Crc32(0, bytes.data(), bytes.size())};
}

using WrittenLibraryTest = test_support::ScratchFolderTest;

TEST_F(WrittenLibraryTest, OnlyTheBytesWrittenPass) {
  const std::string path = PlatformPath("lib.dll");
  // Larger than one read, so that the CRC runs over every piece.
  std::string written(200 * 1024 + 3, '\0');
  for (std::size_t i = 0; i < written.size(); ++i) written[i] = static_cast<char>(i * 7 + i / 251);
  std::string flipped = written;
  flipped[150 * 1024] ^= 0x40;
  const struct {
    const char* What;
    std::string Bytes;
    bool Passes;
  } cases[] = {
      {"as written", written, true},
      {"one bit changed far in", flipped, false},
      {"a byte more", written + "x", false},
      {"a byte less", written.substr(1), false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    test_support::WriteWholeFile(path, c.Bytes);
    if (c.Passes) {
      platform::NativeFile held = config::OpenUnchangedLibrary(path, WrittenOf(written));
      EXPECT_TRUE(held.IsOpen());
      continue;
    }
    ExpectError<platform::Exception>(
        [&] { config::OpenUnchangedLibrary(path, WrittenOf(written)); },
        "Библиотека блоков '" + path + "' не загружена: файл изменён после установки.");
  }
  // An empty file written empty passes; a missing one never does.
  test_support::WriteWholeFile(path, "");
  EXPECT_TRUE(config::OpenUnchangedLibrary(path, WrittenOf("")).IsOpen());
  ASSERT_TRUE(platform::RemoveFile(path));
  ExpectError<platform::Exception>(
      [&] { config::OpenUnchangedLibrary(path, WrittenOf(written)); },
      StartsWith("Библиотека блоков '" + path + "' не загружена: файл не открывается ("));
}

TEST(WrittenFileKeyTest, NamesThatWindowsTakesForOneFile) {
  const struct {
    const char* A;
    const char* B;
    bool Same;
  } cases[] = {
      {"C:\\ЛИРК 3.0\\Bin\\LirkDemo.dll", "C:\\ЛИРК 3.0\\bin\\lirkdemo.dll", true},
      {"C:\\ЛИРК 3.0\\\\Bin\\x.dll", "c:\\ЛИРК 3.0\\bin\\x.dll", true},
      {"C:/ЛИРК 3.0/Bin/x.dll", "C:\\ЛИРК 3.0\\Bin\\x.dll", true},
      {"C:\\ЛИРК 3.0\\Bin\\x.dll", "C:\\ЛИРК 3.0\\Bin\\y.dll", false},
      {"C:\\ЛИРК 3.0\\Bin\\x.dll", "C:\\ЛИРК 3.1\\Bin\\x.dll", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.A) + " / " + c.B);
    EXPECT_EQ(config::WrittenFileKey(c.A) == config::WrittenFileKey(c.B), c.Same);
  }
}

}  // namespace
