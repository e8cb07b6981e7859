// The writer's archives read back by TZLBArchive, for every layout the writer can make, and
// PackFolder's walk of a folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ArchiveTestSupport.h"
#include "archive/ZLBWriter.h"
#include "archive/ZLIBArchive.h"
#include "platform/Exceptions.h"
#include "support/ArchiveEntries.h"
#include "support/Bytes.h"
#include "support/ExpectError.h"
#include "support/ScratchFolder.h"

namespace archive_test {
namespace {

namespace fs = std::filesystem;
using namespace test_support;

struct WriteCase {
  const char* What;
  bool Store;
  int Level;
  bool CompressDirectory;
  bool DirectoryFirst;
};

class WriterRoundTripTest : public ArchiveFolderTest,
                            public ::testing::WithParamInterface<WriteCase> {};

bool AllZero(const void* bytes, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  return std::all_of(p, p + size, [](unsigned char b) { return b == 0; });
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
  options.Store = c.Store;
  options.Level = c.Level;
  options.CompressDirectory = c.CompressDirectory;
  options.DirectoryBeforeData = c.DirectoryFirst;
  const std::string name = MakeArchive("a.zlb", entries, options);

  zlb::TZLBArchive archive;
  archive.ExtractWithPath = true;
  archive.CheckCRC = true;
  ASSERT_TRUE(archive.OpenArchive(name));
  ASSERT_EQ(archive.FileCount(), static_cast<int>(entries.size()));

  const std::string bytes = ReadWholeFile(name);
  const std::size_t trailer = bytes.size() - 36;
  const std::int32_t dirOffset = Int32At(bytes, trailer + 16);
  EXPECT_EQ(bytes[trailer + 20] != 0, c.CompressDirectory);
  EXPECT_TRUE(AllZero(bytes.data() + trailer + 8, 8));    // Reserved1
  EXPECT_TRUE(AllZero(bytes.data() + trailer + 21, 15));  // Reserved2
  if (c.DirectoryFirst) {
    EXPECT_EQ(dirOffset, 0);
  }

  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    zlb::TZLBFileRec record;
    archive.GetFileRec(static_cast<int>(i), record);
    // The record holds the names in 1251; the component gives them back as they were added.
    EXPECT_EQ(record.FilePath.Text(), test_support::Cp1251(entries[i].FilePath));
    EXPECT_EQ(record.FileName.Text(), test_support::Cp1251(entries[i].FileName));
    EXPECT_EQ(archive.EntryName(static_cast<int>(i)), entries[i].FilePath + entries[i].FileName);
    EXPECT_EQ(record.FileSize, static_cast<std::int32_t>(entries[i].Bytes.size()));
    EXPECT_EQ(record.FileCRC, Crc(entries[i].Bytes));
    EXPECT_EQ(record.Stored != 0, c.Store);
    EXPECT_TRUE(AllZero(record.Reserved, sizeof record.Reserved));
    EXPECT_TRUE(AllZero(record.Alignment, sizeof record.Alignment));
    EXPECT_TRUE(AllZero(record.FileName.Chars + record.FileName.Length,
                        255 - record.FileName.Length));
    EXPECT_TRUE(AllZero(record.FilePath.Chars + record.FilePath.Length,
                        255 - record.FilePath.Length));
    if (c.DirectoryFirst) {
      EXPECT_GE(record.DataOffset, static_cast<std::int32_t>(532 * entries.size()));
    } else {
      EXPECT_LT(record.DataOffset, dirOffset);
    }
  }
  archive.ExtractAll(PlatformPath("out\\"));
  for (const Entry& entry : entries) {
    const std::string file = entry.FilePath.empty() || entry.FilePath[0] != '\\'
                                 ? entry.FilePath
                                 : entry.FilePath.substr(1);
    EXPECT_EQ(ReadWholeFile(PlatformPath("out\\" + file + entry.FileName)), entry.Bytes)
        << entry.FileName;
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
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.What); });

using WriterTest = ArchiveFolderTest;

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
  archive.ExtractAll(PlatformPath("out\\"));
  EXPECT_EQ(ReadWholeFile(PlatformPath("out\\" + longPath + longName)), "long");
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

