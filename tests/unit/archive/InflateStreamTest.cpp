// The inflating stream's verdict on the bytes asked for depends on the stream alone, never on
// how its input is cut into reads: zlib goes on through the block headers that follow the last
// byte asked for as far as its input reaches, and what it meets there must not turn a read
// that got every byte into a failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "archive/ByteInput.h"
#include "archive/InflateStream.h"

namespace archive_test {
namespace {

// Bytes handed to the stream at most `piece` at a time.
class PiecewiseInput : public zlb::ByteInput {
 public:
  PiecewiseInput(std::string bytes, std::size_t piece) : bytes_(std::move(bytes)), piece_(piece) {}
  std::span<const char> Peek() override {
    const std::size_t left = bytes_.size() - at_;
    return {bytes_.data() + at_, std::min(left, piece_)};
  }
  void Skip(std::size_t count) override { at_ += count; }

 private:
  std::string bytes_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

const std::string kZlibHeader = "\x78\x01";

// A stored block of `data`, final or not.
std::string StoredBlock(const std::string& data, bool final) {
  std::string block(1, final ? '\x01' : '\x00');
  const auto size = static_cast<unsigned>(data.size());
  block += static_cast<char>(size & 0xFF);
  block += static_cast<char>(size >> 8);
  block += static_cast<char>(~size & 0xFF);
  block += static_cast<char>((~size >> 8) & 0xFF);
  return block + data;
}

// A final block of the reserved type 3, which zlib refuses ("invalid block type").
const std::string kInvalidBlock = "\x07";

struct Case {
  const char* Name;
  std::string Stream;
  std::size_t Count;  // bytes read
  bool Refused;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.Name; }

const std::string kData = "sixteen bytes ok";

const std::vector<Case> kCases = {
    {"a sound stream", kZlibHeader + StoredBlock(kData, true), kData.size(), false},
    {"an invalid block after the bytes read",
     kZlibHeader + StoredBlock(kData, false) + kInvalidBlock, kData.size(), false},
    {"an invalid block before the last byte read",
     kZlibHeader + StoredBlock(kData, false) + kInvalidBlock, kData.size() + 1, true},
    {"an invalid first block", kZlibHeader + kInvalidBlock, 1, true},
    {"a stream that ends early", kZlibHeader + StoredBlock(kData, true), kData.size() + 1, true},
};

class InflateStreamTest : public ::testing::TestWithParam<Case> {};

TEST_P(InflateStreamTest, TheVerdictDoesNotDependOnHowTheInputArrives) {
  const Case& c = GetParam();
  for (const std::size_t piece :
       {std::size_t{1}, std::size_t{3}, std::size_t{7}, c.Stream.size()}) {
    SCOPED_TRACE("pieces of " + std::to_string(piece));
    PiecewiseInput input(c.Stream, piece);
    zlb::InflateStream stream(input);
    stream.Restart();
    std::vector<char> out(c.Count);
    std::size_t produced = 0;
    bool refused = false;
    try {
      stream.Read(out.data(), out.size(), produced);
    } catch (const zlb::EDecompressionError&) {
      refused = true;
    }
    EXPECT_EQ(refused, c.Refused);
    if (!refused) {
      EXPECT_EQ(std::string(out.data(), out.size()), kData.substr(0, c.Count));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, InflateStreamTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char c : std::string(info.param.Name))
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
}  // namespace archive_test
