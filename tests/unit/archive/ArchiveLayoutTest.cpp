// Archives laid out byte by byte here, field by field at the format's offsets, so that the
// reader is checked against the format itself and not only against its own writer.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveTestSupport.h"
#include "archive/ZLIBArchive.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "support/Bytes.h"
#include "support/ExpectError.h"
#include "support/ScratchFolderTest.h"

namespace archive_test {
namespace {

using namespace test_support;

const std::string kStored = "Stored bytes.";
const std::string kHello = "hello hello hello hello\n";
// zlib.compress(kHello, 9): header 78 DA, deflate data, Adler-32.
const std::string kHelloZlib("\x78\xda\xcb\x48\xcd\xc9\xc9\x57\xc8\x40\x27\xb9\x00\x70\xbe\x08\xbb",
                             17);
constexpr std::uint32_t kStoredCRC = 0xE37BF6CE;  // zlib.crc32(kStored)
constexpr std::uint32_t kHelloCRC = 0x0B598800;   // zlib.crc32(kHello)

const char* const kDamaged = "Файл архива поврежден";
const char* const kUnreadable = "Невозможно прочитать список файлов в архиве";
const char* const kNotOpen = "Архив не открыт";

enum class Layout { PlainDirectoryLast, CompressedDirectoryLast, PlainDirectoryFirst };

// Two entries with a gap after their data:
//   "Stored bytes."        entry 0, stored,     FilePath "",      FileName "readme.txt"
//   zlib stream of kHello  entry 1, compressed, FilePath "\Bin\", FileName "hello.txt"
//   "GAP"
// and the directory after them (plain or compressed) or before them (plain).
std::string HandLaidArchive(Layout layout) {
  std::string data = kStored;
  data += kHelloZlib;
  data += "GAP";
  const bool first = layout == Layout::PlainDirectoryFirst;
  const std::int32_t dataStart = first ? 2 * 532 : 0;
  const std::string directory =
      RecordBytes("readme.txt", "", static_cast<std::int32_t>(kStored.size()), dataStart,
                  kStoredCRC, 1) +
      RecordBytes("hello.txt", "\\Bin\\", static_cast<std::int32_t>(kHello.size()),
                  dataStart + static_cast<std::int32_t>(kStored.size()), kHelloCRC, 0);
  const bool compressed = layout == Layout::CompressedDirectoryLast;
  const std::string stored = compressed ? Deflate(directory) : directory;
  const std::string body = first ? directory + data : data + stored;
  const std::int32_t dirOffset = first ? 0 : static_cast<std::int32_t>(data.size());
  return Sealed(body, 2, dirOffset, compressed ? 1 : 0);
}

class HandLaidArchiveTest : public ScratchFolderTest,
                            public ::testing::WithParamInterface<Layout> {};

TEST_P(HandLaidArchiveTest, OpensListsAndExtractsEveryEntry) {
  WriteWholeFile(PlatformPath("a.zlb"), HandLaidArchive(GetParam()));
  zlb::TZLBArchive archive;
  archive.ExtractWithPath = true;
  archive.CheckCRC = true;
  ASSERT_TRUE(archive.OpenArchive(PlatformPath("a.zlb")));
  ASSERT_EQ(archive.FileCount(), 2);

  zlb::TZLBFileRec record;
  archive.GetFileRec(1, record);
  EXPECT_EQ(record.FileName.Text(), "hello.txt");
  EXPECT_EQ(record.FilePath.Text(), "\\Bin\\");
  EXPECT_EQ(record.FileSize, static_cast<std::int32_t>(kHello.size()));
  EXPECT_EQ(record.FileCRC, kHelloCRC);
  EXPECT_EQ(record.Stored, 0);
  EXPECT_EQ(archive.IndexOfFile("\\bin\\HELLO.TXT"), 1);

  archive.ExtractAll(PlatformPath("out\\"));
  EXPECT_EQ(ReadWholeFile(PlatformPath("out\\readme.txt")), kStored);
  EXPECT_EQ(ReadWholeFile(PlatformPath("out\\Bin\\hello.txt")), kHello);
}

INSTANTIATE_TEST_SUITE_P(Layouts, HandLaidArchiveTest,
                         ::testing::Values(Layout::PlainDirectoryLast,
                                           Layout::CompressedDirectoryLast,
                                           Layout::PlainDirectoryFirst));

using ArchiveOpenTest = ScratchFolderTest;

struct OpenCase {
  const char* What;
  std::function<std::string()> Archive;
  const char* Message;  // "" when the archive opens
  int Entries;          // FileCount after a successful open
};

std::string Mutated(Layout layout, const std::function<void(std::string&, std::size_t)>& change) {
  std::string bytes = HandLaidArchive(layout);
  change(bytes, bytes.size() - 36);  // the trailer's offset
  return bytes;
}

// Which files open, and the message and state of those that do not.
TEST_F(ArchiveOpenTest, AcceptsValidArchivesAndRejectsDamagedOnes) {
  const auto plain = Layout::PlainDirectoryLast;
  const auto compressed = Layout::CompressedDirectoryLast;
  const OpenCase cases[] = {
      {"unchanged", [&] { return HandLaidArchive(plain); }, "", 2},
      {"a data byte changed",
       [&] { return Mutated(plain, [](std::string& a, std::size_t) { a[0] ^= 1; }); }, kDamaged, 0},
      {"a directory byte changed",
       [&] { return Mutated(plain, [](std::string& a, std::size_t t) { a[t - 500] ^= 1; }); },
       kDamaged, 0},
      {"the last byte before the trailer changed",
       [&] { return Mutated(plain, [](std::string& a, std::size_t t) { a[t - 1] ^= 1; }); },
       kDamaged, 0},
      {"Reserved1 changed",
       [&] { return Mutated(plain, [](std::string& a, std::size_t t) { a[t + 8] ^= 0xFF; }); }, "",
       2},
      {"Reserved2 changed",
       [&] { return Mutated(plain, [](std::string& a, std::size_t t) { a[t + 35] ^= 0xFF; }); },
       "", 2},
      {"EntryCount negative",
       [&] { return Mutated(plain, [](std::string& a, std::size_t t) { PutInt32(a, t + 4, -1); }); },
       kUnreadable, 0},
      {"plain directory larger than the rest of the file",
       [&] { return Mutated(plain, [](std::string& a, std::size_t t) { PutInt32(a, t + 4, 3); }); },
       kUnreadable, 0},
      {"DirOffset negative",
       [&] {
         return Mutated(plain, [](std::string& a, std::size_t t) { PutInt32(a, t + 16, -5); });
       },
       kUnreadable, 0},
      {"DirOffset past the end",
       [&] {
         return Mutated(plain, [](std::string& a, std::size_t t) { PutInt32(a, t + 16, 1 << 20); });
       },
       kUnreadable, 0},
      {"DirCompressed set on a plain directory",
       [&] { return Mutated(plain, [](std::string& a, std::size_t t) { a[t + 20] = 7; }); },
       kUnreadable, 0},
      {"compressed directory ends before EntryCount records",
       [&] {
         return Mutated(compressed, [](std::string& a, std::size_t t) { PutInt32(a, t + 4, 3); });
       },
       kUnreadable, 0},
      {"compressed directory claims more than the file could inflate to",
       [&] {
         return Mutated(compressed,
                        [](std::string& a, std::size_t t) { PutInt32(a, t + 4, 100000); });
       },
       kUnreadable, 0},
      {"directory larger than 2 GiB",
       [&] {
         return Mutated(compressed,
                        [](std::string& a, std::size_t t) { PutInt32(a, t + 4, 0x7FFFFFFF); });
       },
       kUnreadable, 0},
      {"an empty file", [] { return std::string(); }, kDamaged, 0},
      {"one byte", [] { return std::string(1, '\0'); }, kDamaged, 0},
      {"35 zero bytes", [] { return std::string(35, '\0'); }, kDamaged, 0},
      {"only a trailer: CRC of no bytes, no entries",
       [] { return TrailerBytes(0, 0, 12345, 1); }, "", 0},
      {"only a trailer with a plain directory at a negative offset",
       [] { return TrailerBytes(0, 0, -7, 0); }, "", 0},
      {"only a trailer whose CRC is not that of no bytes",
       [] { return TrailerBytes(1, 0, 0, 0); }, kDamaged, 0},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.What);
    WriteWholeFile(PlatformPath("a.zlb"), c.Archive());
    zlb::TZLBArchive archive;
    const auto open = [&] { archive.OpenArchive(PlatformPath("a.zlb")); };
    if (*c.Message == '\0') {
      EXPECT_NO_THROW(open());
      EXPECT_EQ(archive.FileCount(), c.Entries);
      // What opens reads back: both entries with their bytes, or nothing at all.
      archive.ExtractWithPath = true;
      archive.CheckCRC = true;
      const std::string dest = PlatformPath(std::string("out-") + c.What + "\\");
      EXPECT_NO_THROW(archive.ExtractAll(dest));
      if (c.Entries == 2) {
        EXPECT_EQ(ReadWholeFile(dest + "readme.txt"), kStored);
        EXPECT_EQ(ReadWholeFile(dest + "Bin\\hello.txt"), kHello);
      } else {
        EXPECT_FALSE(platform::DirectoryExists(dest + "Bin"));
        EXPECT_FALSE(platform::FileExists(dest + "readme.txt"));
      }
    } else {
      ExpectError<platform::Exception>(open, c.Message);
      EXPECT_EQ(archive.ArchiveName(), "");  // closed
      ExpectError<platform::Exception>([&] { archive.FileCount(); }, kNotOpen);
    }
  }
}

struct DirectorySizeCase {
  std::int32_t Records;  // zero-filled records in one compressed directory
  std::size_t Padding;   // bytes of the file before the directory
  bool Opens;
};

// A directory is held in memory whole, so it may be at most 16 times the size of the file
// that holds it, or 8 MiB (15768 records) whatever the file. Zero-filled records compress at
// about 1000:1: without the bound a file of a few megabytes could claim gigabytes.
TEST_F(ArchiveOpenTest, DirectoryLargerThanTheFileCanBackIsRefused) {
  const DirectorySizeCase cases[] = {
      {15768, 0, true},           // 8 MiB at most: opens whatever the file's size
      {15769, 0, false},          // one record more
      {40000, 1400000, true},     // 21.3 MB of directory in a file of 1.4 MB
      {40000, 1250000, false},    // the same in a file of 1.26 MB
  };
  for (const DirectorySizeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Records) + " records after " + std::to_string(c.Padding) +
                 " bytes");
    const std::string directory =
        Deflate(std::string(static_cast<std::size_t>(c.Records) * 532, '\0'));
    WriteWholeFile(PlatformPath("a.zlb"), Sealed(std::string(c.Padding, 'p') + directory, c.Records,
                                                 static_cast<std::int32_t>(c.Padding), 1));
    zlb::TZLBArchive archive;
    if (c.Opens) {
      archive.OpenArchive(PlatformPath("a.zlb"));
      EXPECT_EQ(archive.FileCount(), c.Records);
      // The records read back as they were laid: zero-filled, the last one too.
      zlb::TZLBFileRec record;
      archive.GetFileRec(c.Records - 1, record);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record), sizeof record),
                std::string(532, '\0'));
    } else {
      ExpectError<platform::Exception>([&] { archive.OpenArchive(PlatformPath("a.zlb")); },
                                       kUnreadable);
    }
  }
}

