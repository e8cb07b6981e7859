// Decoding ahead changes how fast entries arrive, never what extraction does. Each case of the
// table is extracted (and tested) once with every entry streamed through zlib on the calling
// thread, the reader as it always was, and then with the default limits on one thread, with
// whole-entry decoding on several, with entries on both sides of the whole-entry limit, with one
// entry in flight at a time and with a budget that one large entry fills: every reading must
// fire the same events in the same order with the same arguments, leave the same files and fail
// at the same entry with the same message. A stream that only libdeflate decodes is sound on
// every reading, the streamed one included.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "archive/DecodeAhead.h"
#include "archive/ZLIBArchive.h"
#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "support/ArchiveEvents.h"
#include "support/Bytes.h"
#include "support/EventLog.h"

namespace archive_test {
namespace {

using namespace test_support;

// The fields edited, at the format's own offsets.
constexpr std::size_t kFilePathField = offsetof(zlb::TZLBFileRec, FilePath);
constexpr std::size_t kFileSizeField = offsetof(zlb::TZLBFileRec, FileSize);
constexpr std::size_t kDataOffsetField = offsetof(zlb::TZLBFileRec, DataOffset);
constexpr std::size_t kFileCrcField = offsetof(zlb::TZLBFileRec, FileCRC);

// Six entries: text and noise, an empty file, one that takes several of the extractor's 256 KiB
// blocks, and a small one after it, which workers decode while the large one is being written.
const std::vector<Entry> kEntries = {
    {"", "a.txt", SampleBytes(20000, 1, true)},
    {"Bin\\", "noise.bin", SampleBytes(9000, 2)},
    {"Bin\\", "empty", ""},
    {"Bin\\Sub\\", "c.txt", SampleBytes(3000, 3, true)},
    {"", "big.txt", SampleBytes(600000, 4, true)},
    {"", "last.bin", SampleBytes(700, 5)},
};
constexpr int kLast = 5;

// An archive's bytes with a plain directory, edited in place through its records.
class ArchiveBytes {
 public:
  explicit ArchiveBytes(std::string bytes) : bytes_(std::move(bytes)) {}

  std::size_t RecordAt(int index) const {
    const std::size_t trailer = bytes_.size() - sizeof(zlb::TZLBTrailer);
    const std::size_t directory = static_cast<std::size_t>(
        Int32At(bytes_, trailer + offsetof(zlb::TZLBTrailer, DirOffset)));
    return directory + static_cast<std::size_t>(index) * sizeof(zlb::TZLBFileRec);
  }
  std::int32_t Field(int index, std::size_t field) const {
    return Int32At(bytes_, RecordAt(index) + field);
  }
  void SetField(int index, std::size_t field, std::int64_t value) {
    PutInt32(bytes_, RecordAt(index) + field, static_cast<std::uint32_t>(value));
  }
  std::size_t DirectoryOffset() const { return RecordAt(0); }
  // Where entry `index`'s data end: the next entry's data, or the directory after the last.
  std::size_t DataEnd(int index) const {
    return index == kLast ? DirectoryOffset() : static_cast<std::size_t>(Field(index + 1, kDataOffsetField));
  }
  void FlipDataByte(int index) {
    const std::size_t start = static_cast<std::size_t>(Field(index, kDataOffsetField));
    bytes_[start + (DataEnd(index) - start) / 2] ^= 0x55;
  }
  // Entry `index`'s data begin with `stream` instead, which inflates to `bytes`.
  void SetStream(int index, const std::string& stream, std::string_view bytes) {
    const std::size_t start = static_cast<std::size_t>(Field(index, kDataOffsetField));
    if (stream.size() > DataEnd(index) - start) throw std::length_error("no room for the stream");
    bytes_.replace(start, stream.size(), stream);
    SetField(index, kFileSizeField, static_cast<std::int64_t>(bytes.size()));
    SetField(index, kFileCrcField, Crc(bytes));
  }
  void SetFilePath(int index, std::string_view path) {
    bytes_.replace(RecordAt(index) + kFilePathField, 1 + path.size(),
                   static_cast<char>(path.size()) + std::string(path));
  }
  std::string Sealed() {
    Reseal(bytes_);
    return bytes_;
  }

