// The installation without a person, over the demo distribution: what it refuses, it refuses
// before the earlier installation is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DemoInstallTest.h"
#include "install/InstallLog.h"
#include "install/InstallSession.h"
#include "install/UnattendedInstall.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "product/ProductTexts.h"
#include "support/Bytes.h"
#include "support/ScratchFolder.h"

namespace {

using install::AccountKind;
using install::ChoiceSource;
using install::SetupExitCode;
using install::SetupOptions;
using install::ShortcutsChoice;
using install::ShortcutsFor;

class UnattendedInstallTest : public install_test::DemoInstallTest {
 protected:
  UnattendedInstallTest() { platform::CreateDir(commonPrograms_); }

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
    removal.ProgramsFolders = {PlatformPath("Меню"), PlatformPath("Общее меню")};
    install::UnattendedContext context{
        {links_, registry_, loader_}, PlatformPath("dist\\"), PlatformPath("Меню"), removal, &log};
    context.CommonProgramsFolder = commonPrograms_;
    context.Account = account_;
    return install::RunUnattended(session, options, view, context);
  }

  // The common Programs folder the system names ("Общее меню"), and the account that runs.
  std::string commonPrograms_ = PlatformPath("Общее меню");
  install::AccountKind account_ = install::AccountKind::Ordinary;

  std::vector<std::string> LogLines(const std::string& logName) {
    std::vector<std::string> lines;
    const std::string text = test_support::ReadWholeFile(PlatformPath(logName));
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      const std::string line = text.substr(start, end - start);
      // After the time stamp ("2026-12-16 17:51:49.325 ").
      lines.push_back(line.size() > 24 ? line.substr(24) : line);
    }
    return lines;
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

// The program folder and its shortcuts go to the Programs folder asked for, else to the common
// one when the run's account is LocalSystem's or a service's (whose own Start menu nobody sees),
// else to the account's own; UnInstal.dat records it for the removal, and the log says which
// and why.
TEST_F(UnattendedInstallTest, TheShortcutsGoToTheProgramsFolderAskedForElseTheAccountsDefault) {
  const std::optional<ShortcutsChoice> none;
  const struct {
    std::optional<ShortcutsChoice> asked;
    AccountKind account;
    const char* expected;  // the Programs folder
    const char* why;
  } cases[] = {
      {none, AccountKind::LocalSystem, "Общее меню",
       "all users: the default for LocalSystem, whose own Start menu no one sees"},
      {none, AccountKind::ServiceWithoutProfile, "Общее меню",
       "all users: the default for a service account without a profile of its own"},
      {none, AccountKind::Ordinary, "Меню", "this account: the default for an ordinary account"},
      {ShortcutsChoice{ShortcutsFor::AllUsers}, AccountKind::Ordinary, "Общее меню",
       "all users: /ALLUSERS"},
      {ShortcutsChoice{ShortcutsFor::CurrentUser}, AccountKind::LocalSystem, "Меню",
       "this account: /CURRENTUSER"},
      {ShortcutsChoice{ShortcutsFor::AllUsers, ChoiceSource::AnswersFile}, AccountKind::Ordinary,
       "Общее меню", "all users: Shortcuts=AllUsers in the answers file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    account_ = c.account;
    events_.Clear();
    ASSERT_EQ(Run({.Shortcuts = c.asked}), SetupExitCode::Installed);
    const std::string programs = PlatformPath(c.expected);
    const std::string groupDir = programs + "\\ЛИРК 3.0";
    const std::string other =
        PlatformPath(std::string(c.expected) == "Меню" ? "Общее меню" : "Меню") + "\\ЛИРК 3.0";
    EXPECT_TRUE(platform::DirectoryExists(groupDir)) << groupDir;
    EXPECT_FALSE(platform::DirectoryExists(other)) << other;
    const std::vector<std::string> links = events_.LinesStartingWith("link ");
    EXPECT_EQ(links.size(), 4u);
    for (const std::string& link : links)
      EXPECT_TRUE(link.starts_with("link " + groupDir + "\\")) << link;
    const std::string uninstallLog =
        platform::AnsiToUtf8(test_support::ReadWholeFile(installDir_ + "\\Bin\\UnInstal.dat"));
    EXPECT_TRUE(uninstallLog.starts_with(installDir_ + "\r\n" + groupDir + "\r\n"));
    const std::vector<std::string> log = LogLines("setup.log");
    const std::string line = "programs folder: " + programs + " (" + c.why + ")";
    EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
    EXPECT_NE(std::find(log.begin(), log.end(), "program folder: " + groupDir), log.end());
  }
}

// A Programs folder the system does not name refuses the run before anything is changed, rather
// than making the program folder at the root of the current drive.
TEST_F(UnattendedInstallTest, AProgramsFolderTheSystemDoesNotNameRefusesTheRun) {
  commonPrograms_.clear();
  account_ = AccountKind::LocalSystem;
  EXPECT_EQ(Run({}), SetupExitCode::Refused);
  EXPECT_FALSE(platform::FileExists(installDir_ + "\\Bin\\UnInstal.dat"));
  EXPECT_EQ(RecordedFolder(), std::nullopt);
  EXPECT_TRUE(events_.LinesStartingWith("link ").empty());
  const std::vector<std::string> log = LogLines("setup.log");
  const std::string line =
      "refused: the system names no Start-menu Programs folder for all users (the default for "
      "LocalSystem, whose own Start menu no one sees)";
  EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
  // /CURRENTUSER takes the account's own, which the system names.
  EXPECT_EQ(Run({.Shortcuts = ShortcutsChoice{ShortcutsFor::CurrentUser}}),
            SetupExitCode::Installed);
}

// /SAVEINF keeps the choice of Programs folder the run was given, so that /LOADINF repeats it;
// a default is the account's, not an answer, and is left to the account that runs the file.
TEST_F(UnattendedInstallTest, TheAnswersFileKeepsTheChoiceGivenButNoDefault) {
  const std::string answers = PlatformPath("ответы.inf");
  const struct {
    std::optional<ShortcutsChoice> asked;
    AccountKind account;
    std::optional<std::string> saved;
  } cases[] = {
      {ShortcutsChoice{ShortcutsFor::AllUsers}, AccountKind::Ordinary, "AllUsers"},
      {ShortcutsChoice{ShortcutsFor::CurrentUser}, AccountKind::LocalSystem, "CurrentUser"},
      {ShortcutsChoice{ShortcutsFor::AllUsers, ChoiceSource::AnswersFile}, AccountKind::Ordinary,
       "AllUsers"},
      {std::nullopt, AccountKind::LocalSystem, std::nullopt},
      {std::nullopt, AccountKind::Ordinary, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved.value_or("none"));
    account_ = c.account;
    ASSERT_EQ(Run({.Shortcuts = c.asked, .SaveAnswers = answers}), SetupExitCode::Installed);
    const install::SetupAnswers read = install::ReadSetupAnswers(answers);
    EXPECT_EQ(read.Shortcuts, c.saved);
    EXPECT_EQ(read.GroupName, "ЛИРК 3.0");
  }
}

}  // namespace
