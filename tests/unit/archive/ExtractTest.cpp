// TZLBArchive's behaviour as its users see it: events and their order, progress percentages,
// where files land, replacing, failures and the state they leave, lookups by name.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "archive/ZLIBArchive.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "support/ArchiveEvents.h"
#include "support/Bytes.h"
#include "support/EventLog.h"
#include "support/ExpectError.h"
#include "support/ScratchFolder.h"

namespace archive_test {
namespace {

using namespace test_support;

const char* const kNotOpen = "Архив не открыт";
const char* const kOutOfRange = "Индекс за границами";

std::string Extracting(const std::string& name) { return "Распаковывается " + name; }

std::string Numbered(std::string stem, int i) { return stem += std::to_string(i); }

using ExtractTest = ArchiveFolderTest;

TEST_F(ExtractTest, OpenAndExtractFireTheirEventsInOrder) {
  const std::string name = MakeArchive(
      "a.zlb", {{"", "a.txt", SampleBytes(5000, 1)}, {"\\Bin\\", "empty.txt", ""}});
  zlb::TZLBArchive archive;
  archive.ExtractWithPath = true;
  archive.CheckCRC = true;
  EventLog log;
  RecordEvents(archive, log);
  // The events name the record they are about; handlers may look it up while ExtractAll runs,
  // as the installer's does.
  archive.OnFileBeingExtracted = [&](const std::string& file, int index) {
    log.Add("being " + file + " #" + std::to_string(index));
  };
  archive.OnFileExtracted = [&](const std::string& file, int index) {
    zlb::TZLBFileRec record;
    archive.GetFileRec(index, record);
    log.Add("extracted " + file + " #" + std::to_string(index) + " " +
            std::to_string(record.FileSize));
  };

  ASSERT_TRUE(archive.OpenArchive(name));
  archive.ExtractAll(PlatformPath("out\\"));

  const std::vector<std::string> expected = {
      "progress  0",  // the implied CloseArchive
      "progress Extracting archive registry 100",
      "opened",
      "progress " + name + " 0",
      "being " + PlatformPath("out\\a.txt") + " #0",
      "progress " + Extracting("a.txt") + " 82",
      "progress " + Extracting("a.txt") + " 100",
      "extracted " + PlatformPath("out\\a.txt") + " #0 5000",
      "being " + PlatformPath("out\\\\Bin\\empty.txt") + " #1",
      "extracted " + PlatformPath("out\\\\Bin\\empty.txt") + " #1 0",
      "progress " + name + " 0",
  };
  EXPECT_EQ(log.Lines(), expected);
  EXPECT_EQ(ReadWholeFile(PlatformPath("out\\a.txt")), SampleBytes(5000, 1));
  EXPECT_TRUE(platform::FileExists(PlatformPath("out\\Bin\\empty.txt")));
  EXPECT_EQ(ReadWholeFile(PlatformPath("out\\Bin\\empty.txt")), "");
}

TEST_F(ExtractTest, CompressedDirectoryReportsOneStepPer4096Bytes) {
  std::vector<Entry> entries;
  for (int i = 0; i < 20; ++i) entries.push_back({"", Numbered("f", i), ""});
  const std::string name = MakeArchive("a.zlb", entries);  // 20 x 532 = 10640 bytes
  zlb::TZLBArchive archive;
  EventLog log;
  RecordEvents(archive, log);
  archive.OpenArchive(name);
  EXPECT_EQ(ProgressPercentages(log, "Extracting archive registry"),
            (std::vector<int>{38, 77, 100}));
}

struct PercentCase {
  int Size;
  bool Stored;
};

class ExtractPercentTest : public ArchiveFolderTest,
                           public ::testing::WithParamInterface<PercentCase> {};

// What a step-by-step copy reports: one step per 4096 bytes, done / size x 100 rounded half
// to even.
std::vector<int> StepPercentages(int size) {
  std::vector<int> result;
  for (int done = 0; done < size;) {
    done += std::min(4096, size - done);
    result.push_back(static_cast<int>(std::nearbyint(100.0 * done / size)));
  }
  return result;
}

TEST_P(ExtractPercentTest, ReportsOneRoundedPercentagePerStep) {
  const PercentCase c = GetParam();
  zlb::WriteOptions options;
  options.Store = c.Stored;
  const std::string data = SampleBytes(static_cast<std::size_t>(c.Size), 3, true);
  const std::string name = MakeArchive("a.zlb", {{"", "x.bin", data}}, options);
  zlb::TZLBArchive archive;
  archive.CheckCRC = true;
  EventLog log;
  RecordEvents(archive, log);
  archive.OpenArchive(name);
  archive.ExtractAll(PlatformPath("out\\"));

  const std::vector<int> reported = ProgressPercentages(log, Extracting("x.bin"));
  if (c.Size == 32768) {
    EXPECT_EQ(reported, (std::vector<int>{12, 25, 38, 50, 62, 75, 88, 100}));
  }
  if (c.Size == 10000) {
    EXPECT_EQ(reported, (std::vector<int>{41, 82, 100}));
  }
  EXPECT_EQ(reported, StepPercentages(c.Size));
  EXPECT_EQ(ReadWholeFile(PlatformPath("out\\x.bin")), data);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ExtractPercentTest,
                         ::testing::Values(PercentCase{32768, false}, PercentCase{32768, true},
                                           PercentCase{10000, false}, PercentCase{10000, true},
                                           PercentCase{1, false}, PercentCase{4096, true},
                                           PercentCase{0, false}, PercentCase{700001, false},
                                           PercentCase{700001, true}));

TEST_F(ExtractTest, FilePathAndExtractWithPathDecideTheFolder) {
  const std::string name =
      MakeArchive("a.zlb", {{"\\Bin\\", "x.exe", "x"}, {"Doc\\Sub\\", "y.txt", "y"}});
  zlb::TZLBArchive archive;
  EventLog log;
  RecordEvents(archive, log);
  archive.OpenArchive(name);

  archive.ExtractWithPath = true;
  archive.ExtractAll(PlatformPath("prog\\"));
  EXPECT_EQ(ReadWholeFile(PlatformPath("prog\\Bin\\x.exe")), "x");
  EXPECT_EQ(ReadWholeFile(PlatformPath("prog\\Doc\\Sub\\y.txt")), "y");
  // The events join dest, FilePath and FileName as they stand.
  EXPECT_TRUE(log.Contains("being " + PlatformPath("prog\\\\Bin\\x.exe")));

  archive.ExtractWithPath = false;
  log.Clear();
  archive.ExtractAll(PlatformPath("flat\\"));
  EXPECT_EQ(ReadWholeFile(PlatformPath("flat\\x.exe")), "x");
  EXPECT_EQ(ReadWholeFile(PlatformPath("flat\\y.txt")), "y");
  EXPECT_TRUE(log.Contains("extracted " + PlatformPath("flat\\Doc\\Sub\\y.txt")));

#ifndef _WIN32
  // A dest that starts with two backslashes (a network path on Windows) keeps them while the
  // doubled backslash after it goes: the files go to the share, not to a folder of the current
  // drive. (Here `\\` and an absolute POSIX name are the same folder: "//tmp" is "/tmp".)
  archive.ExtractWithPath = true;
  archive.ExtractAll("\\" + PlatformPath("net\\"));
  std::vector<std::string> targets;
  archive.OnReplaceFile = [&](const std::string& target, bool&) { targets.push_back(target); };
  archive.ExtractAll("\\" + PlatformPath("net\\"));
  EXPECT_EQ(targets, (std::vector<std::string>{"\\" + PlatformPath("net\\Bin\\x.exe"),
                                               "\\" + PlatformPath("net\\Doc\\Sub\\y.txt")}));
  EXPECT_EQ(ReadWholeFile(PlatformPath("net\\Bin\\x.exe")), "x");
#endif
}

TEST_F(ExtractTest, ExistingFilesAreReplacedUnlessTheHandlerSaysNo) {
  const std::string name = MakeArchive("a.zlb", {{"", "a.txt", "new"}});
  zlb::TZLBArchive archive;
  archive.OpenArchive(name);
  WriteWholeFile(PlatformPath("a.txt"), "old");
  archive.ExtractAll(PlatformPath(""));  // no handler: overwritten
  EXPECT_EQ(ReadWholeFile(PlatformPath("a.txt")), "new");

  EventLog log;
  RecordEvents(archive, log);
  for (bool answer : {false, true}) {
    WriteWholeFile(PlatformPath("a.txt"), "old");
    log.Clear();
    archive.OnReplaceFile = [&](const std::string& file, bool& replace) {
      log.Add("replace " + file + (replace ? " true" : " false"));
      replace = answer;
    };
    archive.ExtractAll(PlatformPath(""));
    EXPECT_EQ(ReadWholeFile(PlatformPath("a.txt")), answer ? "new" : "old");
    std::vector<std::string> expected = {"being " + PlatformPath("a.txt"),
                                         "replace " + PlatformPath("a.txt") + " false"};
    if (answer) {
      expected.push_back("progress " + Extracting("a.txt") + " 100");
      expected.push_back("extracted " + PlatformPath("a.txt"));
    }
    expected.push_back("progress " + name + " 0");
    EXPECT_EQ(log.Lines(), expected);
  }
}

// Byte offset of record `index`'s field at `fieldOffset` in an archive with a plain directory.
std::size_t RecordField(const std::string& archive, int index, std::size_t fieldOffset) {
  const std::int32_t dirOffset = Int32At(archive, archive.size() - 36 + 16);
  return static_cast<std::size_t>(dirOffset) + static_cast<std::size_t>(index) * 532 + fieldOffset;
}

TEST_F(ExtractTest, CrcMismatchFailsThatEntryAndKeepsWhatWasWritten) {
  std::vector<Entry> entries;
  for (int i = 0; i < 5; ++i) entries.push_back({"", Numbered("f", i), SampleBytes(100, i)});
  zlb::WriteOptions options;
  options.CompressDirectory = false;
  const std::string name = MakeArchive("a.zlb", entries, options);
  std::string bytes = ReadWholeFile(name);
  bytes[RecordField(bytes, 3, 524)] ^= 0x01;  // FileCRC of the fourth entry
  Reseal(bytes);
  WriteWholeFile(name, bytes);

  zlb::TZLBArchive archive;
  archive.CheckCRC = true;
  EventLog log;
  RecordEvents(archive, log);
  archive.OpenArchive(name);
  log.Clear();
  ExpectError<platform::Exception>([&] { archive.ExtractAll(PlatformPath("out\\")); },
                                   "Файл (3) поврежден");
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(ReadWholeFile(PlatformPath("out\\f" + std::to_string(i))), SampleBytes(100, i));
  EXPECT_FALSE(platform::FileExists(PlatformPath("out\\f4")));
  const std::vector<std::string> tail(log.Lines().end() - 3, log.Lines().end());
  EXPECT_EQ(tail, (std::vector<std::string>{"being " + PlatformPath("out\\f3"),
                                            "progress " + Extracting("f3") + " 100",
                                            "progress " + name + " 0"}));
  EXPECT_EQ(archive.FileCount(), 5);  // still open

  archive.CheckCRC = false;
  archive.ExtractAll(PlatformPath("unchecked\\"));
  EXPECT_EQ(ReadWholeFile(PlatformPath("unchecked\\f4")), SampleBytes(100, 4));
}

TEST_F(ExtractTest, FoldersAndFilesThatCannotBeMadeFailWithTheirMessages) {
  const std::string name = MakeArchive("a.zlb", {{"", "a.txt", "a"}, {"blocker\\", "b.txt", "b"}});
  zlb::TZLBArchive archive;
  archive.ExtractWithPath = true;
  archive.OpenArchive(name);
  platform::ForceDirectories(PlatformPath("out"));
  WriteWholeFile(PlatformPath("out\\blocker"), "a file where a folder should go");
  ExpectError<platform::Exception>([&] { archive.ExtractAll(PlatformPath("out\\")); },
                                   "Unable to create destination path");
  EXPECT_EQ(ReadWholeFile(PlatformPath("out\\a.txt")), "a");
  EXPECT_EQ(archive.FileCount(), 2);

  platform::ForceDirectories(PlatformPath("dir\\a.txt"));  // a folder where the file should go
  ExpectError<platform::EFCreateError>([&] { archive.ExtractAll(PlatformPath("dir\\")); },
                                       "Cannot create file " + PlatformPath("dir\\a.txt"));
}

TEST_F(ExtractTest, AFolderRemovedBetweenEntriesIsMadeAgain) {
  const std::string name = MakeArchive("a.zlb", {{"Bin\\", "a.txt", "a"}, {"Bin\\", "b.txt", "b"}});
  zlb::TZLBArchive archive;
  archive.ExtractWithPath = true;
  archive.OnFileExtracted = [&](const std::string& file, int) {
    if (file == PlatformPath("out\\Bin\\a.txt"))
      std::filesystem::remove_all(NativeRoot() / "out" / "Bin");
  };
  archive.OpenArchive(name);
  archive.ExtractAll(PlatformPath("out\\"));
  EXPECT_FALSE(platform::FileExists(PlatformPath("out\\Bin\\a.txt")));
  EXPECT_EQ(ReadWholeFile(PlatformPath("out\\Bin\\b.txt")), "b");
}

// A failure inside a large block leaves on disk exactly the steps reported before it, as a
// copy of 4096 bytes at a time would.
TEST_F(ExtractTest, FailureMidEntryLeavesTheStepsReportedBeforeIt) {
  for (bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "stored" : "compressed");
    zlb::WriteOptions options;
    options.Store = stored;
    const std::string data = SampleBytes(20000, 5);
    const std::string name = MakeArchive("a.zlb", {{"", "x.bin", data}}, options);
    zlb::TZLBArchive archive;
    int steps = 0;
    archive.OnProgress = [&](const std::string& msg, int) {
      if (msg == Extracting("x.bin") && ++steps == 3) throw std::runtime_error("handler fails");
    };
    archive.OpenArchive(name);
    ExpectError<platform::Exception>([&] { archive.ExtractAll(PlatformPath("out\\")); },
                                     "Файл (0) поврежден");
    EXPECT_EQ(ReadWholeFile(PlatformPath("out\\x.bin")), data.substr(0, 8192));
  }