 private:
  std::string bytes_;
};

// What a reading did, in full.
struct Outcome {
  std::vector<std::string> Events;
  std::string Error;  // the message ExtractAll raised; empty when it succeeded
  std::map<std::string, std::string> Files;
  int DamagedIndex = -1;  // TestAll's answer
  std::string DamagedMessage;

  bool operator==(const Outcome&) const = default;
};

struct Reading {
  const char* Name;
  int Threads;
  zlb::DecodeLimits Limits;
};

constexpr std::size_t kMiB = zlb::DecodeLimits::kMiB;
// Every entry streamed through zlib on the calling thread (no room for a decoder in the budget):
// the reference.
const Reading kStreamed = {"streamed", 1, {64 * kMiB, 0, 256}};
// Room for two workers and little more than big.txt: the entries wait for one another.
constexpr std::size_t kTightBudget = 4 * zlb::DecodeAhead::kWorkerMemory;
const Reading kReadings[] = {
    {"one thread", 1, {}},
    {"whole on four threads", 4, {}},
    {"both sides of the whole-entry limit", 3, {100000, 64 * kMiB, 256}},
    {"one entry in flight", 2, {64 * kMiB, 64 * kMiB, 1}},
    {"a budget that one large entry fills", 2, {64 * kMiB, kTightBudget, 256}},
};

enum class Handler {
  None,
  KeepExisting,       // OnReplaceFile answers No
  RaiseInBigEntry,    // OnProgress raises at the 20th report of big.txt
};

struct Case {
  const char* Name;
  bool Stored;
  std::function<void(ArchiveBytes&)> Damage;
  std::function<void(const ScratchFolder&, const std::string& dest)> Prepare;
  Handler Handlers;
  std::string ExpectedError;  // of the reference reading; "" for none
};

// A failing case is named by its text, not by its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.Name; }

std::string Damaged(int index) { return "Файл (" + std::to_string(index) + ") поврежден"; }

const std::vector<Case> kCases = {
    {"sound", false, nullptr, nullptr, Handler::None, ""},
    {"sound stored", true, nullptr, nullptr, Handler::None, ""},
    {"damaged data", false, [](ArchiveBytes& a) { a.FlipDataByte(3); }, nullptr, Handler::None,
     Damaged(3)},
    {"damaged data decoded ahead of a large entry", false,
     [](ArchiveBytes& a) { a.FlipDataByte(kLast); }, nullptr, Handler::None, Damaged(kLast)},
    {"damaged stored data", true, [](ArchiveBytes& a) { a.FlipDataByte(1); }, nullptr,
     Handler::None, Damaged(1)},
    {"bad CRC after a large entry", false,
     [](ArchiveBytes& a) { a.SetField(kLast, kFileCrcField, a.Field(kLast, kFileCrcField) ^ 1); },
     nullptr, Handler::None, Damaged(kLast)},
    {"stream cut by the directory", false,
     [](ArchiveBytes& a) {
       a.SetField(kLast, kDataOffsetField, static_cast<std::int64_t>(a.DirectoryOffset()) - 40);
     },
     nullptr, Handler::None, Damaged(kLast)},
    {"stated size too large", false,
     [](ArchiveBytes& a) { a.SetField(0, kFileSizeField, a.Field(0, kFileSizeField) + 100); },
     nullptr, Handler::None, Damaged(0)},
    {"stated size too small", false,
     [](ArchiveBytes& a) { a.SetField(4, kFileSizeField, a.Field(4, kFileSizeField) - 100); },
     nullptr, Handler::None, Damaged(4)},
    {"stated size too small with the CRC of what it states", false,
     [](ArchiveBytes& a) {
       a.SetField(1, kFileSizeField, 5000);
       a.SetField(1, kFileCrcField, Crc(std::string_view(kEntries[1].Bytes).substr(0, 5000)));
     },
     nullptr, Handler::None, ""},
    // zlib refuses these streams ("invalid bit length repeat"), libdeflate decodes them.
    {"a code-length repeat one past the end", false,
     [](ArchiveBytes& a) {
       a.SetStream(3, RepeatPastTheCodeLengths(1000), std::string(1000, 'A'));
     },
     nullptr, Handler::None, ""},
    {"a code-length repeat one past the end after bytes zlib inflates", false,
     [](ArchiveBytes& a) {
       const std::string before = kEntries[0].Bytes.substr(0, 15000);
       a.SetStream(0, RepeatPastTheCodeLengths(1000, before), before + std::string(1000, 'A'));
     },
     nullptr, Handler::None, ""},
    {"a code-length repeat one past the end with a wrong CRC", false,
     [](ArchiveBytes& a) {
       a.SetStream(3, RepeatPastTheCodeLengths(1000), std::string(1000, 'B'));
     },
     nullptr, Handler::None, Damaged(3)},
    {"a name refused", false, [](ArchiveBytes& a) { a.SetFilePath(3, "..\\"); }, nullptr,
     Handler::None, Damaged(3)},
    {"a file that cannot be created", false, nullptr,
     [](const ScratchFolder& folder, const std::string& dest) {
       std::filesystem::create_directories(folder / dest / "Bin" / "Sub" / "c.txt");
     },
     Handler::None, "Cannot create file"},
    {"a file kept", false, nullptr,
     [](const ScratchFolder& folder, const std::string& dest) {
       folder.Write(std::filesystem::path(dest) / "Bin" / "noise.bin", "old");
     },
     Handler::KeepExisting, ""},
    {"a progress handler that raises", false, nullptr, nullptr, Handler::RaiseInBigEntry,
     Damaged(4)},
};

class DecodeAheadTest : public ArchiveFolderTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    ArchiveFolderTest::SetUp();
    zlb::WriteOptions options;
    options.CompressDirectory = false;
    options.Store = GetParam().Stored;
    ArchiveBytes bytes(ReadWholeFile(MakeArchive("sound.zlb", kEntries, options)));
    if (GetParam().Damage) GetParam().Damage(bytes);
    WriteWholeFile(PlatformPath("case.zlb"), bytes.Sealed());
  }

