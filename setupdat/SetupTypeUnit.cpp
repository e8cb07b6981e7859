#include "setupdat/SetupTypeUnit.h"

#include <algorithm>

#include "platform/CodePage.h"

namespace setupdat {

namespace {
std::string Text(std::uint8_t length, const char* chars, std::size_t capacity) {
  return platform::AnsiToUtf8(std::string_view(chars, std::min<std::size_t>(length, capacity)));
}
}  // namespace

std::string ComponentName(const TSetupComponentRec& rec) {
  return Text(rec.NameLength, rec.Name, sizeof rec.Name);
}

std::string ComponentArchive(const TSetupComponentRec& rec) {
  return Text(rec.ArchiveLength, rec.Archive, sizeof rec.Archive);
}

bool IsChecked(const TSetupComponentRec& rec) { return rec.Checked != 0; }

std::int32_t AddSize(std::int32_t total, std::int32_t size) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(total) +
                                   static_cast<std::uint32_t>(size));
}

}  // namespace setupdat
