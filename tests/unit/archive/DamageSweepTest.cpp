// Damaged copies of a sound archive made by the writer: every prefix of it, and every byte of
// its trailer and of one directory record changed in several ways (the archive CRC made again
// where the change is before the trailer, so that it reaches the directory and the extractor).
// Each case must end in success or in one of the component's own errors: never a crash, a
// hang, or an exception of another kind.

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
#include "support/Bytes.h"
#include "support/ScratchFolder.h"

namespace archive_test {
namespace {

using namespace test_support;

const char* const kDamaged = "Файл архива поврежден";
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
  bool Extracted = false;
  std::string Message;  // the component's error, when there was one
};

class DamageSweepTest : public ArchiveFolderTest,
                        public ::testing::WithParamInterface<zlb::WriteOptions> {
 protected:
  void SetUp() override {
    ArchiveFolderTest::SetUp();
    sound_ = ReadWholeFile(MakeArchive("sound.zlb", kEntries, GetParam()));
  }

  // Opens `bytes` as an archive, reads every record, looks one up and extracts them all.
  Outcome Attempt(const std::string& bytes) {
    WriteWholeFile(AnsiPath("a.zlb"), bytes);
    std::filesystem::remove_all(NativeRoot() / "out");
    Outcome outcome;
    try {
      zlb::TZLBArchive archive;
      archive.ExtractWithPath = true;
      archive.CheckCRC = true;
      archive.OpenArchive(AnsiPath("a.zlb"));
      outcome.Opened = true;
      zlb::TZLBFileRec record;
      for (int i = 0; i < archive.FileCount(); ++i) archive.GetFileRec(i, record);
      archive.IndexOfFile("Bin\\b.bin");
      archive.ExtractAll(AnsiPath("out\\"));
      outcome.Extracted = true;
    } catch (const platform::Exception& e) {
      outcome.Message = e.Message();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "an exception that is not the component's: " << e.what();
    } catch (...) {
      ADD_FAILURE() << "an exception that is not the component's";
    }
    return outcome;
  }

  // Whether the extracted files are the entries as they were packed.
  bool ExtractedAsPacked() const {
    for (const Entry& entry : kEntries) {
      if (ReadWholeFile(AnsiPath("out\\" + entry.FilePath + entry.FileName)) != entry.Bytes)
        return false;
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
  for (std::size_t offset = 0; offset < kTrailer; ++offset) {
    for (unsigned char flip : kFlips) {
      SCOPED_TRACE("trailer byte " + std::to_string(offset) + " ^ " + std::to_string(flip));
      std::string bytes = sound_;
      bytes[TrailerStart() + offset] = static_cast<char>(bytes[TrailerStart() + offset] ^ flip);
      const Outcome outcome = Attempt(bytes);
      const bool reserved = (offset >= 8 && offset < 16) || offset >= 21;
      if (offset < 4) {
        EXPECT_EQ(outcome.Message, kDamaged);
      }
      if (reserved) {
        EXPECT_TRUE(outcome.Extracted && ExtractedAsPacked()) << outcome.Message;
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
      // Reserved and alignment bytes are not read.
      if ((offset >= 516 && offset < 520) || offset >= 529) {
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
      Attempt(withDirectory(changed));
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
