#pragma once
// What a component reported, one line of text per event in the order the events came, for a
// test to compare with the lines it expects. Each reporting interface has a recorder that
// writes its events here (see ArchiveEvents.h); a test may add lines of its own between them.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test_support {

class EventLog {
 public:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  void Clear() { lines_.clear(); }
  const std::vector<std::string>& Lines() const { return lines_; }

  bool Contains(std::string_view line) const;
  std::vector<std::string> LinesStartingWith(std::string_view prefix) const;
  // The integers that follow `prefix` in the lines starting with it ("progress x.bin " gives
  // the percentages of x.bin), in order. A line whose rest is not an integer is an error.
  std::vector<int> NumbersAfter(std::string_view prefix) const;

 private:
  std::vector<std::string> lines_;
};

}  // namespace test_support
