#include "EntryTwins.h"

#include <map>

#include "archive/EntryName.h"

namespace distkit {

std::vector<EntryTwin> FindEntryTwins(const std::vector<std::string>& entryNames) {
  std::vector<EntryTwin> twins;
  std::map<std::string, int> first;  // Windows name -> its first entry
  for (int i = 0; i < static_cast<int>(entryNames.size()); ++i) {
    const auto [place, added] = first.emplace(zlb::WindowsNameKey(entryNames[i]), i);
    if (!added) twins.push_back({place->second, i});
  }
  return twins;
}

std::string TwinText(const EntryTwin& twin, const std::vector<std::string>& entryNames) {
  return "entries " + std::to_string(twin.First) + " (" + entryNames[twin.First] + ") and " +
         std::to_string(twin.Later) + " (" + entryNames[twin.Later] +
         ") are one file on Windows, where the later replaces the earlier";
}

}  // namespace distkit
