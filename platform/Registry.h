#pragma once
// The registry class of the program, shaped like the run time's TRegistry: choose a root key,
// open one key by path (it becomes the current key), read its values, close it. Key paths with a
// leading backslash are absolute under the root; others are relative to the current key when one
// is open. Failures to read a value raise ERegistryException with the value's name.
//
// The class is the same on every platform; where the keys live is the backend's business (the
// Win32 registry on Windows).

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

enum class RegistryRoot {
  ClassesRoot,
  CurrentUser,
  LocalMachine,
  Users,
  CurrentConfig,
};

class TRegistry {
 public:
  TRegistry();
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

  bool ValueExists(const std::string& name) const;
  // The text of a string value (REG_SZ or REG_EXPAND_SZ); empty when the value does not exist.
  // Raises "Invalid data type for '%s'" for a value of another type and "Failed to get data for
  // '%s'" when the value cannot be read.
  std::string ReadString(const std::string& name) const;

 private:
  // The backend's handle of one open key (platform/RegistryKey.h).
  class Key;
  bool Open(const std::string& key, bool canCreate, bool readOnly);

  RegistryRoot root_ = RegistryRoot::CurrentUser;
  std::unique_ptr<Key> current_;
  std::string currentPath_;
};

}  // namespace platform
