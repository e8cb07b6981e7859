// The folder held by handle and the work done relative to it: each name opened, deleted or
// removed is taken as it stands in the held folder, and a link there is neither followed nor
// acted on.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/HeldFolder.h"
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

const char* OutcomeName(HeldOutcome outcome) {
  switch (outcome) {
    case HeldOutcome::Done:
      return "Done";
    case HeldOutcome::Missing:
      return "Missing";
    case HeldOutcome::Link:
      return "Link";
    case HeldOutcome::Failed:
      return "Failed";
  }
  return "?";
}

// A held folder "ЛИРК" holding a file, an empty and a full folder and a link to a folder outside
// ("Elsewhere", with a file and an empty folder of the same names as inside).
class HeldFolderTest : public test_support::ScratchFolderTest {
 protected:
  void SetUp() override {
    for (const char* file : {"ЛИРК\\Файл.txt", "ЛИРК\\Полная\\a.txt", "Elsewhere\\Файл.txt",
                             "Elsewhere\\Полная\\a.txt"})
      MakeFile(PlatformPath(file));
    for (const char* folder : {"ЛИРК\\Пустая", "Elsewhere\\Пустая"})
      ASSERT_TRUE(ForceDirectories(PlatformPath(folder)));
    link_.emplace(PlatformPath("ЛИРК\\Ссылка"), PlatformPath("Elsewhere"));
    ASSERT_TRUE(link_->Made());
    held_ = HeldFolder::Open(PlatformPath("ЛИРК"));
    ASSERT_TRUE(held_);
  }
  void TearDown() override {
    held_.reset();
    link_.reset();  // before the scratch folder, so that nothing is removed through it
  }
  static void MakeFile(const std::string& name) {
    ASSERT_TRUE(ForceDirectories(ExtractFilePath(name))) << name;
    test_support::WriteWholeFile(name, "content");
  }
  // Nothing outside was touched.
  void ExpectElsewhereWhole() const {
    EXPECT_TRUE(FileExists(PlatformPath("Elsewhere\\Файл.txt")));
    EXPECT_TRUE(FileExists(PlatformPath("Elsewhere\\Полная\\a.txt")));
    EXPECT_TRUE(DirectoryExists(PlatformPath("Elsewhere\\Пустая")));
  }

  std::optional<FolderLink> link_;
  std::optional<HeldFolder> held_;
};

// Names in another case are the same names where the file system says so (Windows); a link to a
// folder, asked for as a file, is a folder there (Failed) and a link on POSIX.
#ifdef _WIN32
constexpr HeldOutcome kOtherCase = HeldOutcome::Done;
constexpr HeldOutcome kFolderLinkAsFile = HeldOutcome::Failed;
#else
constexpr HeldOutcome kOtherCase = HeldOutcome::Missing;
constexpr HeldOutcome kFolderLinkAsFile = HeldOutcome::Link;
#endif

TEST_F(HeldFolderTest, EachNameIsTakenAsItStandsAndNoLinkIsFollowed) {
  enum class Act { Subfolder, RemoveFile, RemoveEmptyFolder };
  const struct {
    Act What;
    const char* Name;
    HeldOutcome Outcome;
  } cases[] = {
      {Act::Subfolder, "Полная", HeldOutcome::Done},
      {Act::Subfolder, "полная", kOtherCase},
      {Act::Subfolder, "Нет", HeldOutcome::Missing},
      {Act::Subfolder, "Ссылка", HeldOutcome::Link},
      {Act::Subfolder, "Файл.txt", HeldOutcome::Failed},
      {Act::Subfolder, "..", HeldOutcome::Failed},
      {Act::Subfolder, "Ссылка\\Полная", HeldOutcome::Failed},
      {Act::RemoveFile, "Ссылка\\Файл.txt", HeldOutcome::Failed},
      {Act::RemoveFile, "Нет.txt", HeldOutcome::Missing},
      {Act::RemoveFile, "Полная", HeldOutcome::Failed},
      {Act::RemoveFile, "Ссылка", kFolderLinkAsFile},
      {Act::RemoveEmptyFolder, "Полная", HeldOutcome::Failed},  // not empty
      {Act::RemoveEmptyFolder, "Нет", HeldOutcome::Missing},
      {Act::RemoveEmptyFolder, "Файл.txt", HeldOutcome::Failed},
      {Act::RemoveEmptyFolder, "Пустая", HeldOutcome::Done},
      {Act::RemoveFile, "Файл.txt", HeldOutcome::Done},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    HeldOutcome outcome = HeldOutcome::Done;
    switch (c.What) {
      case Act::Subfolder:
        EXPECT_EQ(held_->Subfolder(c.Name, &outcome).has_value(), c.Outcome == HeldOutcome::Done);
        break;
      case Act::RemoveFile:
        outcome = held_->RemoveFile(c.Name);
        break;
      case Act::RemoveEmptyFolder:
        outcome = held_->RemoveEmptyFolder(c.Name);
        break;
    }
    EXPECT_STREQ(OutcomeName(outcome), OutcomeName(c.Outcome));
  }
  EXPECT_FALSE(FileExists(PlatformPath("ЛИРК\\Файл.txt")));
  EXPECT_FALSE(DirectoryExists(PlatformPath("ЛИРК\\Пустая")));
  EXPECT_TRUE(IsReparsePoint(PlatformPath("ЛИРК\\Ссылка")));  // the link itself stays too
  ExpectElsewhereWhole();
}

