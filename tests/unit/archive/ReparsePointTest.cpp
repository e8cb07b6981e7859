// Extraction never writes through a junction or a symbolic link below the destination: a user
// who may write in the installation folder could plant one there before an elevated
// installation runs. The destination itself may be one.
//
// The links are symbolic links, which the POSIX file layer reports as reparse points, and which
// Wine shows the Win32 layer as reparse points too when they lead to folders (support/
// FolderLink.h); links to files are planted natively only.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "archive/ZLIBArchive.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "support/ExpectError.h"
#include "support/FolderLink.h"

namespace archive_test {
namespace {

using namespace test_support;
namespace fs = std::filesystem;

std::string Refused(const std::string& name) {
  return "Невозможно записать через ссылку на другое место (" + name + ")";
}

// What a planted link leads to, in the folder "outside" next to the destination "out".
// A hard link is a second name of the file outside: writing over it would change that file.
enum class LinkTo { Folder, File, MissingFile, HardLink };

struct LinkCase {
  const char* What;
  std::vector<Entry> Entries;
  const char* Link;  // relative to "out", `/` between folders
  LinkTo Target;
  const char* RefusedName;  // what the error names, relative to "out"
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.What; }

class ReparsePointTest : public ArchiveFolderTest, public ::testing::WithParamInterface<LinkCase> {
 protected:
  ReparsePointTest() {
    Write("outside/victim.dll", "the system's own");
  }
  // Plants a link at `link` (relative to the scratch folder, `/` between folders).
  void Plant(const std::string& link, LinkTo target) {
    fs::create_directories((*this / link).parent_path());
    if (target == LinkTo::Folder) {
      std::string ansiLink = link;
      for (char& c : ansiLink)
        if (c == '/') c = '\\';
      folderLinks_.push_back(
          std::make_unique<FolderLink>(PlatformPath(ansiLink), PlatformPath("outside")));
      ASSERT_TRUE(folderLinks_.back()->Made());
      return;
    }
    if (target == LinkTo::HardLink) {
      fs::create_hard_link(*this / "outside" / "victim.dll", *this / link);
      return;
    }
    const char* const file = target == LinkTo::File ? "victim.dll" : "new.dll";
    fs::create_symlink(*this / "outside" / file, *this / link);
  }
  // The folder "outside" holds exactly what it held before the extraction.
  void ExpectOutsideUntouched() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(*this / "outside"))
      names.push_back(entry.path().lexically_relative(*this / "outside").generic_string());
    EXPECT_EQ(names, std::vector<std::string>{"victim.dll"});
    EXPECT_EQ(Read("outside/victim.dll"), "the system's own");
  }

 private:
  // Removed before the scratch folder, so that nothing is removed through them.
  std::vector<std::unique_ptr<FolderLink>> folderLinks_;
};

TEST_P(ReparsePointTest, ExtractionRefusesToWriteThroughIt) {
  const LinkCase& c = GetParam();
  const std::string name = MakeArchive("a.zlb", c.Entries);
  Plant(std::string("out/") + c.Link, c.Target);
  zlb::TZLBArchive archive;
  archive.ExtractWithPath = true;
  archive.CheckCRC = true;
  ASSERT_TRUE(archive.OpenArchive(name));
  ExpectError<platform::Exception>([&] { archive.ExtractAll(PlatformPath("out\\")); },
                                   Refused(PlatformPath(std::string("out\\") + c.RefusedName)));
  ExpectOutsideUntouched();
}

const LinkCase kLinkCases[] = {
    {"TheEntrysFolder", {{"Doc\\", "x.dll", "new"}}, "Doc", LinkTo::Folder, "Doc"},
    {"AFolderAboveTheEntrysFolder",
     {{"\\Doc\\Sub\\", "x.dll", "new"}},
     "Doc",
     LinkTo::Folder,
     "Doc"},
    {"AHardLinkAtTheEntrysName",
     {{"Bin\\", "victim.dll", "new"}},
     "Bin/victim.dll",
     LinkTo::HardLink,
     "Bin\\victim.dll"},
    {"AHardLinkAtTheSecondEntryOfAFolder",
     {{"Bin\\", "a.txt", "a"}, {"Bin\\", "victim.dll", "new"}},
     "Bin/victim.dll",
     LinkTo::HardLink,
     "Bin\\victim.dll"},
#ifndef _WIN32
    {"TheEntrysOwnName",
     {{"Bin\\", "victim.dll", "new"}},
     "Bin/victim.dll",
     LinkTo::File,
     "Bin\\victim.dll"},
    {"TheEntrysOwnNameLeadingNowhere",
     {{"Bin\\", "new.dll", "new"}},
     "Bin/new.dll",
     LinkTo::MissingFile,
     "Bin\\new.dll"},
    // The folder is known from the entry before; the entry's own name is still looked at.
    {"TheSecondEntryOfAFolder",
     {{"Bin\\", "a.txt", "a"}, {"Bin\\", "victim.dll", "new"}},
     "Bin/victim.dll",
     LinkTo::File,
     "Bin\\victim.dll"},
    {"AnEntryWithoutAFolder",
     {{"", "victim.dll", "new"}},
     "victim.dll",
     LinkTo::File,
     "victim.dll"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Planted, ReparsePointTest, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.What); });

// The destination folder itself may be a link (a person may put the package on another drive
// that way): the entries go through it.
TEST_F(ReparsePointTest, TheDestinationItselfMayBeALink) {
  const std::string name = MakeArchive("a.zlb", {{"Doc\\Sub\\", "x.dll", "new"}, {"", "a.txt", "a"}});
  Plant("out", LinkTo::Folder);
  zlb::TZLBArchive archive;
  archive.ExtractWithPath = true;
  ASSERT_TRUE(archive.OpenArchive(name));
  archive.ExtractAll(PlatformPath("out\\"));
  EXPECT_EQ(Read("outside/Doc/Sub/x.dll"), "new");
  EXPECT_EQ(Read("outside/a.txt"), "a");
}

// A destination named without its trailing `\` glues its last name to an entry's first folder:
// the folder made ("outBin") lies beside the destination and is looked at all the same.
TEST_F(ReparsePointTest, AFolderBesideADestinationWithoutItsBackslash) {
  const std::string name = MakeArchive("a.zlb", {{"Bin\\", "x.dll", "new"}});
  Plant("outBin", LinkTo::Folder);
  zlb::TZLBArchive archive;
  archive.ExtractWithPath = true;
  ASSERT_TRUE(archive.OpenArchive(name));
  ExpectError<platform::Exception>([&] { archive.ExtractAll(PlatformPath("out")); },
                                   Refused(PlatformPath("outBin")));
  ExpectOutsideUntouched();
}

}  // namespace
}  // namespace archive_test