struct ClaimCase {
  const char* What;
  std::function<std::string()> Archive;
  bool Opens;
  std::vector<std::pair<std::string, std::int32_t>> Read;  // name and size of each record opened
};

// `data` followed by a plain directory of `records` and the trailer.
std::string WithPlainDirectory(const std::string& data, const std::string& records) {
  return Sealed(data + records, static_cast<std::int32_t>(records.size() / 532),
                static_cast<std::int32_t>(data.size()), 0);
}

// The entries' data lie apart in the file before the trailer (the body): stored entries take
// their FileSize bytes of it, compressed ones at least 1/1032 of their FileSize. Records that
// claim more, such as many records pointing at one stream with correct CRCs, are refused when
// the archive is opened.
TEST_F(ArchiveOpenTest, RecordsClaimingMoreThanTheFileCanHoldAreRefused) {
  const std::string kData = SampleBytes(1000, 7);
  const std::string kZeros(1000000, '\0');
  const std::string kZerosZlib = Deflate(kZeros);
  const auto stored = [&](std::int32_t size, const char* name) {
    return RecordBytes(name, "", size, 0, 0, 1);
  };
  const auto compressed = [&](std::int32_t size, const char* name) {
    return RecordBytes(name, "", size, 0, 0, 0);
  };
  const std::int32_t body1 = 1000 + 532;      // kData and one record
  const std::int32_t body2 = 1000 + 2 * 532;  // kData and two records
  const ClaimCase cases[] = {
      {"one entry inflating 1032 times the body",
       [&] { return WithPlainDirectory(kData, compressed(1032 * body1, "a")); }, true,
       {{"a", 1581024}}},
      {"one byte more",
       [&] { return WithPlainDirectory(kData, compressed(1032 * body1 + 1, "a")); }, false, {}},
      {"stored entries as large as the body together",
       [&] { return WithPlainDirectory(kData, stored(1000, "a") + stored(body2 - 1000, "b")); },
       true, {{"a", 1000}, {"b", 1064}}},
      {"one byte more",
       [&] {
         return WithPlainDirectory(kData, stored(1000, "a") + stored(body2 - 1000 + 1, "b"));
       },
       false, {}},
      {"stored bytes leave that much less to inflate from",
       [&] {
         return WithPlainDirectory(kData,
                                   stored(1000, "a") + compressed(1032 * (body2 - 1000), "b"));
       },
       true, {{"a", 1000}, {"b", 1098048}}},
      {"one byte more to inflate",
       [&] {
         return WithPlainDirectory(
             kData, stored(1000, "a") + compressed(1032 * (body2 - 1000) + 1, "b"));
       },
       false, {}},
      {"a negative FileSize claims nothing (the entry is refused when extracted)",
       [&] { return WithPlainDirectory(kData, stored(-1, "a") + stored(-2000000000, "b")); },
       true, {{"a", -1}, {"b", -2000000000}}},
      {"a hundred records sharing one stream, with correct CRCs",
       [&] {
         std::string records;
         for (int i = 0; i < 100; ++i)
           records += RecordBytes(std::to_string(i) + ".bin", "", 1000000, 0, Crc(kZeros), 0);
         const std::string directory = Deflate(records);
         return Sealed(kZerosZlib + directory, 100,
                       static_cast<std::int32_t>(kZerosZlib.size()), 1);
       },
       false, {}},
  };
  for (const ClaimCase& c : cases) {
    SCOPED_TRACE(c.What);
    WriteWholeFile(PlatformPath("a.zlb"), c.Archive());
    zlb::TZLBArchive archive;
    const auto open = [&] { archive.OpenArchive(PlatformPath("a.zlb")); };
    if (c.Opens) {
      EXPECT_NO_THROW(open());
      ASSERT_EQ(archive.FileCount(), static_cast<int>(c.Read.size()));
      for (std::size_t i = 0; i < c.Read.size(); ++i) {
        zlb::TZLBFileRec record;
        archive.GetFileRec(static_cast<int>(i), record);
        EXPECT_EQ(record.FileName.Text(), c.Read[i].first);
        EXPECT_EQ(record.FileSize, c.Read[i].second);
        EXPECT_EQ(record.DataOffset, 0);
      }
    } else {
      ExpectError<platform::Exception>(open, kUnreadable);
      EXPECT_EQ(archive.ArchiveName(), "");
    }
  }
}

