#pragma once
// What a run of the uninstaller comes to: from the facts of the run (how far it came, what the
// removal left, what the registry said) to the exit code, the message for the person and the log,
// and its icon. Pure: the removal gathers the facts (Uninstall.h), the program shows the outcome.
//
// The exit codes are setup.exe's (SetupExitCode.h):
//   0  removed (the person's own files stay, with the folders that hold them)
//   1  nothing was removed: the command line was refused, the copy could not run, the log names
//      another installation folder (the log, the shortcuts and the keys stay for another try), or
//      the log could not be read (the files stay; the keys of this installation go all the same)
//   2  the question was answered No: nothing was done
//   5  removed in part: files stayed (the uninstaller's own among them when it could not be
//      taken out), or the registry keys could not be removed
//   6  not known: the copy that removes ended without reporting (it was killed part way); its
//      log says what it did

#include <optional>
#include <string>
#include <vector>

#include "install/MessageIcon.h"
#include "install/SetupExitCode.h"

namespace install {

// How far a run of the uninstaller came.
enum class UninstallStage {
  CommandLineRefused,  // the command line was refused (Reason): nothing was done
  Declined,            // the question was answered No: nothing was done
  CopyNotRun,          // the copy could not be started (Reason): nothing was removed
  CopyGone,            // the copy ended without its exit code (Reason): what it removed is unknown
  LogRefused,          // the log names another installation folder (Reason): nothing was deleted
  // Removing the log's files stopped with an error (Reason), the log missing or unreadable most
  // often; the registry step ran after it.
  LogUnreadable,
  FilesRemoved,  // the log's files were removed, but those Left; the registry step ran after it
};

struct UninstallFacts {
  UninstallStage Stage = UninstallStage::FilesRemoved;
  std::string Reason{};  // why the run stopped, as the error's message
  // Files of the installation that stayed (in use, not deletable, behind a link), in order.
  std::vector<std::string> Left{};
  // The registry step: the product key named another installation, whose keys stayed...
  bool OtherInstallationKeys = false;
  // ...or it failed with this message (then whose keys they were is not known).
  std::optional<std::string> RegistryError{};
};

struct UninstallOutcome {
  SetupExitCode ExitCode = SetupExitCode::Installed;
  // For the person (lines apart by CR LF) and for the log's last lines.
  std::string Message;
  MessageIcon Icon = MessageIcon::Information;
  // Whether the person is told it (unless /S): not of an answer they gave themselves.
  bool Shown = true;

  bool operator==(const UninstallOutcome&) const = default;
};

UninstallOutcome UninstallOutcomeOf(const UninstallFacts& facts);

// The message of files that stayed: their count, then up to five of their names.
std::string LeftFilesMessage(const std::vector<std::string>& left);

}  // namespace install
