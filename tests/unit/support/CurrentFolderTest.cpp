#include "support/CurrentFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/FileSystem.h"
#include "support/ScratchFolder.h"

namespace test_support {
namespace {

TEST(CurrentFolderScope, EntersTheFolderAndGivesBackTheOneBefore) {
  const std::string before = platform::GetCurrentDir();
  ScratchFolder folder;
  {
    CurrentFolderScope scope(folder.PlatformPath());
    // A name without a folder now lands in the scratch folder.
    WriteWholeFile("probe.txt", "here");
    EXPECT_EQ(folder.Read("probe.txt"), "here");
    // Code under test moves on into a folder of its own; the scope still returns to `before`.
    ASSERT_TRUE(platform::ForceDirectories(folder.PlatformPath("bin")));
    ASSERT_TRUE(platform::SetCurrentDir(folder.PlatformPath("bin")));
  }
  EXPECT_EQ(platform::GetCurrentDir(), before);
}

TEST(CurrentFolderScope, AFolderThatCannotBeEnteredIsAnErrorAndChangesNothing) {
  const std::string before = platform::GetCurrentDir();
  ScratchFolder folder;
  EXPECT_THROW(CurrentFolderScope(folder.PlatformPath("missing")), std::runtime_error);
  EXPECT_EQ(platform::GetCurrentDir(), before);
}

}  // namespace
}  // namespace test_support
