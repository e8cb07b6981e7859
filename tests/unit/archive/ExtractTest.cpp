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
#include "platform/FileSystem.h"
#include "platform/WinPath.h"

namespace archive_test {
namespace {

const char* const kNotOpen = "Архив не открыт";
const char* const kOutOfRange = "Индекс за границами";

std::string Extracting(const std::string& name) { return "Распаковывается " + name; }

std::string Numbered(std::string stem, int i) { return stem += std::to_string(i); }

using ExtractTest = ScratchFolderTest;

TEST_F(ExtractTest, OpenAndExtractFireTheirEventsInOrder) {
  const std::string name = MakeArchive(
      "a.zlb", {{"", "a.txt", SampleBytes(5000, 1)}, {"\\Bin\\", "empty.txt", ""}});
  zlb::TZLBArchive archive;
  archive.ExtractWithPath = true;
  archive.CheckCRC = true;
  EventLog log;
  log.Attach(archive);
  // Handlers may look records up while ExtractAll runs, as the installer's does.
  archive.OnFileExtracted = [&](const std::string& file) {
    zlb::TZLBFileRec record;
    archive.GetFileRec(archive.IndexOfFile(file.substr(Path("out\\").size())), record);
    log.lines.push_back("extracted " + file + " " + std::to_string(record.FileSize));
  };

  ASSERT_TRUE(archive.OpenArchive(name));
  archive.ExtractAll(Path("out\\"));

  const std::vector<std::string> expected = {
      "progress  0",  // the implied CloseArchive
      "progress Extracting archive registry 100",
      "opened",
      "progress " + name + " 0",
      "being " + Path("out\\a.txt"),
      "progress " + Extracting("a.txt") + " 82",
      "progress " + Extracting("a.txt") + " 100",
      "extracted " + Path("out\\a.txt") + " 5000",
      "being " + Path("out\\\\Bin\\empty.txt"),
      "extracted " + Path("out\\\\Bin\\empty.txt") + " 0",
      "progress " + name + " 0",
  };
  EXPECT_EQ(log.lines, expected);
  EXPECT_EQ(ReadWholeFile(Path("out\\a.txt")), SampleBytes(5000, 1));
  EXPECT_TRUE(platform::FileExists(Path("out\\Bin\\empty.txt")));
  EXPECT_EQ(ReadWholeFile(Path("out\\Bin\\empty.txt")), "");
}

TEST_F(ExtractTest, CompressedDirectoryReportsOneStepPer4096Bytes) {
  std::vector<Entry> entries;
  for (int i = 0; i < 20; ++i) entries.push_back({"", Numbered("f", i), ""});
  const std::string name = MakeArchive("a.zlb", entries);  // 20 x 532 = 10640 bytes
  zlb::TZLBArchive archive;
  EventLog log;
  log.Attach(archive);
  archive.OpenArchive(name);
  EXPECT_EQ(log.Percentages("Extracting archive registry"), (std::vector<int>{38, 77, 100}));
}

struct PercentCase {
  int size;
  bool stored;
};

class ExtractPercentTest : public ScratchFolderTest,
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
  options.Store = c.stored;
  const std::string data = SampleBytes(static_cast<std::size_t>(c.size), 3, true);
  const std::string name = MakeArchive("a.zlb", {{"", "x.bin", data}}, options);
  zlb::TZLBArchive archive;
  archive.CheckCRC = true;
  EventLog log;
  log.Attach(archive);
  archive.OpenArchive(name);
  archive.ExtractAll(Path("out\\"));

  const std::vector<int> reported = log.Percentages(Extracting("x.bin"));
  if (c.size == 32768) {
    EXPECT_EQ(reported, (std::vector<int>{12, 25, 38, 50, 62, 75, 88, 100}));
  }
  if (c.size == 10000) {
    EXPECT_EQ(reported, (std::vector<int>{41, 82, 100}));
  }
  EXPECT_EQ(reported, StepPercentages(c.size));
  EXPECT_EQ(ReadWholeFile(Path("out\\x.bin")), data);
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
  log.Attach(archive);
  archive.OpenArchive(name);

