// The head of setup.dat read from a table laid out byte by byte: junk after each text's length
// and in the ignored stretches, texts at their fields' capacity, a file cut short, values outside
// the format.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileStream.h"
#include "setupdat/SetupHead.h"
#include "support/Bytes.h"
#include "support/ExpectError.h"
#include "support/ScratchFolderTest.h"

namespace {

using setupdat::TSetupComponentRec;
using test_support::ExpectError;
using test_support::ExpectInOutError;
using test_support::FixedString;
using test_support::Int32Bytes;

// One 60-byte record as the format lays it out, every byte the reader must ignore set to junk:
// after the name's and the archive's characters, the two alignment bytes and the three at the end.
std::string RecordBytes(const std::string& name, std::uint8_t checked, std::int32_t size,
                        const std::string& archive) {
  std::string bytes = FixedString(name, 40, '\xA5');
  bytes += static_cast<char>(checked);
  bytes += "\x5A\xC3";  // alignment of Size
  bytes += Int32Bytes(size);
  bytes += FixedString(archive, 8, 'Z');
  bytes += "\x7F\x01\xEE";  // fills the record to 60 bytes
  return bytes;
}

std::string HeadBytes(std::int32_t modification, const std::vector<std::string>& records) {
  std::string bytes = Int32Bytes(modification);
  bytes += static_cast<char>(records.size());
  for (const std::string& record : records) bytes += record;
  return bytes;
}

struct HeadSeen {
  std::int32_t Modification = 0;
  bool ModificationSeen = false;
  std::vector<std::string> Names, Archives;
  std::vector<bool> Checked;
  std::vector<std::int32_t> Sizes;
};

struct Recorder : setupdat::SetupHeadVisitor {
  HeadSeen Seen;
  void Modification(std::int32_t modification) override {
    Seen.Modification = modification;
    Seen.ModificationSeen = true;
  }
  void Component(int index, const TSetupComponentRec& rec) override {
    EXPECT_EQ(index, static_cast<int>(Seen.Names.size()));
    Seen.Names.push_back(setupdat::ComponentName(rec));
    Seen.Archives.push_back(setupdat::ComponentArchive(rec));
    Seen.Checked.push_back(setupdat::IsChecked(rec));
    Seen.Sizes.push_back(rec.Size);
  }
};

class SetupHeadTest : public test_support::ScratchFolderTest {
 protected:
  // Writes `bytes` as setup.dat, opens it as the wizard does and reads the head into `recorder`.
  void Read(const std::string& bytes) {
    test_support::WriteWholeFile(PlatformPath("setup.dat"), bytes);
    file_.ResetReadOnly(PlatformPath("setup.dat"));
    setupdat::ReadSetupHead(file_, "setup.dat", recorder_);
  }
  platform::UntypedFile file_;
  Recorder recorder_;
  void TearDown() override {
    if (file_.IsOpen()) file_.Close();
  }
};

TEST_F(SetupHeadTest, ReadsOnlyWhatTheLengthsSayAndStopsAtTheSections) {
  const std::string name40 = test_support::Repeated("Л", 40);
  const std::string sections = "\x03\x00\x01" "after the table";
  Read(HeadBytes(-7, {RecordBytes("Программа ЛИРК 3.0", 1, 1000, "lirk"),
                      RecordBytes("Справка", 2, 2500, "help1234"),  // archive at capacity 8
                      RecordBytes(name40, 0, -5, ""),
                      RecordBytes("", 0xFF, 0x7FFFFFFF, "d")}) +
       sections);

  const HeadSeen& seen = recorder_.Seen;
  EXPECT_EQ(seen.Modification, -7);
  EXPECT_EQ(seen.Names, (std::vector<std::string>{"Программа ЛИРК 3.0", "Справка", name40, ""}));
  EXPECT_EQ(seen.Archives, (std::vector<std::string>{"lirk", "help1234", "", "d"}));
  EXPECT_EQ(seen.Checked, (std::vector<bool>{true, true, false, true}));
  EXPECT_EQ(seen.Sizes, (std::vector<std::int32_t>{1000, 2500, -5, 0x7FFFFFFF}));
  // Positioned at offset 5 + 60 * N: the next byte is the first of the settings sections.
  EXPECT_EQ(file_.FilePos(), 5 + 60 * 4);
  char next = 0;
  file_.BlockRead(&next, 1);
  EXPECT_EQ(next, '\x03');
}

TEST_F(SetupHeadTest, EmptyTableLeavesTheFileAtOffsetFive) {
  Read(HeadBytes(3, {}) + "x");
  EXPECT_EQ(recorder_.Seen.Modification, 3);
  EXPECT_TRUE(recorder_.Seen.Names.empty());
  EXPECT_EQ(file_.FilePos(), 5);
}

TEST_F(SetupHeadTest, FileCutShortKeepsWhatWasReadWhole) {
  const std::string whole =
      HeadBytes(12, {RecordBytes("Один", 1, 10, "one"), RecordBytes("Два", 1, 20, "two")});
  const struct {
    const char* What;
    std::size_t Length;
    bool ModificationSeen;
    std::size_t Records;
  } cases[] = {
      {"empty file", 0, false, 0},
      {"inside the version number", 3, false, 0},
      {"before the count", 4, true, 0},
      {"inside the first record", 5 + 59, true, 0},
      {"inside the second record", 5 + 60 + 1, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    recorder_ = {};
    if (file_.IsOpen()) file_.Close();
    ExpectInOutError([&] { Read(whole.substr(0, c.Length)); }, 100, "Read beyond end of file");
    EXPECT_EQ(recorder_.Seen.ModificationSeen, c.ModificationSeen);
    EXPECT_EQ(recorder_.Seen.Names.size(), c.Records);
  }
}

TEST_F(SetupHeadTest, ValuesOutsideTheFormatAreRefused) {
  std::string longName = RecordBytes("x", 1, 1, "a");
  longName[0] = 41;  // Name holds at most 40 characters
  std::string longArchive = RecordBytes("Архив", 1, 1, "a");
  longArchive[48] = 9;  // Archive holds at most 8
  const struct {
    const char* What;
    std::string Bytes;
    const char* Message;
    std::size_t RecordsBefore;
  } cases[] = {
      {"eleven components", HeadBytes(1, std::vector<std::string>(11, RecordBytes("x", 1, 1, "a"))),
       "Файл setup.dat повреждён: в нём 11 компонентов, а программа установки поддерживает не "
       "более 10.",
       0},
      {"name length 41", HeadBytes(1, {RecordBytes("ok", 1, 1, "a"), longName}),
       "Файл setup.dat повреждён: у компонента 2 длина поля Name равна 41, а допускается не более "
       "40.",
       1},
      {"archive length 9", HeadBytes(1, {longArchive}),
       "Файл setup.dat повреждён: у компонента 1 длина поля Archive равна 9, а допускается не "
       "более 8.",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    recorder_ = {};
    if (file_.IsOpen()) file_.Close();
    ExpectError<platform::Exception>([&] { Read(c.Bytes); }, c.Message);
    EXPECT_EQ(recorder_.Seen.Names.size(), c.RecordsBefore);
  }
}

TEST(SetupComponentRecTest, TextsAreClippedToTheirFields) {
  TSetupComponentRec rec{};
  rec.NameLength = 255;
  rec.ArchiveLength = 200;
  EXPECT_EQ(setupdat::ComponentName(rec).size(), 40u);
  EXPECT_EQ(setupdat::ComponentArchive(rec).size(), 8u);
}

}  // namespace
