// Damaged copies of a sound archive made by the writer: every prefix of it, and every byte of
// its trailer and of one directory record changed in several ways (the archive CRC made again
// where the change is before the trailer, so that it reaches the directory and the extractor).
// Each case must end as its kind of byte says: unchanged extraction for bytes that are not read,
// the entry's message for its data, CRC or kind, the directory's message for the directory's
// place and size; never a crash, a hang, or an exception of another kind. In every case that
// opens, testing the entries (TestEntry on each, TestAll) writes nothing and reports what the
// extraction reports: no damaged entry when it succeeds, else the entry it stopped at with its
// message.

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "archive/ZLIBArchive.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "support/Bytes.h"
#include "support/ScratchFolder.h"

namespace archive_test {
namespace {

using namespace test_support;

const char* const kDamaged = "Файл архива поврежден";
const char* const kUnreadable = "Невозможно прочитать список файлов в архиве";
const char* const kSecondDamaged = "Файл (1) поврежден";
constexpr std::size_t kTrailer = 36;
constexpr std::size_t kRecord = 532;
constexpr unsigned char kFlips[] = {0xFF, 0x01, 0x80};

const std::vector<Entry> kEntries = {
    {"", "a.txt", SampleBytes(600, 1, true)},
    {"Bin\\", "b.bin", SampleBytes(200, 2)},
    {"\\Bin\\Sub\\", "empty", ""},
};

struct Outcome {
  bool Opened = false;
  int Entries = -1;  // FileCount once opened
  bool Extracted = false;
  std::string Message;  // the component's error, when there was one
};

// Test is extraction without output: the first entry that TestEntry finds damaged is where
// the extraction stopped, with the same message, and TestAll answers that entry; when the
// extraction succeeded no entry is damaged.
void ExpectTestsReportTheExtraction(const std::vector<zlb::EntryTestResult>& tests,
                                    const zlb::EntryTestResult& all, const Outcome& outcome) {
  zlb::EntryTestResult firstDamaged;
  for (std::size_t i = 0; i < tests.size(); ++i) {
    EXPECT_EQ(tests[i].Index, static_cast<int>(i));
    EXPECT_EQ(tests[i].Damaged(), !tests[i].Message.empty());
    if (tests[i].Damaged() && !firstDamaged.Damaged()) firstDamaged = tests[i];
  }
  if (outcome.Extracted) {
    EXPECT_FALSE(firstDamaged.Damaged()) << "entry " << firstDamaged.Index << " tests damaged";
  } else {
    EXPECT_EQ(firstDamaged.Message, outcome.Message) << "entry " << firstDamaged.Index;
  }
  EXPECT_EQ(all.Index, firstDamaged.Index);
  EXPECT_EQ(all.Damage, firstDamaged.Damage);
  EXPECT_EQ(all.Message, firstDamaged.Message);
}

class DamageSweepTest : public ArchiveFolderTest,
                        public ::testing::WithParamInterface<zlb::WriteOptions> {
 protected:
  void SetUp() override {
    ArchiveFolderTest::SetUp();
    sound_ = ReadWholeFile(MakeArchive("sound.zlb", kEntries, GetParam()));
  }

  // Opens `bytes` as an archive, reads every record, looks one up, tests every entry and
  // extracts them all.
  Outcome Attempt(const std::string& bytes) {
    WriteWholeFile(PlatformPath("a.zlb"), bytes);
    std::filesystem::remove_all(NativeRoot() / "out");
    Outcome outcome;
    std::vector<zlb::EntryTestResult> tests;
    zlb::EntryTestResult all;
    try {
      zlb::TZLBArchive archive;
      archive.ExtractWithPath = true;
      archive.CheckCRC = true;
      archive.OpenArchive(PlatformPath("a.zlb"));
      outcome.Opened = true;
      outcome.Entries = archive.FileCount();
      zlb::TZLBFileRec record;
      for (int i = 0; i < archive.FileCount(); ++i) archive.GetFileRec(i, record);
      archive.IndexOfFile("Bin\\b.bin");
      const auto before = FolderContents(NativeRoot());
      for (int i = 0; i < archive.FileCount(); ++i) tests.push_back(archive.TestEntry(i));
      all = archive.TestAll();
      EXPECT_EQ(FolderContents(NativeRoot()), before) << "testing wrote nothing";
      archive.ExtractAll(PlatformPath("out\\"));
      outcome.Extracted = true;
    } catch (const platform::Exception& e) {
      outcome.Message = e.Message();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "an exception that is not the component's: " << e.what();
    } catch (...) {
      ADD_FAILURE() << "an exception that is not the component's";
    }
    if (outcome.Opened) ExpectTestsReportTheExtraction(tests, all, outcome);
    return outcome;
  }

  // Whether the extracted files are the entries as they were packed, none missing.
  bool ExtractedAsPacked() const {
    for (const Entry& entry : kEntries) {
      const std::string name = PlatformPath("out\\" + entry.FilePath + entry.FileName);
      if (!platform::FileExists(name) || ReadWholeFile(name) != entry.Bytes) return false;
    }
    return true;
  }

  std::size_t TrailerStart() const { return sound_.size() - kTrailer; }
  std::int32_t TrailerInt(std::size_t offset) const {
    return Int32At(sound_, TrailerStart() + offset);
  }

  std::string sound_;
};

TEST_P(DamageSweepTest, EveryPrefixFailsCleanly) {
  const Outcome whole = Attempt(sound_);
  ASSERT_TRUE(whole.Extracted) << whole.Message;
  ASSERT_TRUE(ExtractedAsPacked());
  for (std::size_t length = 0; length < sound_.size(); ++length) {
    SCOPED_TRACE("first " + std::to_string(length) + " bytes");
    const Outcome outcome = Attempt(sound_.substr(0, length));
    EXPECT_FALSE(outcome.Opened);
    EXPECT_EQ(outcome.Message, kDamaged);
  }
}

// The trailer's bytes are not covered by the archive CRC: a change to ArchiveCRC fails the
// check, one to the reserved bytes changes nothing, and one to EntryCount, DirOffset or
// DirCompressed reaches the directory reader.
TEST_P(DamageSweepTest, EveryTrailerByteChangedEndsCleanly) {
  const bool compressed = sound_[TrailerStart() + 20] != 0;
  for (std::size_t offset = 0; offset < kTrailer; ++offset) {
    for (unsigned char flip : kFlips) {
      SCOPED_TRACE("trailer byte " + std::to_string(offset) + " ^ " + std::to_string(flip));
      std::string bytes = sound_;
      bytes[TrailerStart() + offset] = static_cast<char>(bytes[TrailerStart() + offset] ^ flip);
      const Outcome outcome = Attempt(bytes);
      const bool reserved = (offset >= 8 && offset < 16) || offset >= 21;
      const auto expectUnreadable = [&] {
        EXPECT_FALSE(outcome.Opened);
        EXPECT_EQ(outcome.Message, kUnreadable);
      };
      if (offset < 4) {
        EXPECT_FALSE(outcome.Opened);
        EXPECT_EQ(outcome.Message, kDamaged);
      } else if (reserved) {
        EXPECT_TRUE(outcome.Extracted && ExtractedAsPacked()) << outcome.Message;
      } else if (offset == 4 && flip == 0x01) {
        // Three records become two: the first two entries, then nothing.
        EXPECT_EQ(outcome.Entries, 2);
        EXPECT_TRUE(outcome.Extracted) << outcome.Message;
      } else if (offset < 8) {
        expectUnreadable();  // more records than the file holds, or a negative count
      } else if (offset == 16 && !compressed) {
        // A plain directory read one byte off: its sizes no longer fit the file, or its first
        // record's name is no name.
        EXPECT_FALSE(outcome.Extracted);
        EXPECT_TRUE(outcome.Message == kUnreadable || outcome.Message == "Файл (0) поврежден")
            << outcome.Message;
      } else if (offset < 20) {
        expectUnreadable();  // no directory where it now points
      } else {
        // DirCompressed: only whether it is zero is read.
        const unsigned char was = static_cast<unsigned char>(sound_[TrailerStart() + 20]);
        if ((was == 0) == ((was ^ flip) == 0)) {
          EXPECT_TRUE(outcome.Extracted && ExtractedAsPacked()) << outcome.Message;
        } else {
          expectUnreadable();
        }
      }
    }
  }
}

// Every byte of the second record changed in the directory as it lies in the file (a plain
// one) or as it inflates (a compressed one, packed again); then, for a compressed directory,
// every byte of the zlib stream itself.
TEST_P(DamageSweepTest, EveryByteOfADirectoryRecordChangedEndsCleanly) {
  const std::size_t dirOffset = static_cast<std::size_t>(TrailerInt(16));
  const bool compressed = sound_[TrailerStart() + 20] != 0;
  const std::string stored = sound_.substr(dirOffset, TrailerStart() - dirOffset);
  std::string records = stored;
  if (compressed) {
    records.assign(kEntries.size() * kRecord, '\0');
    uLongf size = static_cast<uLongf>(records.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(records.data()), &size,
                         reinterpret_cast<const Bytef*>(stored.data()),
                         static_cast<uLong>(stored.size())),
              Z_OK);
  }
  // The sound archive with its directory replaced by `directory`, sealed again.
  const auto withDirectory = [&](const std::string& directory) {
    std::string bytes = sound_.substr(0, dirOffset) + directory + sound_.substr(TrailerStart());
    Reseal(bytes);
    return bytes;
  };
  for (std::size_t offset = 0; offset < kRecord; ++offset) {
    for (unsigned char flip : kFlips) {
      SCOPED_TRACE("record byte " + std::to_string(offset) + " ^ " + std::to_string(flip));
      std::string changed = records;
      changed[kRecord + offset] = static_cast<char>(changed[kRecord + offset] ^ flip);
      const Outcome outcome = Attempt(withDirectory(compressed ? Deflate(changed) : changed));
      const auto expectSecondDamaged = [&] {
        EXPECT_TRUE(outcome.Opened);
        EXPECT_EQ(outcome.Message, kSecondDamaged);
      };
      const auto field = [&](std::size_t start, std::size_t end) {
        return offset >= start && offset < end;
      };
      if (field(0, 1 + 5) || field(256, 256 + 1 + 4)) {
        // The name's or the folder's length or one of its characters ("b.bin" in "Bin\"): the
        // entry lands elsewhere, or its name is refused.
        EXPECT_TRUE(outcome.Opened) << outcome.Message;
        EXPECT_FALSE(outcome.Extracted && ExtractedAsPacked());
        if (!outcome.Extracted) {
          EXPECT_EQ(outcome.Message, kSecondDamaged);
        }
      } else if (field(512, 516)) {
        // FileSize: more than the file can hold is refused with the directory, anything else
        // fails the entry's data or its CRC.
        EXPECT_FALSE(outcome.Extracted);
        if (outcome.Opened) {
          EXPECT_EQ(outcome.Message, kSecondDamaged);
        } else {
          EXPECT_EQ(outcome.Message, kUnreadable);
        }
      } else if (field(520, 524) || field(524, 528)) {
        expectSecondDamaged();  // DataOffset or FileCRC
      } else if (offset == 528) {
        // Stored: only whether it is zero is read.
        const unsigned char was = static_cast<unsigned char>(records[kRecord + 528]);
        if ((was == 0) == ((was ^ flip) == 0)) {
          EXPECT_TRUE(outcome.Extracted && ExtractedAsPacked()) << outcome.Message;
        } else {
          expectSecondDamaged();
        }
      } else {
        // The rest of the name and folder fields past their lengths, the reserved and the
        // alignment bytes are not read.
        EXPECT_TRUE(outcome.Extracted && ExtractedAsPacked()) << outcome.Message;
      }
    }
  }
  if (!compressed) return;
  for (std::size_t offset = 0; offset < stored.size(); ++offset) {
    for (unsigned char flip : kFlips) {
      SCOPED_TRACE("zlib byte " + std::to_string(offset) + " ^ " + std::to_string(flip));
      std::string changed = stored;
      changed[offset] = static_cast<char>(changed[offset] ^ flip);
      const Outcome outcome = Attempt(withDirectory(changed));
      if (offset < 2) {
        // The zlib header: no stream to inflate.
        EXPECT_FALSE(outcome.Opened);
        EXPECT_EQ(outcome.Message, kUnreadable);
      } else if (offset >= stored.size() - 4) {
        // The Adler-32 after the records: reading stops once the records are in.
        EXPECT_TRUE(outcome.Extracted && ExtractedAsPacked()) << outcome.Message;
      } else if (!outcome.Opened) {
        // The deflate data: a stream that fails is refused with the directory; one that still
        // inflates gives three records, a changed one refused with the entry's message.
        EXPECT_EQ(outcome.Message, kUnreadable);
      } else {
        EXPECT_EQ(outcome.Entries, 3);
        EXPECT_TRUE(outcome.Extracted || outcome.Message == "Файл (0) поврежден" ||
                    outcome.Message == "Файл (1) поврежден" ||
                    outcome.Message == "Файл (2) поврежден")
            << outcome.Message;
      }
    }
  }
}

// Compressed entries after a compressed directory (the writer's default), and stored entries
// after a plain one.
zlb::WriteOptions Options(bool store, bool compressDirectory) {
  zlb::WriteOptions options;
  options.Store = store;
  options.CompressDirectory = compressDirectory;
  return options;
}

INSTANTIATE_TEST_SUITE_P(Layouts, DamageSweepTest,
                         ::testing::Values(Options(false, true), Options(true, false)),
                         [](const ::testing::TestParamInfo<zlb::WriteOptions>& info) {
                           return std::string(info.param.Store ? "StoredPlainDirectory"
                                                               : "CompressedEverything");
                         });

}  // namespace
}  // namespace archive_test
