#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/FileSystem.h"

namespace test_support {
namespace {

namespace fs = std::filesystem;

bool HoldsCyrillic(const std::string& ansi) {
  for (char c : ansi) {
    if (static_cast<unsigned char>(c) >= 0xC0) return true;  // А..я in 1251
  }
  return false;
}

TEST(ScratchFolder, IsAFreshFolderNamedAcrossTheCodePageEdgeAndGoesAway) {
  fs::path first;
  fs::path second;
  {
    ScratchFolder folder;
    ScratchFolder other;
    first = folder.NativeRoot();
    second = other.NativeRoot();
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::is_empty(first));
    EXPECT_TRUE(platform::DirectoryExists(folder.PlatformPath()));
    EXPECT_EQ(folder.PlatformPath().back(), '\\');
    EXPECT_TRUE(HoldsCyrillic(folder.PlatformPath()));
    EXPECT_EQ(folder.PlatformPath("x\\y.txt"), folder.PlatformPath() + "x\\y.txt");
    EXPECT_EQ(folder / "x", first / "x");

    // A nested file by its relative native path, read back by its ANSI name and the other way.
    EXPECT_EQ(folder.Write("sub/deep/a.txt", "native"), first / "sub/deep/a.txt");
    EXPECT_EQ(ReadWholeFile(folder.PlatformPath("sub\\deep\\a.txt")), "native");
    WriteWholeFile(folder.PlatformPath("sub\\b.txt"), "ansi");
    EXPECT_EQ(folder.Read("sub/b.txt"), "ansi");
  }
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}

// The fuzz targets' folder: named after its purpose rather than a test, and emptied in place
// before each input.
TEST(ScratchFolder, ANamedFolderIsNamedAfterItsPurposeAndEmptiesInPlace) {
  ScratchFolder folder("fuzz archive");
  const std::string leaf = Utf8Text(folder.NativeRoot().filename());
  EXPECT_EQ(leaf.substr(leaf.size() - 13), "-fuzz_archive") << leaf;
  EXPECT_TRUE(HoldsCyrillic(folder.PlatformPath()));
  folder.Write("a/b.txt", "x");
  WriteWholeFile(folder.PlatformPath("c.txt"), "y");
  folder.Clear();
  EXPECT_TRUE(platform::DirectoryExists(folder.PlatformPath()));
  EXPECT_TRUE(fs::is_empty(folder.NativeRoot()));
}

TEST(ScratchFolder, Utf8NamesCrossIntoNativePathsAndBack) {
  // "Папка/中.txt": a 1251 name and one that 1251 cannot hold.
  const std::string utf8 = "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0/\xE4\xB8\xAD.txt";
  EXPECT_EQ(Utf8Text(Utf8Path(utf8)), utf8);
  ScratchFolder folder;
  folder.Write(Utf8Path(utf8), "x");
  EXPECT_EQ(folder.Read(Utf8Path(utf8)), "x");
}

}  // namespace
}  // namespace test_support
