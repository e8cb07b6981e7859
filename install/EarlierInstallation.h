#pragma once
// An earlier installation of the package: found by the product key under HKEY_LOCAL_MACHINE,
// refused when it is newer than this installer, and removed on request: the files its uninstall
// log lists, its shortcuts, the folders left empty, its registry keys. The wizard runs the check
// when its terms page is left; the uninstaller (UnInstal.exe) runs the removal on its own log.
// The removal itself (removal/Removal.h) is the one the uninstaller runs too.

#include <cstdint>
#include <string>
#include <vector>

#include "install/removal/Removal.h"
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

}  // namespace install
