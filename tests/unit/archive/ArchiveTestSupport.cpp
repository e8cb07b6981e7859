#include "ArchiveTestSupport.h"

#include <zlib.h>

#include <filesystem>
#include <random>

#include "archive/Crc32.h"
#include "platform/FileStream.h"

namespace archive_test {

namespace {
// Named after the test and this run, so that builds running their tests at the same time do
// not share folders.
std::filesystem::path ScratchRoot() {
  static const unsigned run = std::random_device()() % 1000000;
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string leaf = "lirk-archive-" + std::to_string(run) + "-" + test->test_suite_name() + "-" +
                     test->name();
  for (char& c : leaf) {
    if (c == '/') c = '_';  // parameterised test names
  }
  return std::filesystem::temp_directory_path() / leaf;
}
}  // namespace

void ScratchFolderTest::SetUp() {
  const std::filesystem::path native = ScratchRoot();
  nativeRoot_ = native;
  std::filesystem::remove_all(native);
  std::filesystem::create_directories(native);
  // The platform layer takes Windows-form names; on POSIX it turns `\` back into `/`.
  root_ = native.string() + "\\";
  for (char& c : root_) {
    if (c == '/') c = '\\';
  }
}

void ScratchFolderTest::TearDown() { std::filesystem::remove_all(nativeRoot_); }

std::string ScratchFolderTest::MakeArchive(const std::string& leaf,
                                           const std::vector<Entry>& entries,
                                           const zlb::WriteOptions& options) const {
  zlb::ArchiveWriter writer(nativeRoot_ / leaf, options);
  for (const Entry& entry : entries) writer.AddBytes(entry.filePath, entry.fileName, entry.bytes);
  writer.Finish();
  return Path(leaf);
}

std::string ReadWholeFile(const std::string& ansiName) {
  platform::FileStream file(ansiName, platform::FileStream::Mode::OpenReadDenyWrite);
  std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
  file.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

void WriteWholeFile(const std::string& ansiName, std::string_view bytes) {
  platform::FileStream file(ansiName, platform::FileStream::Mode::CreateExclusive);
  file.WriteBuffer(bytes.data(), bytes.size());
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

void PutInt32(std::string& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string RecordBytes(std::string_view fileName, std::string_view filePath, std::int32_t fileSize,
                        std::int32_t dataOffset, std::uint32_t fileCRC, std::uint8_t stored) {
  std::string record(532, '\x5A');  // junk, also past the texts' lengths
  record[0] = static_cast<char>(fileName.size());
  record.replace(1, fileName.size(), fileName);
  record[256] = static_cast<char>(filePath.size());
  record.replace(257, filePath.size(), filePath);
  PutInt32(record, 512, static_cast<std::uint32_t>(fileSize));
  PutInt32(record, 520, static_cast<std::uint32_t>(dataOffset));
  PutInt32(record, 524, fileCRC);
  record[528] = static_cast<char>(stored);
  return record;
}

std::string TrailerBytes(std::uint32_t archiveCRC, std::int32_t entryCount, std::int32_t dirOffset,
                         std::uint8_t dirCompressed) {
  std::string trailer(36, '\xEE');
  PutInt32(trailer, 0, archiveCRC);
  PutInt32(trailer, 4, static_cast<std::uint32_t>(entryCount));
  PutInt32(trailer, 16, static_cast<std::uint32_t>(dirOffset));
  trailer[20] = static_cast<char>(dirCompressed);
  return trailer;
}

std::string Sealed(const std::string& body, std::int32_t entryCount, std::int32_t dirOffset,
                   std::uint8_t dirCompressed) {
  return body + TrailerBytes(Crc(body), entryCount, dirOffset, dirCompressed);
}

void Reseal(std::string& archive) {
  const std::size_t bodySize = archive.size() - 36;
  PutInt32(archive, bodySize, Crc(std::string_view(archive).substr(0, bodySize)));
}

void EventLog::Attach(zlb::TZLBArchive& archive) {
  archive.OnProgress = [this](const std::string& msg, int percentage) {
    lines.push_back("progress " + msg + " " + std::to_string(percentage));
  };
  archive.OnFileBeingExtracted = [this](const std::string& name) { lines.push_back("being " + name); };
  archive.OnFileExtracted = [this](const std::string& name) { lines.push_back("extracted " + name); };
  archive.OnArchiveOpened = [this](zlb::TZLBArchive&) { lines.push_back("opened"); };
}

std::vector<int> EventLog::Percentages(const std::string& message) const {
  std::vector<int> result;
  const std::string prefix = "progress " + message + " ";
  for (const std::string& line : lines) {
    if (line.rfind(prefix, 0) == 0) result.push_back(std::stoi(line.substr(prefix.size())));
  }
  return result;
}

}  // namespace archive_test