  // A compressed entry of 700000 bytes whose stream is cut after about half its length.
  const std::string data = SampleBytes(700000, 6);
  const std::string stream = Deflate(data, 1).substr(0, 350000);
  WriteWholeFile(PlatformPath("cut.zlb"),
                 Sealed(stream + RecordBytes("x.bin", "", 700000, 0, Crc(data), 0), 1,
                        static_cast<std::int32_t>(stream.size()), 0));
  zlb::TZLBArchive archive;
  EventLog log;
  RecordEvents(archive, log);
  archive.OpenArchive(PlatformPath("cut.zlb"));
  ExpectError<platform::Exception>([&] { archive.ExtractAll(PlatformPath("cut\\")); },
                                   "Файл (0) поврежден");
  const std::size_t reported = ProgressPercentages(log, Extracting("x.bin")).size();
  EXPECT_GT(reported, 64u);  // more than one block arrived
  EXPECT_EQ(ReadWholeFile(PlatformPath("cut\\x.bin")), data.substr(0, reported * 4096));
}

TEST_F(ExtractTest, StateFollowsEachOutcome) {
  const std::string name = MakeArchive("a.zlb", {{"", "a.txt", "a"}});
  zlb::TZLBArchive archive;
  EventLog log;
  RecordEvents(archive, log);

  // Closed: every query fails.
  ExpectError<platform::Exception>([&] { archive.FileCount(); }, kNotOpen);
  ExpectError<platform::Exception>([&] { archive.IndexOfFile("a.txt"); }, kNotOpen);
  ExpectError<platform::Exception>([&] { archive.ExtractAll(PlatformPath("out\\")); }, kNotOpen);
  zlb::TZLBFileRec record;
  ExpectError<platform::Exception>([&] { archive.GetFileRec(0, record); }, kOutOfRange);

  // An empty name: false, closed, one report of the implied close.
  EXPECT_FALSE(archive.OpenArchive(""));
  EXPECT_EQ(archive.ArchiveName(), "");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"progress  0"}));

  // A missing file keeps the name: open with no records; extracting cannot open it.
  ExpectError<platform::Exception>([&] { archive.OpenArchive(PlatformPath("missing.zlb")); },
                                   "Не найден файл архива");
  EXPECT_EQ(archive.ArchiveName(), PlatformPath("missing.zlb"));
  EXPECT_EQ(archive.FileCount(), 0);
  log.Clear();
  ExpectError<platform::Exception>([&] { archive.ExtractAll(PlatformPath("out\\")); },
                                   "Невозможно открыть файл (" + PlatformPath("missing.zlb") + ")");
  EXPECT_TRUE(log.Lines().empty());  // no report of the idle phase

  // Open: indexes outside the records fail.
  archive.OpenArchive(name);
  ExpectError<platform::Exception>([&] { archive.GetFileRec(-1, record); }, kOutOfRange);
  ExpectError<platform::Exception>([&] { archive.GetFileRec(1, record); }, kOutOfRange);
  archive.GetFileRec(0, record);
  EXPECT_EQ(record.FileName.Text(), "a.txt");

  // The archive vanishes between the calls: ExtractAll fails and the state stays.
  std::filesystem::remove(NativeRoot() / "a.zlb");
  ExpectError<platform::Exception>([&] { archive.ExtractAll(PlatformPath("out\\")); },
                                   "Невозможно открыть файл (" + name + ")");
  EXPECT_EQ(archive.FileCount(), 1);

  // A failing OnArchiveOpened handler fails the open and leaves the component closed.
  MakeArchive("a.zlb", {{"", "a.txt", "a"}});
  archive.OnArchiveOpened = [](zlb::TZLBArchive&) { throw std::runtime_error("handler fails"); };
  ExpectError<platform::Exception>([&] { archive.OpenArchive(name); },
      "Невозможно прочитать список файлов в архиве");
  EXPECT_EQ(archive.ArchiveName(), "");
}

