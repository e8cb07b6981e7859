#pragma once
// The registry class of the program, shaped like the run time's TRegistry: choose a root key,
// open one key by path (it becomes the current key), read its values, close it. Key paths with a
// leading backslash are absolute under the root; others are relative to the current key when one
// is open. Failures to read a value raise ERegistryException with the value's name.
//
// The class is the same on every platform; where the keys live is the store's business
// (platform/RegistryKey.h): the Win32 registry, or an in-memory tree (platform/MemoryRegistry.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class RegistryRoot {
  ClassesRoot,
  CurrentUser,
  LocalMachine,
  Users,
  CurrentConfig,
};

// Where keys live, and one open key (platform/RegistryKey.h).
class RegistryStore;
class RegistryKey;

// The system's registry: the Win32 registry on Windows; elsewhere one in-memory tree shared by
// the whole process.
std::shared_ptr<RegistryStore> SystemRegistry();
// A new, empty in-memory registry.
std::shared_ptr<RegistryStore> MakeMemoryRegistry();

class TRegistry {
 public:
  // On the system's registry, without a base key.
  TRegistry();
  // On `store`; `baseKey` (no leading backslash; empty for none) is put before every path.
  explicit TRegistry(std::shared_ptr<RegistryStore> store, std::string baseKey = {});
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  // Changing the root closes the current key. The root is HKEY_CURRENT_USER at first.
  void SetRootKey(RegistryRoot root);
  RegistryRoot RootKey() const { return root_; }

  // Opens `key` with full (read and write) access, creating it when `canCreate` is set, and
  // makes it the current key. Returns false when it cannot be opened, for instance because the
  // user may only read it; the current key is then left as it was.
  bool OpenKey(const std::string& key, bool canCreate);
  // Opens an existing key for reading only.
  bool OpenKeyReadOnly(const std::string& key);
  // Closes the current key, if one is open.
  void CloseKey();
  bool HasCurrentKey() const;
  // The path of the current key under the root, without a leading backslash.
  const std::string& CurrentPath() const { return currentPath_; }

  // Whether `key` (absolute, or relative to the current key) exists; the current key stays.
  bool KeyExists(const std::string& key);
  // Deletes `key` (absolute, or relative to the current key) with all its sub-keys, at any depth.
  // Returns false when it could not be deleted entirely.
  bool DeleteKey(const std::string& key);
  // The names of the current key's sub-keys and values, in the store's order.
  std::vector<std::string> GetKeyNames() const;
  std::vector<std::string> GetValueNames() const;

  // Writes into the current key; the empty name is the key's default value. A failed write, or
  // a write while no key is current, raises "Failed to set data for '%s'".
  void WriteString(const std::string& name, const std::string& text);   // REG_SZ
  void WriteInteger(const std::string& name, std::int32_t value);       // REG_DWORD
  // A flag byte as a REG_DWORD: the byte with its top bit cleared (0 gives 0, 1 gives 1).
  void WriteFlag(const std::string& name, std::uint8_t flag);
  // Deletes a value of the current key; false when there was none.
  bool DeleteValue(const std::string& name);

  bool ValueExists(const std::string& name) const;
  // A REG_DWORD value of the current key; raises "Invalid data type for '%s'" for another type
  // and "Failed to get data for '%s'" when the value is missing or cannot be read.
  std::int32_t ReadInteger(const std::string& name) const;
  // The text of a string value (REG_SZ or REG_EXPAND_SZ); empty when the value does not exist.
  // Raises "Invalid data type for '%s'" for a value of another type and "Failed to get data for
  // '%s'" when the value cannot be read.
  std::string ReadString(const std::string& name) const;

 private:
  // Where `key` is: the key to open it under (null: the root) and its path there, with the base
  // key put before a path that does not start from the current key.
  struct Location {
    const RegistryKey* Parent = nullptr;
    std::string Path;      // as the store takes it
    std::string ShownPath; // under the root without the base key, as CurrentPath() gives it
  };
  Location Locate(const std::string& key) const;
  bool Open(const std::string& key, bool canCreate, bool readOnly);

  std::shared_ptr<RegistryStore> store_;
  std::string baseKey_;
  RegistryRoot root_ = RegistryRoot::CurrentUser;
  std::unique_ptr<RegistryKey> current_;
  std::string currentPath_;
};

}  // namespace platform
