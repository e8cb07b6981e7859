#pragma once
// A block library's file checked to be the one the installation wrote before it is loaded: the
// settings phase loads the modules long after their extraction, from a folder where the file
// could have been changed meanwhile, and a module's code runs inside the installer as soon as it
// is loaded.

#include <string>

#include "config/BlockLibrary.h"
#include "platform/NativeFile.h"

namespace config {

// Opens the module file `path` denying write and delete and reads it through: its size and its
// CRC-32 must be those `written` gives. The file, held open, cannot be changed, renamed or
// deleted while the result lives, so what is loaded from `path` meanwhile is what was checked.
// Raises platform::Exception naming the module when the file is missing, cannot be read or holds
// anything else.
platform::NativeFile OpenUnchangedLibrary(const std::string& path, const WrittenFile& written);

}  // namespace config
