#pragma once
// One open registry key, the part of TRegistry that each backend provides (win32/Registry.cpp:
// the Win32 registry). TRegistry keeps the path rules and the errors; a key only opens, reports
// values and closes.

#include <memory>
#include <string>

#include "platform/Registry.h"

namespace platform {

enum class RegistryDataType { String, ExpandString, Integer, Binary, Other };

// What a backend reports about one value.
struct RegistryValue {
  bool Exists = false;
  bool Readable = false;  // exists, and its data could be read
  RegistryDataType Type = RegistryDataType::Other;
  std::string Data;       // the raw bytes
};

class TRegistry::Key {
 public:
  // Opens `path` (no leading backslash) under `parent` when given, else under `root`. Returns
  // null when the key does not exist (and `canCreate` is off) or the access is refused.
  static std::unique_ptr<Key> Open(RegistryRoot root, const Key* parent, const std::string& path,
                                   bool canCreate, bool readOnly);
  ~Key();
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;

  RegistryValue Query(const std::string& name) const;

 private:
  struct Handle;
  explicit Key(std::unique_ptr<Handle> handle);
  std::unique_ptr<Handle> handle_;
};

}  // namespace platform
