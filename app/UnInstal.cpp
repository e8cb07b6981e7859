// The program entry of UnInstal.exe, the uninstaller in the installation's Bin folder: it removes
// the files its uninstall log lists, the shortcuts, the folders left empty and the registry keys.
//
//   UnInstal.exe [/S] [/LOG=file]   asks first (nothing is asked or shown with /S); /LOG writes
//                                   what was removed and left, as setup.exe's log does
//
// The program started (the original) makes the log of /LOG, asks, then runs a copy of itself from
// the temporary folder that does the removal, adding to the log as it goes, and ends with the
// copy's exit code once the copy has reported it (install/win32/ProgramCopy.h), or with exit
// code 7 when the copy ended without reporting. The exit codes are setup.exe's; what each outcome
// means and says is in install/removal/UninstallOutcome.h, the command line in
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

int RunAsCopy(const UninstallOptions& options) {
  const install::RemovalScope scope =
      install::UninstallScope(*options.OriginalProgram, install::RemovalProgramsFolders());
  const std::string ownFolder =
      platform::ExcludeTrailingBackslash(platform::ExtractFilePath(install::ProgramFileName()));
  install::OriginalFile original;
  install::Uninstallation removal;
  int exitCode;
  {
    // The original made the log; the copy adds to it, and lets go of it before the original
    // ends, so that the caller may take the log away at once.
    const auto log = install::OpenUninstallLog(options.LogFile, install::ProgramCommandLine(),
                                               install::InstallLog::Opening::Append);
    platform::TRegistry registry(install::LoggedSystemRegistry(log.get()));
    removal = install::RemoveInstallation(scope, registry, log.get(), [&](const std::string& file) {
      return original.TakeOut(file, ownFolder, install::UninstallInstallFolder(file));
    });
    exitCode = Report(removal.Outcome, options, log.get());
  }
  install::FinishCopy(options, removal.Report, scope, removal.Outcome.ExitCode, original);
  return exitCode;
}

// The original's part once the question is answered: the copy's exit code, or, when the copy
// could not run or ended without a word, that outcome added to the log.
int RunOriginal(const UninstallOptions& options) {
  UninstallFacts facts;
  try {
    return static_cast<int>(install::RunCopy(options));
  } catch (const install::CopyGone& gone) {
    facts = {.Stage = UninstallStage::CopyGone, .Reason = gone.what()};
  } catch (const std::exception& e) {
    facts = {.Stage = UninstallStage::CopyNotRun, .Reason = e.what()};
  }
  const auto log =
      install::OpenUninstallLog(options.LogFile, "", install::InstallLog::Opening::Append);
  return Report(install::UninstallOutcomeOf(facts), options, log.get());
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The copy runs from the temporary folder, where anyone's download may lie.
  platform::RestrictDllSearch();
  const std::vector<std::string> arguments = install::ProgramArguments();
  constexpr auto kNew = install::InstallLog::Opening::Replace;
  UninstallOptions options;
  try {
    options = install::ParseUninstallCommandLine(arguments);
  } catch (const install::CommandLineError& refused) {
    const UninstallOptions asked = install::UninstallOptionsAsked(arguments);
    const auto log = install::OpenUninstallLog(asked.LogFile, install::ProgramCommandLine(), kNew);
    const UninstallFacts facts{.Stage = UninstallStage::CommandLineRefused,
                               .Reason = refused.what()};
    return Report(install::UninstallOutcomeOf(facts), asked, log.get());
  }
  if (options.IsCopy()) return RunAsCopy(options);
  // The copy runs in another folder: a relative /LOG names a file in the caller's.
  if (options.LogFile)
    options.LogFile = platform::AbsoluteName(*options.LogFile, platform::GetCurrentDir());
  {
    // Made anew here; closed before the copy adds to it.
    const auto log =
        install::OpenUninstallLog(options.LogFile, install::ProgramCommandLine(), kNew);
    if (!options.Silent && !install::AskYesNo(kDoor, product::kUninstallQuestion))
      return Report(install::UninstallOutcomeOf({.Stage = UninstallStage::Declined}), options,
                    log.get());
  }
  return RunOriginal(options);
}
