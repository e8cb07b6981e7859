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
#include "support/ScratchFolder.h"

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

// A file operation that fails names, in the log, the file or folder it was on, which the error's
// own message ("File access denied") does not; the exit code says the run failed.
TEST_F(UnattendedInstallTest, TheLogNamesTheFileOrFolderAFailedOperationWasOn) {
  const struct {
    const char* what;
    const char* name;  // in the installation folder
    bool asFolder;     // put there as a folder, else as a file
  } cases[] = {
      {"a folder of the installation is a file", "Doc", false},
      {"the uninstall log is a folder", "Bin\\UnInstal.dat", true},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case in a folder of its own: what the run made there is protected like an
    // installation, which the test need not take apart.
    const std::string installDir = PlatformPath("ЛИРК " + std::to_string(++number));
    const std::string logName = "failed " + std::to_string(number) + ".log";
    const std::string path = installDir + "\\" + c.name;
    platform::ForceDirectories(installDir + "\\Bin");
    if (c.asFolder)
      ASSERT_TRUE(platform::CreateDir(path));
    else
      test_support::WriteWholeFile(path, "not a folder");
    EXPECT_EQ(Run({.InstallDir = installDir}, logName), SetupExitCode::Failed);
    const std::string log = test_support::ReadWholeFile(PlatformPath(logName));
    const std::size_t error = log.find("error: ");
    ASSERT_NE(error, std::string::npos) << log;
    const std::string line = log.substr(error, log.find("\r\n", error) - error);
    EXPECT_NE(line.find(" (" + path + ")"), std::string::npos) << line;
  }
}

}  // namespace
