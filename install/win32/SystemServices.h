#pragma once
// The system's services of an installation, built in this one place for every face of setup.exe:
// the wizard (its installation and its earlier-installation check), the passive and the quiet
// run. Whatever changes the registry goes through the registry the log observes (when there is a
// log), so every face logs the same registry lines, the earlier installation's deleted keys among
// them. The uninstaller takes the same Programs folders (RemovalProgramsFolders) and the same
// observed registry (LoggedSystemRegistry).

#include <memory>

#include "config/BlockLibrary.h"
#include "install/InstallLog.h"
#include "install/UnattendedInstall.h"
#include "install/win32/ComShellLinks.h"
#include "platform/Registry.h"

namespace install {

// What an installation works through: the shell's links, the system's registry observed by
// `log` (which may be null), the system's module loader, the folder of the running program, the
// account's own and the common Programs folder, and the kind of the account that runs. Lives as
// long as the run.
struct SystemServices {
  explicit SystemServices(InstallLog* log);
  SystemServices(const SystemServices&) = delete;
  SystemServices& operator=(const SystemServices&) = delete;

  ComShellLinks Links;
  platform::TRegistry Registry;
  std::unique_ptr<config::BlockLibraryLoader> Loader;
  UnattendedContext Context;
};

}  // namespace install