  Outcome Read(const Reading& reading, int run) {
    const Case& c = GetParam();
    const std::string dest = "out" + std::to_string(run);
    std::filesystem::create_directories(*this / dest);
    if (c.Prepare) c.Prepare(*this, dest);

    Outcome outcome;
    EventLog log;
    zlb::TZLBArchive archive;
    archive.ExtractWithPath = true;
    archive.CheckCRC = true;
    archive.DecodeThreads = reading.Threads;
    archive.DecodeAheadLimits = reading.Limits;
    RecordEvents(archive, log);
    archive.OnFileBeingExtracted = [&](const std::string& name, int index) {
      log.Add("being " + name + " #" + std::to_string(index));
    };
    archive.OnFileExtracted = [&](const std::string& name, int index) {
      log.Add("extracted " + name + " #" + std::to_string(index));
    };
    if (c.Handlers == Handler::KeepExisting) {
      archive.OnReplaceFile = [&](const std::string& name, bool& replace) {
        log.Add("replace? " + name);
        replace = false;
      };
    }
    if (c.Handlers == Handler::RaiseInBigEntry) {
      int reports = 0;
      archive.OnProgress = [&, reports](const std::string& msg, int percentage) mutable {
        log.Add("progress " + msg + " " + std::to_string(percentage));
        if (msg.ends_with("big.txt") && ++reports == 20) throw platform::Exception("stop");
      };
    }
    try {
      archive.OpenArchive(PlatformPath("case.zlb"));
      archive.ExtractAll(PlatformPath(dest + "\\"));
    } catch (const platform::Exception& e) {
      outcome.Error = e.Message();
    }
    outcome.Events = log.Lines();
    // The destination's name differs from run to run; what lies inside it must not.
    for (std::string& line : outcome.Events)
      for (std::size_t at; (at = line.find(dest)) != std::string::npos;)
        line.replace(at, dest.size(), "<dest>");
    if (outcome.Error.find(dest) != std::string::npos)
      outcome.Error.replace(outcome.Error.find(dest), dest.size(), "<dest>");
    outcome.Files = FolderContents(*this / dest);

    zlb::TZLBArchive tester;
    tester.DecodeThreads = reading.Threads;
    tester.DecodeAheadLimits = reading.Limits;
    tester.OpenArchive(PlatformPath("case.zlb"));
    const zlb::EntryTestResult tested = tester.TestAll();
    outcome.DamagedIndex = tested.Index;
    outcome.DamagedMessage = tested.Message;
    return outcome;
  }
};

