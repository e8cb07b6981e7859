// The program entry of UnInstal.exe, the uninstaller in the installation's Bin folder: it removes
// the files its uninstall log lists, the shortcuts, the folders left empty and the registry keys.
//
//   UnInstal.exe [/S] [/LOG=file]   asks first (nothing is asked or shown with /S); /LOG writes
//                                   what was removed and left, as setup.exe's log does
//
// The program started (the original) asks, then runs a copy of itself from the temporary folder
// that does the removal, and ends with the copy's exit code once the copy has reported it
// (install/win32/ProgramCopy.h). The exit codes are setup.exe's; what each outcome means and
// says is in install/removal/UninstallOutcome.h, the command line in
// install/UninstallCommandLine.h: an argument it does not know refuses the command line (exit
// code 1) before anything is done.
#include <windows.h>

#include <exception>
#include <string>
#include <vector>

#include "install/InstallLog.h"
#include "install/LoggedView.h"
#include "install/UninstallCommandLine.h"
#include "install/removal/Uninstall.h"
#include "install/removal/UninstallOutcome.h"
#include "install/win32/ProgramCopy.h"
#include "install/win32/ProgramEntry.h"
#include "install/win32/SystemFolders.h"
#include "platform/DllSearch.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/WinPath.h"
#include "product/UninstallTexts.h"

namespace {

using install::UninstallFacts;
using install::UninstallOptions;
using install::UninstallStage;

// The uninstaller has no window of its own: its boxes come to the front.
constexpr install::MessageDoor kDoor{product::kUninstallCaption, /*ConsoleFirst=*/false,
                                     /*Foreground=*/true};

// Writes the outcome to the log and tells the person, unless /S; returns the exit code.
int Report(const install::UninstallOutcome& outcome, const UninstallOptions& options,
           install::InstallLog* log) {
  install::LogOutcome(log, outcome);
  if (!options.Silent && outcome.Shown) install::Tell(kDoor, outcome.Message, outcome.Icon);
  return static_cast<int>(outcome.ExitCode);
}

// The outcome of a run that never came to the copy, in a log of its own: the copy writes the
// log of a removal.
int ReportWithoutCopy(const UninstallFacts& facts, const UninstallOptions& options) {
  const auto log = install::OpenUninstallLog(options.LogFile, install::ProgramCommandLine());
  return Report(install::UninstallOutcomeOf(facts), options, log.get());
}

int RunAsCopy(const UninstallOptions& options) {
  const install::RemovalScope scope =
      install::UninstallScope(*options.OriginalProgram, install::RemovalProgramsFolders());
  const auto log = install::OpenUninstallLog(options.LogFile, install::ProgramCommandLine());
  platform::TRegistry registry(install::LoggedSystemRegistry(log.get()));
  const install::Uninstallation removal = install::RemoveInstallation(scope, registry, log.get());
  const int exitCode = Report(removal.Outcome, options, log.get());
  install::FinishCopy(options, removal.Report, scope, removal.Outcome.ExitCode);
  return exitCode;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The copy runs from the temporary folder, where anyone's download may lie.
  platform::RestrictDllSearch();
  const std::vector<std::string> arguments = install::ProgramArguments();
  UninstallOptions options;
  try {
    options = install::ParseUninstallCommandLine(arguments);
  } catch (const install::CommandLineError& refused) {
    const UninstallFacts facts{.Stage = UninstallStage::CommandLineRefused,
                               .Reason = refused.what()};
    return ReportWithoutCopy(facts, install::UninstallOptionsAsked(arguments));
  }
  if (options.IsCopy()) return RunAsCopy(options);
  // The copy runs in another folder: a relative /LOG names a file in the caller's.
  if (options.LogFile)
    options.LogFile = platform::AbsoluteName(*options.LogFile, platform::GetCurrentDir());

  if (!options.Silent && !install::AskYesNo(kDoor, product::kUninstallQuestion))
    return ReportWithoutCopy({.Stage = UninstallStage::Declined}, options);
  try {
    return static_cast<int>(install::RunCopy(options));
  } catch (const std::exception& e) {
    return ReportWithoutCopy({.Stage = UninstallStage::CopyNotRun, .Reason = e.what()}, options);
  }
}
