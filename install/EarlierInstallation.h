#pragma once
// An earlier installation of the package: found by the product key under HKEY_LOCAL_MACHINE,
// refused when it is newer than this installer, and removed on request: the files its uninstall
// log lists, its shortcuts, the folders left empty, its registry keys. The wizard runs the check
// when its terms page is left; the uninstaller (UnInstal.exe) runs the removal on its own log.
//
// The log lies in a folder the user can write, and its lines decide what is deleted with
// administrator rights: it is read as untrusted. An entry that is not a plain relative name is
// skipped; an installation folder (the log's first line) other than the folder that holds the
// log's "Bin" deletes no entry and no fixed folder, nor does one that is empty, a drive root or a
// share root;
// shortcuts are touched only inside a Start-menu programs folder; nothing is deleted recursively
// and a folder is removed only when it is empty.

#include <cstdint>
#include <string>
#include <vector>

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
};

// What a removal may touch besides the installation folder, and how far it goes.
struct RemovalScope {
  // Full paths of the Start-menu programs folders (the user's and the common one): the program
  // folder of the log's second line is touched only when it lies inside one of them.
  std::vector<std::string> ProgramsFolders;
  // Also remove the installation folder's "Bin" and the installation folder itself when they
  // are left empty (the uninstaller does; the wizard, which installs there again, does not).
  bool RemoveInstallFolder = false;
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
// folder or the log cannot be entered or read.
void RemoveLoggedFiles(const std::string& binFolder, const RemovalScope& scope);

// Deletes the product key under HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER and the system's
// uninstall entry, each with all its sub-keys. The root of `registry` changes.
void RemoveRegistryKeys(platform::TRegistry& registry);

}  // namespace install
