#pragma once
// Loops over the numbers a block library's counts give (blocks, parameters, functions).

#include <cstdint>

namespace config {

// Calls `each` with first, first + 1, ..., last; not at all when last < first. The counter is
// 64-bit: a module may answer any Int32 count, and a 32-bit counter would overflow after
// INT32_MAX instead of ending the loop.
template <typename Each>
void ForEachNumber(std::int32_t first, std::int32_t last, Each&& each) {
  for (std::int64_t number = first; number <= last; ++number)
    each(static_cast<std::int32_t>(number));
}

}  // namespace config
