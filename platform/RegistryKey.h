#pragma once
// Where TRegistry's keys live. A RegistryStore opens keys and deletes trees; a RegistryKey is
// one open key that reads, writes, deletes and lists values and lists sub-keys. Two stores
// exist: the Win32 registry (win32/Registry.cpp) and an in-memory tree (MemoryRegistry.cpp)
// that behaves the same way, for the host and for tests. TRegistry keeps the path rules and the
// errors; a store only reports success or failure.
//
// Names and texts are UTF-8. A store may be shared by any number of
// TRegistry objects.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace platform {

enum class RegistryDataType { String, ExpandString, Integer, Binary, Other };

// The registry counts a value's bytes in 32 bits. Longer data would be cut to its length modulo
// 2^32 and stored as if whole, so every store refuses it as a failed write.
constexpr std::uint64_t kMaxRegistryValueSize = 0xFFFFFFFFu;
constexpr bool FitsRegistryValue(std::uint64_t size) { return size <= kMaxRegistryValueSize; }

// What a store reports about one value.
struct RegistryValue {
  bool Exists = false;
  bool Readable = false;  // exists, and its data could be read
  RegistryDataType Type = RegistryDataType::Other;
  std::string Data;       // the raw bytes: a REG_SZ with its terminating zero, a REG_DWORD as 4
                          // little-endian bytes
};

class RegistryKey {
 public:
  virtual ~RegistryKey() = default;

  // The value `name` (empty: the key's default value).
  virtual RegistryValue Query(const std::string& name) const = 0;
  // Creates or replaces the value `name` with `type` and the raw bytes `data`. False when the
  // key was opened for reading only, may not be written, or no longer exists, and when `data`
  // is longer than a value can be (FitsRegistryValue).
  virtual bool SetValue(const std::string& name, RegistryDataType type,
                        const std::string& data) = 0;
  // False when there was no such value or it could not be deleted.
  virtual bool DeleteValue(const std::string& name) = 0;
  // The names of the sub-keys and of the values, in the store's order; the default value, when
  // set, is listed with the empty name.
  virtual std::vector<std::string> SubKeyNames() const = 0;
  virtual std::vector<std::string> ValueNames() const = 0;
};

class RegistryStore {
 public:
  virtual ~RegistryStore() = default;

  // Opens `path` (no leading backslash; `\`-separated; empty for `parent` or `root` itself)
  // under `parent` when given, else under `root`. With `canCreate` the key and any missing keys
  // above it are created. Full access unless `readOnly`: a key the user may only read does not
  // open with full access. Null when the key does not exist (and is not to be created) or the
  // access is refused.
  virtual std::unique_ptr<RegistryKey> Open(RegistryRoot root, const RegistryKey* parent,
                                            const std::string& path, bool canCreate,
                                            bool readOnly) = 0;
  // Deletes `path` (not empty) under `parent` or `root` with all its sub-keys. False when the
  // key does not exist or could not be deleted entirely; what could be deleted is gone.
  virtual bool DeleteTree(RegistryRoot root, const RegistryKey* parent,
                          const std::string& path) = 0;
};

// The key for comparing registry names (UTF-8) as Windows compares them: the letters of Basic
// Latin, Latin-1 and Cyrillic taken as their capitals (UpperCaseLetters, WinPath.h), other
// characters as they are. Two names are the same name when their keys are equal.
std::string RegistryNameKey(std::string_view name);

#ifdef _WIN32
// The Win32 registry of the process (win32/Registry.cpp).
std::shared_ptr<RegistryStore> Win32Registry();
#endif

}  // namespace platform
