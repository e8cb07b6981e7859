// The uninstaller's outcome rules: from how far a run came and what the removal left to the exit
// code, the message (the person's and the log's) and its icon, for every way a run ends.
#include "install/removal/UninstallOutcome.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace install {

void PrintTo(const UninstallOutcome& o, std::ostream* out) {
  *out << "{exit code " << static_cast<int>(o.ExitCode) << ", icon " << static_cast<int>(o.Icon)
       << ", shown " << o.Shown << ", \"" << o.Message << "\"}";
}

}  // namespace install

namespace {

using install::MessageIcon;
using install::SetupExitCode;
using install::UninstallFacts;
using install::UninstallOutcome;
using install::UninstallStage;

constexpr char kRefused[] =
    "Журнал удаления в папке «C:\\ЛИРК 3.0\\Bin» называет папкой установки «D:\\Другая», а не "
    "папку, в которой он лежит. Ничего не удалено.";
constexpr char kRemoved[] = "ЛИРК 3.0 удалён.";
constexpr char kOtherKeys[] =
    "Параметры ЛИРК 3.0 в реестре относятся к установке в другой папке и оставлены.";
constexpr char kCopyGone[] = "Копия программы удаления завершилась, не сообщив результата.";
constexpr char kRegistryError[] = "Invalid data type for 'InstallPath'";

const std::vector<std::string> kFiveLeft = {"C:\\ЛИРК 3.0\\Bin\\LIRK.exe", "C:\\ЛИРК 3.0\\b",
                                            "C:\\ЛИРК 3.0\\c", "C:\\ЛИРК 3.0\\d",
                                            "C:\\ЛИРК 3.0\\e"};
const std::vector<std::string> kSixLeft = [] {
  std::vector<std::string> left = kFiveLeft;
  left.push_back("C:\\ЛИРК 3.0\\f");
  return left;
}();
const std::string kFiveLeftMessage =
    "ЛИРК 3.0 удалён не полностью: не удалось удалить файлов — 5.\r\nC:\\ЛИРК 3.0\\Bin\\LIRK.exe"
    "\r\nC:\\ЛИРК 3.0\\b\r\nC:\\ЛИРК 3.0\\c\r\nC:\\ЛИРК 3.0\\d\r\nC:\\ЛИРК 3.0\\e";

TEST(UninstallOutcomeTest, EachWayARunEndsHasItsCodeMessageAndIcon) {
  const struct {
    const char* name;
    UninstallFacts facts;
    UninstallOutcome outcome;
  } cases[] = {
      {"all removed", {}, {SetupExitCode::Installed, kRemoved, MessageIcon::Information}},
      {"the question answered No: only the log is told",
       {.Stage = UninstallStage::Declined},
       {SetupExitCode::Cancelled, "the removal was not confirmed", MessageIcon::Error, false}},
      {"a refused command line",
       {.Stage = UninstallStage::CommandLineRefused,
        .Reason = "Неизвестный параметр командной строки «/X»."},
       {SetupExitCode::Refused, "Неизвестный параметр командной строки «/X».", MessageIcon::Error}},
      {"a copy that cannot start",
       {.Stage = UninstallStage::CopyNotRun, .Reason = "Не удалось запустить C:\\T\\x: отказано"},
       {SetupExitCode::Refused, "Не удалось запустить C:\\T\\x: отказано", MessageIcon::Error}},
      // Killed part way, it may have removed much: the outcome is not known, never "nothing
      // removed", and the log of /LOG is where to look.
      {"a copy that ended without a word",
       {.Stage = UninstallStage::CopyGone, .Reason = kCopyGone},
       {SetupExitCode::OutcomeUnknown,
        std::string(kCopyGone) +
            "\r\nНеизвестно, что удалено: смотрите журнал удаления (параметр /LOG).",
        MessageIcon::Error}},
      // The log naming another folder: nothing was deleted, the registry step never ran.
      {"a foreign log",
       {.Stage = UninstallStage::LogRefused, .Reason = kRefused},
       {SetupExitCode::Refused, kRefused, MessageIcon::Error}},
      {"a log that cannot be read",
       {.Stage = UninstallStage::LogUnreadable, .Reason = "File not found"},
       {SetupExitCode::Refused, "File not found", MessageIcon::Error}},
      // The other installation's keys are news only after a whole removal.
      {"a log that cannot be read, and another installation's keys",
       {.Stage = UninstallStage::LogUnreadable,
        .Reason = "File not found",
        .OtherInstallationKeys = true},
       {SetupExitCode::Refused, "File not found", MessageIcon::Error}},
      {"a log that cannot be read, and a registry error",
       {.Stage = UninstallStage::LogUnreadable,
        .Reason = "File not found",
        .RegistryError = kRegistryError},
       {SetupExitCode::Refused, std::string("File not found\r\n") + kRegistryError,
        MessageIcon::Error}},
      // A log that stopped being readable after some files went: what stayed is named.
      {"a log that failed after files stayed",
       {.Stage = UninstallStage::LogUnreadable, .Reason = "Disk full", .Left = {"C:\\x"}},
       {SetupExitCode::Failed,
        "ЛИРК 3.0 удалён не полностью: не удалось удалить файлов — 1.\r\nC:\\x",
        MessageIcon::Warning}},
      {"one file left",
       {.Left = {"C:\\Program Files\\ЛИРК 3.0\\Bin\\LIRK.exe"}},
       {SetupExitCode::Failed,
        "ЛИРК 3.0 удалён не полностью: не удалось удалить файлов — 1.\r\nC:\\Program "
        "Files\\ЛИРК 3.0\\Bin\\LIRK.exe",
        MessageIcon::Warning}},
      {"five files left: every name",
       {.Left = kFiveLeft},
       {SetupExitCode::Failed, kFiveLeftMessage, MessageIcon::Warning}},
      {"six files left: five names and the ellipsis",
       {.Left = kSixLeft},
       {SetupExitCode::Failed,
        "ЛИРК 3.0 удалён не полностью: не удалось удалить файлов — 6." +
            kFiveLeftMessage.substr(kFiveLeftMessage.find("\r\n")) + "\r\n…",
        MessageIcon::Warning}},
      {"files left and another installation's keys",
       {.Left = {"C:\\x"}, .OtherInstallationKeys = true},
       {SetupExitCode::Failed,
        "ЛИРК 3.0 удалён не полностью: не удалось удалить файлов — 1.\r\nC:\\x",
        MessageIcon::Warning}},
      {"files left and a registry error",
       {.Left = {"C:\\x"}, .RegistryError = kRegistryError},
       {SetupExitCode::Failed,
        std::string("ЛИРК 3.0 удалён не полностью: не удалось удалить файлов — 1.\r\nC:\\x\r\n") +
            kRegistryError,
        MessageIcon::Warning}},
      {"all removed but the keys of another installation",
       {.OtherInstallationKeys = true},
       {SetupExitCode::Installed, std::string(kRemoved) + "\r\n" + kOtherKeys,
        MessageIcon::Information}},
      // The registry's error makes a whole removal a partial one.
      {"all removed but a registry error",
       {.RegistryError = kRegistryError},
       {SetupExitCode::Failed, std::string(kRemoved) + "\r\n" + kRegistryError,
        MessageIcon::Warning}},
      {"a registry error wins over whose keys they were",
       {.OtherInstallationKeys = true, .RegistryError = kRegistryError},
       {SetupExitCode::Failed, std::string(kRemoved) + "\r\n" + kRegistryError,
        MessageIcon::Warning}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(install::UninstallOutcomeOf(c.facts), c.outcome);
  }
}

// The exit codes a deployment tool reads are setup.exe's numbers.
TEST(UninstallOutcomeTest, TheExitCodesAreSetupsNumbers) {
  EXPECT_EQ(static_cast<int>(install::UninstallOutcomeOf({}).ExitCode), 0);
  EXPECT_EQ(static_cast<int>(
                install::UninstallOutcomeOf({.Stage = UninstallStage::LogRefused}).ExitCode),
            1);
  EXPECT_EQ(
      static_cast<int>(install::UninstallOutcomeOf({.Stage = UninstallStage::Declined}).ExitCode),
      2);
  EXPECT_EQ(static_cast<int>(install::UninstallOutcomeOf({.Left = {"x"}}).ExitCode), 5);
  EXPECT_EQ(
      static_cast<int>(install::UninstallOutcomeOf({.Stage = UninstallStage::CopyGone}).ExitCode),
      7);
}

}  // namespace
