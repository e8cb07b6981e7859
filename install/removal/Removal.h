#pragma once
// The removal of an installation, as the wizard runs it for an earlier one and the uninstaller
// for its own: the files the uninstall log lists, planned first (RemovalPlan.h, where the rules
// for the untrusted log are) and then carried out (ApplyRemoval.h), and the registry keys.

#include <string>

#include "install/removal/ApplyRemoval.h"
#include "install/removal/RemovalPlan.h"
#include "platform/Registry.h"

namespace install {

// Removes what the uninstall log "UnInstal.dat" in `binFolder` lists: each entry's file and its
// folder when left empty, the log itself, the four shortcuts in the program folder, then the
// program folder and the installation's fixed folders when empty. `binFolder` becomes the current
// folder; with RemoveInstallFolder the current folder moves on to the installation folder's
// parent, since a folder a process stands in cannot be removed. Raises EInOutError when the
// folder or the log cannot be entered or read, and RemovalRefused as the scope says.
// `listener` (may be null) hears of each file as it is removed or found to stay.
RemovalReport RemoveLoggedFiles(const std::string& binFolder, const RemovalScope& scope,
                                RemovalListener* listener = nullptr);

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
