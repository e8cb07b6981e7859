#pragma once
// Prints a SetupData as a manifest (UTF-8 TOML) that reproduces it: building that manifest
// gives the same setup.dat byte for byte, apart from the unused bytes of component records.
// Component folders and the terms text are not part of setup.dat, so `files` and `terms` are
// left for the user to fill in.

#include <string>

#include "SetupData.h"

namespace distkit {

std::string PrintManifest(const SetupData& data);

}  // namespace distkit