// A link in a folder's place is unlinked itself, never followed; the folder it leads to stays.
// Wine opens a link's target whatever it is asked, and cannot tell the two apart on the handle:
// there the link is left.
TEST_F(HeldFolderTest, ALinkInAFoldersPlaceIsUnlinkedOrLeftNeverFollowed) {
  const HeldOutcome outcome = held_->RemoveEmptyFolder("Ссылка");
  ExpectElsewhereWhole();
#ifdef _WIN32
  if (outcome == HeldOutcome::Link) {
    EXPECT_TRUE(IsReparsePoint(PlatformPath("ЛИРК\\Ссылка")));
    return;
  }
#endif
  EXPECT_STREQ(OutcomeName(outcome), "Done");
  EXPECT_FALSE(IsReparsePoint(PlatformPath("ЛИРК\\Ссылка")));
  EXPECT_FALSE(DirectoryExists(PlatformPath("ЛИРК\\Ссылка")));
}

// A file that this program holds open without delete sharing is not deleted, as on Windows.
TEST_F(HeldFolderTest, AFileHeldOpenStays) {
  {
    FileStream open(PlatformPath("ЛИРК\\Файл.txt"), FileStream::Mode::OpenReadDenyWrite);
    EXPECT_STREQ(OutcomeName(held_->RemoveFile("Файл.txt")), "Failed");
  }
  EXPECT_STREQ(OutcomeName(held_->RemoveFile("Файл.txt")), "Done");
}

// The held folder is the one worked in: a folder renamed away while held, with a link put in its
// place, still gets the work, and the link's target none. Wine keeps a handle's name as it was
// opened and acts on names: there the file is refused (Link) rather than deleted, and nothing
// outside is touched either way.
TEST_F(HeldFolderTest, WorkGoesToTheHeldFolderWhateverTakesItsName) {
  std::optional<HeldFolder> full = held_->Subfolder("Полная");
  ASSERT_TRUE(full);
  std::filesystem::rename(*this / test_support::Utf8Path("ЛИРК/Полная"),
                          *this / test_support::Utf8Path("ЛИРК/Прежняя"));
  FolderLink planted(PlatformPath("ЛИРК\\Полная"), PlatformPath("Elsewhere\\Полная"));
  ASSERT_TRUE(planted.Made());
  const HeldOutcome outcome = full->RemoveFile("a.txt");
  ExpectElsewhereWhole();
#ifdef _WIN32
  if (outcome == HeldOutcome::Link) {
    EXPECT_TRUE(FileExists(PlatformPath("ЛИРК\\Прежняя\\a.txt")));
    return;
  }
#endif
  EXPECT_STREQ(OutcomeName(outcome), "Done");
  EXPECT_FALSE(FileExists(PlatformPath("ЛИРК\\Прежняя\\a.txt")));
}

// The folder held first cannot be renamed or removed while it is held (Windows: no delete
// sharing; POSIX has no such lock, and the work goes to the held folder all the same).
#ifdef _WIN32
TEST_F(HeldFolderTest, TheFolderHeldFirstCannotBeRenamed) {
  const auto rename = [&](const char* from, const char* to) {
    return MoveFileExW(Wide(PlatformPath(from)).c_str(), Wide(PlatformPath(to)).c_str(), 0) != 0;
  };
  EXPECT_FALSE(rename("ЛИРК", "Другое"));
  held_.reset();
  EXPECT_TRUE(rename("ЛИРК", "Другое"));
  ASSERT_TRUE(rename("Другое", "ЛИРК"));
}
#endif

}  // namespace
}  // namespace platform
