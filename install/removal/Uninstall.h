#pragma once
// The uninstaller's removal of the installation it lies in: the files its uninstall log lists,
// the shortcuts and the folders left empty (RemoveLoggedFiles), then the registry keys when they
// are this installation's (RemoveRegistryKeysOf); the facts of each step go to the outcome rules
// (UninstallOutcome.h). Portable: the program gives it the Programs folders and the registry.
//
// The program started from Bin cannot delete its own file while it runs. The removal takes it out
// of the installation before the outcome is told (TakeOutDeferred: the Windows copy renames it
// away, and deletes it once that program has ended), so that an outcome of "removed" is true
// when it is told; a file that cannot be taken out stays and makes the removal a partial one.
// Without that step the file, and the folders that hold it, wait for RemoveDeferred.

#include <functional>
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

// Takes the scope's deferred file (the running uninstaller's own) out of the installation while
// its program still runs; returns false when it stays where it is.
using TakeOutDeferred = std::function<bool(const std::string& file)>;

// Removes the installation of `scope` (from UninstallScope), writing each file removed and left
// to `log` (which may be null) as it goes, and the registry keys through `registry`. With
// `takeOut`, once the log's files are removed the deferred file is taken out (reported removed,
// and the folders that held it removed when empty) or reported left; without it, that file and
// its folders are left for RemoveDeferred. A log that names another folder deletes nothing and
// leaves the keys; a log that cannot be read deletes no file, and the keys go all the same, so
// that no entry is left in the list of programs that could never succeed.
Uninstallation RemoveInstallation(const RemovalScope& scope, platform::TRegistry& registry,
                                  InstallLog* log, const TakeOutDeferred& takeOut = {});

// The log of /LOG (`file`), its first line the program's command line (none when it is empty:
// the original adding its last lines after the copy's); null without /LOG or when
// the file cannot be written: a removal does not stop for want of its log. The program started
// makes the log anew (Replace); its copy, and the program started again after the copy, add to
// it (Append), so that no line of the run is lost.
std::unique_ptr<InstallLog> OpenUninstallLog(const std::optional<std::string>& file,
                                             const std::string& commandLine,
                                             InstallLog::Opening opening,
                                             InstallLog::Clock clock = InstallLog::LocalTime);

// The log's last lines: the outcome's message and the exit code. Nothing when `log` is null.
void LogOutcome(InstallLog* log, const UninstallOutcome& outcome);

}  // namespace install
