#pragma once
// Whole-file reads and writes on native paths, with the platform's error classes.

#include <filesystem>
#include <string>
#include <string_view>

namespace distkit {

// Raises platform::EFOpenError when the file cannot be read.
std::string ReadFileBytes(const std::filesystem::path& file);
// Creates or replaces the file; raises platform::EFCreateError when it cannot be written.
void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace distkit
