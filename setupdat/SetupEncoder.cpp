#include "setupdat/SetupEncoder.h"

#include <cstring>
#include <optional>

#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "setupdat/FieldNames.h"

namespace setupdat {

namespace {

using names::Numbered;

// The text (UTF-8) in the file's code page, checked against the field's capacity in characters.
std::string FittingText(std::string_view text, std::size_t capacity, const std::string& what) {
  const std::optional<std::string> bytes = platform::Utf8ToAnsi(text);
  if (!bytes) throw platform::Exception(what + " cannot be written in code page 1251");
  if (bytes->size() > capacity)
    throw platform::Exception(what + " is " + std::to_string(bytes->size()) +
                              " characters long, at most " + std::to_string(capacity) + " fit");
  return *bytes;
}

// A fixed text field: the length byte, then the characters; the rest of the field stays as it is.
void PutFixedText(std::uint8_t& length, char* chars, std::string_view text) {
  length = static_cast<std::uint8_t>(text.size());
  if (!text.empty()) std::memcpy(chars, text.data(), text.size());
}

}  // namespace

void SetupBytes::Int32(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(bits >> shift));
}

void SetupBytes::String(std::string_view text, const std::string& what) {
  const std::string bytes = FittingText(text, kMaxStringLength, what);
  Byte(static_cast<std::uint8_t>(bytes.size()));
  bytes_ += bytes;
}

void SetupBytes::Count(std::size_t size, const std::string& what) {
  if (size > kMaxCount)
    throw platform::Exception(what + " has " + std::to_string(size) + " entries, at most " +
                              std::to_string(kMaxCount) + " fit");
  Byte(static_cast<std::uint8_t>(size));
}

void SetupBytes::Flag(std::int32_t flag, const std::string& what) {
  if (flag < 0 || flag > 255)
    throw platform::Exception(what + " is a flag of " + std::to_string(flag) +
                              ", a flag is a byte 0..255");
  Byte(static_cast<std::uint8_t>(flag));
}

void SetupBytes::Raw(const void* bytes, std::size_t count) {
  bytes_.append(static_cast<const char*>(bytes), count);
}

TSetupComponentRec MakeComponentRecord(int index, std::string_view name, std::uint8_t checked,
                                       std::int32_t size, std::string_view archive) {
  const std::string what = Numbered("component", index);
  const std::string nameBytes = FittingText(name, kComponentNameCapacity, what + " name");
  const std::string archiveBytes = FittingText(archive, kArchiveNameCapacity, what + " archive");
  TSetupComponentRec rec{};
  PutFixedText(rec.NameLength, rec.Name, nameBytes);
  rec.Checked = checked;
  rec.Size = size;
  PutFixedText(rec.ArchiveLength, rec.Archive, archiveBytes);
  return rec;
}

void HeadEncoder::ComponentCount(int count) {
  if (count < 0 || count > kMaxComponents)
    throw platform::Exception("there are " + std::to_string(count) + " components, at most " +
                              std::to_string(kMaxComponents) + " are supported");
  out_.Byte(static_cast<std::uint8_t>(count));
}

void SettingsEncoder::BeginSection(Section section) {
  section_ = section;
  entry_ = 0;
}

void SettingsEncoder::SectionCount(Section section, int count) {
  if (count < 0)
    throw platform::Exception(names::SectionTitle(section) + " has a negative count");
  out_.Count(static_cast<std::size_t>(count), names::SectionTitle(section));
}

std::string SettingsEncoder::Value(const char* suffix) const {
  return Numbered("value", entry_) + suffix;
}

void SettingsEncoder::StringValue(const std::string& name, const std::string& text) {
  out_.Byte(kValueString);
  out_.String(name, Value(" name"));
  out_.String(text, Value());
  ++entry_;
}

void SettingsEncoder::IntValue(const std::string& name, std::int32_t value) {
  out_.Byte(kValueInt);
  out_.String(name, Value(" name"));
  out_.Int32(value);
  ++entry_;
}

void SettingsEncoder::FlagValue(const std::string& name, std::uint8_t flag) {
  out_.Byte(kValueFlag);
  out_.String(name, Value(" name"));
  out_.Byte(flag);
  ++entry_;
}

void SettingsEncoder::UnknownValue(std::uint8_t type, const std::string& name) {
  if (type == kValueString || type == kValueInt || type == kValueFlag)
    throw platform::Exception(Value() + " has type " + std::to_string(type) +
                              " and no value, an entry of that type carries one");
  out_.Byte(type);
  out_.String(name, Value(" name"));
  ++entry_;
}

void SettingsEncoder::PortType(const std::string& name, std::int32_t value) {
  out_.String(name, Numbered("port type", entry_));
  out_.Int32(value);
  ++entry_;
}

void SettingsEncoder::PaletteDefault(const std::string& text) {
  out_.String(text, "the palette default");
}

void SettingsEncoder::PaletteEntry(const std::string& name, const std::string& value) {
  const std::string what = Numbered("palette entry", entry_);
  out_.String(name, what + " name");
  out_.String(value, what);
  ++entry_;
}

void SettingsEncoder::BeginBlock(Section section, int index, const std::string& name) {
  section_ = section;
  block_ = index;
  out_.String(name, names::BlockTitle(section_, block_) + " name");
}

void SettingsEncoder::BlockText(BlockField field, const std::string& text) {
  out_.String(text, names::BlockTitle(section_, block_) + RowOf(field).Suffix);
}

void SettingsEncoder::BlockNumber(BlockField, std::int32_t value) { out_.Int32(value); }

void SettingsEncoder::BlockFlag(BlockField, std::uint8_t flag) { out_.Byte(flag); }

void SettingsEncoder::BeginPorts(Ports ports) { ports_ = ports; }

void SettingsEncoder::PortCount(std::uint8_t count) { out_.Byte(count); }

void SettingsEncoder::PortText(PortField, const std::string& text) {
  out_.String(text, names::BlockTitle(section_, block_) + names::PortsSuffix(ports_));
}

void SettingsEncoder::BeginParameters() {
  parameterCountAt_ = out_.Size();
  parameters_ = 0;
  out_.Byte(0);  // set by EndBlock
}

void SettingsEncoder::BeginParameter(int index) {
  parameter_ = index;
  ++parameters_;
}

std::string SettingsEncoder::Parameter() const {
  return names::BlockTitle(section_, block_) + " " + Numbered("parameter", parameter_);
}

void SettingsEncoder::ParamText(ParamField field, const std::string& text) {
  out_.String(text, Parameter() + RowOf(field).Suffix);
}

void SettingsEncoder::ParamNumber(ParamField, std::int32_t value) { out_.Int32(value); }

void SettingsEncoder::EndBlock(int, int) {
  if (parameters_ > kMaxCount)
    throw platform::Exception(names::BlockTitle(section_, block_) + " parameters has " +
                              std::to_string(parameters_) + " entries, at most " +
                              std::to_string(kMaxCount) + " fit");
  out_.PutByte(parameterCountAt_, static_cast<std::uint8_t>(parameters_));
}

void SettingsEncoder::Library(int index, int, const std::string& module) {
  out_.String(module, Numbered("library", index));
}

void SettingsEncoder::HelpFile(const HelpFileEntry& entry) {
  const std::string what = Numbered("help file", entry_);
  for (const auto& row : kHelpFileFields) out_.Value(row, entry[row.Id], what);
  ++entry_;
}

}  // namespace setupdat
