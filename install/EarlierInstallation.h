#pragma once
// An earlier installation of the package: found by the product key under HKEY_LOCAL_MACHINE,
// refused when it is newer than this installer, and removed on request: the files its uninstall
// log lists, its shortcuts, the folders left empty, its registry keys. The wizard runs the check
// when its terms page is left; the uninstaller (UnInstal.exe) runs the removal on its own log.
// What a removal deletes is planned first (removal/RemovalPlan.h, where the rules for the
// untrusted log are) and then carried out (removal/ApplyRemoval.h).

#include <cstdint>
#include <string>
#include <vector>

#include "install/removal/ApplyRemoval.h"
#include "install/removal/RemovalPlan.h"
#include "platform/Registry.h"

namespace install {

enum class EarlierInstallation {
  None,          // no earlier installation was found
  Removed,       // it was removed; the path field holds its folder
  WindowClosed,  // a newer version is installed, or the removal was declined: the window closes
};

// What the check shows and asks. The wizard implements it with its path field and its one door
// for message boxes; tests record it.
class EarlierInstallationView {
 public:
  virtual ~EarlierInstallationView() = default;
  // A newer version is installed: `message` with one OK button and no icon. The window is
  // closed afterwards (the check returns WindowClosed).
  virtual void ShowNewerVersionInstalled(const std::string& message) = 0;
  // Whether to remove the earlier installation: `question` with Yes and No; true for Yes.
  virtual bool AskRemoveEarlier(const std::string& question) = 0;
  // The path field (Edit_Path).
  virtual void SetInstallPath(const std::string& path) = 0;
  virtual std::string InstallPath() const = 0;
  // What the removal did, for a log; the window says nothing of it.
  virtual void EarlierRemoved(const RemovalReport& /*report*/) {}
};

// The check, run when the terms page is left. `modification` is this installer's version number
// (FModification). Any error after the product key was found first removes the registry keys
// (RemoveRegistryKeys) and then goes on to the caller.
EarlierInstallation CheckEarlierInstallation(platform::TRegistry& registry,
                                             std::int32_t modification,
                                             EarlierInstallationView& view,
                                             const RemovalScope& scope);

// Removes what the uninstall log "UnInstal.dat" in `binFolder` lists: each entry's file and its
// folder when left empty, the log itself, the four shortcuts in the program folder, then the
// program folder and the installation's fixed folders when empty. `binFolder` becomes the current
// folder; with RemoveInstallFolder the current folder moves on to the installation folder's
// parent, since a folder a process stands in cannot be removed. Raises EInOutError when the
// folder or the log cannot be entered or read, and RemovalRefused as the scope says.
RemovalReport RemoveLoggedFiles(const std::string& binFolder, const RemovalScope& scope);

// The last step of a removal whose scope deferred a file, once nothing runs it any more: that
// file, then the installation's "Bin" and the installation folder when they are left empty.
// Returns false when the file is still there.
bool RemoveDeferred(const RemovalReport& report, const RemovalScope& scope);

// Deletes the product key under HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER and the system's
// uninstall entry, each with all its sub-keys. The root of `registry` changes.
void RemoveRegistryKeys(platform::TRegistry& registry);

// The same, only when the keys are those of the installation in `installFolder`: the product
// key's "InstallPath" names that folder (however it is spelt), or there is no "InstallPath" at
// all. Returns whether they were deleted; another installation's keys stay. Raises
// "Invalid data type for 'InstallPath'" when the value is not a string.
bool RemoveRegistryKeysOf(platform::TRegistry& registry, const std::string& installFolder);

}  // namespace install
