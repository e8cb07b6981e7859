#pragma once
// How the settings phase opens its keys.

#include <string>

#include "platform/Registry.h"

namespace config {

// Opens `key` (absolute), creating it, as the current key. The key current before is closed
// first, also when the open fails: the values that follow then fail with "Failed to set data for
// '%s'" instead of landing in the key that happened to be open.
inline void OpenCreating(platform::TRegistry& registry, const std::string& key) {
  registry.CloseKey();
  registry.OpenKey(key, /*canCreate=*/true);
}

}  // namespace config