  archive.ExtractWithPath = true;
  archive.ExtractAll(Path("prog\\"));
  EXPECT_EQ(ReadWholeFile(Path("prog\\Bin\\x.exe")), "x");
  EXPECT_EQ(ReadWholeFile(Path("prog\\Doc\\Sub\\y.txt")), "y");
  // The events join dest, FilePath and FileName as they stand.
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "being " + Path("prog\\\\Bin\\x.exe")),
            log.lines.end());

  archive.ExtractWithPath = false;
  log.lines.clear();
  archive.ExtractAll(Path("flat\\"));
  EXPECT_EQ(ReadWholeFile(Path("flat\\x.exe")), "x");
  EXPECT_EQ(ReadWholeFile(Path("flat\\y.txt")), "y");
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(),
                      "extracted " + Path("flat\\Doc\\Sub\\y.txt")),
            log.lines.end());

#ifndef _WIN32
  // A dest that starts with two backslashes (a network path on Windows) loses one of them.
  archive.ExtractAll("\\" + Path("net\\"));
  EXPECT_EQ(ReadWholeFile(Path("net\\x.exe")), "x");
#endif
}

TEST_F(ExtractTest, ExistingFilesAreReplacedUnlessTheHandlerSaysNo) {
  const std::string name = MakeArchive("a.zlb", {{"", "a.txt", "new"}});
  zlb::TZLBArchive archive;
  archive.OpenArchive(name);
  WriteWholeFile(Path("a.txt"), "old");
  archive.ExtractAll(Path(""));  // no handler: overwritten
  EXPECT_EQ(ReadWholeFile(Path("a.txt")), "new");

  EventLog log;
  log.Attach(archive);
  for (bool answer : {false, true}) {
    WriteWholeFile(Path("a.txt"), "old");
    log.lines.clear();
    archive.OnReplaceFile = [&](const std::string& file, bool& replace) {
      log.lines.push_back("replace " + file + (replace ? " true" : " false"));
      replace = answer;
    };
    archive.ExtractAll(Path(""));
    EXPECT_EQ(ReadWholeFile(Path("a.txt")), answer ? "new" : "old");
    std::vector<std::string> expected = {"being " + Path("a.txt"),
                                         "replace " + Path("a.txt") + " false"};
    if (answer) {
      expected.push_back("progress " + Extracting("a.txt") + " 100");
      expected.push_back("extracted " + Path("a.txt"));
    }
    expected.push_back("progress " + name + " 0");
    EXPECT_EQ(log.lines, expected);
  }
}

// Byte offset of record `index`'s field at `fieldOffset` in an archive with a plain directory.
std::size_t RecordField(const std::string& archive, int index, std::size_t fieldOffset) {
  const std::size_t trailer = archive.size() - 36;
  std::uint32_t dirOffset = 0;
  for (int i = 0; i < 4; ++i)
    dirOffset |= static_cast<std::uint32_t>(static_cast<unsigned char>(archive[trailer + 16 + i]))
                 << (8 * i);
  return dirOffset + static_cast<std::size_t>(index) * 532 + fieldOffset;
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
  log.Attach(archive);
  archive.OpenArchive(name);
  log.lines.clear();
  EXPECT_EQ(MessageOf([&] { archive.ExtractAll(Path("out\\")); }), "Файл (3) поврежден");
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(ReadWholeFile(Path("out\\f" + std::to_string(i))), SampleBytes(100, i));
  EXPECT_FALSE(platform::FileExists(Path("out\\f4")));
  const std::vector<std::string> tail(log.lines.end() - 3, log.lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"being " + Path("out\\f3"),
                                            "progress " + Extracting("f3") + " 100",
                                            "progress " + name + " 0"}));
  EXPECT_EQ(archive.FileCount(), 5);  // still open

  archive.CheckCRC = false;
  archive.ExtractAll(Path("unchecked\\"));
  EXPECT_EQ(ReadWholeFile(Path("unchecked\\f4")), SampleBytes(100, 4));
}

TEST_F(ExtractTest, FoldersAndFilesThatCannotBeMadeFailWithTheirMessages) {
  const std::string name = MakeArchive("a.zlb", {{"", "a.txt", "a"}, {"blocker\\", "b.txt", "b"}});
  zlb::TZLBArchive archive;
  archive.ExtractWithPath = true;
  archive.OpenArchive(name);
  platform::ForceDirectories(Path("out"));
  WriteWholeFile(Path("out\\blocker"), "a file where a folder should go");
  EXPECT_EQ(MessageOf([&] { archive.ExtractAll(Path("out\\")); }),
            "Unable to create destination path");
  EXPECT_EQ(ReadWholeFile(Path("out\\a.txt")), "a");
  EXPECT_EQ(archive.FileCount(), 2);

  platform::ForceDirectories(Path("dir\\a.txt"));  // a folder where the file should go
  EXPECT_EQ(MessageOf([&] { archive.ExtractAll(Path("dir\\")); }),
            "Cannot create file " + Path("dir\\a.txt"));
}