TEST_F(ExtractTest, EmptyArchiveOpensAndExtractsNothing) {
  const std::string name = MakeArchive("a.zlb", {});
  zlb::TZLBArchive archive;
  EventLog log;
  RecordEvents(archive, log);
  ASSERT_TRUE(archive.OpenArchive(name));
  EXPECT_EQ(archive.FileCount(), 0);
  log.Clear();
  archive.ExtractAll(PlatformPath("out\\"));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"progress " + name + " 0"}));
  EXPECT_FALSE(platform::DirectoryExists(PlatformPath("out")));
}

TEST_F(ExtractTest, DestroyingAnOpenComponentReportsNothing) {
  const std::string name = MakeArchive("a.zlb", {{"", "a.txt", "a"}});
  EventLog log;
  {
    zlb::TZLBArchive archive;
    RecordEvents(archive, log);
    archive.OpenArchive(name);
    log.Clear();
  }
  EXPECT_TRUE(log.Lines().empty());
}

struct LookupCase {
  const char* Name;
  bool SavePaths;
  int Index;
};

TEST_F(ExtractTest, IndexOfFileIgnoresTheCaseOfLatinLettersOnly) {
  const std::string archiveName = MakeArchive("a.zlb", {{"\\Bin\\", "Lirk.exe", ""},
                                                        {"Doc\\", "Отчёт.txt", ""},
                                                        {"", "readme.txt", ""},
                                                        {"\\Prog\\Bin\\", "x.exe", ""}});
  zlb::TZLBArchive archive;
  archive.OpenArchive(archiveName);
  const LookupCase cases[] = {
      {"\\Bin\\Lirk.exe", false, 0},
      {"\\bin\\LIRK.EXE", false, 0},
      {"Bin\\Lirk.exe", false, -1},
      {"doc\\Отчёт.TXT", false, 1},
      {"Doc\\ОТЧЁТ.txt", false, -1},
      {"README.TXT", false, 2},
      {"C:\\Prog\\Bin\\x.exe", false, -1},
      {"C:\\Prog\\Bin\\x.exe", true, 3},
      {"C:readme.txt", false, -1},
      {"C:readme.txt", true, 2},
      {"\\Bin\\Lirk.exe", true, 0},
      {"Lirk.exe", false, -1},
  };
  for (const LookupCase& c : cases) {
    archive.SavePaths = c.SavePaths;
    EXPECT_EQ(archive.IndexOfFile(c.Name), c.Index) << c.Name << " SavePaths " << c.SavePaths;
  }
}

}  // namespace
}  // namespace archive_test
