#pragma once
// Registration of one block-library module of setup.dat's library list: the module is loaded
// from the installed "bin" folder, asked for its palette name, its blocks with their ports and
// parameters and its functions, all of that is written below the product key, and the module is
// unloaded again. The settings phase calls it for each listed name as the name is read.

#include <string>

#include "config/BlockLibrary.h"
#include "config/SettingsView.h"
#include "platform/Registry.h"

namespace config {

struct LibraryTarget {
  platform::TRegistry& Registry;  // rooted at HKEY_LOCAL_MACHINE
  BlockLibraryLoader& Loader;
  SettingsView& View;             // the overall bar moves after each module
  std::string BinFolder;          // FInstallDir + "\bin": the modules are loaded from there
  const WrittenFiles* Written = nullptr;  // the files the installation wrote (none: not known)
};

// Registers module `number` (from 1) of the `count` the list holds; `listedName` as it stands in
// the list. Afterwards the view hears of the module with its counts of blocks and functions, and
// the overall bar shows number * 100 div count. Raises the loader's error for a module that
// cannot be used, EConvertError for an integer answer that is no number, and the registry's
// errors.
void InstallLibrary(LibraryTarget& target, int number, int count, const std::string& listedName);

}  // namespace config
