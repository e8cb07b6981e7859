#pragma once
// Reads an archive file through one large buffer. The extractor moves from entry to entry, and
// entries usually lie one after another: a seek into the part of the file already buffered
// costs nothing, so many small entries share one read of the file.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "archive/ByteInput.h"
#include "platform/FileStream.h"

namespace zlb {

class BlockReader : public ByteInput {
 public:
  static constexpr std::size_t kDefaultBlockSize = 256 * 1024;

  explicit BlockReader(platform::FileStream& file, std::size_t blockSize = kDefaultBlockSize);

  std::int64_t FileSize() const { return fileSize_; }
  std::int64_t Position() const { return windowStart_ + static_cast<std::int64_t>(cursor_); }
  void Seek(std::int64_t position);

  // The bytes buffered from the current position on, reading the next block when none are
  // left; empty at the end of the file. Skip(n) consumes n of them.
  std::span<const char> Peek() override;
  void Skip(std::size_t count) override;

  // Copies up to `count` bytes and returns how many there were (fewer only at the end of the
  // file). Large reads go straight from the file into `destination`.
  std::size_t Read(void* destination, std::size_t count);

 private:
  platform::FileStream& file_;
  std::vector<char> buffer_;
  std::int64_t fileSize_;
  std::int64_t windowStart_ = 0;  // file position of buffer_[0]
  std::size_t windowSize_ = 0;    // bytes of buffer_ holding file data
  std::size_t cursor_ = 0;        // current position within the window
};

}  // namespace zlb
