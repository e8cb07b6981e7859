// The installation without a person, over the demo distribution: what it refuses, it refuses
// before the earlier installation is touched.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "DemoInstallTest.h"
#include "install/InstallLog.h"
#include "install/InstallSession.h"
#include "install/UnattendedInstall.h"
#include "platform/Registry.h"
#include "product/ProductTexts.h"
#include "support/Bytes.h"

namespace {

using install::SetupExitCode;
using install::SetupOptions;

class UnattendedInstallTest : public install_test::DemoInstallTest {
 protected:
  // A quiet run with the terms accepted, into the test's installation folder unless `options`
  // name another; its log goes to `log`.
  SetupExitCode Run(SetupOptions options, const std::string& logName = "setup.log") {
    options.Mode = install::RunMode::Quiet;
    options.AcceptTerms = true;
    if (!options.InstallDir) options.InstallDir = installDir_;
    install::InstallLog log(PlatformPath(logName));
    install::InstallSession session;
    install::SilentView view;
    install::RemovalScope removal;
    removal.ProgramsFolders = {PlatformPath("Меню")};
    install::UnattendedContext context{
        {links_, registry_, loader_}, PlatformPath("dist\\"), PlatformPath("Меню"), removal, &log};
    return install::RunUnattended(session, options, view, context);
  }

  std::optional<std::string> RecordedFolder() {
    platform::TRegistry registry(store_);
    registry.SetRootKey(platform::RegistryRoot::LocalMachine);
    if (!registry.OpenKeyReadOnly(product::kProductKey)) return std::nullopt;
    return registry.ReadString("InstallPath");
  }
};

// A value of /SAVEINF's answers that the answers file cannot hold refuses the run with exit
// code 1 before the earlier installation is removed, not after it. The options are given as the
// run gets them, whatever filled them (the command line, an answers file, a caller).
TEST_F(UnattendedInstallTest, AnAnswerThatCannotBeSavedRefusesTheRunBeforeTheEarlierIsRemoved) {
  ASSERT_EQ(Run({}), SetupExitCode::Installed);
  ASSERT_EQ(RecordedFolder(), installDir_);
  const std::string program = installDir_ + "\\Bin\\LIRK.exe";
  const std::string uninstallLog = installDir_ + "\\Bin\\UnInstal.dat";
  ASSERT_TRUE(platform::FileExists(program));
  const std::string answers = PlatformPath("ответы.inf");

  const struct {
    const char* what;
    std::string group;
    const char* reason;
  } cases[] = {
      // (The log takes a CR or an LF for the end of a line and starts another.)
      {"a lone CR", "ЛИРК\r3.0", "refused: в имени папки ярлыков «ЛИРК"},
      {"an LF", "ЛИРК\n", "refused: в имени папки ярлыков «ЛИРК"},
      {"a blank first", " ЛИРК", "refused: В файл ответов «"},
      {"a tab last", "ЛИРК\t", "refused: в имени папки ярлыков «ЛИРК\t» недопустимый знак"},
      {"a climb out of the Programs folder", "..\\..\\Windows", "refused: папка ярлыков"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run({.GroupName = c.group, .SaveAnswers = answers}, "refused.log"),
              SetupExitCode::Refused);
    EXPECT_TRUE(platform::FileExists(program)) << "the earlier installation is still there";
    EXPECT_TRUE(platform::FileExists(uninstallLog));
    EXPECT_EQ(RecordedFolder(), installDir_) << "its product key too";
    EXPECT_FALSE(platform::FileExists(answers));
    const std::string log = test_support::ReadWholeFile(PlatformPath("refused.log"));
    EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    EXPECT_EQ(log.find("earlier installation"), std::string::npos) << log;
  }

  // The same run with a value the file holds removes the earlier one, installs and saves.
  EXPECT_EQ(Run({.GroupName = "ЛИРК", .SaveAnswers = answers}), SetupExitCode::Installed);
  EXPECT_TRUE(platform::FileExists(program));
  EXPECT_NE(test_support::ReadWholeFile(answers).find("Group=ЛИРК\r\n"), std::string::npos);
}

}  // namespace
