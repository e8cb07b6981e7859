#include "wizard/SetupTypeUnit.h"

#include <algorithm>

#include "platform/Exceptions.h"

namespace wizard {

TSetupComponentRec SetupComponents[kMaxComponents] = {};

namespace {
std::string Text(std::uint8_t length, const char* chars, std::size_t capacity) {
  return std::string(chars, std::min<std::size_t>(length, capacity));
}
}  // namespace

std::string ComponentName(const TSetupComponentRec& rec) {
  return Text(rec.NameLength, rec.Name, sizeof rec.Name);
}

std::string ComponentArchive(const TSetupComponentRec& rec) {
  return Text(rec.ArchiveLength, rec.Archive, sizeof rec.Archive);
}

bool IsChecked(const TSetupComponentRec& rec) { return rec.Checked != 0; }

void CheckComponentCount(int count, const std::string& fileName) {
  if (count > kMaxComponents)
    throw platform::Exception("Файл " + fileName + " повреждён: в нём " + std::to_string(count) +
                              " компонентов, а программа установки поддерживает не более " +
                              std::to_string(kMaxComponents) + ".");
}

void CheckComponentRecord(const TSetupComponentRec& rec, int index, const std::string& fileName) {
  const auto refuse = [&](const char* field, int length, std::size_t capacity) {
    throw platform::Exception("Файл " + fileName + " повреждён: у компонента " +
                              std::to_string(index + 1) + " длина поля " + field + " равна " +
                              std::to_string(length) + ", а допускается не более " +
                              std::to_string(capacity) + ".");
  };
  if (rec.NameLength > sizeof rec.Name) refuse("Name", rec.NameLength, sizeof rec.Name);
  if (rec.ArchiveLength > sizeof rec.Archive)
    refuse("Archive", rec.ArchiveLength, sizeof rec.Archive);
}

}  // namespace wizard
