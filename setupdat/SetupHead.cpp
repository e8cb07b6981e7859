#include "setupdat/SetupHead.h"

#include <bit>
#include <cstring>

#include "platform/Exceptions.h"

namespace setupdat {

// A record is kept in memory exactly as it lies in the file, its Int32 included.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr std::size_t kTableOffset = 5;  // after the version number and the count

HeadFault LengthFault(HeadFault::Kind kind, int index, std::uint8_t length, std::size_t capacity,
                      std::size_t fieldOffset) {
  return {kind, index, length, static_cast<int>(capacity),
          kTableOffset + sizeof(TSetupComponentRec) * static_cast<std::size_t>(index) + fieldOffset};
}

TSetupComponentRec ReadComponentRecord(SetupSource& source, int index) {
  const std::string what = "component " + std::to_string(index + 1);
  unsigned char raw[sizeof(TSetupComponentRec)];
  const auto field = [&](std::size_t from, std::size_t to, const std::string& name) {
    source.Read(raw + from, to - from, name.c_str());
  };
  field(offsetof(TSetupComponentRec, NameLength), offsetof(TSetupComponentRec, Checked),
        what + " name");
  field(offsetof(TSetupComponentRec, Checked), offsetof(TSetupComponentRec, Size), what);
  field(offsetof(TSetupComponentRec, Size), offsetof(TSetupComponentRec, ArchiveLength),
        what + " size");
  field(offsetof(TSetupComponentRec, ArchiveLength), offsetof(TSetupComponentRec, Fill),
        what + " archive");
  field(offsetof(TSetupComponentRec, Fill), sizeof raw, what);
  TSetupComponentRec rec;
  std::memcpy(&rec, raw, sizeof rec);
  return rec;
}

std::string InstallerMessage(const HeadFault& fault, const std::string& fileName) {
  const std::string file = "Файл " + fileName + " повреждён: ";
  if (fault.What == HeadFault::Kind::ComponentCount)
    return file + "в нём " + std::to_string(fault.Value) +
           " компонентов, а программа установки поддерживает не более " +
           std::to_string(fault.Limit) + ".";
  const char* field = fault.What == HeadFault::Kind::NameLength ? "Name" : "Archive";
  return file + "у компонента " + std::to_string(fault.Component + 1) + " длина поля " + field +
         " равна " + std::to_string(fault.Value) + ", а допускается не более " +
         std::to_string(fault.Limit) + ".";
}

}  // namespace

void ReadSetupHead(SetupSource& source, SetupHeadVisitor& visitor,
                   const HeadFaultMessage& message) {
  visitor.Modification(ReadSetupInt(source, "the version number"));
  const std::uint8_t count = ReadSetupByte(source, "the component count");
  if (count > kMaxComponents)
    throw platform::Exception(
        message({HeadFault::Kind::ComponentCount, 0, count, kMaxComponents, kTableOffset - 1}));
  visitor.ComponentCount(count);
  for (int i = 0; i < count; ++i) {
    const TSetupComponentRec rec = ReadComponentRecord(source, i);
    if (rec.NameLength > kComponentNameCapacity)
      throw platform::Exception(message(LengthFault(HeadFault::Kind::NameLength, i, rec.NameLength,
                                                    kComponentNameCapacity,
                                                    offsetof(TSetupComponentRec, NameLength))));
    if (rec.ArchiveLength > kArchiveNameCapacity)
      throw platform::Exception(
          message(LengthFault(HeadFault::Kind::ArchiveLength, i, rec.ArchiveLength,
                              kArchiveNameCapacity, offsetof(TSetupComponentRec, ArchiveLength))));
    visitor.Component(i, rec);
  }
}

void ReadSetupHead(platform::UntypedFile& file, const std::string& fileName,
                   SetupHeadVisitor& visitor) {
  FileSource source(file);
  ReadSetupHead(source, visitor,
                [&](const HeadFault& fault) { return InstallerMessage(fault, fileName); });
}

}  // namespace setupdat
