// A user who may write the installation folder swaps one of its folders for a link to a folder
// outside while the removal runs, as often as the system lets him: the removal must delete
// nothing outside. The swap is atomic (renameat2 with RENAME_EXCHANGE) and runs in a loop on a
// thread of its own during the planning and the deletions, in many runs bounded in time.
// POSIX only: the Windows build runs the same removal through the Win32 backend of the layer,
// whose link checks HeldFolderTest covers under Wine.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "install/removal/ApplyRemoval.h"
#include "install/removal/RemovalPlan.h"
#include "platform/FileSystem.h"
#include "support/NameSwapper.h"
#include "support/ScratchFolder.h"
#include "support/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;
using test_support::Utf8Path;

constexpr int kFiles = 40;

std::string DocName(int i) {
  char name[24];  // room for any int
  std::snprintf(name, sizeof name, "d%03d.txt", 100 + i);
  return name;
}

class RemovalRaceTest : public test_support::ScratchFolderTest {
 protected:
  fs::path Native(const char* relative) const { return *this / Utf8Path(relative); }

  // The installation with its Doc, the folder outside with files of the same names, and a link
  // to it beside Doc, ready to change places with it.
  void MakeInstallation() {
    for (const char* folder : {"ЛИРК/Bin", "ЛИРК/Doc", "Чужая"})
      fs::create_directories(Native(folder));
    for (int i = 0; i < kFiles; ++i) {
      Write(Utf8Path("ЛИРК/Doc/" + DocName(i)), "installed");
      Write(Utf8Path("Чужая/" + DocName(i)), "not the installation's");
    }
    fs::create_directory_symlink(Native("Чужая"), Native("ЛИРК/Doc.swap"));
  }

  int FilesLeftOutside() const {
    int left = 0;
    for (int i = 0; i < kFiles; ++i) left += fs::exists(Native("Чужая") / DocName(i)) ? 1 : 0;
    return left;
  }

  install::UninstallLogContents Log() const {
    install::UninstallLogContents log{PlatformPath("ЛИРК"), PlatformPath("Меню"), {}};
    for (int i = 0; i < kFiles; ++i) log.Entries.push_back("Doc\\" + DocName(i));
    return log;
  }
};

TEST_F(RemovalRaceTest, AFolderSwappedForALinkDuringTheRemovalDeletesNothingOutside) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  int runs = 0;
  int runsThatDeletedOutside = 0;
  for (; runs < 300 && std::chrono::steady_clock::now() < deadline; ++runs) {
    Clear();
    MakeInstallation();
    {
      const test_support::NameSwapper swapper(Native("ЛИРК/Doc"), Native("ЛИРК/Doc.swap"));
      install::RemovalReport report;
      const install::RemovalPlan plan = install::PlanRemoval(
          Log(), PlatformPath("ЛИРК\\Bin"), install::RemovalScope{}, install::DiskFacts());
      install::ApplyRemoval(plan, report);
    }
    if (FilesLeftOutside() != kFiles) ++runsThatDeletedOutside;
  }
  EXPECT_GE(runs, 20);
  EXPECT_EQ(runsThatDeletedOutside, 0) << "of " << runs << " runs";
}

}  // namespace
