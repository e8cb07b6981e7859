#pragma once
// A one-line progress bar on standard error: the share of all bytes done so far (extracted by
// zlb, checked by mkdist) and the entry being worked on. It redraws when the percentage
// changes, and for a new name at most every tenth of a second, so that thousands of small files
// do not flood the terminal. Whatever sizes it is given, it shows 0 to 100 % and never raises a
// failure of its own.

#include <chrono>
#include <cstdint>
#include <string>

namespace toolconsole {

class ProgressBar {
 public:
  explicit ProgressBar(std::int64_t totalBytes);
  // An entry of `size` bytes starts; `name` is already in console form.
  void StartEntry(const std::string& name, std::int64_t size);
  // `bytes` more of the current entry have been written. The bar adds them up as given: the
  // callers report the exact bytes done, so an entry ends at its size.
  void Advance(std::int64_t bytes);
  void FinishEntry();
  // Ends the line the bar was drawn on.
  void Close();

 private:
  void Draw(bool force = false);

  std::int64_t total_;
  std::int64_t doneBefore_ = 0;  // bytes of the finished entries
  std::int64_t entrySize_ = 0;
  std::int64_t entryDone_ = 0;
  std::string name_;
  int shownPercent_ = -1;
  std::string shownName_;
  std::chrono::steady_clock::time_point drawnAt_{};
  bool drawn_ = false;
};

}  // namespace toolconsole
