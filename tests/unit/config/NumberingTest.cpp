// The loop over the numbers a block library's counts give: every number from the first to the
// last, once, in order, for any Int32 last number, INT32_MAX included.
#include "config/Numbering.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(ForEachNumber, GivesEveryNumberFromTheFirstToTheLastOnce) {
  const struct {
    std::int32_t First, Last;
    std::vector<std::int32_t> Numbers;
  } cases[] = {
      {1, 3, {1, 2, 3}},
      {1, 1, {1}},
      {1, 0, {}},
      {1, -1, {}},
      {1, kMin, {}},
      {kMax - 2, kMax, {kMax - 2, kMax - 1, kMax}},  // ends after INT32_MAX instead of wrapping
      {kMax, kMax, {kMax}},
      {kMin, kMin + 1, {kMin, kMin + 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.First) + ".." + std::to_string(c.Last));
    std::vector<std::int32_t> numbers;
    // A loop that does not end stops here, after more numbers than the case can give.
    const std::size_t most = c.Numbers.size() + 2;
    try {
      config::ForEachNumber(c.First, c.Last, [&](std::int32_t number) {
        numbers.push_back(number);
        if (numbers.size() >= most) throw std::runtime_error("the loop does not end");
      });
    } catch (const std::runtime_error& error) {
      ADD_FAILURE() << error.what();
    }
    EXPECT_EQ(numbers, c.Numbers);
  }
}

}  // namespace
