// An archive extracted into its own folder, with an entry named like the archive itself: the
// archive is open for reading while the entry would be created over it. The archive is read
// with writes denied, so creating the entry fails with the file layer's own error and the
// archive stays whole; on POSIX, where the system has no share modes, the file layer keeps
// them for the files the program holds open.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ArchiveTestSupport.h"
#include "archive/ZLBWriter.h"
#include "archive/ZLIBArchive.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "support/ExpectError.h"
#include "support/ScratchFolder.h"

namespace archive_test {
namespace {

using namespace test_support;

struct OwnFolderCase {
  const char* Name;
  const char* ArchiveFolder;  // under the scratch folder, "" or "Bin"
  const char* EntryPath;      // the record's FilePath of the entry named like the archive
  bool ExtractWithPath;
  bool AnswerReplace;         // an OnReplaceFile that says "replace", as a user may
};

class OwnFolderTest : public ArchiveFolderTest,
                      public ::testing::WithParamInterface<OwnFolderCase> {};

TEST_P(OwnFolderTest, EntryNamedLikeTheArchiveFailsCleanlyAndLeavesTheArchiveWhole) {
  const OwnFolderCase& c = GetParam();
  const std::string folder = c.ArchiveFolder;
  std::filesystem::create_directories(NativeRoot() / folder);
  const std::string own = SampleBytes(20000, 7, true);
  {
    zlb::ArchiveWriter writer(NativeRoot() / folder / "setup.zlb", {});
    writer.AddBytes(c.EntryPath, "readme.txt", "read me first");
    writer.AddBytes(c.EntryPath, "setup.zlb", own);
    writer.AddBytes(c.EntryPath, "after.txt", "never reached");
    writer.Finish();
  }
  const std::string inFolder = folder.empty() ? "" : folder + "\\";
  const std::string name = PlatformPath(inFolder + "setup.zlb");
  const std::string before = ReadWholeFile(name);

  zlb::TZLBArchive archive;
  archive.ExtractWithPath = c.ExtractWithPath;
  archive.CheckCRC = true;
  int replaceAsked = 0;
  if (c.AnswerReplace) {
    archive.OnReplaceFile = [&](const std::string&, bool& replace) {
      ++replaceAsked;
      replace = true;
    };
  }
  ASSERT_TRUE(archive.OpenArchive(name));
  ExpectError<platform::EFCreateError>([&] { archive.ExtractAll(PlatformPath()); },
                                       "Cannot create file " + name);

  EXPECT_EQ(ReadWholeFile(PlatformPath(inFolder + "readme.txt")), "read me first");
  EXPECT_FALSE(platform::FileExists(PlatformPath(inFolder + "after.txt")));
  EXPECT_EQ(replaceAsked, c.AnswerReplace ? 1 : 0);
  const std::string after = ReadWholeFile(name);
  EXPECT_EQ(after.size(), before.size());
  EXPECT_TRUE(after == before) << "the archive's bytes changed";

  // The archive is still sound: it opens again and its entry comes out elsewhere intact.
  ASSERT_TRUE(archive.OpenArchive(name));
  archive.ExtractAll(PlatformPath("elsewhere\\"));
  EXPECT_TRUE(ReadWholeFile(PlatformPath("elsewhere\\" + inFolder + "setup.zlb")) == own);
}

const OwnFolderCase kOwnFolderCases[] = {
    {"IntoTheArchivesFolder", "", "", false, false},
    {"ReplacingWhenAsked", "", "", false, true},
    {"ThroughTheEntrysPath", "Bin", "Bin\\", true, false},
};

INSTANTIATE_TEST_SUITE_P(Extract, OwnFolderTest, ::testing::ValuesIn(kOwnFolderCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace archive_test
