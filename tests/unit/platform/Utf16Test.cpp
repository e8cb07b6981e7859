// The program's strings (UTF-8) at the wide system calls (Windows only: under Wine for win64 and
// win32, also where the system's ANSI code page is not 1251): converted whole, whatever the
// system's code page.
#include "platform/Utf16.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/FileSystem.h"
#include "support/ScratchFolderTest.h"

namespace {

TEST(Utf16Test, EveryCharacterCrossesAndComesBack) {
  const struct {
    std::string text;
    std::wstring wide;
  } cases[] = {
      {"", L""},
      {"ЛИРК 3.0", L"\u041b\u0418\u0420\u041a 3.0"},
      {"ёЁ№«»—…", L"\u0451\u0401\u2116\u00ab\u00bb\u2014\u2026"},
      // Letters 1251 lacks: Greek, Kazakh, Chinese, and one beyond the 16-bit range.
      {"Αλέξης", L"\u0391\u03bb\u03ad\u03be\u03b7\u03c2"},
      {"қазақ", L"\u049b\u0430\u0437\u0430\u049b"},
      {"中文 ok", L"\u4e2d\u6587 ok"},
      {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},
      {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},  // a NUL is a character like any
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::Wide(c.text), c.wide) << c.text;
    EXPECT_EQ(platform::Narrow(c.wide), c.text) << c.text;
  }
}

TEST(Utf16Test, WhatIsNoCharacterBecomesTheReplacementCharacter) {
  EXPECT_EQ(platform::Wide("a\xCB\xC8z"), L"a\uFFFD\uFFFDz");  // 1251 bytes, not UTF-8
  EXPECT_EQ(platform::Narrow(L"a\xD800z"), "a\xEF\xBF\xBDz");  // a lone surrogate
}

// Long full paths get the prefix that lifts the old limit, made whole first; everything else is
// the name as it was.
TEST(Utf16Test, SystemPathsPastTheOldLimitGetTheLongPathPrefix) {
  const std::string deep(300, 'd');
  const std::wstring wideDeep(300, L'd');
  const struct {
    const char* what;
    std::string name;
    std::wstring path;
  } cases[] = {
      {"a short path", "C:\\ЛИРК\\a.txt", L"C:\\\u041b\u0418\u0420\u041a\\a.txt"},
      {"a long path", "C:\\" + deep + "\\a.txt", L"\\\\?\\C:\\" + wideDeep + L"\\a.txt"},
      {"a long path with / and ..", "C:/x/../" + deep + "/./a.txt",
       L"\\\\?\\C:\\" + wideDeep + L"\\a.txt"},
      {"a long path on a share", "\\\\server\\share\\" + deep,
       L"\\\\?\\UNC\\server\\share\\" + wideDeep},
      {"a long path with the prefix", "\\\\?\\C:\\" + deep, L"\\\\?\\C:\\" + wideDeep},
      {"a long relative name", deep + "\\a.txt", wideDeep + L"\\a.txt"},
      {"a device", "\\\\.\\" + deep, L"\\\\.\\" + wideDeep},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::SystemPath(c.name), c.path) << c.what;
}

class Utf16FileTest : public test_support::ScratchFolderTest {};

// A name in Cyrillic letters reaches the disk as those letters, and is listed back the same.
TEST_F(Utf16FileTest, NamesReachTheDiskAsTheirCharacters) {
  const std::string name = "Маятник ЛИРК.prj";
  test_support::WriteWholeFile(PlatformPath(name), "x");
  EXPECT_TRUE(std::filesystem::exists(*this / std::filesystem::path(platform::Wide(name))));
  const auto entries = platform::FindFiles(PlatformPath("*.prj"), platform::faAnyFile);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Name, name);
}

}  // namespace
