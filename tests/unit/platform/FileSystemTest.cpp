// Links seen without being followed, and two names compared as the file system compares them.
// The same tables run natively and under Wine (where a Unix symbolic link to a folder stands for
// a junction), so the POSIX answers are held to the Win32 ones.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/FileSystem.h"
#include "platform/WinPath.h"
#include "support/FolderLink.h"
#include "support/ScratchFolder.h"
#include "support/ScratchFolderTest.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/Utf16.h"
#endif

namespace platform {
namespace {

using test_support::FolderLink;

// A file with its folders, made through the platform layer by its ANSI name.
void MakeFile(const std::string& fileName) {
  ASSERT_TRUE(ForceDirectories(ExtractFilePath(fileName))) << fileName;
  test_support::WriteWholeFile(fileName, "content");
}

// An installation folder whose Doc is a link to a folder outside it.
class LinkedFolderTest : public test_support::ScratchFolderTest {
 protected:
  void SetUp() override {
    MakeFile(PlatformPath("Elsewhere\\x.dll"));
    MakeFile(Install() + "\\Bin\\LIRK.exe");
    doc_.emplace(Install() + "\\Doc", PlatformPath("Elsewhere"));
    ASSERT_TRUE(doc_->Made());
  }
  // Goes before the scratch folder, so that nothing is removed through it.
  void TearDown() override { doc_.reset(); }
  std::string Install() const { return PlatformPath("ЛИРК"); }