using DamagedEntryTest = ScratchFolderTest;

struct EntryCase {
  const char* What;
  std::string FilePath;
  std::string FileName;
  std::string Data;  // placed at the start of the file
  std::int32_t FileSize;
  std::int32_t DataOffset;
  std::uint8_t Stored;
  const char* Message;   // "" when the entry extracts
  bool FileCreated;      // whether dest + FilePath + FileName exists afterwards
};

// One entry laid out by hand per case. Records whose names or data could not be right are
// refused before anything is made for them; data that fail while being read leave what was
// written so far.
TEST_F(DamagedEntryTest, RefusesOrFailsWithTheEntrysMessage) {
  const char* const kEntryDamaged = "Файл (0) поврежден";
  const EntryCase cases[] = {
      {"negative FileSize", "", "a.txt", kStored, -1, 0, 1, kEntryDamaged, false},
      {"negative DataOffset", "", "a.txt", kStored, 4, -1, 1, kEntryDamaged, false},
      {"DataOffset past the end", "", "a.txt", kStored, 4, 100000, 0, kEntryDamaged, false},
      {"stored data running past the end", "", "a.txt", kStored, 13, 13 + 532 + 30, 1,
       kEntryDamaged, false},
      {"a FilePath that climbs out", "..\\", "evil.txt", kStored, 4, 0, 1, kEntryDamaged, false},
      {"a FileName that climbs out", "", "..", kStored, 4, 0, 1, kEntryDamaged, false},
      {"a device name", "", "nul.txt", kStored, 4, 0, 1, kEntryDamaged, false},
      {"a drive in FilePath", "C:\\", "x.txt", kStored, 4, 0, 1, kEntryDamaged, false},
      {"a zlib stream that ends early", "", "a.txt", kHelloZlib, 100, 0, 0, kEntryDamaged, true},
      {"data that are not zlib", "", "a.txt", kStored, 5, 0, 0, kEntryDamaged, true},
      {"a zlib stream longer than FileSize", "", "a.txt", kHelloZlib, 5, 0, 0, "", true},
      {"stored data ending at the directory", "Bin\\", "a.txt", kStored,
       static_cast<std::int32_t>(kStored.size()), 0, 1, "", true},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string record = RecordBytes(c.FileName, c.FilePath, c.FileSize, c.DataOffset,
                                           0, c.Stored);
    WriteWholeFile(PlatformPath("a.zlb"),
                   Sealed(c.Data + record, 1, static_cast<std::int32_t>(c.Data.size()), 0));
    zlb::TZLBArchive archive;
    archive.ExtractWithPath = true;
    archive.OpenArchive(PlatformPath("a.zlb"));
    const std::string dest = PlatformPath(std::string("out-") + c.What + "\\");
    const auto extract = [&] { archive.ExtractAll(dest); };
    if (*c.Message == '\0') {
      EXPECT_NO_THROW(extract());
    } else {
      ExpectError<platform::Exception>(extract, c.Message);
    }
    EXPECT_EQ(platform::FileExists(dest + c.FilePath + c.FileName), c.FileCreated);
    if (!c.FileCreated) {
      EXPECT_FALSE(platform::DirectoryExists(dest));
      EXPECT_FALSE(platform::FileExists(PlatformPath("evil.txt")));
    }
  }
  EXPECT_EQ(ReadWholeFile(PlatformPath("out-a zlib stream longer than FileSize\\a.txt")), "hello");
  EXPECT_EQ(ReadWholeFile(PlatformPath("out-a zlib stream that ends early\\a.txt")), "");
}

}  // namespace
}  // namespace archive_test
