#include "archive/InflateStream.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace zlb {

// The zlib wrapper (RFC 1950) is checked here and the deflate data inside it inflated raw.
// Readers stop after the bytes they need and never reach the trailing Adler-32 value, so zlib
// need not compute it over every byte: entries are covered by their FileCRC and the whole file
// by the archive CRC.
InflateStream::InflateStream(ByteInput& input) : input_(input), stream_(new z_stream{}) {
  if (inflateInit2(stream_, -MAX_WBITS) != Z_OK) {
    delete stream_;
    throw platform::Exception("Cannot start zlib");
  }
}

InflateStream::~InflateStream() {
  inflateEnd(stream_);
  delete stream_;
}

void InflateStream::Restart() {
  inflateReset(stream_);
  headerRead_ = false;
  ended_ = false;
}

// The two header bytes: deflate with a window of at most 32 KiB, a valid check value, and no
// preset dictionary (which the format has no way to supply).
void InflateStream::ReadHeader() {
  unsigned char header[2];
  for (unsigned char& byte : header) {
    const std::span<const char> available = input_.Peek();
    if (available.empty()) throw EDecompressionError();
    byte = static_cast<unsigned char>(available[0]);
    input_.Skip(1);
  }
  const unsigned cmf = header[0];
  const unsigned flg = header[1];
  const bool deflate = (cmf & 0x0F) == Z_DEFLATED && (cmf >> 4) <= 7;
  const bool checked = (cmf * 256 + flg) % 31 == 0;
  const bool presetDictionary = (flg & 0x20) != 0;
  if (!deflate || !checked || presetDictionary) throw EDecompressionError();
  headerRead_ = true;
}

void InflateStream::Read(void* destination, std::size_t count, std::size_t& produced) {
  constexpr std::size_t kMaxStep = std::numeric_limits<uInt>::max();
  auto* out = static_cast<Bytef*>(destination);
  produced = 0;
  if (count == 0) return;
  if (!headerRead_) ReadHeader();
  while (produced < count) {
    if (ended_) throw EDecompressionError();  // the stream ended before `count` bytes
    const std::span<const char> available = input_.Peek();
    if (available.empty()) throw EDecompressionError();  // the file ends inside the stream
    stream_->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(available.data()));
    stream_->avail_in = static_cast<uInt>(std::min(available.size(), kMaxStep));
    stream_->next_out = out + produced;
    stream_->avail_out = static_cast<uInt>(std::min(count - produced, kMaxStep));
    const uInt inBefore = stream_->avail_in;
    const uInt outBefore = stream_->avail_out;
    const int rc = inflate(stream_, Z_NO_FLUSH);
    input_.Skip(inBefore - stream_->avail_in);
    produced += outBefore - stream_->avail_out;
    if (rc == Z_STREAM_END) {
      ended_ = true;
    } else if (rc != Z_OK && produced < count) {
      throw EDecompressionError();  // corrupt data, or no memory
    } else if (rc != Z_OK) {
      ended_ = true;  // damage after the bytes asked for: the stream gives nothing more
    }
  }
}

}  // namespace zlb
