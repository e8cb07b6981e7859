// OnBytesDone: the bytes each step of an entry's data covered, told right after that step's
// OnProgress, adding up to the entry's FileSize; checked for every way the data are read
// (extracted or tested, streamed on the calling thread or decoded whole ahead of it, stored or
// compressed) and for a handler that raises.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "archive/ZLIBArchive.h"
#include "platform/Exceptions.h"
#include "support/ExpectError.h"
#include "support/ScratchFolder.h"

namespace archive_test {
namespace {

using namespace test_support;

constexpr std::int64_t kStep = 4096;
// Sizes around a step and around the reader's 256 KiB blocks.
const std::vector<int> kSizes = {0, 1, 4096, 4097, 262145, 700001};

std::string EntryName(std::size_t i) { return std::string("e").append(std::to_string(i)) + ".bin"; }
std::string EntryBytes(std::size_t i) {
  return SampleBytes(static_cast<std::size_t>(kSizes[i]), static_cast<std::uint32_t>(i), true);
}
std::string Extracting(const std::string& name) { return "Распаковывается " + name; }

// One event as it came: an OnProgress (Bytes -1) or an OnBytesDone (Message empty).
struct Event {
  std::string Message;
  int Percentage = 0;
  std::int64_t Bytes = -1;
};

void Record(zlb::TZLBArchive& archive, std::vector<Event>& events) {
  archive.OnProgress = [&events](const std::string& msg, int percentage) {
    events.push_back({msg, percentage, -1});
  };
  archive.OnBytesDone = [&events](std::int64_t bytes) { events.push_back({"", 0, bytes}); };
}

struct Reading {
  const char* What;
  bool Stored;
  int Threads;  // 1: streamed on the calling thread; 4: compressed entries decoded whole ahead
  std::function<void(zlb::TZLBArchive&, ScratchFolder&)> Read;
};

void PrintTo(const Reading& reading, std::ostream* out) { *out << reading.What; }

class BytesDoneTest : public ArchiveFolderTest, public ::testing::WithParamInterface<Reading> {};

TEST_P(BytesDoneTest, EachStepTellsItsBytesRightAfterItsProgress) {
  const Reading& reading = GetParam();
  std::vector<Entry> entries;
  for (std::size_t i = 0; i < kSizes.size(); ++i)
    entries.push_back({"", EntryName(i), EntryBytes(i)});
  zlb::WriteOptions options;
  options.Store = reading.Stored;
  const std::string name = MakeArchive("a.zlb", entries, options);

  zlb::TZLBArchive archive;
  archive.CheckCRC = true;
  archive.DecodeThreads = reading.Threads;
  std::vector<Event> events;
  Record(archive, events);
  ASSERT_TRUE(archive.OpenArchive(name));
  // Opening reads the compressed directory in steps too (3192 bytes: one step), but no entry's
  // data.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].Message, "Extracting archive registry");
  for (const Event& e : events) EXPECT_EQ(e.Bytes, -1) << "a byte count while opening";
  events.clear();
  reading.Read(archive, *this);

  // Every byte count follows the OnProgress of an entry's step.
  for (std::size_t at = 0; at < events.size(); ++at) {
    if (events[at].Bytes < 0) continue;
    ASSERT_GT(at, 0u);
    EXPECT_EQ(events[at - 1].Bytes, -1) << "two byte counts in a row at " << at;
    EXPECT_EQ(events[at - 1].Message.rfind("Распаковывается ", 0), 0u)
        << "a byte count after \"" << events[at - 1].Message << "\"";
  }
  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    SCOPED_TRACE(EntryName(i));
    const std::int64_t size = kSizes[i];
    std::int64_t done = 0;
    std::size_t steps = 0;
    for (std::size_t at = 0; at < events.size(); ++at) {
      if (events[at].Message != Extracting(EntryName(i))) continue;
      ++steps;
      ASSERT_LT(at + 1, events.size());
      const std::int64_t bytes = events[at + 1].Bytes;
      ASSERT_GE(bytes, 0) << "step " << steps << " tells no bytes";
      EXPECT_EQ(bytes, std::min(kStep, size - done)) << "step " << steps;
      done += bytes;
      // The byte count is the one the step's percentage was made from.
      const double share = 100.0 * static_cast<double>(done) / static_cast<double>(size);
      EXPECT_EQ(events[at].Percentage, static_cast<int>(std::nearbyint(share))) << "step " << steps;
    }
    EXPECT_EQ(done, size);
    EXPECT_EQ(steps, static_cast<std::size_t>((size + kStep - 1) / kStep));
  }
}

void ExtractAll(zlb::TZLBArchive& archive, ScratchFolder& folder) {
  archive.ExtractAll(folder.PlatformPath("out\\"));
  for (std::size_t i = 0; i < kSizes.size(); ++i)
    EXPECT_EQ(ReadWholeFile(folder.PlatformPath("out\\" + EntryName(i))), EntryBytes(i));
}

void TestAll(zlb::TZLBArchive& archive, ScratchFolder&) {
  EXPECT_FALSE(archive.TestAll().Damaged());
}

void TestEach(zlb::TZLBArchive& archive, ScratchFolder&) {
  for (int i = 0; i < archive.FileCount(); ++i) EXPECT_FALSE(archive.TestEntry(i).Damaged());
}

INSTANTIATE_TEST_SUITE_P(
    Readings, BytesDoneTest,
    ::testing::Values(Reading{"ExtractCompressedStreamed", false, 1, ExtractAll},
                      Reading{"ExtractCompressedAhead", false, 4, ExtractAll},
                      Reading{"ExtractStored", true, 4, ExtractAll},
                      Reading{"TestAllCompressedStreamed", false, 1, TestAll},
                      Reading{"TestAllCompressedAhead", false, 4, TestAll},
                      Reading{"TestAllStored", true, 1, TestAll},
                      Reading{"TestEntryCompressed", false, 4, TestEach},
                      Reading{"TestEntryStored", true, 4, TestEach}),
    [](const ::testing::TestParamInfo<Reading>& info) { return std::string(info.param.What); });

// A byte count handler that raises fails the entry as a raising OnProgress handler does: the
// steps told before it are on disk, the one it raised in is not.
using BytesDoneHandlerTest = ArchiveFolderTest;

TEST_F(BytesDoneHandlerTest, ARaisingHandlerFailsTheEntryAfterTheStepsBefore) {
  const std::string data = SampleBytes(20000, 5);
  for (bool stored : {false, true}) {
    for (int threads : {1, 4}) {
      SCOPED_TRACE(std::string(stored ? "stored" : "compressed") + ", threads " +
                   std::to_string(threads));
      zlb::WriteOptions options;
      options.Store = stored;
      const std::string dest = std::string(stored ? "s" : "c") + std::to_string(threads);
      const std::string name =
          MakeArchive(dest + ".zlb", {{"", "x.bin", data}, {"", "y.bin", "y"}}, options);
      zlb::TZLBArchive archive;
      archive.DecodeThreads = threads;
      std::int64_t told = 0;
      int steps = 0;
      archive.OnBytesDone = [&](std::int64_t bytes) {
        if (++steps == 3) throw std::runtime_error("handler fails");
        told += bytes;
      };
      archive.OpenArchive(name);
      ExpectError<platform::Exception>([&] { archive.ExtractAll(PlatformPath(dest + "\\")); },
                                       "Файл (0) поврежден");
      EXPECT_EQ(steps, 3);
      EXPECT_EQ(told, 8192);
      EXPECT_EQ(ReadWholeFile(PlatformPath(dest + "\\x.bin")), data.substr(0, 8192));
    }
  }
}

}  // namespace
}  // namespace archive_test
