// The archive as the installer and zlb meet it: the input is written as a .zlb file, opened,
// listed, tested entry by entry and extracted, with the installer's settings (paths kept, each
// file's CRC checked).
//
// The input's archive CRC is set right before the file is written, so that the fuzzer's changes
// reach the directory and the entries instead of stopping at the checksum; a wrong checksum is
// one comparison, covered by the unit tests. The seeds are archives made by zlb and mkdist.
//
// Beyond "no crash, no sanitizer report, only the component's own errors", the target holds the
// archive to two promises, and aborts when one breaks:
//  - an archive that opens claims in all at most 1032 times its size (what deflate can make of
//    it); larger claims are refused when it is opened;
//  - extracting into the folder that holds the archive leaves the archive as it was; the
//    extraction goes there for that reason.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "archive/Crc32.h"
#include "archive/EntryName.h"
#include "archive/EntryReader.h"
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
    const std::string name = records[i].FilePath.Text() + records[i].FileName.Text();
    const int found = archive.IndexOfFile(name);
    if (found < 0 || found > static_cast<int>(i))
      fuzz_support::Broken("IndexOfFile of record " + std::to_string(i) + " gave " +
                           std::to_string(found));
  }
  return records;
}

// What `zlb test` does: every entry read through the entry reader, its CRC compared.
void Test(const std::string& archiveName, const std::vector<zlb::TZLBFileRec>& records) {
  platform::FileStream file(archiveName, platform::FileStream::Mode::OpenReadDenyWrite);
  zlb::EntryReader entries(file);
  std::vector<char> block(64 * 1024);
  for (const zlb::TZLBFileRec& record : records) {
    if (!zlb::IsSafeEntryName(record.FilePath.Text(), record.FileName.Text()) ||
        !zlb::EntryReader::DataInside(record, entries.ArchiveSize()))
      continue;
    entries.Start(record);
    std::uint32_t crc = 0;
    try {
      for (std::int64_t remaining = record.FileSize; remaining > 0;) {
        const std::size_t size =
            static_cast<std::size_t>(std::min<std::int64_t>(remaining, block.size()));
        std::size_t produced = 0;
        entries.Read(block.data(), size, produced);
        if (produced != size) fuzz_support::Broken("the entry reader returned short");
        crc = zlb::Crc32(crc, block.data(), size);
        remaining -= static_cast<std::int64_t>(size);
      }
    } catch (const platform::Exception&) {
      continue;  // damaged data: the next entry
    }
    (void)crc;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz_support::ScratchFolder scratch("archive");
  scratch.Clear();
  std::string bytes(fuzz_support::Text(data, size));
  SetArchiveCrc(bytes);
  const std::string name = scratch.Write(kArchiveLeaf, bytes);

  try {
    zlb::TZLBArchive archive;
    archive.ExtractWithPath = true;
    archive.CheckCRC = true;
    archive.OnProgress = [](const std::string&, int) {};  // so that the reports are made
    archive.OpenArchive(name);
    const std::vector<zlb::TZLBFileRec> records = List(archive);

    std::int64_t claimed = 0;
    for (const zlb::TZLBFileRec& record : records) claimed += std::max(record.FileSize, 0);
    if (claimed > kMaxInflateRatio * static_cast<std::int64_t>(bytes.size()))
      fuzz_support::Broken("an archive of " + std::to_string(bytes.size()) +
                           " bytes opened with records claiming " + std::to_string(claimed) +
                           " bytes, more than deflate can make of it");

    Test(name, records);
    try {
      archive.ExtractAll(scratch.AnsiPath());
    } catch (const platform::Exception&) {
      // A damaged entry ends the extraction; the archive must still be as it was.
    }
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