TEST_F(ExtractTest, AFolderRemovedBetweenEntriesIsMadeAgain) {
  const std::string name = MakeArchive("a.zlb", {{"Bin\\", "a.txt", "a"}, {"Bin\\", "b.txt", "b"}});
  zlb::TZLBArchive archive;
  archive.ExtractWithPath = true;
  archive.OnFileExtracted = [&](const std::string& file) {
    if (file == Path("out\\Bin\\a.txt")) std::filesystem::remove_all(NativeRoot() / "out" / "Bin");
  };
  archive.OpenArchive(name);
  archive.ExtractAll(Path("out\\"));
  EXPECT_FALSE(platform::FileExists(Path("out\\Bin\\a.txt")));
  EXPECT_EQ(ReadWholeFile(Path("out\\Bin\\b.txt")), "b");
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
    EXPECT_EQ(MessageOf([&] { archive.ExtractAll(Path("out\\")); }), "Файл (0) поврежден");
    EXPECT_EQ(ReadWholeFile(Path("out\\x.bin")), data.substr(0, 8192));
  }

  // A compressed entry of 700000 bytes whose stream is cut after about half its length.
  const std::string data = SampleBytes(700000, 6);
  const std::string stream = Deflate(data, 1).substr(0, 350000);
  WriteWholeFile(Path("cut.zlb"),
                 Sealed(stream + RecordBytes("x.bin", "", 700000, 0, Crc(data), 0), 1,
                        static_cast<std::int32_t>(stream.size()), 0));
  zlb::TZLBArchive archive;
  EventLog log;
  log.Attach(archive);
  archive.OpenArchive(Path("cut.zlb"));
  EXPECT_EQ(MessageOf([&] { archive.ExtractAll(Path("cut\\")); }), "Файл (0) поврежден");
  const std::size_t reported = log.Percentages(Extracting("x.bin")).size();
  EXPECT_GT(reported, 64u);  // more than one block arrived
  EXPECT_EQ(ReadWholeFile(Path("cut\\x.bin")), data.substr(0, reported * 4096));
}

TEST_F(ExtractTest, StateFollowsEachOutcome) {
  const std::string name = MakeArchive("a.zlb", {{"", "a.txt", "a"}});
  zlb::TZLBArchive archive;
  EventLog log;
  log.Attach(archive);

  // Closed: every query fails.
  EXPECT_EQ(MessageOf([&] { archive.FileCount(); }), kNotOpen);
  EXPECT_EQ(MessageOf([&] { archive.IndexOfFile("a.txt"); }), kNotOpen);
  EXPECT_EQ(MessageOf([&] { archive.ExtractAll(Path("out\\")); }), kNotOpen);
  zlb::TZLBFileRec record;
  EXPECT_EQ(MessageOf([&] { archive.GetFileRec(0, record); }), kOutOfRange);

  // An empty name: false, closed, one report of the implied close.
  EXPECT_FALSE(archive.OpenArchive(""));
  EXPECT_EQ(archive.ArchiveName(), "");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"progress  0"}));

  // A missing file keeps the name: open with no records; extracting cannot open it.
  EXPECT_EQ(MessageOf([&] { archive.OpenArchive(Path("missing.zlb")); }), "Не найден файл архива");
  EXPECT_EQ(archive.ArchiveName(), Path("missing.zlb"));
  EXPECT_EQ(archive.FileCount(), 0);
  log.lines.clear();
  EXPECT_EQ(MessageOf([&] { archive.ExtractAll(Path("out\\")); }),
            "Невозможно открыть файл (" + Path("missing.zlb") + ")");
  EXPECT_TRUE(log.lines.empty());  // no report of the idle phase

  // Open: indexes outside the records fail.
  archive.OpenArchive(name);
  EXPECT_EQ(MessageOf([&] { archive.GetFileRec(-1, record); }), kOutOfRange);
  EXPECT_EQ(MessageOf([&] { archive.GetFileRec(1, record); }), kOutOfRange);
  archive.GetFileRec(0, record);
  EXPECT_EQ(record.FileName.Text(), "a.txt");

  // The archive vanishes between the calls: ExtractAll fails and the state stays.
  std::filesystem::remove(NativeRoot() / "a.zlb");
  EXPECT_EQ(MessageOf([&] { archive.ExtractAll(Path("out\\")); }),
            "Невозможно открыть файл (" + name + ")");
  EXPECT_EQ(archive.FileCount(), 1);

  // A failing OnArchiveOpened handler fails the open and leaves the component closed.
  MakeArchive("a.zlb", {{"", "a.txt", "a"}});
  archive.OnArchiveOpened = [](zlb::TZLBArchive&) { throw std::runtime_error("handler fails"); };
  EXPECT_EQ(MessageOf([&] { archive.OpenArchive(name); }),
            "Невозможно прочитать список файлов в архиве");
  EXPECT_EQ(archive.ArchiveName(), "");
}

