#pragma once
// Helpers of the archive tests, over the shared ones of tests/unit/support: archives written by
// the writer into the test's scratch folder, archives laid out field by field at the format's
// offsets, and sample data with their checksums.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ZLBWriter.h"
#include "support/ScratchFolderTest.h"

namespace archive_test {

// One file for the writer: the folder it goes to, its name and its bytes.
struct Entry {
  std::string FilePath;
  std::string FileName;
  std::string Bytes;
};

// The base of tests that work with archives in a scratch folder of their own.
class ArchiveFolderTest : public test_support::ScratchFolderTest {
 protected:
  // Writes an archive of `entries` with the writer as `leaf` of the folder; returns its ANSI
  // name.
  std::string MakeArchive(const std::string& leaf, const std::vector<Entry>& entries,
                          const zlb::WriteOptions& options = {}) const;
};

// Everything under `folder`: each file's bytes and each folder (as "<folder>") by its path
// relative to `folder`, so that a test can tell that nothing was written there.
std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder);

// Deterministic bytes of a given length: compressible text when `text`, else noise.
std::string SampleBytes(std::size_t size, std::uint32_t seed, bool text = false);

std::uint32_t Crc(std::string_view bytes);
std::string Deflate(std::string_view bytes, int level = 9);
// The zlib stream libdeflate makes of `bytes` at `level` (0..12).
std::string LibdeflateZlib(std::string_view bytes, int level);

// A zlib stream of `count` letters "A" in one dynamic block whose last code-length repeat (code
// 17, three zeros) runs one past the 259 code lengths the header announces. zlib refuses it
// ("invalid bit length repeat"); libdeflate 1.14 writes the extra length into spare room and
// decodes the letters. Its Adler-32 value is right. With `before`, the stream first gives those
// bytes, in blocks zlib makes of them (ending on a byte boundary: a sync flush), so that zlib
// inflates them before it meets the refused header.
std::string RepeatPastTheCodeLengths(std::size_t count, std::string_view before = {});

// One directory record laid out at the format's offsets. The bytes past the texts' lengths, the
// reserved and the alignment bytes are junk, which the reader must ignore.
std::string RecordBytes(std::string_view fileName, std::string_view filePath, std::int32_t fileSize,
                        std::int32_t dataOffset, std::uint32_t fileCRC, std::uint8_t stored);
// The 36-byte trailer, its reserved bytes junk as well.
std::string TrailerBytes(std::uint32_t archiveCRC, std::int32_t entryCount, std::int32_t dirOffset,
                         std::uint8_t dirCompressed);
// `body` followed by a trailer whose ArchiveCRC covers `body`.
std::string Sealed(const std::string& body, std::int32_t entryCount, std::int32_t dirOffset,
                   std::uint8_t dirCompressed);
// Recomputes the ArchiveCRC of a complete archive after its bytes were changed.
void Reseal(std::string& archive);

}  // namespace archive_test
