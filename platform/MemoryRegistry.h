#pragma once
// A registry held in memory, with the Win32 registry's rules: one tree of keys per root; key
// and value names compared without regard to case (RegistryNameKey); sub-keys and values listed
// in the order they were made; a value keeps the name it was first written with. A key that
// has been deleted stays usable as a handle only for failing: it has no values and takes none.
//
// The host's system registry is one of these (SystemRegistry()); tests make their own
// (MakeMemoryRegistry(), or this class directly to reach ProtectKey). Any number of TRegistry
// objects and threads may share one.

#include <memory>
#include <string>

#include "platform/RegistryKey.h"

namespace platform {

class MemoryRegistry : public RegistryStore {
 public:
  MemoryRegistry();
  ~MemoryRegistry() override;

  // Makes `path` under `root` (created when missing, with the keys above it) and every key below
  // it readable only, as keys the user may not write: they open for reading only, take no new
  // values or sub-keys, and are not deleted.
  void ProtectKey(RegistryRoot root, const std::string& path);

  std::unique_ptr<RegistryKey> Open(RegistryRoot root, const RegistryKey* parent,
                                    const std::string& path, bool canCreate,
                                    bool readOnly) override;
  bool DeleteTree(RegistryRoot root, const RegistryKey* parent, const std::string& path) override;

  // The tree and its lock (MemoryRegistry.cpp).
  struct Node;
  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace platform
