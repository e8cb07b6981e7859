#include "ArchiveTestSupport.h"

#include <libdeflate.h>
#include <zlib.h>

#include <fstream>
#include <iterator>

#include "archive/Crc32.h"
#include "support/Bytes.h"

namespace archive_test {

using test_support::FixedString;
using test_support::Int32Bytes;

namespace {
constexpr char kRecordJunk = '\x5A';
constexpr char kTrailerJunk = '\xEE';
constexpr std::size_t kTrailerSize = 36;
}  // namespace

std::string ArchiveFolderTest::MakeArchive(const std::string& leaf,
                                           const std::vector<Entry>& entries,
                                           const zlb::WriteOptions& options) const {
  zlb::ArchiveWriter writer(NativeRoot() / leaf, options);
  for (const Entry& entry : entries) writer.AddBytes(entry.FilePath, entry.FileName, entry.Bytes);
  writer.Finish();
  return PlatformPath(leaf);
}

std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::u8string utf8 = entry.path().lexically_relative(folder).generic_u8string();
    const std::string name(utf8.begin(), utf8.end());
    if (entry.is_directory()) {
      contents[name] = "<folder>";
    } else {
      std::ifstream file(entry.path(), std::ios::binary);
      contents[name].assign(std::istreambuf_iterator<char>(file), {});
    }
  }
  return contents;
}

std::string SampleBytes(std::size_t size, std::uint32_t seed, bool text) {
  std::string bytes(size, '\0');
  std::uint32_t state = seed * 2654435761u + 1;
  for (char& c : bytes) {
    state = state * 1664525u + 1013904223u;
    c = text ? "etaoin shrdlu\n"[(state >> 24) % 14] : static_cast<char>(state >> 24);
  }
  return bytes;
}

std::uint32_t Crc(std::string_view bytes) { return zlb::Crc32(0, bytes.data(), bytes.size()); }

std::string Deflate(std::string_view bytes, int level) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()), level);
  out.resize(size);
  return out;
}

std::string LibdeflateZlib(std::string_view bytes, int level) {
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
  std::string out(libdeflate_zlib_compress_bound(compressor, bytes.size()), '\0');
  out.resize(libdeflate_zlib_compress(compressor, bytes.data(), bytes.size(), out.data(),
                                      out.size()));
  libdeflate_free_compressor(compressor);
  return out;
}

std::string RecordBytes(std::string_view fileName, std::string_view filePath, std::int32_t fileSize,
                        std::int32_t dataOffset, std::uint32_t fileCRC, std::uint8_t stored) {
  return FixedString(fileName, 255, kRecordJunk) +                   // 0   FileName
         FixedString(filePath, 255, kRecordJunk) +                   // 256 FilePath
         Int32Bytes(fileSize) +                                      // 512 FileSize
         std::string(4, kRecordJunk) +                               // 516 Reserved
         Int32Bytes(dataOffset) +                                    // 520 DataOffset
         Int32Bytes(static_cast<std::int32_t>(fileCRC)) +            // 524 FileCRC
         static_cast<char>(stored) +                                 // 528 Stored
         std::string(3, kRecordJunk);                                // 529 Alignment, to 532
}

std::string TrailerBytes(std::uint32_t archiveCRC, std::int32_t entryCount, std::int32_t dirOffset,
                         std::uint8_t dirCompressed) {
  return Int32Bytes(static_cast<std::int32_t>(archiveCRC)) +  // 0  ArchiveCRC
         Int32Bytes(entryCount) +                             // 4  EntryCount
         std::string(8, kTrailerJunk) +                       // 8  Reserved1
         Int32Bytes(dirOffset) +                              // 16 DirOffset
         static_cast<char>(dirCompressed) +                   // 20 DirCompressed
         std::string(15, kTrailerJunk);                       // 21 Reserved2, to 36
}

std::string Sealed(const std::string& body, std::int32_t entryCount, std::int32_t dirOffset,
                   std::uint8_t dirCompressed) {
  return body + TrailerBytes(Crc(body), entryCount, dirOffset, dirCompressed);
}

void Reseal(std::string& archive) {
  const std::size_t bodySize = archive.size() - kTrailerSize;
  test_support::PutInt32(archive, bodySize, Crc(std::string_view(archive).substr(0, bodySize)));
}

}  // namespace archive_test
