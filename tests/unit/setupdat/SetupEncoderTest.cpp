// The encoder of setup.dat's bytes: the readers' events of a hand-laid file, fed to the encoders,
// give back the same bytes; what the format cannot hold is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/Exceptions.h"
#include "setupdat/SettingsWalk.h"
#include "setupdat/SetupHead.h"
#include "setupdat/SetupEncoder.h"
#include "support/Bytes.h"
#include "support/ExpectError.h"

namespace {

using setupdat::BlockField;
using setupdat::ParamField;
using setupdat::Ports;
using setupdat::Section;
using setupdat::SettingsEncoder;
using setupdat::SetupBytes;
using test_support::CountedString;
using test_support::CountedStrings;
using test_support::ExpectError;
using test_support::FixedString;
using test_support::Int32Bytes;

std::string Record(const std::string& name, char checked, std::int32_t size,
                   const std::string& archive) {
  return FixedString(name, 40) + checked + std::string(2, '\0') + Int32Bytes(size) +
         FixedString(archive, 8) + std::string(3, '\0');
}

TEST(SetupEncoder, ReadersEventsWrittenBackGiveTheSameFile) {
  std::string bytes = Int32Bytes(-30001) + '\x02';
  bytes += Record(test_support::Repeated("Ж", 40), '\x02', INT32_MAX, "12345678");
  bytes += Record("", '\0', -1, "");
  bytes += '\x03';  // values
  bytes += '\xFF' + CountedString("");
  bytes += '\x02' + CountedString("Флаг") + '\x80';
  bytes += '\x00' + CountedStrings({std::string(255, 'x'), ""});
  bytes += '\x01' + CountedString("Макс") + Int32Bytes(INT32_MAX);  // port types
  bytes += CountedString("") + '\x00';                               // palette
  bytes += '\x02' + CountedStrings({"Пустой", "", "", ""}) + '\x00';  // short blocks
  bytes += CountedStrings({"Два", "h", "t", "i"}) + '\x02';
  for (int j = 0; j < 2; ++j) bytes += CountedStrings({"a", "b", "c", "d", "e"});
  bytes += '\x01' + CountedStrings({"Голый", "", "", ""});            // full blocks
  bytes += Int32Bytes(INT32_MIN) + Int32Bytes(0) + CountedString("") + Int32Bytes(-1) + '\xFF';
  bytes += CountedStrings({"", "", "", "", ""});
  bytes += '\xFF' + CountedStrings({"1 1 ", "0 0 ", "0"});            // inputs
  bytes += '\x00';                                                    // outputs
  bytes += '\x0B';
  for (int j = 0; j < 11; ++j)
    bytes += CountedStrings({"П", "", "", "", ""}) + Int32Bytes(j) + Int32Bytes(-j) +
             Int32Bytes(INT32_MIN);
  bytes += '\x01' + test_support::CountedBytes("undefined \x98 byte");      // libraries
  bytes += '\x02' + CountedStrings({"", "", "manual.doc", "Руководство"});  // help files

  setupdat::MemorySource source(bytes);
  SetupBytes out;
  setupdat::HeadEncoder head(out);
  SettingsEncoder settings(out);
  setupdat::ReadSetupHead(source, head, [](const setupdat::HeadFault&) { return "refused"; });
  setupdat::WalkSettings(source, settings);

  ASSERT_EQ(source.Left(), 0u);
  EXPECT_EQ(out.Bytes(), bytes);
}

TEST(SetupEncoder, ParameterCountIsWrittenFromTheParametersOfTheBlock) {
  const auto shortBlock = [](SettingsEncoder& encoder, int parameters) {
    encoder.BeginSection(Section::ShortBlocks);
    encoder.SectionCount(Section::ShortBlocks, 1);
    encoder.BeginBlock(Section::ShortBlocks, 0, "Б");
    for (BlockField field : {BlockField::Default, BlockField::Title, BlockField::Image})
      encoder.BlockText(field, "");
    encoder.EndBlockFields();
    for (Ports ports : {Ports::Inputs, Ports::Outputs}) {
      encoder.BeginPorts(ports);
      encoder.EndPorts();
    }
    encoder.BeginParameters();
    for (int j = 0; j < parameters; ++j) {
      encoder.BeginParameter(j);
      encoder.ParamText(ParamField::Default, "p");
      encoder.EndParameter();
    }
    encoder.EndBlock(0, 1);
    encoder.EndSection(Section::ShortBlocks);
  };
  const std::string head = '\x01' + CountedStrings({"Б", "", "", ""});
  for (const int parameters : {0, 255}) {
    SCOPED_TRACE(parameters);
    SetupBytes out;
    SettingsEncoder encoder(out);
    shortBlock(encoder, parameters);
    std::string expected = head + static_cast<char>(parameters);
    for (int j = 0; j < parameters; ++j) expected += CountedString("p");
    EXPECT_EQ(out.Bytes(), expected);
  }
  SetupBytes out;
  SettingsEncoder encoder(out);
  ExpectError<platform::Exception>([&] { shortBlock(encoder, 256); },
                                   "short block 1 parameters has 256 entries, at most 255 fit");
}

TEST(SetupEncoder, RefusesAnEntryTheReaderWouldReadDifferently) {
  SetupBytes out;
  SettingsEncoder encoder(out);
  encoder.BeginSection(Section::Values);
  encoder.SectionCount(Section::Values, 2);
  encoder.UnknownValue(3, "three");
  ExpectError<platform::Exception>(
      [&] { encoder.UnknownValue(setupdat::kValueInt, "one"); },
      "value 2 has type 1 and no value, an entry of that type carries one");
  ExpectError<platform::Exception>([&] { encoder.SectionCount(Section::Libraries, 256); },
                                   "the library list has 256 entries, at most 255 fit");
}

TEST(SetupEncoder, ComponentRecordHasZerosWhereItsTextsEnd) {
  const setupdat::TSetupComponentRec rec =
      setupdat::MakeComponentRecord(0, "Имя", 3, -2, "arc");
  SetupBytes out;
  setupdat::HeadEncoder(out).Component(0, rec);
  EXPECT_EQ(out.Bytes(), Record("Имя", '\x03', -2, "arc"));
  ExpectError<platform::Exception>(
      [] { setupdat::MakeComponentRecord(2, "a", 1, 0, "123456789"); },
      "component 3 archive is 9 characters long, at most 8 fit");
}

}  // namespace
