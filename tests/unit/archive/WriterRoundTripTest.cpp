// The writer's archives read back by TZLBArchive, for every layout the writer can make, and
// PackFolder's walk of a folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "archive/ZLBWriter.h"
#include "archive/ZLIBArchive.h"
#include "platform/FileSystem.h"

namespace archive_test {
namespace {

namespace fs = std::filesystem;

struct WriteCase {
  const char* what;
  bool store;
  int level;
  bool compressDirectory;
  bool directoryFirst;
};

class WriterRoundTripTest : public ScratchFolderTest,
                            public ::testing::WithParamInterface<WriteCase> {};

bool AllZero(const void* bytes, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  return std::all_of(p, p + size, [](unsigned char b) { return b == 0; });
}

std::int32_t Int32At(const std::string& bytes, std::size_t offset) {
  std::int32_t value;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

TEST_P(WriterRoundTripTest, ReaderGetsBackEveryEntry) {
  const WriteCase c = GetParam();
  const std::vector<Entry> entries = {
      {"", "zero.bin", ""},
      {"Док\\", "Отчёт.txt", "names in 1251"},
      {"Bin\\BMP\\", "noise.bin", SampleBytes(600000, 9)},
      {"\\Bin\\", "text.txt", SampleBytes(300000, 10, true)},
  };
  zlb::WriteOptions options;
  options.Store = c.store;
  options.Level = c.level;
  options.CompressDirectory = c.compressDirectory;
  options.DirectoryBeforeData = c.directoryFirst;
  const std::string name = MakeArchive("a.zlb", entries, options);

  zlb::TZLBArchive archive;
  archive.ExtractWithPath = true;
  archive.CheckCRC = true;
  ASSERT_TRUE(archive.OpenArchive(name));
  ASSERT_EQ(archive.FileCount(), static_cast<int>(entries.size()));

  const std::string bytes = ReadWholeFile(name);
  const std::size_t trailer = bytes.size() - 36;
  const std::int32_t dirOffset = Int32At(bytes, trailer + 16);
  EXPECT_EQ(bytes[trailer + 20] != 0, c.compressDirectory);
  EXPECT_TRUE(AllZero(bytes.data() + trailer + 8, 8));    // Reserved1
  EXPECT_TRUE(AllZero(bytes.data() + trailer + 21, 15));  // Reserved2
  if (c.directoryFirst) {
    EXPECT_EQ(dirOffset, 0);
  }

  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    zlb::TZLBFileRec record;
    archive.GetFileRec(static_cast<int>(i), record);
    EXPECT_EQ(record.FilePath.Text(), entries[i].filePath);
    EXPECT_EQ(record.FileName.Text(), entries[i].fileName);
    EXPECT_EQ(record.FileSize, static_cast<std::int32_t>(entries[i].bytes.size()));
    EXPECT_EQ(record.FileCRC, Crc(entries[i].bytes));
    EXPECT_EQ(record.Stored != 0, c.store);
    EXPECT_TRUE(AllZero(record.Reserved, sizeof record.Reserved));
    EXPECT_TRUE(AllZero(record.Alignment, sizeof record.Alignment));
    EXPECT_TRUE(AllZero(record.FileName.Chars + record.FileName.Length,
                        255 - record.FileName.Length));
    EXPECT_TRUE(AllZero(record.FilePath.Chars + record.FilePath.Length,
                        255 - record.FilePath.Length));
    if (c.directoryFirst) {
      EXPECT_GE(record.DataOffset, static_cast<std::int32_t>(532 * entries.size()));
    } else {
      EXPECT_LT(record.DataOffset, dirOffset);
    }
  }
  archive.ExtractAll(Path("out\\"));
  for (const Entry& entry : entries) {
    const std::string file = entry.filePath.empty() || entry.filePath[0] != '\\'
                                 ? entry.filePath
                                 : entry.filePath.substr(1);
    EXPECT_EQ(ReadWholeFile(Path("out\\" + file + entry.fileName)), entry.bytes) << entry.fileName;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, WriterRoundTripTest,
    ::testing::Values(WriteCase{"compressed", false, 9, true, false},
                      WriteCase{"compressedPlainDir", false, 6, false, false},
                      WriteCase{"level0", false, 0, true, false},
                      WriteCase{"stored", true, 9, true, false},
                      WriteCase{"storedPlainDir", true, 9, false, false},
                      WriteCase{"dataAfterCompressedDir", false, 1, true, true},
                      WriteCase{"dataAfterPlainDir", true, 9, false, true}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.what); });

using WriterTest = ScratchFolderTest;

TEST_F(WriterTest, NamesOf255CharactersSurvive) {
  const std::string longPath = std::string(127, 'p') + "\\" + std::string(126, 'q') + "\\";
  const std::string longName = std::string(254, 'n') + "X";
  ASSERT_EQ(longPath.size(), 255u);
  const std::string name = MakeArchive("a.zlb", {{longPath, longName, "long"}});
  zlb::TZLBArchive archive;
  ASSERT_TRUE(archive.OpenArchive(name));
  zlb::TZLBFileRec record;
  archive.GetFileRec(0, record);
  EXPECT_EQ(record.FilePath.Text(), longPath);
  EXPECT_EQ(record.FileName.Text(), longName);
  EXPECT_EQ(archive.IndexOfFile(longPath + std::string(254, 'N') + "x"), 0);
#ifndef _WIN32
  // Windows' ANSI file functions stop at 260 characters, less than such a path needs.
  archive.ExtractWithPath = true;
  archive.ExtractAll(Path("out\\"));
  EXPECT_EQ(ReadWholeFile(Path("out\\" + longPath + longName)), "long");
#endif
}

TEST_F(WriterTest, EmptyArchiveIsOnlyATrailer) {
  for (bool directoryFirst : {false, true}) {
    zlb::WriteOptions options;
    options.DirectoryBeforeData = directoryFirst;
    const std::string name = MakeArchive("empty.zlb", {}, options);
    const std::string bytes = ReadWholeFile(name);
    ASSERT_EQ(bytes.size(), 36u);
    EXPECT_EQ(Int32At(bytes, 0), 0);  // the CRC of no bytes
    zlb::TZLBArchive archive;
    ASSERT_TRUE(archive.OpenArchive(name));
    EXPECT_EQ(archive.FileCount(), 0);
  }
}

TEST_F(WriterTest, CompressedEntriesAreZlibStreamsAtTheirLevel) {
  const std::string text = SampleBytes(100000, 4, true);
  for (int level : {1, 9}) {
    zlb::WriteOptions options;
    options.Level = level;
    options.CompressDirectory = false;
    const std::string bytes = ReadWholeFile(MakeArchive("a.zlb", {{"", "t.txt", text}}, options));
    // The entry's data are exactly what zlib makes of the file at that level.
    EXPECT_EQ(bytes.substr(0, bytes.size() - 36 - 532), Deflate(text, level)) << level;
  }
}

// Makes a file under the scratch folder; `utf8` is the local name in UTF-8 with '/' folders.
void MakeLocalFile(const fs::path& root, const std::string& utf8, const std::string& content) {
  const fs::path file = root / fs::path(std::u8string(utf8.begin(), utf8.end()));
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

TEST_F(WriterTest, PackFolderWalksFilesBeforeSubfoldersInNameOrder) {
  const fs::path folder = NativeRoot() / "src";
  MakeLocalFile(folder, "b.txt", "bb");
  MakeLocalFile(folder, "a.txt", "a");
  MakeLocalFile(folder, "Sub/z.txt", "zzz");
  MakeLocalFile(folder, "Sub/Deep/y.txt", "yyyy");
  MakeLocalFile(folder, "\xD0\x94\xD1\x80\xD1\x83\xD0\xB3\xD0\xBE\xD0\xB5/\xD1\x84.txt", "f");  // Другое/ф.txt
  MakeLocalFile(folder, "empty/.keep", "");

  zlb::WriteOptions options;
  const std::int64_t total = zlb::PackFolder(NativeRoot() / "a.zlb", folder, options, 1251);
  EXPECT_EQ(total, 11);

  zlb::TZLBArchive archive;
  ASSERT_TRUE(archive.OpenArchive(Path("a.zlb")));
  std::vector<std::string> names;
  for (int i = 0; i < archive.FileCount(); ++i) {
    zlb::TZLBFileRec record;
    archive.GetFileRec(i, record);
    names.push_back(record.FilePath.Text() + record.FileName.Text());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt", "Sub\\z.txt", "Sub\\Deep\\y.txt",
                                             "empty\\.keep", "Другое\\ф.txt"}));

