// Test is extraction without output: TestEntry and TestAll checked against extraction, entry by
// entry, on archives laid out by hand with one damaged (or sound) entry per case. For each the
// test must name the damage, give exactly the message the extraction raises for that entry,
// fire the extraction's reports less those of the files written, and write nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "archive/ZLIBArchive.h"
#include "platform/Exceptions.h"
#include "support/ArchiveEvents.h"
#include "support/EventLog.h"
#include "support/ExpectError.h"
#include "support/ScratchFolder.h"

namespace archive_test {
namespace {

using namespace test_support;
using zlb::EntryDamage;

const std::string kHello = "hello hello hello hello\n";
const std::string kSecond = "the second entry, sound\n";

struct TestCase {
  const char* What;
  std::string FilePath;
  std::string FileName;
  std::string Data;  // the first entry's data, at the start of the file
  std::int32_t FileSize;
  std::int32_t DataOffset;
  std::uint8_t Stored;
  std::uint32_t FileCRC;
  EntryDamage Damage;
};

// The first entry as the case lays it out, then a sound second entry, then a plain directory.
std::string CaseArchive(const TestCase& c) {
  const std::string data = c.Data + kSecond;
  const std::string directory =
      RecordBytes(c.FileName, c.FilePath, c.FileSize, c.DataOffset, c.FileCRC, c.Stored) +
      RecordBytes("second.txt", "Bin\\", static_cast<std::int32_t>(kSecond.size()),
                  static_cast<std::int32_t>(c.Data.size()), Crc(kSecond), 1);
  return Sealed(data + directory, 2, static_cast<std::int32_t>(data.size()), 0);
}

std::vector<TestCase> Cases() {
  const std::string zlib = Deflate(kHello);
  const std::uint32_t crc = Crc(kHello);
  const auto size = static_cast<std::int32_t>(kHello.size());
  // The size of a case's archive whose first entry's data are kHello.
  const auto archiveSize = static_cast<std::int32_t>(kHello.size() + kSecond.size() + 2 * 532 + 36);
  return {
      {"sound, stored", "", "a.txt", kHello, size, 0, 1, crc, EntryDamage::None},
      {"sound, compressed", "Doc\\", "a.txt", zlib, size, 0, 0, crc, EntryDamage::None},
      {"sound, empty", "", "a.txt", "", 0, 0, 1, 0, EntryDamage::None},
      {"a zlib stream longer than FileSize", "", "a.txt", zlib, 5, 0, 0, Crc("hello"),
       EntryDamage::None},
      {"a FilePath that climbs out", "..\\", "evil.txt", kHello, size, 0, 1, crc,
       EntryDamage::UnsafeName},
      {"a FileName that climbs out", "", "..", kHello, size, 0, 1, crc, EntryDamage::UnsafeName},
      {"a device name", "", "nul.txt", kHello, size, 0, 1, crc, EntryDamage::UnsafeName},
      {"a drive in FilePath", "C:\\", "x.txt", kHello, size, 0, 1, crc, EntryDamage::UnsafeName},
      {"an unsafe name and data outside", "", "..", kHello, -1, 0, 1, crc,
       EntryDamage::UnsafeName},
      {"negative FileSize", "", "a.txt", kHello, -1, 0, 1, crc, EntryDamage::DataOutside},
      {"negative DataOffset", "", "a.txt", kHello, size, -1, 1, crc, EntryDamage::DataOutside},
      {"DataOffset past the end", "", "a.txt", kHello, size, 100000, 0, crc,
       EntryDamage::DataOutside},
      {"stored data running past the end", "", "a.txt", kHello, size, archiveSize - 10, 1, crc,
       EntryDamage::DataOutside},
      {"a zlib stream that ends early", "", "a.txt", zlib, 100, 0, 0, crc,
       EntryDamage::DataUnreadable},
      {"data that are not zlib", "", "a.txt", kHello, size, 0, 0, crc,
       EntryDamage::DataUnreadable},
      {"stored, another CRC", "", "a.txt", kHello, size, 0, 1, crc ^ 1, EntryDamage::CrcDiffers},
      {"compressed, another CRC", "", "a.txt", zlib, size, 0, 0, crc ^ 1,
       EntryDamage::CrcDiffers},
      {"empty, a CRC other than 0", "", "a.txt", "", 0, 0, 1, 1, EntryDamage::CrcDiffers},
  };
}

// The lines of the extraction's log without those about the files it wrote.
std::vector<std::string> WithoutFileEvents(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    if (line.rfind("being ", 0) != 0 && line.rfind("extracted ", 0) != 0) kept.push_back(line);
  }
  return kept;
}

using TestEntryTest = ArchiveFolderTest;

TEST_F(TestEntryTest, ReportsWhatExtractionReportsAndWritesNothing) {
  for (const TestCase& c : Cases()) {
    SCOPED_TRACE(c.What);
    std::filesystem::remove_all(NativeRoot());
    std::filesystem::create_directories(NativeRoot());
    WriteWholeFile(PlatformPath("a.zlb"), CaseArchive(c));
    zlb::TZLBArchive archive;
    archive.ExtractWithPath = true;
    archive.CheckCRC = true;
    EventLog log;
    RecordEvents(archive, log);
    ASSERT_TRUE(archive.OpenArchive(PlatformPath("a.zlb")));
    const auto before = FolderContents(NativeRoot());

    log.Clear();
    const zlb::EntryTestResult first = archive.TestEntry(0);
    const std::vector<std::string> firstEvents = log.Lines();
    const zlb::EntryTestResult second = archive.TestEntry(1);
    log.Clear();
    const zlb::EntryTestResult all = archive.TestAll();
    const std::vector<std::string> allEvents = log.Lines();
    EXPECT_EQ(FolderContents(NativeRoot()), before) << "testing wrote nothing";

    EXPECT_EQ(first.Index, 0);
    EXPECT_EQ(first.Damage, c.Damage);
    EXPECT_EQ(second.Index, 1);
    EXPECT_EQ(second.Damage, EntryDamage::None);
    EXPECT_EQ(second.Message, "");
    EXPECT_EQ(all.Index, first.Damaged() ? 0 : -1);
    EXPECT_EQ(all.Damage, first.Damage);
    EXPECT_EQ(all.Message, first.Message);

    // The same entry extracted: the message it raises, and its reports.
    log.Clear();
    std::string extractionMessage;
    try {
      archive.ExtractAll(PlatformPath("out\\"));
    } catch (const platform::Exception& e) {
      extractionMessage = e.Message();
    }
    EXPECT_EQ(first.Message, extractionMessage);
    EXPECT_EQ(allEvents, WithoutFileEvents(log.Lines()));
    // TestEntry(0) reports what the extraction reported for that entry, then the idle phase.
    const std::string idle = "progress " + PlatformPath("a.zlb") + " 0";
    std::vector<std::string> firstExtracted;
    for (const std::string& line : WithoutFileEvents(log.Lines())) {
      if (line == idle || line.find("second.txt") != std::string::npos) break;
      firstExtracted.push_back(line);
    }
    firstExtracted.push_back(idle);
    EXPECT_EQ(firstEvents, firstExtracted);
  }
}

TEST_F(TestEntryTest, CheckCRCDoesNotSwitchTheTestsCRCOff) {
  TestCase c = Cases()[0];
  c.FileCRC ^= 1;
  WriteWholeFile(PlatformPath("a.zlb"), CaseArchive(c));
  zlb::TZLBArchive archive;
  archive.CheckCRC = false;
  archive.OpenArchive(PlatformPath("a.zlb"));
  const zlb::EntryTestResult result = archive.TestEntry(0);
  EXPECT_EQ(result.Damage, EntryDamage::CrcDiffers);
  EXPECT_EQ(result.Message, "Файл (0) поврежден");
  EXPECT_NO_THROW(archive.ExtractAll(PlatformPath("out\\")));
}

TEST_F(TestEntryTest, RaisesOnlyForWhatIsNoEntrysDamage) {
  const std::string name = MakeArchive("a.zlb", {{"", "a.txt", "a"}});
  zlb::TZLBArchive archive;
  EventLog log;
  RecordEvents(archive, log);
  ExpectError<platform::Exception>([&] { archive.TestEntry(0); }, "Архив не открыт");
  ExpectError<platform::Exception>([&] { archive.TestAll(); }, "Архив не открыт");

  archive.OpenArchive(name);
  log.Clear();
  ExpectError<platform::Exception>([&] { archive.TestEntry(-1); }, "Индекс за границами");
  ExpectError<platform::Exception>([&] { archive.TestEntry(1); }, "Индекс за границами");
  EXPECT_TRUE(log.Lines().empty());

  std::filesystem::remove(NativeRoot() / "a.zlb");
  const std::string cannotOpen = "Невозможно открыть файл (" + name + ")";
  ExpectError<platform::Exception>([&] { archive.TestEntry(0); }, cannotOpen);
  ExpectError<platform::Exception>([&] { archive.TestAll(); }, cannotOpen);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(archive.FileCount(), 1);  // still open
}

TEST_F(TestEntryTest, AnEmptyArchiveTestsSound) {
  const std::string name = MakeArchive("a.zlb", {});
  zlb::TZLBArchive archive;
  EventLog log;
  RecordEvents(archive, log);
  archive.OpenArchive(name);
  log.Clear();
  const zlb::EntryTestResult all = archive.TestAll();
  EXPECT_EQ(all.Index, -1);
  EXPECT_FALSE(all.Damaged());
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"progress " + name + " 0"}));
}

}  // namespace
}  // namespace archive_test
