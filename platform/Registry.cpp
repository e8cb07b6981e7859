#include "platform/Registry.h"

#include "platform/Exceptions.h"
#include "platform/RegistryKey.h"

namespace platform {

namespace {

std::string JoinKeyPath(const std::string& first, const std::string& second) {
  if (first.empty()) return second;
  if (second.empty()) return first;
  return first + "\\" + second;
}

std::string WithoutOuterBackslashes(std::string path) {
  while (!path.empty() && path.front() == '\\') path.erase(0, 1);
  while (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

void WriteValue(RegistryKey* key, const std::string& name, RegistryDataType type,
                const std::string& data) {
  if (!key || !key->SetValue(name, type, data)) throw ERegistryException::SetDataFailed(name);
}

std::string DwordBytes(std::uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

}  // namespace

std::shared_ptr<RegistryStore> SystemRegistry() {
#ifdef _WIN32
  return Win32Registry();
#else
  static const std::shared_ptr<RegistryStore> store = MakeMemoryRegistry();
  return store;
#endif
}

TRegistry::TRegistry() : TRegistry(SystemRegistry()) {}

TRegistry::TRegistry(std::shared_ptr<RegistryStore> store, std::string baseKey)
    : store_(std::move(store)), baseKey_(WithoutOuterBackslashes(std::move(baseKey))) {}

TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(RegistryRoot root) {
  CloseKey();
  root_ = root;
}

TRegistry::Location TRegistry::Locate(const std::string& key) const {
  // "\A\B" is absolute under the root; "A\B" is relative to the current key, if any. The base
  // key stands in for the root.
  const bool relative = key.empty() || key.front() != '\\';
  const std::string path = relative ? key : key.substr(1);
  Location location;
  if (relative && current_) {
    location.Parent = current_.get();
    location.Path = path;
    location.ShownPath = JoinKeyPath(currentPath_, path);
  } else {
    location.Path = JoinKeyPath(baseKey_, path);
    location.ShownPath = path;
  }
  return location;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  return Open(key, canCreate, /*readOnly=*/false);
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
  return Open(key, /*canCreate=*/false, /*readOnly=*/true);
}

bool TRegistry::Open(const std::string& key, bool canCreate, bool readOnly) {
  Location location = Locate(key);
  std::unique_ptr<RegistryKey> opened =
      store_->Open(root_, location.Parent, location.Path, canCreate, readOnly);
  if (!opened) return false;
  current_ = std::move(opened);
  currentPath_ = std::move(location.ShownPath);
  return true;
}

void TRegistry::CloseKey() {
  current_.reset();
  currentPath_.clear();
}

bool TRegistry::HasCurrentKey() const { return current_ != nullptr; }

bool TRegistry::KeyExists(const std::string& key) {
  const Location location = Locate(key);
  return store_->Open(root_, location.Parent, location.Path, /*canCreate=*/false,
                      /*readOnly=*/true) != nullptr;
}

bool TRegistry::DeleteKey(const std::string& key) {
  // The root, the base key and the current key itself are not deleted through a path that
  // names no key below them.
  if (WithoutOuterBackslashes(key).empty()) return false;
  const Location location = Locate(key);
  return store_->DeleteTree(root_, location.Parent, location.Path);
}

std::vector<std::string> TRegistry::GetKeyNames() const {
  return current_ ? current_->SubKeyNames() : std::vector<std::string>{};
}

std::vector<std::string> TRegistry::GetValueNames() const {
  return current_ ? current_->ValueNames() : std::vector<std::string>{};
}

void TRegistry::WriteString(const std::string& name, const std::string& text) {
  // Stored with its terminating zero, as the Win32 registry keeps a REG_SZ.
  WriteValue(current_.get(), name, RegistryDataType::String, text + '\0');
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value) {
  WriteValue(current_.get(), name, RegistryDataType::Integer,
             DwordBytes(static_cast<std::uint32_t>(value)));
}

void TRegistry::WriteFlag(const std::string& name, std::uint8_t flag) {
  WriteValue(current_.get(), name, RegistryDataType::Integer, DwordBytes(flag & 0x7F));
}

bool TRegistry::DeleteValue(const std::string& name) {
  return current_ && current_->DeleteValue(name);
}

bool TRegistry::ValueExists(const std::string& name) const {
  return current_ && current_->Query(name).Exists;
}

std::int32_t TRegistry::ReadInteger(const std::string& name) const {
  if (!current_) throw ERegistryException::GetDataFailed(name);
  const RegistryValue value = current_->Query(name);
  if (!value.Exists || !value.Readable) throw ERegistryException::GetDataFailed(name);
  if (value.Type != RegistryDataType::Integer) throw ERegistryException::InvalidDataType(name);
  if (value.Data.size() != 4) throw ERegistryException::GetDataFailed(name);
  std::uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(value.Data[i]);
  return static_cast<std::int32_t>(bits);
}

std::string TRegistry::ReadString(const std::string& name) const {
  if (!current_) throw ERegistryException::GetDataFailed(name);
  const RegistryValue value = current_->Query(name);
  if (!value.Exists) return {};
  if (!value.Readable) throw ERegistryException::GetDataFailed(name);
  if (value.Type != RegistryDataType::String && value.Type != RegistryDataType::ExpandString)
    throw ERegistryException::InvalidDataType(name);
  // The stored text ends with its terminating zero (usually); the value is what comes before.
  const std::string& data = value.Data;
  return data.substr(0, data.find('\0'));
}

}  // namespace platform
