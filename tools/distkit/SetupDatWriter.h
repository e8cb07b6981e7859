#pragma once
// Lays out a SetupData as the bytes of setup.dat. This is the one writer of the format: the
// distribution builder and every test fixture use it.

#include <filesystem>
#include <string>

#include "SetupData.h"

namespace distkit {

// The bytes of setup.dat. The unused bytes of component records, and the bytes after a fixed
// field's text, are zeros. A text longer than its field, more than 10 components or a list
// longer than a count byte can hold raises platform::Exception naming the entry.
std::string WriteSetupDat(const SetupData& data);

// Writes WriteSetupDat(data) to `file`; raises platform::EFCreateError when it cannot.
void SaveSetupDat(const SetupData& data, const std::filesystem::path& file);

}  // namespace distkit
