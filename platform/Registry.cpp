#include "platform/Registry.h"

#include "platform/Exceptions.h"
#include "platform/RegistryKey.h"

namespace platform {

TRegistry::TRegistry() = default;
TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(RegistryRoot root) {
  CloseKey();
  root_ = root;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  return Open(key, canCreate, /*readOnly=*/false);
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
  return Open(key, /*canCreate=*/false, /*readOnly=*/true);
}

bool TRegistry::Open(const std::string& key, bool canCreate, bool readOnly) {
  // "\A\B" is absolute under the root; "A\B" is relative to the current key, if any.
  const bool relative = key.empty() || key.front() != '\\';
  const std::string path = relative ? key : key.substr(1);
  const Key* parent = relative ? current_.get() : nullptr;
  std::unique_ptr<Key> opened = Key::Open(root_, parent, path, canCreate, readOnly);
  if (!opened) return false;
  std::string openedPath = path;
  if (parent && !currentPath_.empty())
    openedPath = path.empty() ? currentPath_ : currentPath_ + "\\" + path;
  current_ = std::move(opened);
  currentPath_ = std::move(openedPath);
  return true;
}

void TRegistry::CloseKey() {
  current_.reset();
  currentPath_.clear();
}

bool TRegistry::HasCurrentKey() const { return current_ != nullptr; }

bool TRegistry::ValueExists(const std::string& name) const {
  return current_ && current_->Query(name).Exists;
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
