#include "platform/WinPath.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(WinPath, SplitsFolderAndFileAtTheLastBackslashOrColon) {
  struct Case { const char* name; const char* folder; const char* file; };
  const Case cases[] = {
      {"C:\\Prog\\Bin\\x.exe", "C:\\Prog\\Bin\\", "x.exe"},
      {"C:x.exe", "C:", "x.exe"},
      {"x.exe", "", "x.exe"},
      {"\\Bin\\", "\\Bin\\", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.name), c.folder) << c.name;
    EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
  }
}

TEST(WinPath, TrailingBackslashIsAddedOnceAndDroppedOnce) {
  EXPECT_EQ(IncludeTrailingBackslash("C:\\a"), "C:\\a\\");
  EXPECT_EQ(IncludeTrailingBackslash("C:\\a\\"), "C:\\a\\");
  EXPECT_EQ(IncludeTrailingBackslash(""), "\\");
  EXPECT_EQ(ExcludeTrailingBackslash("C:\\a\\\\"), "C:\\a\\");
  EXPECT_EQ(ExcludeTrailingBackslash("C:\\a"), "C:\\a");
}

// Inside a path every run shrinks to one; the two backslashes that open a network path stay.
TEST(WinPath, RunsOfBackslashesShrinkToOneInsideThePath) {
  EXPECT_EQ(CollapseBackslashes("C:\\Prog\\\\Bin\\"), "C:\\Prog\\Bin\\");
  EXPECT_EQ(CollapseBackslashes("a\\\\\\b"), "a\\b");
  EXPECT_EQ(CollapseBackslashes("\\Bin\\\\BMP\\"), "\\Bin\\BMP\\");
  EXPECT_EQ(CollapseBackslashes("\\\\server\\share"), "\\\\server\\share");
  EXPECT_EQ(CollapseBackslashes("\\\\server\\share\\LIRK\\\\Bin\\"),
            "\\\\server\\share\\LIRK\\Bin\\");
  EXPECT_EQ(CollapseBackslashes("\\\\\\server\\share"), "\\\\server\\share");
  EXPECT_EQ(CollapseBackslashes(""), "");
  EXPECT_EQ(CollapseBackslashes("\\\\"), "\\\\");
}

TEST(WinPath, RelativeNamesAreTakenInTheFolderGiven) {
  const struct {
    const char* Name;
    const char* Folder;
    const char* Full;
  } cases[] = {
      {"uninstall.log", "C:\\Логи", "C:\\Логи\\uninstall.log"},
      {"sub\\a.log", "C:\\Логи\\", "C:\\Логи\\sub\\a.log"},
      {"..\\a.log", "C:\\Логи", "C:\\Логи\\..\\a.log"},  // the system resolves ".."
      {"\\Temp\\a.log", "D:\\Логи", "D:\\Temp\\a.log"},
      {"\\Temp\\a.log", "\\\\srv\\share\\Логи", "\\\\srv\\share\\Temp\\a.log"},
      {"C:\\Windows\\Temp\\a.log", "D:\\Логи", "C:\\Windows\\Temp\\a.log"},
      {"C:a.log", "D:\\Логи", "C:a.log"},
      {"\\\\srv\\share\\a.log", "D:\\Логи", "\\\\srv\\share\\a.log"},
  };
  for (const auto& c : cases) EXPECT_EQ(AbsoluteName(c.Name, c.Folder), c.Full) << c.Name;
}

TEST(WinPath, LowerCaseTouchesOnlyLatinLetters) {
  EXPECT_EQ(LowerCaseLatin("BIN\\LIRK.EXE"), "bin\\lirk.exe");
  EXPECT_EQ(LowerCaseLatin("ДОК\\Файл"), "ДОК\\Файл");  // Cyrillic stays as it is
  EXPECT_TRUE(SameTextLatin("Bin\\LIRK.exe", "bin\\lirk.EXE"));
  EXPECT_FALSE(SameTextLatin("Док", "док"));
  EXPECT_FALSE(SameTextLatin("abc", "abcd"));
}

// The capitals Windows compares names with: Basic Latin, Latin-1 and Cyrillic letters; signs,
// letters of other scripts and bytes that are no UTF-8 stay as they are.
TEST(WinPath, UpperCaseLettersTakesLatinLatin1AndCyrillicLettersAsCapitals) {
  const struct {
    const char* Text;
    const char* Upper;
  } cases[] = {
      {"bin\\lirk.exe", "BIN\\LIRK.EXE"},
      {"палитра ёїґўђљњќћџѓєіѕј", "ПАЛИТРА ЁЇҐЎЂЉЊЌЋЏЃЄІЅЈ"},
      {"ПАЛИТРА Ё", "ПАЛИТРА Ё"},
      {"àéîõüþÿ", "ÀÉÎÕÜÞŸ"},
      {"÷ × µ ß", "÷ × µ ß"},  // signs, and letters with no Latin-1 capital
      {"ѡҁ ҋҿ ӂӎ ӏ ӑӿ ԁԯ",
       "ѠҀ ҊҾ ӁӍ Ӏ ӐӾ ԀԮ"},  // the pairs of the Cyrillic blocks
      {"ѠҀ ҊҾ ӁӍ Ӏ ӐӾ ԀԮ", "ѠҀ ҊҾ ӁӍ Ӏ ӐӾ ԀԮ"},  // their capitals stay
      {"҂ ҃ ҉", "҂ ҃ ҉"},                                                  // the signs among them too
      {"№ « » © 中 ä€", "№ « » © 中 Ä€"},
      {"a\xC0\x80"
       "b \xD0 \xFF",
       "A\xC0\x80"
       "B \xD0 \xFF"},  // bytes that are no UTF-8
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UpperCaseLetters(c.Text), c.Upper) << c.Text;
}

}  // namespace
}  // namespace platform
