#include "support/ArchiveEntries.h"

#include <stdexcept>

namespace test_support {

std::vector<std::string> EntryNames(const zlb::TZLBArchive& archive) {
  std::vector<std::string> names;
  for (int i = 0; i < archive.FileCount(); ++i) {
    zlb::TZLBFileRec record;
    archive.GetFileRec(i, record);
    names.push_back(record.FilePath.Text() + record.FileName.Text());
  }
  return names;
}

std::vector<std::string> EntryNames(const std::string& ansiName) {
  zlb::TZLBArchive archive;
  if (!archive.OpenArchive(ansiName)) throw std::invalid_argument("no archive name given");
  return EntryNames(archive);
}

}  // namespace test_support
