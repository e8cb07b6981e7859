// The archive as the installer and zlb meet it: the input is written as a .zlb file, opened,
// listed, tested (what `zlb test` calls) and extracted, with the installer's settings (paths
// kept, each file's CRC checked).
//
// The input's archive CRC is set right before the file is written, so that the fuzzer's changes
// reach the directory and the entries instead of stopping at the checksum; a wrong checksum is
// one comparison, covered by the unit tests. The seeds are archives made by zlb and mkdist.
//
// Beyond "no crash, no sanitizer report, only the component's own errors", the target holds the
// archive to its promises, and aborts when one breaks:
//  - an archive that opens claims in all at most 1032 times its size (what deflate can make of
//    it); larger claims are refused when it is opened;
//  - test is extraction without output: testing writes nothing, TestAll stops at the entry that
//    TestEntry first finds damaged, with the same result, and an archive whose extraction
//    succeeds has no damaged entry;
//  - extracting into the folder that holds the archive leaves the archive as it was; the
//    extraction goes there for that reason;
//  - decoding ahead changes nothing: the archive is read with two decoding threads, and testing
//    it with every entry streamed through zlib on the calling thread finds the same result (a
//    stream that zlib refuses and libdeflate decodes is sound both ways).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "support/ScratchFolder.h"
#include "archive/Crc32.h"
#include "archive/ZLIBArchive.h"
#include "platform/Exceptions.h"
#include "platform/FileStream.h"

namespace {

constexpr std::int64_t kMaxInflateRatio = 1032;
constexpr char kArchiveLeaf[] = "in.zlb";

void SetArchiveCrc(std::string& bytes) {
  if (bytes.size() < static_cast<std::size_t>(zlb::kZLBTrailerSize)) return;
  const std::size_t covered = bytes.size() - zlb::kZLBTrailerSize;
  const std::uint32_t crc = zlb::Crc32(0, bytes.data(), covered);
  std::memcpy(bytes.data() + covered, &crc, sizeof crc);
}

std::vector<zlb::TZLBFileRec> List(const zlb::TZLBArchive& archive) {
  std::vector<zlb::TZLBFileRec> records(static_cast<std::size_t>(archive.FileCount()));
  for (std::size_t i = 0; i < records.size(); ++i) {
    archive.GetFileRec(static_cast<int>(i), records[i]);
    // The lookup by name finds this record or an earlier one of the same name.
    const std::string name = archive.EntryName(static_cast<int>(i));
    const int found = archive.IndexOfFile(name);
    if (found < 0 || found > static_cast<int>(i))
      fuzz_support::Broken("IndexOfFile of record " + std::to_string(i) + " gave " +
                           std::to_string(found));
  }
  return records;
}

// The scratch folder's entries by name.
std::vector<std::string> FolderNames(const test_support::ScratchFolder& scratch) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch / ""))
    names.push_back(entry.path().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool SameResult(const zlb::EntryTestResult& a, const zlb::EntryTestResult& b) {
  return a.Index == b.Index && a.Damage == b.Damage && a.Message == b.Message;
}

// What `zlb test` calls, TestAll, and TestEntry on each entry from the first damaged one on
// (those before it TestAll found sound), so that the entries after a damaged one are read as
// well. Answers TestAll's result.
zlb::EntryTestResult Test(zlb::TZLBArchive& archive, const test_support::ScratchFolder& scratch) {
  const std::vector<std::string> before = FolderNames(scratch);
  const zlb::EntryTestResult first = archive.TestAll();
  if (first.Damaged()) {
    if (!SameResult(archive.TestEntry(first.Index), first))
      fuzz_support::Broken("TestEntry of entry " + std::to_string(first.Index) +
                           " differs from what TestAll found there");
    for (int i = first.Index + 1; i < archive.FileCount(); ++i) {
      const zlb::EntryTestResult result = archive.TestEntry(i);
      if (result.Index != i || result.Damaged() == result.Message.empty())
        fuzz_support::Broken("TestEntry of entry " + std::to_string(i) + " answered entry " +
                             std::to_string(result.Index) + " with \"" + result.Message + "\"");
    }
  }
  if (FolderNames(scratch) != before) fuzz_support::Broken("testing wrote into the folder");
  return first;
}

// TestAll as the reader did before it decoded ahead: one thread, every entry streamed (a budget
// with no room for a decoder; the whole-entry limit stays, as it decides which refused streams
// libdeflate decodes once more).
zlb::EntryTestResult TestStreamed(const std::string& name) {
  zlb::TZLBArchive archive;
  archive.DecodeThreads = 1;
  archive.DecodeAheadLimits.Budget = 0;
  archive.OpenArchive(name);
  return archive.TestAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const test_support::ScratchFolder scratch("archive");
  scratch.Clear();
  std::string bytes(fuzz_support::Text(data, size));
  SetArchiveCrc(bytes);
  scratch.Write(kArchiveLeaf, bytes);
  const std::string name = scratch.PlatformPath(kArchiveLeaf);

  try {
    zlb::TZLBArchive archive;
    archive.ExtractWithPath = true;
    archive.CheckCRC = true;
    archive.DecodeThreads = 2;
    archive.OnProgress = [](const std::string&, int) {};  // so that the reports are made
    archive.OpenArchive(name);
    const std::vector<zlb::TZLBFileRec> records = List(archive);

    std::int64_t claimed = 0;
    for (const zlb::TZLBFileRec& record : records) claimed += std::max(record.FileSize, 0);
    if (claimed > kMaxInflateRatio * static_cast<std::int64_t>(bytes.size()))
      fuzz_support::Broken("an archive of " + std::to_string(bytes.size()) +
                           " bytes opened with records claiming " + std::to_string(claimed) +
                           " bytes, more than deflate can make of it");

    const zlb::EntryTestResult damaged = Test(archive, scratch);
    if (!SameResult(TestStreamed(name), damaged))
      fuzz_support::Broken("testing with every entry streamed differs from decoding ahead");
    bool extracted = false;
    try {
      archive.ExtractAll(scratch.PlatformPath());
      extracted = true;
    } catch (const platform::Exception&) {
      // A damaged entry ends the extraction; the archive must still be as it was.
    }
    if (extracted && damaged.Damaged())
      fuzz_support::Broken("extraction wrote every entry, but entry " +
                           std::to_string(damaged.Index) + " tests damaged");
    std::string after;
    {
      platform::FileStream file(name, platform::FileStream::Mode::OpenReadDenyWrite);
      after.resize(static_cast<std::size_t>(file.Size()));
      file.ReadBuffer(after.data(), after.size());
    }
    if (after != bytes) fuzz_support::Broken("extracting changed the archive being read");
  } catch (const platform::Exception&) {
    // The component's own errors are the expected outcome of a damaged archive.
  }
  return 0;
}
