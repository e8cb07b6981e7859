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

namespace {

// Bits in the order deflate packs them: from the lowest bit of each byte up.
class BitWriter {
 public:
  // `width` bits of `value`, its lowest bit first (the fields of a block header).
  void Put(std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) Bit((value >> i) & 1);
  }
  // A Huffman code of `width` bits, its highest bit first.
  void Code(std::uint32_t code, int width) {
    for (int i = width - 1; i >= 0; --i) Bit((code >> i) & 1);
  }
  std::string Bytes() const { return bytes_; }

 private:
  void Bit(std::uint32_t bit) {
    if (used_ == 0) bytes_ += '\0';
    bytes_.back() = static_cast<char>(bytes_.back() | (bit << used_));
    used_ = (used_ + 1) % 8;
  }
  std::string bytes_;
  int used_ = 0;
};

}  // namespace

namespace {

// `bytes` as raw deflate blocks that end on a byte boundary, the last of them not final.
std::string SyncFlushedDeflate(std::string_view bytes) {
  z_stream stream{};
  deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 16, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_SYNC_FLUSH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace

std::string RepeatPastTheCodeLengths(std::size_t count, std::string_view before) {
  BitWriter bits;
  bits.Put(1, 1);   // BFINAL
  bits.Put(2, 2);   // dynamic Huffman codes
  bits.Put(0, 5);   // HLIT: 257 literal/length codes
  bits.Put(1, 5);   // HDIST: 2 distance codes
  bits.Put(14, 4);  // HCLEN: 18 code-length codes, enough to reach the length of code 1
  // Code-length code lengths in their stored order 16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4,
  // 12, 3, 13, 2, 14, 1: codes 18 (one bit, "0"), 1 ("10") and 17 ("11"), a complete code.
  const int precode[18] = {0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
  for (const int length : precode) bits.Put(static_cast<std::uint32_t>(length), 3);
  const auto zeros = [&](int n) {  // code 18: 11 to 138 zeros
    bits.Code(0, 1);
    bits.Put(static_cast<std::uint32_t>(n - 11), 7);
  };
  const auto one = [&] { bits.Code(2, 2); };
  zeros(65);  // literals 0..64
  one();      // "A"
  zeros(138);
  zeros(52);        // literals 66..255
  one();            // end of block
  bits.Code(3, 2);  // code 17: three zeros, for the two distance codes and one past them
  bits.Put(0, 3);
  // "A" is "0" and the end of block "1".
  for (std::size_t i = 0; i < count; ++i) bits.Code(0, 1);
  bits.Code(1, 1);
  const std::string data = std::string(before) + std::string(count, 'A');
  const std::uint32_t adler = static_cast<std::uint32_t>(
      adler32(1, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
  std::string stream =
      "\x78\x01" + (before.empty() ? std::string() : SyncFlushedDeflate(before)) + bits.Bytes();
  for (int shift = 24; shift >= 0; shift -= 8) stream += static_cast<char>(adler >> shift);
  return stream;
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
