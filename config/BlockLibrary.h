#pragma once
// Block-library modules as the settings phase sees them: a module answers numbered queries
// through its one export "GetLibInfo(Code, Index, Value, Text)" until it is unloaded. The system
// loader (win32/SystemBlockLibraries.cpp) loads real DLLs; tests answer from a table in process.

#include <cstdint>
#include <memory>
#include <string>

namespace config {

// Size of the text buffer passed with every query; an answer holds at most one less.
constexpr std::size_t kLibInfoTextSize = 255;

class BlockLibrary {
 public:
  virtual ~BlockLibrary() = default;  // unloads the module
  // One call of GetLibInfo; `text` is a buffer of kLibInfoTextSize bytes.
  virtual void GetLibInfo(std::int32_t code, std::int32_t* index, std::int32_t* value,
                          char* text) = 0;
};

class BlockLibraryLoader {
 public:
  virtual ~BlockLibraryLoader() = default;
  // Loads the module `name` (a plain file name) from `folder` (a full path, no trailing
  // backslash) and finds its "GetLibInfo". Raises platform::Exception naming the module when it
  // cannot be loaded or has no such export.
  virtual std::unique_ptr<BlockLibrary> Load(const std::string& folder,
                                             const std::string& name) = 0;
};

#ifdef _WIN32
// The system's module loader: by full path, dependencies beside the module, nothing from the
// installer's or the current folder.
std::unique_ptr<BlockLibraryLoader> MakeSystemLibraryLoader();
#endif

}  // namespace config
