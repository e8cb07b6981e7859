// The Win32 registry as a RegistryStore, through the wide functions: names are converted to
// UTF-16 and back (Utf16.h), and so is the data of a string value, so that what is stored reads
// the same on any Windows, whatever its code page. Only functions Windows Vista has are used: a
// tree is deleted key by key (RegEnumKeyExW, RegDeleteKeyW) rather than with RegDeleteTreeW.
#include <windows.h>

#include "platform/RegistryKey.h"
#include "platform/Utf16.h"

namespace platform {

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

bool IsText(RegistryDataType type) {
  return type == RegistryDataType::String || type == RegistryDataType::ExpandString;
}

// The Win32 type of a value to write; false for a type that is not written.
bool Win32Type(RegistryDataType type, DWORD& win32Type) {
  switch (type) {
    case RegistryDataType::String: win32Type = REG_SZ; return true;
    case RegistryDataType::ExpandString: win32Type = REG_EXPAND_SZ; return true;
    case RegistryDataType::Integer: win32Type = REG_DWORD; return true;
    case RegistryDataType::Binary: win32Type = REG_BINARY; return true;
    case RegistryDataType::Other: return false;
  }
  return false;
}

// The names of the sub-keys (or of the values) of `key`, by index until the list ends.
std::vector<std::string> EnumerateNames(HKEY key, bool values) {
  std::vector<std::string> names;
  DWORD maxKeyName = 0;
  DWORD maxValueName = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, &maxKeyName, nullptr, nullptr,
                       &maxValueName, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
    return names;
  std::wstring buffer;
  for (DWORD index = 0;; ++index) {
    // The longest name may grow while the names are listed; a name too long is asked again.
    DWORD capacity = (values ? maxValueName : maxKeyName) + 1;
    LONG result;
    DWORD length;
    for (;;) {
      buffer.assign(capacity, L'\0');
      length = capacity;
      result = values ? RegEnumValueW(key, index, buffer.data(), &length, nullptr, nullptr,
                                      nullptr, nullptr)
                      : RegEnumKeyExW(key, index, buffer.data(), &length, nullptr, nullptr,
                                      nullptr, nullptr);
      if (result != ERROR_MORE_DATA || capacity > 65536) break;
      capacity *= 2;
    }
    if (result != ERROR_SUCCESS) break;
    names.push_back(Narrow(std::wstring_view(buffer.data(), length)));
  }
  return names;
}

class Win32Key : public RegistryKey {
 public:
  Win32Key(HKEY key, bool readOnly) : key_(key), readOnly_(readOnly) {}
  ~Win32Key() override { RegCloseKey(key_); }
  Win32Key(const Win32Key&) = delete;
  Win32Key& operator=(const Win32Key&) = delete;

  HKEY Handle() const { return key_; }

  RegistryValue Query(const std::string& name) const override {
    RegistryValue value;
    DWORD type = 0;
    DWORD size = 0;
    const std::wstring wideName = Wide(name);
    LONG result = RegQueryValueExW(key_, wideName.c_str(), nullptr, &type, nullptr, &size);
    if (result == ERROR_FILE_NOT_FOUND) return value;
    value.Exists = true;
    if (result != ERROR_SUCCESS) return value;
    value.Type = DataType(type);
    // The value may grow between the two calls; ask again with the size reported then.
    for (int attempt = 0; attempt < 3; ++attempt) {
      value.Data.resize(size);
      result = RegQueryValueExW(key_, wideName.c_str(), nullptr, &type,
                                reinterpret_cast<BYTE*>(value.Data.data()), &size);
      if (result != ERROR_MORE_DATA) break;
    }
    if (result != ERROR_SUCCESS) return value;
    value.Data.resize(size);
    value.Type = DataType(type);
    // A string's UTF-16 units (an odd last byte is no character), as the program's text.
    if (IsText(value.Type)) {
      std::wstring wide(size / sizeof(wchar_t), L'\0');
      value.Data.copy(reinterpret_cast<char*>(wide.data()), wide.size() * sizeof(wchar_t));
      value.Data = Narrow(wide);
    }
    value.Readable = true;
    return value;
  }

