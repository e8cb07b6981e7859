// The folder held by handle and the work done relative to it: each name opened, deleted or
// removed is taken as it stands in the held folder, and a link there is neither followed nor
// acted on.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/HeldFolder.h"
#include "platform/NativeFile.h"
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
      {Act::Subfolder, ". .", HeldOutcome::Failed},  // nothing once trailing dots are dropped
      {Act::RemoveEmptyFolder, " .", HeldOutcome::Failed},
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

// Names Windows drops trailing dots and spaces of are the names without them there, as for the
// path-named calls; POSIX keeps every byte.
#ifdef _WIN32
constexpr int kTrailingDot = 0;
#else
constexpr int kTrailingDot = EInOutError::kFileNotFound;
#endif

// Files opened relative to the held folder: made only where nothing has the name, or opened as
// they are when they are plain files with one name; a link or a second name is refused.
TEST_F(HeldFolderTest, FilesAreMadeNewOrOpenedOnlyWhenPlain) {
  std::filesystem::create_hard_link(*this / test_support::Utf8Path("Elsewhere/Файл.txt"),
                                    *this / test_support::Utf8Path("ЛИРК/Второе имя.txt"));
  const struct {
    FileInFolder How;
    const char* Name;
    int Error;
  } cases[] = {
      {FileInFolder::CreateNew, "Новый.txt", 0},
      {FileInFolder::CreateNew, "Файл.txt", EInOutError::kFileExists},
      {FileInFolder::CreateNew, "Пустая", EInOutError::kFileExists},
      {FileInFolder::CreateNew, "Ссылка", EInOutError::kFileExists},
      {FileInFolder::CreateNew, "Ссылка\\Новый.txt", EInOutError::kPathNotFound},
      {FileInFolder::ExistingPlain, "Файл.txt", 0},
      {FileInFolder::ExistingPlain, "Файл.txt. ", kTrailingDot},
      {FileInFolder::ExistingPlain, "Нет.txt", EInOutError::kFileNotFound},
      {FileInFolder::ExistingPlain, "Второе имя.txt", EInOutError::kNotPlainFile},
      {FileInFolder::ExistingPlain, "Пустая", EInOutError::kAccessDenied},
      {FileInFolder::ExistingPlain, "..", EInOutError::kPathNotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    NativeFile file;
    EXPECT_EQ(file.OpenIn(*held_, c.Name, c.How), c.Error);
    EXPECT_EQ(file.IsOpen(), c.Error == 0);
  }
  EXPECT_TRUE(FileExists(PlatformPath("ЛИРК\\Новый.txt")));
  EXPECT_FALSE(FileExists(PlatformPath("Elsewhere\\Новый.txt")));
  ExpectElsewhereWhole();
}

// A file opened as it is keeps its bytes until it is cut; others cannot open it meanwhile.
TEST_F(HeldFolderTest, AnExistingFileIsKeptUntilCutAndSharedWithNobody) {
  NativeFile file;
  ASSERT_EQ(file.OpenIn(*held_, "Файл.txt", FileInFolder::ExistingPlain), 0);
  NativeFile other;
  EXPECT_NE(other.Open(PlatformPath("ЛИРК\\Файл.txt"), FileAccess::Read, FileShare::DenyNone,
                       FileDisposition::OpenExisting),
            0);
  std::int64_t size = 0;
  ASSERT_EQ(file.Size(size), 0);
  EXPECT_EQ(size, 7);  // "content"
  ASSERT_EQ(file.TruncateHere(), 0);
  ASSERT_EQ(file.Size(size), 0);
  EXPECT_EQ(size, 0);
}

// Folders made relative to the held folder: made when missing, opened when there, never a link.
TEST_F(HeldFolderTest, SubfoldersAreMadeWhereMissingAndNeverThroughALink) {
  const struct {
    const char* Name;
    HeldOutcome Outcome;
  } cases[] = {
      {"Новая", HeldOutcome::Done},  {"Полная", HeldOutcome::Done},
      {"Ссылка", HeldOutcome::Link}, {"Файл.txt", HeldOutcome::Failed},
      {"..", HeldOutcome::Failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    HeldOutcome outcome = HeldOutcome::Failed;
    EXPECT_EQ(held_->MakeSubfolder(c.Name, &outcome).has_value(), c.Outcome == HeldOutcome::Done);
    EXPECT_STREQ(OutcomeName(outcome), OutcomeName(c.Outcome));
  }
  EXPECT_TRUE(DirectoryExists(PlatformPath("ЛИРК\\Новая")));
  EXPECT_TRUE(FileExists(PlatformPath("ЛИРК\\Полная\\a.txt")));
  ExpectElsewhereWhole();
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
