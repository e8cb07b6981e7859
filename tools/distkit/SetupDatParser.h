#pragma once
// Reads the bytes of a setup.dat back into a TSetupData (the layout is drawn in SetupData.h).
// Used by `mkdist dump`; the installer has readers of its own.

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "SetupData.h"

namespace distkit {

struct TParsedSetupDat {
  TSetupData Data;
  std::size_t TrailingBytes = 0;  // bytes after the help files section, which nothing reads
};

// Raises platform::Exception naming the offset and the field when the bytes end inside a field,
// when there are more than 10 components, or when a component's length byte exceeds its field.
TParsedSetupDat ParseSetupDat(std::string_view bytes);
TParsedSetupDat LoadSetupDat(const std::filesystem::path& file);

}  // namespace distkit