  bool SetValue(const std::string& name, RegistryDataType type,
                const std::string& data) override {
    DWORD win32Type;
    if (readOnly_ || !Win32Type(type, win32Type)) return false;
    // A string goes as the UTF-16 form of its text, its terminating zero included.
    const std::wstring wide = IsText(type) ? Wide(data) : std::wstring();
    const void* bytes = IsText(type) ? static_cast<const void*>(wide.data()) : data.data();
    const std::uint64_t size = IsText(type) ? wide.size() * sizeof(wchar_t) : data.size();
    if (!FitsRegistryValue(size)) return false;
    return RegSetValueExW(key_, Wide(name).c_str(), 0, win32Type,
                          static_cast<const BYTE*>(bytes),
                          static_cast<DWORD>(size)) == ERROR_SUCCESS;
  }

  bool DeleteValue(const std::string& name) override {
    return !readOnly_ && RegDeleteValueW(key_, Wide(name).c_str()) == ERROR_SUCCESS;
  }

  std::vector<std::string> SubKeyNames() const override { return EnumerateNames(key_, false); }
  std::vector<std::string> ValueNames() const override { return EnumerateNames(key_, true); }

 private:
  HKEY key_;
  bool readOnly_;
};

// Deletes the sub-keys of `parent`'s sub-key `name`, then that key.
bool DeleteSubtree(HKEY parent, const std::string& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(parent, Wide(name).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  bool whole = true;
  // All names first: deleting while listing by index would skip keys.
  for (const std::string& child : EnumerateNames(key, false))
    whole = DeleteSubtree(key, child) && whole;
  RegCloseKey(key);
  return RegDeleteKeyW(parent, Wide(name).c_str()) == ERROR_SUCCESS && whole;
}

class Win32Store : public RegistryStore {
 public:
  std::unique_ptr<RegistryKey> Open(RegistryRoot root, const RegistryKey* parent,
                                    const std::string& path, bool canCreate,
                                    bool readOnly) override {
    const HKEY base = BaseOf(root, parent);
    if (!base) return nullptr;
    // Full access, as the installer asks for: a key the user may only read does not open.
    const REGSAM access = readOnly ? KEY_READ : KEY_ALL_ACCESS;
    HKEY key = nullptr;
    LONG result;
    if (canCreate) {
      result = RegCreateKeyExW(base, Wide(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               access, nullptr, &key, nullptr);
    } else {
      result = RegOpenKeyExW(base, Wide(path).c_str(), 0, access, &key);
    }
    if (result != ERROR_SUCCESS) return nullptr;
    return std::make_unique<Win32Key>(key, readOnly);
  }

  bool DeleteTree(RegistryRoot root, const RegistryKey* parent,
                  const std::string& path) override {
    const HKEY base = BaseOf(root, parent);
    std::string trimmed = path;
    while (!trimmed.empty() && trimmed.back() == '\\') trimmed.pop_back();
    if (!base || trimmed.empty()) return false;
    // RegDeleteKeyW takes the key's parent and its name.
    const std::size_t split = trimmed.rfind('\\');
    if (split == std::string::npos) return DeleteSubtree(base, trimmed);
    HKEY above = nullptr;
    if (RegOpenKeyExW(base, Wide(trimmed.substr(0, split)).c_str(), 0, KEY_READ, &above) !=
        ERROR_SUCCESS)
      return false;
    const bool deleted = DeleteSubtree(above, trimmed.substr(split + 1));
    RegCloseKey(above);
    return deleted;
  }

 private:
  static HKEY BaseOf(RegistryRoot root, const RegistryKey* parent) {
    if (!parent) return RootHandle(root);
    const auto* key = dynamic_cast<const Win32Key*>(parent);
    return key ? key->Handle() : nullptr;
  }
};

}  // namespace

std::shared_ptr<RegistryStore> Win32Registry() {
  static const std::shared_ptr<RegistryStore> store = std::make_shared<Win32Store>();
  return store;
}

}  // namespace platform
