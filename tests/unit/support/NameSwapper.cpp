#include "support/NameSwapper.h"

#include <fcntl.h>
#include <stdio.h>

namespace test_support {

NameSwapper::NameSwapper(const std::filesystem::path& a, const std::filesystem::path& b)
    : a_(a.string()), b_(b.string()), thread_([this] {
        while (!stop_.load(std::memory_order_relaxed))
          ::renameat2(AT_FDCWD, a_.c_str(), AT_FDCWD, b_.c_str(), RENAME_EXCHANGE);
      }) {}

NameSwapper::~NameSwapper() {
  stop_ = true;
  thread_.join();
}

}  // namespace test_support
