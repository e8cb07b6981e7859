// The Win32 registry behind TRegistry.
#include <windows.h>

#include "platform/RegistryKey.h"

namespace platform {

struct TRegistry::Key::Handle {
  HKEY key = nullptr;
  ~Handle() {
    if (key) RegCloseKey(key);
  }
};

namespace {

HKEY RootHandle(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    case RegistryRoot::CurrentUser: return HKEY_CURRENT_USER;
    case RegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    case RegistryRoot::Users: return HKEY_USERS;
    case RegistryRoot::CurrentConfig: return HKEY_CURRENT_CONFIG;
  }
  return HKEY_CURRENT_USER;
}

RegistryDataType DataType(DWORD type) {
  switch (type) {
    case REG_SZ: return RegistryDataType::String;
    case REG_EXPAND_SZ: return RegistryDataType::ExpandString;
    case REG_DWORD: return RegistryDataType::Integer;
    case REG_BINARY: return RegistryDataType::Binary;
    default: return RegistryDataType::Other;
  }
}

}  // namespace

TRegistry::Key::Key(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
TRegistry::Key::~Key() = default;

std::unique_ptr<TRegistry::Key> TRegistry::Key::Open(RegistryRoot root, const Key* parent,
                                                     const std::string& path, bool canCreate,
                                                     bool readOnly) {
  const HKEY base = parent ? parent->handle_->key : RootHandle(root);
  // Full access, as the installer asks for: a key the user may only read does not open.
  const REGSAM access = readOnly ? KEY_READ : KEY_ALL_ACCESS;
  auto handle = std::make_unique<Handle>();
  LONG result;
  if (canCreate) {
    result = RegCreateKeyExA(base, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                             nullptr, &handle->key, nullptr);
  } else {
    result = RegOpenKeyExA(base, path.c_str(), 0, access, &handle->key);
  }
  if (result != ERROR_SUCCESS) return nullptr;
  return std::unique_ptr<Key>(new Key(std::move(handle)));
}

RegistryValue TRegistry::Key::Query(const std::string& name) const {
  RegistryValue value;
  DWORD type = 0;
  DWORD size = 0;
  LONG result = RegQueryValueExA(handle_->key, name.c_str(), nullptr, &type, nullptr, &size);
  if (result == ERROR_FILE_NOT_FOUND) return value;
  value.Exists = true;
  if (result != ERROR_SUCCESS) return value;
  value.Type = DataType(type);
  // The value may grow between the two calls; ask again with the size reported then.
  for (int attempt = 0; attempt < 3; ++attempt) {
    value.Data.resize(size);
    result = RegQueryValueExA(handle_->key, name.c_str(), nullptr, &type,
                              reinterpret_cast<BYTE*>(value.Data.data()), &size);
    if (result != ERROR_MORE_DATA) break;
  }
  if (result != ERROR_SUCCESS) return value;
  value.Data.resize(size);
  value.Type = DataType(type);
  value.Readable = true;
  return value;
}

}  // namespace platform