 private:
  std::optional<FolderLink> doc_;
};

TEST_F(LinkedFolderTest, ReparsePointsAreSeenWithoutBeingFollowed) {
  EXPECT_TRUE(IsReparsePoint(Install() + "\\Doc"));
  EXPECT_TRUE(DirectoryExists(Install() + "\\Doc"));  // the link itself leads to a folder
  EXPECT_FALSE(IsReparsePoint(Install() + "\\Doc\\x.dll"));
  EXPECT_FALSE(IsReparsePoint(Install()));
  EXPECT_FALSE(IsReparsePoint(Install() + "\\Bin\\LIRK.exe"));
  EXPECT_FALSE(IsReparsePoint(Install() + "\\missing"));
  EXPECT_FALSE(IsReparsePoint(""));

  const struct {
    const char* relative;
    const char* found;  // below the installation folder; "" for none
  } cases[] = {
      {"Doc\\x.dll", "\\Doc"},
      {"\\Doc\\x.dll", "\\Doc"},
      {"Doc/x.dll", "\\Doc"},
      {"Doc", "\\Doc"},
      {"Doc\\Sub\\deeper\\x.dll", "\\Doc"},
      {"Bin\\LIRK.exe", ""},
      {"Bin\\\\LIRK.exe", ""},
      {"Bin\\missing\\x.dll", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.relative);
    const std::string expected = *c.found ? Install() + c.found : "";
    EXPECT_EQ(FirstReparsePointBelow(Install(), c.relative), expected);
    EXPECT_EQ(FirstReparsePointBelow(Install() + "\\", c.relative), expected);
  }
  // A base that is itself a link does not count: only what lies below it.
  EXPECT_EQ(FirstReparsePointBelow(Install() + "\\Doc", "x.dll"), "");
}

#ifndef _WIN32
// Windows removes a junction or directory link itself with RemoveDirectory, whatever it leads
// to; the POSIX layer does the same. (Wine cannot show it: it removes an empty folder a Unix
// link leads to instead, and refuses a full one.)
TEST_F(LinkedFolderTest, RemovingALinkedFolderUnlinksItAndLeavesItsTarget) {
  EXPECT_FALSE(RemoveDir(PlatformPath("Elsewhere")));  // not empty
  EXPECT_TRUE(RemoveDir(Install() + "\\Doc"));
  EXPECT_FALSE(IsReparsePoint(Install() + "\\Doc"));
  EXPECT_FALSE(DirectoryExists(Install() + "\\Doc"));
  EXPECT_TRUE(FileExists(PlatformPath("Elsewhere\\x.dll")));
}
#endif

class SamePathTest : public test_support::ScratchFolderTest {};

class LongPathTest : public test_support::ScratchFolderTest {};

// Folders and files deeper than the old limit of 260 characters (an installation folder chosen
// deep, a long Start-menu path) are made, found, listed, written, read and removed like any.
TEST_F(LongPathTest, NamesPastTheOldLimitWorkLikeAny) {
  std::string folder = PlatformPath();
  folder.pop_back();
  const std::string piece = "\\Папка с длинным именем, пятьдесят символов почти";
  while (folder.size() < 800) folder += piece;  // bytes of UTF-8: over 400 characters
  const std::string file = folder + "\\Файл.txt";
  ASSERT_TRUE(ForceDirectories(folder));
  EXPECT_TRUE(DirectoryExists(folder));
  test_support::WriteWholeFile(file, "deep");
  EXPECT_TRUE(FileExists(file));
  EXPECT_EQ(test_support::ReadWholeFile(file), "deep");
  const std::vector<FolderEntry> entries = FindFiles(folder + "\\*.*", faAnyFile);
  bool listed = false;
  for (const FolderEntry& entry : entries) listed = listed || entry.Name == "Файл.txt";
  EXPECT_TRUE(listed);
  EXPECT_TRUE(RemoveFile(file));
  EXPECT_FALSE(FileExists(file));
  for (std::string at = folder; at.size() >= PlatformPath().size();
       at = ExcludeTrailingBackslash(ExtractFilePath(at)))
    ASSERT_TRUE(RemoveDir(at)) << at.size();
  EXPECT_FALSE(DirectoryExists(folder));
}

TEST_F(SamePathTest, NamesOfOneFolderAreTheSameAndOthersAreNot) {
  MakeFile(PlatformPath("ЛИРК 3.0\\Bin\\UnInstal.exe"));
  MakeFile(PlatformPath("Другая\\Bin\\UnInstal.exe"));
  const std::string folder = PlatformPath("ЛИРК 3.0");
  const std::string root = PlatformPath();  // ends in a separator
  const struct {
    const char* what;
    std::string other;
    bool same;
  } cases[] = {
      {"itself", folder, true},
      {"a trailing separator", folder + "\\", true},
      {"a doubled separator", root + "\\ЛИРК 3.0", true},
      {"through . and ..", folder + "\\Bin\\..\\.", true},
      {"another folder", PlatformPath("Другая"), false},
      {"its Bin", folder + "\\Bin", false},
      {"its parent", root, false},
      {"a folder that does not exist", PlatformPath("ЛИРК 3.1"), false},
      {"nothing", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SamePath(folder, c.other), c.same);
    EXPECT_EQ(SamePath(c.other, folder), c.same);
  }
  EXPECT_FALSE(SamePath("", ""));
  // Names that do not exist compare by their text all the same.
  EXPECT_TRUE(SamePath(PlatformPath("нет\\\\папки\\"), PlatformPath("нет\\папки")));
}

#ifdef _WIN32
// What Windows takes for one name: letter case over the whole alphabet (Cyrillic too), `/` for
// `\`, a trailing dot, and the short 8.3 name.
TEST_F(SamePathTest, WindowsSpellingsOfOneFolderAreTheSame) {
  MakeFile(PlatformPath("ЛИРК Установка\\Bin\\UnInstal.exe"));
  const std::string folder = PlatformPath("ЛИРК Установка");
  std::string slashes = folder;
  for (char& c : slashes)
    if (c == '\\') c = '/';
  wchar_t wideShortName[MAX_PATH] = {};
  ASSERT_NE(GetShortPathNameW(platform::Wide(folder).c_str(), wideShortName, MAX_PATH), 0u);
  const std::string shortName = platform::Narrow(wideShortName);
  const struct {
    const char* what;
    std::string other;
  } cases[] = {
      {"Cyrillic letters in the other case", PlatformPath("лирк установка")},
      {"Latin and Cyrillic upper case", PlatformPath("ЛИРК УСТАНОВКА")},
      {"forward slashes", slashes},
      {"a trailing dot", folder + "."},
      {"the short name", shortName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(SamePath(folder, c.other)) << c.other;
    EXPECT_TRUE(SamePath(c.other + "\\Bin", folder + "\\BIN"));
  }
  EXPECT_FALSE(SamePath(folder, PlatformPath("ЛИРК Установкa")));  // a Latin a at the end
}
#endif

}  // namespace
}  // namespace platform
