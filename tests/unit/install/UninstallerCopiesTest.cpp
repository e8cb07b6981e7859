// The folders the uninstaller's copies ran from, left in the temporary folder and removed by the
// next run: which names are a copy's folder, what of them goes and what stays, and a link
// planted under such a name followed nowhere. The same sources run on the host and under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "install/UninstallerCopies.h"
#include "platform/FileSystem.h"
#include "support/FolderLink.h"
#include "support/ScratchFolderTest.h"

namespace {

const std::string kHex32 = "0123456789abcdef0123456789abcdef";

TEST(IsCopyFolderNameTest, Table) {
  const struct {
    std::string Name;
    bool Expected;
  } cases[] = {
      {"LIRK-" + kHex32, true},
      {"LIRK-ffffffffffffffffffffffffffffffff", true},
      {"LIRK-" + kHex32.substr(1), false},               // 31 digits
      {"LIRK-" + kHex32 + "0", false},                   // 33 digits
      {"LIRK-0123456789ABCDEF0123456789abcdef", false},  // the system's digits are lower case
      {"LIRK-0123456789abcdeg0123456789abcdef", false},
      {"lirk-" + kHex32, false},
      {"LIRK_" + kHex32, false},
      {"XLIRK-" + kHex32.substr(1), false},
      {"LIRK-", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(install::IsCopyFolderName(c.Name), c.Expected) << c.Name;
}

TEST(CopyFolderAccessTest, OnlyAdministratorsAndSystemInheritedBelowProtected) {
  const platform::AccessList list = install::CopyFolderAccess();
  EXPECT_TRUE(list.Protected);
  constexpr std::uint8_t kBelow = platform::kFilesInherit | platform::kFoldersInherit;
  const std::vector<platform::AccessEntry> expected = {
      {platform::kAdministratorsSid, platform::kFullControl, kBelow},
      {platform::kLocalSystemSid, platform::kFullControl, kBelow},
  };
  EXPECT_EQ(list.Entries, expected);
  // Not even the account that makes it: its programs without administrator rights (the same
  // account's) may not write there.
  EXPECT_EQ(platform::OtherWhoMayWrite(list, "S-1-5-21-1-2-3-1001"), std::nullopt);
#ifdef _WIN32
  EXPECT_EQ(platform::BuiltDescriptorAccess(list), list);
#endif
}

class RemoveLeftCopiesTest : public test_support::ScratchFolderTest {
 protected:
  // Everything below the scratch folder, relative, folders with a trailing `/`, links not
  // followed.
  std::vector<std::string> Tree() const {
    std::vector<std::string> items;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(NativeRoot())) {
      std::string item = test_support::Utf8Text(entry.path().lexically_relative(NativeRoot()));
      std::replace(item.begin(), item.end(), '\\', '/');
      if (entry.is_directory() && !entry.is_symlink()) item += "/";
      items.push_back(item);
    }
    std::sort(items.begin(), items.end());
    return items;
  }
};

const std::string kCopyA = "LIRK-" + kHex32;
const std::string kCopyB = "LIRK-ffffffffffffffffffffffffffffffff";
const std::string kCopyC = "LIRK-00000000000000000000000000000000";
const std::string kCopyD = "LIRK-11111111111111111111111111111111";

TEST_F(RemoveLeftCopiesTest, CopiesFoldersGoOtherNamesAndOtherFilesStay) {
  // What lies in the temporary folder before, and what stays of it.
  Write("Temp/" + kCopyA + "/UnInstal.exe", "copy");
  Write("Temp/" + kCopyA + "/original.old", "original");
  Write("Temp/" + kCopyB + "/UnInstal.exe", "copy");  // the file taken out was deleted
  std::filesystem::create_directories(*this / ("Temp/" + kCopyC));  // empty
  Write("Temp/" + kCopyD + "/UnInstal.exe", "copy");
  Write("Temp/" + kCopyD + "/notes.txt", "someone else's");
  Write("Temp/LIRK-0123/UnInstal.exe", "not a copy's folder");
  Write("Temp/Other/UnInstal.exe", "not a copy's folder");
  Write("Temp/LIRK-22222222222222222222222222222222", "a file of that name");

  std::vector<std::string> removed = install::RemoveLeftCopies(PlatformPath("Temp"));
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::string>{kCopyC, kCopyA, kCopyB}));
  const std::vector<std::string> expected = {
      "Temp/",
      "Temp/LIRK-0123/",
      "Temp/LIRK-0123/UnInstal.exe",
      "Temp/" + kCopyD + "/",
      "Temp/" + kCopyD + "/notes.txt",
      "Temp/LIRK-22222222222222222222222222222222",
      "Temp/Other/",
      "Temp/Other/UnInstal.exe",
  };
  EXPECT_EQ(Tree(), expected);
  // Again: nothing more goes, nothing fails.
  EXPECT_TRUE(install::RemoveLeftCopies(PlatformPath("Temp\\")).empty());
  EXPECT_EQ(Tree(), expected);
  EXPECT_TRUE(install::RemoveLeftCopies(PlatformPath("Missing")).empty());
}

// A link planted under a copy's folder name, to a folder holding files of the copy's names:
// neither is followed nor removed.
TEST_F(RemoveLeftCopiesTest, ALinkOfACopysNameIsFollowedNowhere) {
  Write("Temp/" + kCopyA + "/UnInstal.exe", "copy");
  Write("Elsewhere/UnInstal.exe", "someone's program");
  Write("Elsewhere/original.old", "someone's file");
  test_support::FolderLink link(PlatformPath("Temp\\" + kCopyB), PlatformPath("Elsewhere"));
  ASSERT_TRUE(link.Made());

  EXPECT_EQ(install::RemoveLeftCopies(PlatformPath("Temp")), std::vector<std::string>{kCopyA});
  EXPECT_EQ(Read("Elsewhere/UnInstal.exe"), "someone's program");
  EXPECT_EQ(Read("Elsewhere/original.old"), "someone's file");
  EXPECT_TRUE(platform::IsReparsePoint(PlatformPath("Temp\\" + kCopyB))) << "the link stays";
}

}  // namespace
