#include "platform/MemoryRegistry.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/WinPath.h"

namespace platform {

// Registry names take letter case as file names do.
std::string RegistryNameKey(std::string_view name) { return UpperCaseLetters(name); }

struct MemoryRegistry::Node {
  struct Value {
    std::string Name;
    RegistryDataType Type;
    std::string Data;
  };

  std::string name;
  std::weak_ptr<Node> parent;
  std::vector<std::shared_ptr<Node>> children;  // in the order they were made
  std::vector<Value> values;                    // in the order they were first written
  bool isProtected = false;
  bool deleted = false;

  std::shared_ptr<Node> Child(const std::string& childName) const {
    const std::string key = RegistryNameKey(childName);
    for (const auto& child : children)
      if (RegistryNameKey(child->name) == key) return child;
    return nullptr;
  }

  std::vector<Value>::iterator FindValue(const std::string& valueName) {
    const std::string key = RegistryNameKey(valueName);
    for (auto it = values.begin(); it != values.end(); ++it)
      if (RegistryNameKey(it->Name) == key) return it;
    return values.end();
  }

  // Whether the key may be changed: it still exists, and neither it nor a key above it is
  // protected.
  bool Writable() const {
    if (deleted) return false;
    for (const Node* node = this; node;) {
      if (node->isProtected) return false;
      const std::shared_ptr<Node> up = node->parent.lock();
      node = up.get();
    }
    return true;
  }
};

struct MemoryRegistry::State {
  std::mutex mutex;
  std::map<RegistryRoot, std::shared_ptr<Node>> roots;

  std::shared_ptr<Node> Root(RegistryRoot root) {
    std::shared_ptr<Node>& node = roots[root];
    if (!node) node = std::make_shared<Node>();
    return node;
  }
};

namespace {

using Node = MemoryRegistry::Node;
using State = MemoryRegistry::State;

std::vector<std::string> PathParts(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '\\') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

std::shared_ptr<Node> AddChild(const std::shared_ptr<Node>& parent, const std::string& name) {
  auto child = std::make_shared<Node>();
  child->name = name;
  child->parent = parent;
  parent->children.push_back(child);
  return child;
}

class MemoryKey : public RegistryKey {
 public:
  MemoryKey(std::shared_ptr<State> state, std::shared_ptr<Node> node, bool readOnly)
      : state_(std::move(state)), node_(std::move(node)), readOnly_(readOnly) {}

  const std::shared_ptr<State>& StateOf() const { return state_; }
  const std::shared_ptr<Node>& NodeOf() const { return node_; }

  RegistryValue Query(const std::string& name) const override {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    RegistryValue result;
    if (node_->deleted) return result;
    const auto it = node_->FindValue(name);
    if (it == node_->values.end()) return result;
    result.Exists = true;
    result.Readable = true;
    result.Type = it->Type;
    result.Data = it->Data;
    return result;
  }

  bool SetValue(const std::string& name, RegistryDataType type,
                const std::string& data) override {
    // The types and sizes the Win32 store can write, and no others.
    if (type == RegistryDataType::Other || !FitsRegistryValue(data.size())) return false;
    const std::lock_guard<std::mutex> lock(state_->mutex);
    if (readOnly_ || !node_->Writable()) return false;
    const auto it = node_->FindValue(name);
    if (it != node_->values.end()) {
      it->Type = type;
      it->Data = data;
    } else {
      node_->values.push_back({name, type, data});
    }
    return true;
  }

  bool DeleteValue(const std::string& name) override {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    if (readOnly_ || !node_->Writable()) return false;
    const auto it = node_->FindValue(name);
    if (it == node_->values.end()) return false;
    node_->values.erase(it);
    return true;
  }

  std::vector<std::string> SubKeyNames() const override {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    std::vector<std::string> names;
    for (const auto& child : node_->children) names.push_back(child->name);
    return names;
  }

  std::vector<std::string> ValueNames() const override {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    std::vector<std::string> names;
    for (const auto& value : node_->values) names.push_back(value.Name);
    return names;
  }

 private:
  std::shared_ptr<State> state_;
  std::shared_ptr<Node> node_;
  bool readOnly_;
};

// The key `path` leads to from `start`, or null. With `canCreate` missing keys are made where
// their parent may be written.
std::shared_ptr<Node> Walk(std::shared_ptr<Node> node, const std::string& path, bool canCreate) {
  if (node->deleted) return nullptr;
  for (const std::string& part : PathParts(path)) {
    std::shared_ptr<Node> child = node->Child(part);
    if (!child) {
      if (!canCreate || !node->Writable()) return nullptr;
      child = AddChild(node, part);
    }
    node = std::move(child);
  }
  return node;
}

// Deletes the sub-keys of `node`, then `node` itself; a protected key stays, and so does every
// key above it.
bool DeleteSubtree(const std::shared_ptr<Node>& node) {
  bool whole = true;
  const std::vector<std::shared_ptr<Node>> children = node->children;
  for (const auto& child : children) whole = DeleteSubtree(child) && whole;
  if (!whole || !node->Writable()) return false;
  if (const std::shared_ptr<Node> parent = node->parent.lock()) {
    auto& siblings = parent->children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
      if (*it == node) {
        siblings.erase(it);
        break;
      }
    }
  }
  node->deleted = true;
  node->values.clear();
  return true;
}

}  // namespace

MemoryRegistry::MemoryRegistry() : state_(std::make_shared<State>()) {}
MemoryRegistry::~MemoryRegistry() = default;

void MemoryRegistry::ProtectKey(RegistryRoot root, const std::string& path) {
  const std::lock_guard<std::mutex> lock(state_->mutex);
  std::shared_ptr<Node> node = state_->Root(root);
  for (const std::string& part : PathParts(path)) {
    std::shared_ptr<Node> child = node->Child(part);
    node = child ? std::move(child) : AddChild(node, part);
  }
  node->isProtected = true;
}

namespace {
// The node of `parent` when it is a key of this store's `state`.
std::shared_ptr<Node> NodeOf(const RegistryKey* parent, const std::shared_ptr<State>& state) {
  const auto* key = dynamic_cast<const MemoryKey*>(parent);
  if (!key || key->StateOf() != state) return nullptr;
  return key->NodeOf();
}
}  // namespace

std::unique_ptr<RegistryKey> MemoryRegistry::Open(RegistryRoot root, const RegistryKey* parent,
                                                  const std::string& path, bool canCreate,
                                                  bool readOnly) {
  const std::lock_guard<std::mutex> lock(state_->mutex);
  std::shared_ptr<Node> start = parent ? NodeOf(parent, state_) : state_->Root(root);
  if (!start) return nullptr;
  std::shared_ptr<Node> node = Walk(std::move(start), path, canCreate);
  if (!node) return nullptr;
  // Full access is refused where the key may only be read.
  if (!readOnly && !node->Writable()) return nullptr;
  return std::make_unique<MemoryKey>(state_, std::move(node), readOnly);
}

bool MemoryRegistry::DeleteTree(RegistryRoot root, const RegistryKey* parent,
                                const std::string& path) {
  if (PathParts(path).empty()) return false;
  const std::lock_guard<std::mutex> lock(state_->mutex);
  std::shared_ptr<Node> start = parent ? NodeOf(parent, state_) : state_->Root(root);
  if (!start) return false;
  const std::shared_ptr<Node> node = Walk(std::move(start), path, /*canCreate=*/false);
  return node && DeleteSubtree(node);
}

std::shared_ptr<RegistryStore> MakeMemoryRegistry() { return std::make_shared<MemoryRegistry>(); }

}  // namespace platform
