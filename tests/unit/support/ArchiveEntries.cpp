#include "support/ArchiveEntries.h"

#include <stdexcept>

namespace test_support {

std::vector<std::string> EntryNames(const zlb::TZLBArchive& archive) {
  std::vector<std::string> names;
  for (int i = 0; i < archive.FileCount(); ++i) names.push_back(archive.EntryName(i));
  return names;
}

std::vector<std::string> EntryNames(const std::string& fileName) {
  zlb::TZLBArchive archive;
  if (!archive.OpenArchive(fileName)) throw std::invalid_argument("no archive name given");
  return EntryNames(archive);
}

}  // namespace test_support