// A file that fits in the in-memory budget is deflated whole by libdeflate; a larger one is
// streamed through zlib, at 9 for libdeflate's levels above it.
TEST_F(WriterTest, CompressedEntriesAreZlibStreamsAtTheirLevel) {
  const std::string text = SampleBytes(100000, 4, true);
  struct Case {
    const char* What;
    std::size_t Budget;
    std::string (*Expected)(std::string_view bytes, int level);
  };
  const Case cases[] = {
      {"whole in memory", text.size(), &LibdeflateZlib},
      {"streamed", text.size() - 1,
       [](std::string_view bytes, int level) { return Deflate(bytes, std::min(level, 9)); }},
  };
  for (const Case& c : cases) {
    for (int level : {1, 9, 12}) {
      SCOPED_TRACE(std::string(c.What) + ", level " + std::to_string(level));
      zlb::WriteOptions options;
      options.Level = level;
      options.CompressDirectory = false;
      options.InMemoryBudget = c.Budget;
      const std::string bytes =
          ReadWholeFile(MakeArchive("a.zlb", {{"", "t.txt", text}}, options));
      // The entry's data are exactly what that compressor makes of the file at that level.
      EXPECT_EQ(bytes.substr(0, bytes.size() - 36 - 532), c.Expected(text, level));
    }
  }
}

// The folder PackFolder packs, under the scratch folder, and a file in it named by its UTF-8
// name with '/' between folders.
const fs::path kSource = "src";
void MakeSourceFile(const ScratchFolder& scratch, std::string_view utf8, std::string_view bytes) {
  scratch.Write(kSource / Utf8Path(utf8), bytes);
}

TEST_F(WriterTest, PackFolderWalksFilesBeforeSubfoldersInNameOrder) {
  const fs::path folder = NativeRoot() / kSource;
  MakeSourceFile(*this, "b.txt", "bb");
  MakeSourceFile(*this, "a.txt", "a");
  MakeSourceFile(*this, "Sub/z.txt", "zzz");
  MakeSourceFile(*this, "Sub/Deep/y.txt", "yyyy");
  MakeSourceFile(*this, "\xD0\x94\xD1\x80\xD1\x83\xD0\xB3\xD0\xBE\xD0\xB5/\xD1\x84.txt",
                 "f");  // Другое/ф.txt
  MakeSourceFile(*this, "empty/.keep", "");

  zlb::WriteOptions options;
  const std::int64_t total = zlb::PackFolder(NativeRoot() / "a.zlb", folder, options);
  EXPECT_EQ(total, 11);

  zlb::TZLBArchive archive;
  ASSERT_TRUE(archive.OpenArchive(PlatformPath("a.zlb")));
  EXPECT_EQ(EntryNames(archive),
            (std::vector<std::string>{"a.txt", "b.txt", "Sub\\z.txt", "Sub\\Deep\\y.txt",
                                      "empty\\.keep", "Другое\\ф.txt"}));

  // An archive written into the folder being packed does not pack itself.
  zlb::PackFolder(folder / "self.zlb", folder, options);
  archive.OpenArchive(PlatformPath("src\\self.zlb"));
  EXPECT_EQ(archive.IndexOfFile("self.zlb"), -1);
  EXPECT_EQ(archive.FileCount(), 6);
}

// The message names the file that cannot be packed by its local path in UTF-8.
TEST_F(WriterTest, PackFolderRefusesNamesTheArchiveCannotHold) {
  struct Case {
    const char* What;
    std::string Utf8Name;
    const char* Message;  // followed by the file's path
  };
  std::vector<Case> cases = {
      {"a character outside 1251", "\xE4\xB8\xAD.txt",  // 中.txt
       "Name cannot be written in code page 1251: "},
#ifndef _WIN32
      {"a name Windows cannot make", "a:b.txt", "Name that Windows cannot extract: "},
      {"a device name", "CON", "Name that Windows cannot extract: "},
      {"a FilePath over 255 bytes",
       std::string(60, 'd') + "/" + std::string(60, 'e') + "/" + std::string(60, 'f') + "/" +
           std::string(60, 'g') + "/" + std::string(60, 'h') + "/x.txt",
       "Folder path longer than 255 bytes: "},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const fs::path folder = NativeRoot() / kSource;
    fs::remove_all(folder);
    MakeSourceFile(*this, "fine.txt", "ok");
    MakeSourceFile(*this, c.Utf8Name, "x");
    ExpectError<platform::Exception>([&] { zlb::PackFolder(NativeRoot() / "a.zlb", folder, {}); },
                                     c.Message + Utf8Text(folder / Utf8Path(c.Utf8Name)));
    EXPECT_FALSE(fs::exists(NativeRoot() / "a.zlb"));  // no half-written archive is left
  }
}

}  // namespace
}  // namespace archive_test
