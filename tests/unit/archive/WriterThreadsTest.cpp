// The writer's worker threads: an archive packed on several threads has the bytes of the one
// packed on one, each compressed entry is a zlib stream of its own that zlib inflates, the reader
// extracts and tests it, and a failure stops the packing with the message one thread gives.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "archive/ZLBWriter.h"
#include "archive/ZLIBArchive.h"
#include "platform/Exceptions.h"
#include "support/Bytes.h"
#include "support/ExpectError.h"
#include "support/ScratchFolder.h"

namespace archive_test {
namespace {

namespace fs = std::filesystem;
using namespace test_support;

// Small, so that the tree below holds a file streamed through zlib.
constexpr std::size_t kBudget = 64 * 1024;
const unsigned kThreadCounts[] = {1, 2, 5};

struct SourceFile {
  std::string Name;  // relative, '/' between folders
  std::string Bytes;
};

// A file of every kind the writer treats apart, and many small ones, so that entries finish out
// of order on several threads.
std::vector<SourceFile> SourceTree() {
  std::vector<SourceFile> files = {
      {"empty.bin", ""},
      {"tiny.txt", "a"},
      {"text.txt", SampleBytes(50000, 1, true)},
      {"noise.bin", SampleBytes(40000, 2)},
      {"budget.txt", SampleBytes(kBudget, 3, true)},           // just fits in memory
      {"Big/streamed.txt", SampleBytes(kBudget * 3, 4, true)},  // streamed
      {"Big/streamed-noise.bin", SampleBytes(kBudget + 1, 5)},
  };
  for (int i = 0; i < 40; ++i)
    files.push_back({"Many/" + std::to_string(i) + ".txt",
                     SampleBytes(static_cast<std::size_t>(i) * 997, 100 + i, i % 2 == 0)});
  return files;
}

struct PackCase {
  const char* What;
  int Level;
  bool Store;
};

class WriterThreadsTest : public ArchiveFolderTest,
                          public ::testing::WithParamInterface<PackCase> {
 protected:
  void SetUp() override {
    for (const SourceFile& file : SourceTree()) Write(fs::path("src") / Utf8Path(file.Name), file.Bytes);
  }

  // Packs the tree on `threads` threads; returns the archive's ANSI name. `written` gets the
  // sizes the writer tells of, entry by entry.
  std::string Pack(unsigned threads, std::vector<std::int64_t>* written = nullptr) const {
    zlb::WriteOptions options;
    options.Level = GetParam().Level;
    options.Store = GetParam().Store;
    options.Threads = threads;
    options.InMemoryBudget = kBudget;
    if (written)
      options.OnEntryWritten = [written](std::int64_t size) { written->push_back(size); };
    const std::string leaf = std::to_string(threads) + "-threads.zlb";
    zlb::PackFolder(NativeRoot() / leaf, NativeRoot() / "src", options);
    return PlatformPath(leaf);
  }
};

// The writer also tells of each entry as it lands, in directory order, with its FileSize.
TEST_P(WriterThreadsTest, ArchiveBytesDoNotDependOnTheThreads) {
  const std::string oneThread = ReadWholeFile(Pack(1));
  for (unsigned threads : kThreadCounts) {
    SCOPED_TRACE(threads);
    std::vector<std::int64_t> written;
    const std::string name = Pack(threads, &written);
    EXPECT_TRUE(ReadWholeFile(name) == oneThread);  // not printed: half a megabyte
    zlb::TZLBArchive archive;
    archive.OpenArchive(name);
    std::vector<std::int64_t> sizes;
    for (int i = 0; i < archive.FileCount(); ++i) {
      zlb::TZLBFileRec record;
      archive.GetFileRec(i, record);
      sizes.push_back(record.FileSize);
    }
    EXPECT_EQ(written, sizes);
  }
}

// Each entry's data, from its DataOffset to the next entry's (the directory after the last).
std::vector<std::string> EntryData(const std::string& archiveBytes, zlb::TZLBArchive& archive) {
  const std::int32_t dirOffset = Int32At(archiveBytes, archiveBytes.size() - 36 + 16);
  std::vector<std::string> data;
  for (int i = 0; i < archive.FileCount(); ++i) {
    zlb::TZLBFileRec record, next;
    archive.GetFileRec(i, record);
    std::int32_t end = dirOffset;
    if (i + 1 < archive.FileCount()) {
      archive.GetFileRec(i + 1, next);
      end = next.DataOffset;
    }
    data.push_back(archiveBytes.substr(static_cast<std::size_t>(record.DataOffset),
                                       static_cast<std::size_t>(end - record.DataOffset)));
  }
  return data;
}

std::string Inflate(const std::string& stream, std::size_t size) {
  std::string out(size + 1, '\0');  // room for one byte too many, which must not come
  uLongf outSize = static_cast<uLongf>(out.size());
  const int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &outSize,
                            reinterpret_cast<const Bytef*>(stream.data()),
                            static_cast<uLong>(stream.size()));
  EXPECT_EQ(rc, Z_OK);
  out.resize(outSize);
  return out;
}

TEST_P(WriterThreadsTest, ZlibAndTheReaderGetBackEveryFile) {
  const std::string name = Pack(kThreadCounts[std::size(kThreadCounts) - 1]);
  const std::string bytes = ReadWholeFile(name);
  zlb::TZLBArchive archive;
  archive.ExtractWithPath = true;
  archive.CheckCRC = true;
  ASSERT_TRUE(archive.OpenArchive(name));
  ASSERT_EQ(archive.FileCount(), static_cast<int>(SourceTree().size()));

  std::map<std::string, std::string> sources;  // by the name in the archive
  for (SourceFile& file : SourceTree()) {
    std::replace(file.Name.begin(), file.Name.end(), '/', '\\');
    sources[file.Name] = std::move(file.Bytes);
  }
  const std::vector<std::string> data = EntryData(bytes, archive);
  for (int i = 0; i < archive.FileCount(); ++i) {
    zlb::TZLBFileRec record;
    archive.GetFileRec(i, record);
    const std::string name = record.FilePath.Text() + record.FileName.Text();
    SCOPED_TRACE(name);
    ASSERT_EQ(sources.count(name), 1u);
    const std::string& expected = sources[name];
    EXPECT_EQ(record.Stored != 0, GetParam().Store);
    EXPECT_EQ(record.FileCRC, Crc(expected));
    EXPECT_TRUE((GetParam().Store ? data[i] : Inflate(data[i], expected.size())) == expected);
  }

  EXPECT_FALSE(archive.TestAll().Damaged());
  archive.ExtractAll(PlatformPath("out\\"));
  EXPECT_TRUE(FolderContents(NativeRoot() / "out") == FolderContents(NativeRoot() / "src"));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, WriterThreadsTest,
    ::testing::Values(PackCase{"level0", 0, false}, PackCase{"level1", 1, false},
                      PackCase{"level6", 6, false}, PackCase{"level9", 9, false},
                      PackCase{"level10", 10, false}, PackCase{"level12", 12, false},
                      PackCase{"stored", 9, true}),
    [](const ::testing::TestParamInfo<PackCase>& info) { return std::string(info.param.What); });

// Entries added one after another: the first failure among them is raised, whichever thread
// met it and whatever was added after it, and no archive is left.
using WriterFailureTest = ArchiveFolderTest;

TEST_F(WriterFailureTest, FirstFailureStopsThePackingOnEveryThreadCount) {
  Write("src/a.txt", SampleBytes(3000, 1, true));
  Write("src/noise.bin", SampleBytes(kBudget, 2));
  Write("src/big.txt", SampleBytes(kBudget * 2, 3, true));
  const fs::path missing = NativeRoot() / "src" / "missing.txt";
  const std::string tooLong(256, 'n');

  struct Step {
    std::string Name;  // FileName in the archive
    std::string Source;
  };
  struct Case {
    const char* What;
    std::vector<Step> Steps;
    std::string Message;
  };
  const std::string cannotOpen = "Cannot open " + Utf8Text(missing);
  const std::vector<Case> cases = {
      {"a missing file amid others",
       {{"1", "a.txt"}, {"2", "noise.bin"}, {"3", "missing.txt"}, {"4", "a.txt"}, {"5", "noise.bin"}},
       cannotOpen},
      // The missing file waits behind one that takes a while to pack.
      {"a name refused right after a missing file",
       {{"1", "noise.bin"}, {"2", "missing.txt"}, {tooLong, "a.txt"}},
       cannotOpen},
      {"a streamed file after a missing one",
       {{"1", "a.txt"}, {"2", "missing.txt"}, {"3", "big.txt"}},
       cannotOpen},
      {"a name refused after files that pack",
       {{"1", "a.txt"}, {"2", "big.txt"}, {"3", "noise.bin"}, {tooLong, "a.txt"}, {"5", "missing.txt"}},
       "Name longer than 255 bytes: " + Utf8Text(NativeRoot() / "src" / "a.txt")},
  };
  for (const Case& c : cases) {
    for (unsigned threads : kThreadCounts) {
      SCOPED_TRACE(std::string(c.What) + ", " + std::to_string(threads) + " threads");
      zlb::WriteOptions options;
      options.Threads = threads;
      options.InMemoryBudget = kBudget;
      ExpectError<platform::Exception>(
          [&] {
            zlb::ArchiveWriter writer(NativeRoot() / "a.zlb", options);
            for (const Step& step : c.Steps)
              writer.AddFile("", step.Name, NativeRoot() / "src" / step.Source);
            writer.Finish();
          },
          c.Message);
      EXPECT_FALSE(fs::exists(NativeRoot() / "a.zlb"));
    }
  }
}

}  // namespace
}  // namespace archive_test