TEST_P(DecodeAheadTest, EveryReadingEndsAsStreamingDoes) {
  const Outcome reference = Read(kStreamed, 0);
  const std::string& expected = GetParam().ExpectedError;
  if (expected.empty()) {
    EXPECT_EQ(reference.Error, "");
    EXPECT_EQ(reference.Files.size(), 8u) << "six files and two folders";
  } else {
    EXPECT_NE(reference.Error.find(expected), std::string::npos) << reference.Error;
  }
  int run = 1;
  for (const Reading& reading : kReadings) {
    SCOPED_TRACE(reading.Name);
    const Outcome outcome = Read(reading, run++);
    EXPECT_EQ(outcome.Error, reference.Error);
    EXPECT_EQ(outcome.Events, reference.Events);
    EXPECT_EQ(outcome.Files, reference.Files);
    EXPECT_EQ(outcome.DamagedIndex, reference.DamagedIndex);
    EXPECT_EQ(outcome.DamagedMessage, reference.DamagedMessage);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeAheadTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char c : std::string(info.param.Name))
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// The decoder itself: what it decodes whole, what it leaves to the caller's stream, and what it
// holds meanwhile.
class DecodeAheadUnitTest : public ArchiveFolderTest {
 protected:
  // Writes `entries` as `leaf` and reads them all through a DecodeAhead; answers which entries
  // came whole (checking their bytes), the workers that ran and the most the budget counted.
  struct Run {
    std::vector<bool> Whole;
    int Workers = 0;
    std::size_t PeakHeld = 0;
  };
  // `decodedAs` are the bytes the entries decode to after `damage`, when it changes them.
  Run ReadAll(const std::string& leaf, const std::vector<Entry>& entries,
              const std::function<void(ArchiveBytes&)>& damage, int threads,
              const zlb::DecodeLimits& limits, const std::vector<Entry>* decodedAs = nullptr) {
    if (decodedAs == nullptr) decodedAs = &entries;
    zlb::WriteOptions options;
    options.CompressDirectory = false;
    ArchiveBytes bytes(ReadWholeFile(MakeArchive(leaf, entries, options)));
    if (damage) damage(bytes);
    WriteWholeFile(PlatformPath(leaf), bytes.Sealed());
    zlb::TZLBArchive archive;
    archive.OpenArchive(PlatformPath(leaf));
    std::vector<zlb::TZLBFileRec> records(entries.size());
    for (std::size_t i = 0; i < records.size(); ++i)
      archive.GetFileRec(static_cast<int>(i), records[i]);

    Run run;
    platform::FileStream file(PlatformPath(leaf), platform::FileStream::Mode::OpenReadDenyWrite);
    zlb::DecodeAhead ahead(file, records, bytes.RecordAt(0), threads, limits);
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
      const zlb::DecodedEntry& decoded = ahead.Await(i);
      run.Whole.push_back(decoded.Whole);
      if (decoded.Whole) {
        EXPECT_EQ(std::string(decoded.Bytes.get(), decoded.Size), (*decodedAs)[i].Bytes) << i;
        EXPECT_EQ(decoded.Crc, Crc((*decodedAs)[i].Bytes)) << i;
      }
      ahead.Release(i);
    }
    run.Workers = ahead.Workers();
    run.PeakHeld = ahead.PeakHeld();
    return run;
  }
};

