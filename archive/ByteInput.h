#pragma once
// Where an inflating stream takes its compressed bytes from: the extractor's reader over the
// archive file, or a decoding thread's own reads of one entry's data.

#include <cstddef>
#include <span>

namespace zlb {

class ByteInput {
 public:
  // The bytes available from the current position on, reading more when none are left; empty
  // at the end of the input. Skip(n) consumes n of them.
  virtual std::span<const char> Peek() = 0;
  virtual void Skip(std::size_t count) = 0;

 protected:
  ~ByteInput() = default;
};

}  // namespace zlb
