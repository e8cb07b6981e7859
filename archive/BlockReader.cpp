#include "archive/BlockReader.h"

#include <algorithm>
#include <cstring>

namespace zlb {

BlockReader::BlockReader(platform::FileStream& file, std::size_t blockSize)
    : file_(file), buffer_(blockSize), fileSize_(file.Size()) {}

void BlockReader::Seek(std::int64_t position) {
  const std::int64_t windowEnd = windowStart_ + static_cast<std::int64_t>(windowSize_);
  if (position >= windowStart_ && position <= windowEnd) {
    cursor_ = static_cast<std::size_t>(position - windowStart_);
  } else {
    windowStart_ = position;
    windowSize_ = 0;
    cursor_ = 0;
  }
}

std::span<const char> BlockReader::Peek() {
  if (cursor_ == windowSize_) {
    windowStart_ += static_cast<std::int64_t>(windowSize_);
    cursor_ = 0;
    windowSize_ = 0;
    file_.Seek(windowStart_);
    windowSize_ = file_.Read(buffer_.data(), buffer_.size());
  }
  return {buffer_.data() + cursor_, windowSize_ - cursor_};
}

void BlockReader::Skip(std::size_t count) { cursor_ += std::min(count, windowSize_ - cursor_); }

std::size_t BlockReader::Read(void* destination, std::size_t count) {
  auto* out = static_cast<char*>(destination);
  std::size_t done = 0;
  while (done < count) {
    if (cursor_ == windowSize_ && count - done >= buffer_.size()) {
      // Nothing buffered and a large request: no point copying through the buffer.
      const std::int64_t position = Position();
      file_.Seek(position);
      const std::size_t got = file_.Read(out + done, count - done);
      windowStart_ = position + static_cast<std::int64_t>(got);
      windowSize_ = cursor_ = 0;
      done += got;
      break;
    }
    const std::span<const char> available = Peek();
    if (available.empty()) break;
    const std::size_t n = std::min(available.size(), count - done);
    std::memcpy(out + done, available.data(), n);
    Skip(n);
    done += n;
  }
  return done;
}

}  // namespace zlb
