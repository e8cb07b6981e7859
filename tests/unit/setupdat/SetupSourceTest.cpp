// The three encodings read from memory and from the open file, and how each source reports a
// file that ends inside a field.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SettingsEvents.h"
#include "platform/FileStream.h"
#include "setupdat/SettingsWalk.h"
#include "setupdat/SetupSource.h"
#include "support/Bytes.h"
#include "support/EventLog.h"
#include "support/ExpectError.h"
#include "support/ScratchFolderTest.h"

namespace {

using setupdat::MemorySource;
using setupdat::ReadSetupByte;
using setupdat::ReadSetupInt;
using setupdat::ReadSetupString;
using test_support::CountedString;
using test_support::ExpectError;
using test_support::ExpectInOutError;
using test_support::Int32Bytes;

TEST(SetupSource, ReadsTheEncodingsAndExactlyTheirBytes) {
  const std::string longest = test_support::Repeated("Ж", 255);
  const std::string bytes = CountedString(longest) + CountedString("") + Int32Bytes(INT32_MIN) +
                            std::string("\x04\x03\x02\x01", 4) + "\xFE" + "rest";
  MemorySource source(bytes);

  EXPECT_EQ(ReadSetupString(source), longest);
  EXPECT_EQ(source.Offset(), 256u);  // a length of 255: the length byte and 255 characters
  EXPECT_EQ(ReadSetupString(source), "");
  EXPECT_EQ(source.Offset(), 257u);  // a length of 0: the length byte only
  EXPECT_EQ(ReadSetupInt(source), INT32_MIN);
  EXPECT_EQ(ReadSetupInt(source), 0x01020304);  // lowest byte first
  EXPECT_EQ(ReadSetupByte(source), 0xFE);       // unsigned
  EXPECT_EQ(source.Left(), 4u);
}

TEST(SetupSource, MemoryNamesTheFileSizeAndTheFieldWhereItEnds) {
  const struct {
    std::string Bytes;
    std::function<void(MemorySource&)> Read;
    const char* Message;
  } cases[] = {
      {"", [](MemorySource& s) { ReadSetupByte(s, "the count"); },
       "setup.dat ends at offset 0 inside the count"},
      {"123", [](MemorySource& s) { ReadSetupInt(s, "the version number"); },
       "setup.dat ends at offset 3 inside the version number"},
      {"\x03" "ab", [](MemorySource& s) { ReadSetupString(s, "library 2"); },
       "setup.dat ends at offset 3 inside library 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    MemorySource source(c.Bytes);
    ExpectError<platform::Exception>([&] { c.Read(source); }, c.Message);
  }
}

class FileSourceTest : public test_support::ScratchFolderTest {
 protected:
  void Open(const std::string& bytes) {
    test_support::WriteWholeFile(PlatformPath("setup.dat"), bytes);
    file_.ResetReadOnly(PlatformPath("setup.dat"));
  }
  void TearDown() override {
    if (file_.IsOpen()) file_.Close();
  }
  platform::UntypedFile file_;
};

TEST_F(FileSourceTest, ReadsOnFromWhereTheFileStandsAndEndsWithTheRunTimesError) {
  Open("skip" + Int32Bytes(-5) + CountedString("ok") + "\x05" "abc");
  file_.Seek(4);
  setupdat::FileSource source(file_);

  EXPECT_EQ(ReadSetupInt(source), -5);
  EXPECT_EQ(ReadSetupString(source), "ok");
  ExpectInOutError([&] { ReadSetupString(source, "a name"); }, 100, "Read beyond end of file");
}

TEST_F(FileSourceTest, WalkCutShortDeliversWhatWasReadThenTheRunTimesError) {
  // Values: one string entry whose text is cut off.
  Open(std::string("\x01\x00", 2) + CountedString("Язык") + "\x07" "Рус");
  setupdat::FileSource source(file_);
  test_support::EventLog log;
  setupdat_test::SettingsRecorder recorder(log);

  ExpectInOutError([&] { setupdat::WalkSettings(source, recorder); }, 100,
                   "Read beyond end of file");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"begin Values", "count Values 1"}));
}

}  // namespace
