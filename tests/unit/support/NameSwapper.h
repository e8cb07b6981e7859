#pragma once
// POSIX only. A user racing an elevated program: a thread that exchanges two names (a folder and
// a link to a folder elsewhere) in a loop, atomically (renameat2 with RENAME_EXCHANGE), from its
// start until it is destroyed.

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace test_support {

class NameSwapper {
 public:
  NameSwapper(const std::filesystem::path& a, const std::filesystem::path& b);
  ~NameSwapper();
  NameSwapper(const NameSwapper&) = delete;
  NameSwapper& operator=(const NameSwapper&) = delete;

 private:
  std::string a_, b_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace test_support