TEST_F(ExtractTest, EmptyArchiveOpensAndExtractsNothing) {
  const std::string name = MakeArchive("a.zlb", {});
  zlb::TZLBArchive archive;
  EventLog log;
  log.Attach(archive);
  ASSERT_TRUE(archive.OpenArchive(name));
  EXPECT_EQ(archive.FileCount(), 0);
  log.lines.clear();
  archive.ExtractAll(Path("out\\"));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"progress " + name + " 0"}));
  EXPECT_FALSE(platform::DirectoryExists(Path("out")));
}

TEST_F(ExtractTest, DestroyingAnOpenComponentReportsNothing) {
  const std::string name = MakeArchive("a.zlb", {{"", "a.txt", "a"}});
  EventLog log;
  {
    zlb::TZLBArchive archive;
    log.Attach(archive);
    archive.OpenArchive(name);
    log.lines.clear();
  }
  EXPECT_TRUE(log.lines.empty());
}

struct LookupCase {
  const char* name;
  bool savePaths;
  int index;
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
    archive.SavePaths = c.savePaths;
    EXPECT_EQ(archive.IndexOfFile(c.name), c.index) << c.name << " SavePaths " << c.savePaths;
  }
}

TEST_F(ExtractTest, CollectFilesListsEachSubfolderBeforeItsParent) {
  for (const char* file : {"tree\\a.txt", "tree\\sub\\b.txt", "tree\\sub\\deep\\c.txt",
                           "tree\\other\\d.txt"}) {
    platform::ForceDirectories(platform::ExtractFilePath(Path(file)));
    WriteWholeFile(Path(file), "x");
  }
  const std::string tree = Path("tree");
  auto at = [](const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) - list.begin();
  };

  zlb::TZLBArchive archive;
  std::vector<std::string> list = {"kept"};
  archive.CollectFiles(tree + "\\", list);
  EXPECT_EQ(list, (std::vector<std::string>{"kept", tree + "\\a.txt"}));

  archive.RecursePaths = true;
  archive.SavePaths = true;
  list.clear();
  archive.CollectFiles(tree, list);
  std::vector<std::string> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{
                        tree + "\\a.txt", tree + "\\other", tree + "\\other\\d.txt",
                        tree + "\\sub", tree + "\\sub\\b.txt", tree + "\\sub\\deep",
                        tree + "\\sub\\deep\\c.txt"}));
  for (const char* inTree : {"\\a.txt", "\\sub", "\\other"}) {
    for (const char* below : {"\\sub\\b.txt", "\\sub\\deep", "\\sub\\deep\\c.txt", "\\other\\d.txt"})
      EXPECT_LT(at(list, tree + below), at(list, tree + inTree)) << below << " before " << inTree;
  }
  EXPECT_LT(at(list, tree + "\\sub\\deep\\c.txt"), at(list, tree + "\\sub\\b.txt"));

  archive.SavePaths = false;
  list.clear();
  archive.CollectFiles(tree, list);
  EXPECT_EQ(list.size(), 4u);
  EXPECT_EQ(list.back(), tree + "\\a.txt");
}

TEST_F(ExtractTest, GetTempArchiveNameCreatesANewEmptyFile) {
  zlb::TZLBArchive archive;
  const std::string first = archive.GetTempArchiveName();
  const std::string second = archive.GetTempArchiveName();
  EXPECT_NE(first, second);
  for (const std::string& name : {first, second}) {
    EXPECT_NE(platform::ExtractFileName(name).find("ZLB"), std::string::npos) << name;
    EXPECT_TRUE(platform::FileExists(name)) << name;
    EXPECT_EQ(ReadWholeFile(name), "");
    std::filesystem::remove(name);
  }
}

}  // namespace
}  // namespace archive_test
