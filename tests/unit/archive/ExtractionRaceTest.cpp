// A user who may write the installation folder swaps one of its folders for a link to a folder
// outside while an elevated extraction writes into it, as often as the system lets him: the
// extraction must write nothing outside, whether it finishes or refuses the link it meets. The
// swap is atomic (renameat2 with RENAME_EXCHANGE) and runs in a loop on a thread of its own, in
// many runs bounded in time. POSIX only: the Windows build extracts through the Win32 backend of
// the same layer, whose link checks HeldFolderTest covers under Wine.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "archive/ZLIBArchive.h"
#include "platform/Exceptions.h"
#include "support/NameSwapper.h"

namespace archive_test {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 40;

std::string DocName(int i) {
  char name[24];  // room for any int
  std::snprintf(name, sizeof name, "d%03d.txt", 100 + i);
  return name;
}

class ExtractionRaceTest : public ArchiveFolderTest {
 protected:
  // The archive's files in Doc and in Doc\Sub; the folder outside holds files of the same names.
  std::vector<Entry> Entries() const {
    std::vector<Entry> entries;
    for (int i = 0; i < kFiles; ++i) {
      entries.push_back({"Doc\\", DocName(i), "from the archive"});
      entries.push_back({"Doc\\Sub\\", DocName(i), "from the archive"});
    }
    return entries;
  }

  // The destination with Doc made already (an earlier entry or installation made it), the folder
  // outside, and a link to it beside Doc, ready to change places with it.
  void MakeDestination() const {
    for (const char* folder : {"out/Doc", "outside/Sub"}) fs::create_directories(*this / folder);
    for (int i = 0; i < kFiles; ++i) {
      Write(fs::path("outside") / DocName(i), "not the installation's");
      Write(fs::path("outside/Sub") / DocName(i), "not the installation's");
    }
    fs::create_directory_symlink(*this / "outside", *this / "out/Doc.swap");
  }
};

TEST_F(ExtractionRaceTest, AFolderSwappedForALinkDuringTheExtractionReceivesNothing) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  int runs = 0;
  int runsThatWroteOutside = 0;
  for (; runs < 300 && std::chrono::steady_clock::now() < deadline; ++runs) {
    Clear();
    const std::string name = MakeArchive("a.zlb", Entries());
    MakeDestination();
    const std::map<std::string, std::string> outside = FolderContents(*this / "outside");
    zlb::TZLBArchive archive;
    archive.ExtractWithPath = true;
    archive.CheckCRC = true;
    ASSERT_TRUE(archive.OpenArchive(name));
    {
      const test_support::NameSwapper swapper(*this / "out/Doc", *this / "out/Doc.swap");
      try {
        archive.ExtractAll(PlatformPath("out\\"));
      } catch (const platform::Exception&) {
        // A link met on the way is refused: that is one right outcome, finishing the other.
      }
    }
    if (FolderContents(*this / "outside") != outside) ++runsThatWroteOutside;
  }
  EXPECT_GE(runs, 20);
  EXPECT_EQ(runsThatWroteOutside, 0) << "of " << runs << " runs";
}

}  // namespace
}  // namespace archive_test
