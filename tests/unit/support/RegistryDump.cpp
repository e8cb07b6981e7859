#include "support/RegistryDump.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/RegistryKey.h"

namespace test_support {

namespace {

using platform::RegistryDataType;
using platform::RegistryKey;
using platform::RegistryValue;

std::string Shown(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
      shown += escape;
    } else {
      shown += c;
    }
  }
  return shown;
}

// The text in quotation marks (built by appending: GCC 12 warns falsely on `"\"" + text`).
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  quoted += Shown(text);
  quoted += '"';
  return quoted;
}

std::string HexBytes(const std::string& data) {
  std::string hex;
  for (std::size_t i = 0; i < data.size(); ++i) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(data[i]));
    if (i > 0) hex += ',';
    hex += byte;
  }
  return hex;
}

// The text of a string value when its bytes have the form the registry keeps: the text and one
// terminating zero.
bool IsStoredText(const std::string& data) {
  return !data.empty() && data.find('\0') == data.size() - 1;
}

std::string DataText(const RegistryValue& value) {
  if (!value.Readable) return "unreadable";
  const std::string& data = value.Data;
  switch (value.Type) {
    case RegistryDataType::String:
      if (IsStoredText(data)) return Quoted(data.substr(0, data.size() - 1));
      return "hex(sz):" + HexBytes(data);
    case RegistryDataType::ExpandString:
      if (IsStoredText(data)) return "expand:" + Quoted(data.substr(0, data.size() - 1));
      return "hex(expand_sz):" + HexBytes(data);
    case RegistryDataType::Integer:
      if (data.size() == 4) {
        std::uint32_t bits = 0;
        for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(data[i]);
        return "dword:" + std::to_string(static_cast<std::int32_t>(bits));
      }
      return "hex(dword):" + HexBytes(data);
    case RegistryDataType::Binary:
      return "hex:" + HexBytes(data);
    case RegistryDataType::Other:
      break;
  }
  return "hex(other):" + HexBytes(data);
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string keyA = platform::RegistryNameKey(a);
    const std::string keyB = platform::RegistryNameKey(b);
    return keyA != keyB ? keyA < keyB : a < b;
  });
  return names;
}

void DumpKey(platform::RegistryStore& store, platform::RegistryRoot root, const RegistryKey& key,
             const std::string& shownPath, std::string& out) {
  out += '[';
  out += Shown(shownPath);
  out += "]\n";
  for (const std::string& name : Sorted(key.ValueNames())) {
    out += name.empty() ? std::string("@") : Quoted(name);
    out += '=';
    out += DataText(key.Query(name));
    out += '\n';
  }
  for (const std::string& name : Sorted(key.SubKeyNames())) {
    const std::unique_ptr<RegistryKey> child =
        store.Open(root, &key, name, /*canCreate=*/false, /*readOnly=*/true);
    const std::string childPath = shownPath.empty() ? name : shownPath + "\\" + name;
    if (child) {
      DumpKey(store, root, *child, childPath, out);
    } else {
      out += '[';
      out += Shown(childPath);
      out += "] unreadable\n";
    }
  }
}

std::string WithoutOuterBackslashes(std::string path) {
  while (!path.empty() && path.front() == '\\') path.erase(0, 1);
  while (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

}  // namespace

std::string DumpRegistry(const std::shared_ptr<platform::RegistryStore>& store,
                         platform::RegistryRoot root, const std::string& path,
                         const std::string& baseKey) {
  const std::string shownPath = WithoutOuterBackslashes(path);
  const std::string base = WithoutOuterBackslashes(baseKey);
  const std::string storePath =
      base.empty() ? shownPath : (shownPath.empty() ? base : base + "\\" + shownPath);
  const std::unique_ptr<RegistryKey> key =
      store->Open(root, nullptr, storePath, /*canCreate=*/false, /*readOnly=*/true);
  if (!key) return {};
  std::string out;
  DumpKey(*store, root, *key, shownPath, out);
  return out;
}

}  // namespace test_support
