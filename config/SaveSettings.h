#pragma once
// The settings phase, the last of the installation: the package's configuration is rebuilt in the
// registry from scratch. The product key is deleted with everything below it and made anew, the
// seven settings sections of setup.dat are written into it entry by entry as they are read (the
// block libraries registered on the way when their component is installed), and the system's
// uninstall entry is written. Any error ends the phase where it arises; what was written stays.

#include <cstdint>
#include <string>

#include "config/BlockLibrary.h"
#include "config/SettingsView.h"
#include "platform/Registry.h"
#include "setupdat/SetupSource.h"

namespace config {

struct SettingsJob {
  std::string InstallDir;          // FInstallDir, as chosen
  std::int32_t Modification = 0;   // the version number from the head of setup.dat
  std::int32_t NeedSize = 0;       // bytes the checked components need (FNeedSize)
  bool RegisterLibraries = false;  // item 2 of the component list (block libraries) is checked
  bool RegisterHelpFiles = false;  // item 3 (documentation) is checked
  // The files the install sequence wrote: a block library among them is loaded only while its
  // file is unchanged.
  WrittenFiles Written{};

  bool operator==(const SettingsJob&) const = default;
};

// Reads the settings sections from `setupFile`, positioned after the component table, and writes
// them through `registry` (its root is set to HKEY_LOCAL_MACHINE here). The current folder becomes
// InstallDir + "\bin" before the library list. Returns true when the phase has ended and the
// final page is due; false, silently, when the product key cannot be created (nothing else is
// then read or written).
bool SaveSettings(setupdat::SetupSource& setupFile, const SettingsJob& job,
                  platform::TRegistry& registry, BlockLibraryLoader& loader,
                  SettingsView& view);

}  // namespace config
