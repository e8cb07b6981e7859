#pragma once
// What an archive holds, as TZLBArchive reads it.

#include <string>
#include <vector>

#include "archive/ZLIBArchive.h"

namespace test_support {

// FilePath + FileName of every entry of an open archive, in directory order (UTF-8).
std::vector<std::string> EntryNames(const zlb::TZLBArchive& archive);
// The same of the archive of this name; raises when it cannot be opened.
std::vector<std::string> EntryNames(const std::string& fileName);

}  // namespace test_support
