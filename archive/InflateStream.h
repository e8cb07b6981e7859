#pragma once
// Inflates a zlib stream that starts at the current position of its input. A read gives
// exactly the count asked for or fails: the stream holds at least as many bytes as the reader
// needs, and a stream that ends early, or is not zlib at all, is an error. The stream's end
// and its Adler-32 value need not be reached (and are not checked). Nothing after the last
// byte asked for is judged either: zlib goes on through the block headers that follow as far
// as its input reaches, and how far that is depends on how the input happens to be cut into
// reads, so an error it meets there is left alone; the verdict on the bytes read is the same
// however the input arrives. One zlib state serves every entry (Restart), so nothing is
// allocated per entry or per read.

#include <cstddef>

#include "archive/ByteInput.h"
#include "platform/Exceptions.h"

struct z_stream_s;

namespace zlb {

// The inflating stream's own failure. The archive component never lets it reach its callers:
// it replaces it by a message of its own.
class EDecompressionError : public platform::Exception {
 public:
  EDecompressionError() : platform::Exception("error") {}
};

class InflateStream {
 public:
  explicit InflateStream(ByteInput& input);
  ~InflateStream();
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;

  // Starts a new zlib stream at the input's current position.
  void Restart();

  // Inflates exactly `count` bytes into `destination`. `produced` tells how many arrived, also
  // when it raises EDecompressionError (bad data, or the stream ended before `count` bytes).
  void Read(void* destination, std::size_t count, std::size_t& produced);

 private:
  void ReadHeader();

  ByteInput& input_;
  z_stream_s* stream_;
  bool headerRead_ = false;
  bool ended_ = false;
};

}  // namespace zlb
