#include "support/EventLog.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace test_support {

bool EventLog::Contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

std::vector<std::string> EventLog::LinesStartingWith(std::string_view prefix) const {
  std::vector<std::string> found;
  for (const std::string& line : lines_) {
    if (std::string_view(line).substr(0, prefix.size()) == prefix) found.push_back(line);
  }
  return found;
}

std::vector<int> EventLog::NumbersAfter(std::string_view prefix) const {
  std::vector<int> numbers;
  for (const std::string& line : LinesStartingWith(prefix)) {
    const char* first = line.data() + prefix.size();
    const char* last = line.data() + line.size();
    int number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last)
      throw std::invalid_argument("the line \"" + line + "\" does not end in a number");
    numbers.push_back(number);
  }
  return numbers;
}

}  // namespace test_support