  // An archive written into the folder being packed does not pack itself.
  zlb::PackFolder(folder / "self.zlb", folder, options, 1251);
  archive.OpenArchive(Path("src\\self.zlb"));
  EXPECT_EQ(archive.IndexOfFile("self.zlb"), -1);
  EXPECT_EQ(archive.FileCount(), 6);
}

TEST_F(WriterTest, PackFolderRefusesNamesTheArchiveCannotHold) {
  struct Case {
    const char* what;
    std::string utf8Name;
    const char* messagePart;
  };
  std::vector<Case> cases = {
      {"a character outside 1251", "\xE4\xB8\xAD.txt", "code page 1251"},  // 中.txt
#ifndef _WIN32
      {"a name Windows cannot make", "a:b.txt", "Windows cannot extract"},
      {"a device name", "CON", "Windows cannot extract"},
      {"a FilePath over 255 bytes",
       std::string(60, 'd') + "/" + std::string(60, 'e') + "/" + std::string(60, 'f') + "/" +
           std::string(60, 'g') + "/" + std::string(60, 'h') + "/x.txt",
       "longer than 255"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = NativeRoot() / "src";
    fs::remove_all(folder);
    MakeLocalFile(folder, "fine.txt", "ok");
    MakeLocalFile(folder, c.utf8Name, "x");
    const std::string message =
        MessageOf([&] { zlb::PackFolder(NativeRoot() / "a.zlb", folder, {}, 1251); });
    EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(NativeRoot() / "a.zlb"));  // no half-written archive is left
  }
}

}  // namespace
}  // namespace archive_test
