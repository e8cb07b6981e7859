// The fixture of the settings tests leaves the process's current folder as it found it, though
// the phase enters the installation's bin folder: the tests do not depend on their order, and
// their scratch folders go away.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SettingsFixture.h"
#include "platform/FileSystem.h"

namespace config_test {
namespace {

// One settings test, run by hand so that what it leaves behind can be seen after it ends.
class OneSettingsTest : public SettingsTest {
 public:
  void TestBody() override {}
  bool RunPhase() { return Run(); }
  std::string BinFolder() const { return job.InstallDir + "\\bin"; }
};

TEST(SettingsFixture, GivesBackTheCurrentFolderAndLeavesNoScratchFolder) {
  const std::string before = platform::GetCurrentDir();
  std::filesystem::path scratch;
  {
    OneSettingsTest test;
    scratch = test.NativeRoot();
    ASSERT_TRUE(test.RunPhase());
    EXPECT_TRUE(platform::SamePath(platform::GetCurrentDir(), test.BinFolder()))
        << "the phase entered " << platform::GetCurrentDir();
  }
  EXPECT_EQ(platform::GetCurrentDir(), before);
  EXPECT_FALSE(std::filesystem::exists(scratch));
}

TEST_F(SettingsTest, ANameWithoutAFolderLandsInTheScratchFolder) {
  test_support::WriteWholeFile("probe.txt", "here");
  EXPECT_EQ(Read("probe.txt"), "here");
}

}  // namespace
}  // namespace config_test
