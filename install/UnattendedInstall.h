#pragma once
// The installation without a person: the command line's options answer what the wizard's pages
// and questions would ask, the installation session runs as it runs under the window, and the
// outcome is an exit code. The view is the passive mode's progress page, or a view that shows
// nothing (the quiet mode); the installation log, when there is one, is one more listener of the
// same steps. Nothing here asks anything: where the wizard would ask for a disk, the run fails
// with the question's text, which names the missing archive.

#include <optional>
#include <string>

#include "install/EarlierInstallation.h"
#include "install/InstallLog.h"
#include "install/InstallSession.h"
#include "install/InstallView.h"
#include "install/ProgramsFolderChoice.h"
#include "install/SetupAnswers.h"
#include "install/SetupCommandLine.h"
#include "install/SetupExitCode.h"

namespace install {

// What the run needs from the system besides the session.
struct UnattendedContext {
  InstallServices Services;  // shortcuts, the registry (observed by the log), the module loader
  // The folder of setup.exe, ending in `\`: setup.dat, setup.txt and the archives are there.
  std::string SourceFolder;
  // The installing account's own Start-menu Programs folder (/CURRENTUSER).
  std::string ProgramsFolder;
  // The Programs folders a removal of an earlier installation may touch.
  RemovalScope Removal;
  InstallLog* Log = nullptr;  // none without /LOG
  // The common Start-menu Programs folder, which every user's Start menu shows (/ALLUSERS).
  std::string CommonProgramsFolder{};
  // The account that runs: its kind gives the Programs folder when none is asked for.
  AccountKind Account = AccountKind::Ordinary;
};

// Runs the installation as `options` say (the answers file already applied). Every step, error
// and the outcome go to the log. Refuses, before anything is changed, a run whose terms were not
// accepted, whose setup.txt or setup.dat cannot be read, whose components name none of the
// table's, whose group name breaks the rule of /GROUP, whose Programs folder (the one asked for,
// else the account's default: DecideProgramsFolder) the system does not name or, with /SAVEINF,
// whose answers the answers file cannot hold (AnswersWriteFault); then removes an earlier
// installation unless /NOREMOVE keeps it, writes the answers file when asked, and installs.
SetupExitCode RunUnattended(InstallSession& session, const SetupOptions& options,
                            InstallView& view, UnattendedContext& context);

// A view that shows nothing: the quiet mode's. (The run never passes the disk question on.)
class SilentView : public InstallView {
 public:
  void ShowStatus(const std::string&) override {}
  void ShowEntryPercent(int) override {}
  void ShowCurrentEntry(const std::string&) override {}
  void ShowTotalPercent(int) override {}
  void ShowPhase(const std::string&) override {}
  void AskForDisk(const std::string&) override {}
  void KeepAlive() override {}
};

// The answers of a run as the session holds them, for /SAVEINF: the folder, the checked
// components by number, the program folder's name and, when the run was given one, whose
// Programs folder (a default is the account's, so it is left to the run that reads the file).
SetupAnswers AnswersOf(const InstallSession& session, const std::string& groupName,
                       const std::optional<ShortcutsChoice>& shortcuts = std::nullopt);

// The exit code's line in the log and the README's words for it.
const char* ExitCodeName(SetupExitCode code);

}  // namespace install
