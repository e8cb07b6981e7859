#pragma once
// Reads the bytes of a setup.dat back into a SetupData (the layout is drawn in SetupData.h).
// Used by `mkdist dump`; the installer has readers of its own.

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "SetupData.h"

namespace distkit {

struct ParsedSetupDat {
  SetupData Data;
  std::size_t TrailingBytes = 0;  // bytes after the help files section, which nothing reads
};

// Raises platform::Exception naming the offset and the field when the bytes end inside a field,
// when there are more than 10 components, or when a component's length byte exceeds its field.
ParsedSetupDat ParseSetupDat(std::string_view bytes);
ParsedSetupDat LoadSetupDat(const std::filesystem::path& file);

}  // namespace distkit
