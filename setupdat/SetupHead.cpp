#include "setupdat/SetupHead.h"

#include "platform/Exceptions.h"

namespace setupdat {

namespace {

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

}  // namespace

void ReadSetupHead(platform::UntypedFile& file, const std::string& fileName,
                   SetupHeadVisitor& visitor) {
  std::int32_t modification = 0;
  file.BlockRead(&modification, sizeof modification);
  visitor.Modification(modification);
  std::uint8_t count = 0;
  file.BlockRead(&count, sizeof count);
  CheckComponentCount(count, fileName);
  for (int i = 0; i < count; ++i) {
    TSetupComponentRec rec;
    file.BlockRead(&rec, sizeof rec);
    CheckComponentRecord(rec, i, fileName);
    visitor.Component(i, rec);
  }
}

}  // namespace setupdat