TEST_F(DecodeAheadUnitTest, DecodesWholeWhatFitsAndLeavesTheRestToTheStream) {
  zlb::DecodeLimits limits;
  limits.WholeEntryLimit = 100000;  // big.txt is streamed
  // Entry 3 becomes a stream that zlib refuses and libdeflate decodes; entry 1 a stream cut
  // short, which neither decodes.
  const auto damage = [](ArchiveBytes& a) {
    a.SetStream(3, RepeatPastTheCodeLengths(1000), std::string(1000, 'A'));
    a.SetField(1, kFileSizeField, a.Field(1, kFileSizeField) + 100);
  };
  std::vector<Entry> decodedAs = kEntries;
  decodedAs[3].Bytes = std::string(1000, 'A');
  const std::vector<bool> whole = {true, false, true, true, false, true};
  const Run workers = ReadAll("a.zlb", kEntries, damage, 2, limits, &decodedAs);
  EXPECT_EQ(workers.Whole, whole);
  EXPECT_EQ(workers.Workers, 2);
  // On one thread the caller decodes each entry whole itself, with one decoder's memory.
  const Run single = ReadAll("a.zlb", kEntries, damage, 1, limits, &decodedAs);
  EXPECT_EQ(single.Whole, whole);
  EXPECT_EQ(single.Workers, 0);
  EXPECT_GE(single.PeakHeld, zlb::DecodeAhead::kWorkerMemory + 20000);
  EXPECT_LE(single.PeakHeld, limits.Budget);
}

// A stream that zlib refuses after inflating some of its blocks, two of the extractor's 256 KiB
// blocks among them: the streaming reader goes on from libdeflate's bytes where zlib stopped,
// so the file and the steps reported are those of the entry decoded whole. Where the
// whole-entry limit keeps libdeflate out, zlib's error stands where zlib met it.
TEST_F(DecodeAheadUnitTest, AStreamZlibRefusesGoesOnFromLibdeflatesBytesWhereZlibStopped) {
  const std::string before = kEntries[4].Bytes.substr(0, 560000);
  const std::string expected = before + std::string(1000, 'A');
  // big.txt with noise after its text, so that its data leave room for the new stream.
  std::vector<Entry> entries = kEntries;
  entries[4].Bytes += SampleBytes(200000, 9);
  zlb::WriteOptions options;
  options.CompressDirectory = false;
  ArchiveBytes bytes(ReadWholeFile(MakeArchive("r.zlb", entries, options)));
  bytes.SetStream(4, RepeatPastTheCodeLengths(1000, before), expected);
  WriteWholeFile(PlatformPath("r.zlb"), bytes.Sealed());

  struct Result {
    std::string Error;
    std::string File;
    std::vector<std::int64_t> Steps;  // OnBytesDone of big.txt
  };
  const auto extract = [&](const Reading& reading) {
    Result result;
    const std::string dest = std::string("out ") + reading.Name;
    std::filesystem::create_directories(*this / dest);
    zlb::TZLBArchive archive;
    archive.CheckCRC = true;
    archive.DecodeThreads = reading.Threads;
    archive.DecodeAheadLimits = reading.Limits;
    bool inBig = false;
    archive.OnFileBeingExtracted = [&](const std::string& name, int) {
      inBig = name.ends_with("big.txt");
    };
    archive.OnBytesDone = [&](std::int64_t step) {
      if (inBig) result.Steps.push_back(step);
    };
    try {
      archive.OpenArchive(PlatformPath("r.zlb"));
      archive.ExtractAll(PlatformPath(dest + "\\"));
    } catch (const platform::Exception& e) {
      result.Error = e.Message();
    }
    result.File = ReadWholeFile(PlatformPath(dest + "\\big.txt"));
    return result;
  };

  std::vector<std::int64_t> wholeSteps(expected.size() / 4096, 4096);
  wholeSteps.push_back(static_cast<std::int64_t>(expected.size() % 4096));
  const Reading sound[] = {kStreamed, {"one thread", 1, {}}, {"three threads", 3, {}}};
  for (const Reading& reading : sound) {
    SCOPED_TRACE(reading.Name);
    const Result result = extract(reading);
    EXPECT_EQ(result.Error, "");
    EXPECT_TRUE(result.File == expected) << result.File.size() << " bytes";
    EXPECT_EQ(result.Steps, wholeSteps);
  }

  const Result zlibOnly = extract({"zlib only", 1, {0, 0, 256}});
  EXPECT_EQ(zlibOnly.Error, Damaged(4));
  // What zlib inflated before the refused header, in whole steps, and nothing after.
  EXPECT_GE(zlibOnly.File.size(), 2 * 256 * 1024u);
  EXPECT_LE(zlibOnly.File.size(), before.size());
  EXPECT_TRUE(before.starts_with(zlibOnly.File));
  EXPECT_EQ(zlibOnly.Steps.size(), zlibOnly.File.size() / 4096);
}

