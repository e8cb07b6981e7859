#pragma once
// Helpers of the archive tests: a scratch folder named in the ANSI Windows form that the
// platform layer takes, whole-file reads and writes through that layer, archives laid out
// field by field, and a recorder of the component's events.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ZLBWriter.h"
#include "archive/ZLIBArchive.h"

namespace archive_test {

// A fresh folder per test, removed afterwards. Path() is an ANSI name ending in `\`.
class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The folder followed by `leaf` (which may hold `\` separators).
  std::string Path(const std::string& leaf = "") const { return root_ + leaf; }
  // Writes an archive of `entries` with the writer under `leaf`; returns its ANSI name.
  struct Entry {
    std::string filePath;
    std::string fileName;
    std::string bytes;
  };
  std::string MakeArchive(const std::string& leaf, const std::vector<Entry>& entries,
                          const zlb::WriteOptions& options = {}) const;
  // The same folder as the standard library names it.
  const std::filesystem::path& NativeRoot() const { return nativeRoot_; }

 private:
  std::string root_;
  std::filesystem::path nativeRoot_;
};

std::string ReadWholeFile(const std::string& ansiName);
void WriteWholeFile(const std::string& ansiName, std::string_view bytes);

// Deterministic bytes of a given length: compressible text when `text`, else noise.
std::string SampleBytes(std::size_t size, std::uint32_t seed, bool text = false);

std::uint32_t Crc(std::string_view bytes);
std::string Deflate(std::string_view bytes, int level = 9);

// One directory record laid out at the format's offsets. The reserved and alignment bytes are
// filled with junk, which the reader must ignore.
std::string RecordBytes(std::string_view fileName, std::string_view filePath, std::int32_t fileSize,
                        std::int32_t dataOffset, std::uint32_t fileCRC, std::uint8_t stored);
// The 36-byte trailer, reserved bytes again junk.
std::string TrailerBytes(std::uint32_t archiveCRC, std::int32_t entryCount, std::int32_t dirOffset,
                         std::uint8_t dirCompressed);
// `body` followed by a trailer whose ArchiveCRC covers `body`.
std::string Sealed(const std::string& body, std::int32_t entryCount, std::int32_t dirOffset,
                   std::uint8_t dirCompressed);
void PutInt32(std::string& bytes, std::size_t offset, std::uint32_t value);
// Recomputes the ArchiveCRC of a complete archive after its bytes were changed.
void Reseal(std::string& archive);

// Records every event of a TZLBArchive as one line of text, in order.
struct EventLog {
  void Attach(zlb::TZLBArchive& archive);
  std::vector<std::string> lines;
  // Only the percentages reported with `message`.
  std::vector<int> Percentages(const std::string& message) const;
};

// Runs `action` and returns the message of the exception it raises ("" if none).
template <class Action>
std::string MessageOf(Action&& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace archive_test
