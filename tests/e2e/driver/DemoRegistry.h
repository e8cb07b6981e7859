#pragma once
// What an installation of the demo distribution leaves in the registry, from its manifest
// (examples/demo/demo.toml) and the answers of its block library (examples/demo/DemoLibrary.cpp).

#include <string>

namespace e2e {

// The trees of HKLM\Software\LIRK and of the uninstall entry, as test_support::DumpRegistry
// shows them, for an installation into `installDir`. The uninstall entry's "EstimatedSize"
// stands as "{size}": it follows the sizes of the demo's files.
std::string DemoProductTree(const std::string& installDir);
std::string DemoUninstallTree(const std::string& installDir);

}  // namespace e2e
