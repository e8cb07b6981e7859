#pragma once
// The uninstaller's removal of the installation it lies in: the files its uninstall log lists,
// the shortcuts and the folders left empty (RemoveLoggedFiles), then the registry keys when they
// are this installation's (RemoveRegistryKeysOf); the facts of each step go to the outcome rules
// (UninstallOutcome.h). Portable: the program gives it the Programs folders and the registry.
//
// The program started from Bin cannot delete its own file while it runs: the removal leaves it,
// and the folders that hold it, for RemoveDeferred once that program has ended.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "install/EarlierInstallation.h"
#include "install/InstallLog.h"
#include "install/removal/UninstallOutcome.h"
#include "platform/Registry.h"

namespace install {

// The scope of a removal by the uninstaller `originalProgram` (its full file name, in the
// installation's Bin): the Start-menu `programsFolders`, Bin and the installation folder removed
// when left empty, a log naming another folder refused, and the uninstaller's own file deferred.
RemovalScope UninstallScope(const std::string& originalProgram,
                            std::vector<std::string> programsFolders);

// The installation folder of the uninstaller `originalProgram`: the folder above its Bin.
std::string UninstallInstallFolder(const std::string& originalProgram);

struct Uninstallation {
  // What the files' removal did; its InstallFolder is empty when the log was not trusted (or not
  // read), and then nothing of the installation may be deleted later either.
  RemovalReport Report;
  UninstallOutcome Outcome;
};

// Removes the installation of `scope` (from UninstallScope), all but the deferred file and the
// folders that hold it, writing what was removed and left to `log` (which may be null), and the
// registry keys through `registry`. A log that names another folder deletes nothing and leaves
// the keys; a log that cannot be read deletes no file, and the keys go all the same, so that no
// entry is left in the list of programs that could never succeed.
Uninstallation RemoveInstallation(const RemovalScope& scope, platform::TRegistry& registry,
                                  InstallLog* log);

// The log of /LOG (`file`), its first line the program's command line; null without /LOG or when
// the file cannot be written: a removal does not stop for want of its log.
std::unique_ptr<InstallLog> OpenUninstallLog(const std::optional<std::string>& file,
                                             const std::string& commandLine,
                                             InstallLog::Clock clock = InstallLog::LocalTime);

// The log's last lines: the outcome's message and the exit code. Nothing when `log` is null.
void LogOutcome(InstallLog* log, const UninstallOutcome& outcome);

}  // namespace install