// Everything decoding ahead holds is counted, the workers' own memory included, and the count
// never passes the budget: an entry that does not fit beside the workers is streamed, however
// little else is held.
TEST_F(DecodeAheadUnitTest, HoldsNoMoreThanTheBudget) {
  constexpr std::size_t kKiB = 1024;
  constexpr std::size_t kWorker = zlb::DecodeAhead::kWorkerMemory;
  struct Case {
    const char* Name;
    int Threads;
    std::size_t Budget;
    std::vector<std::size_t> Sizes;  // noise, as incompressible as data get
    std::vector<bool> Whole;
    int Workers;
  };
  const Case cases[] = {
      {"an entry larger than the room beside two workers",
       2,
       4 * kWorker,
       {700 * kKiB, 300 * kKiB, 300 * kKiB, 100 * kKiB},
       {false, true, true, true},
       2},
      {"entries that fit one or two at a time",
       2,
       4 * kWorker,
       {250 * kKiB, 240 * kKiB, 200 * kKiB, 230 * kKiB, 10 * kKiB},
       {true, true, true, true, true},
       2},
      {"an entry that fits the room, but not with its compressed bytes",
       2,
       4 * kWorker,
       {400 * kKiB, 300 * kKiB},
       {false, true},
       2},
      {"more threads than half the budget feeds",
       8,
       6 * kWorker,
       {300 * kKiB, 450 * kKiB, 500 * kKiB, 20 * kKiB},
       {true, true, false, true},
       3},
      {"one thread", 1, 4 * kWorker, {300 * kKiB, 200 * kKiB, 500 * kKiB}, {true, true, false}, 0},
      {"a budget that feeds one worker", 4, 3 * kWorker, {100 * kKiB, 100 * kKiB}, {true, true}, 1},
      {"a budget too small for any worker",
       4,
       kWorker,
       {100 * kKiB, 100 * kKiB},
       {false, false},
       0},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < c.Sizes.size(); ++i)
      entries.push_back({"", "n" + std::to_string(i), SampleBytes(c.Sizes[i], 7 + i)});
    zlb::DecodeLimits limits;
    limits.Budget = c.Budget;
    const Run result =
        ReadAll("b" + std::to_string(run++) + ".zlb", entries, nullptr, c.Threads, limits);
    EXPECT_EQ(result.Whole, c.Whole);
    EXPECT_EQ(result.Workers, c.Workers);
    EXPECT_LE(result.PeakHeld, c.Budget);
    // Each decoder's own memory is counted from the start: the calling thread's without workers.
    if (std::find(c.Whole.begin(), c.Whole.end(), true) != c.Whole.end()) {
      EXPECT_GE(result.PeakHeld, std::max(c.Workers, 1) * kWorker);
    }
  }
}

// On one thread the caller keeps the buffers of the entry before for the next (the decoded
// bytes' and a large input's) while they fit the budget with it, and gives them up for an entry
// they would leave no room for: 500 KiB of text keeps up to 500 + 260 KiB, beside which 400 KiB
// of noise (800 KiB with its input) would pass the 850 KiB of room.
TEST_F(DecodeAheadUnitTest, OneThreadKeepsItsBuffersOnlyWithinTheBudget) {
  constexpr std::size_t kKiB = 1024;
  const std::vector<Entry> entries = {{"", "text", SampleBytes(500 * kKiB, 3, true)},
                                      {"", "noise", SampleBytes(400 * kKiB, 4)},
                                      {"", "small", SampleBytes(50 * kKiB, 5)}};
  zlb::DecodeLimits limits;
  limits.Budget = zlb::DecodeAhead::kWorkerMemory + 850 * kKiB;
  const Run run = ReadAll("s.zlb", entries, nullptr, 1, limits);
  EXPECT_EQ(run.Whole, (std::vector<bool>{true, true, true}));
  EXPECT_LE(run.PeakHeld, limits.Budget);
  EXPECT_GE(run.PeakHeld, zlb::DecodeAhead::kWorkerMemory + 800 * kKiB);
}

}  // namespace
}  // namespace archive_test
