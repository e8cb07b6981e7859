#include "ProgressBar.h"

#include <algorithm>
#include <cstdio>

namespace toolconsole {

namespace {
constexpr int kBarWidth = 30;
constexpr std::size_t kNameWidth = 40;

// Keeps the end of a long name, which tells most about the file.
std::string Fit(const std::string& name) {
  if (name.size() <= kNameWidth) return name;
  std::size_t start = name.size() - (kNameWidth - 3);
  // Do not start in the middle of a UTF-8 sequence.
  while (start < name.size() && (static_cast<unsigned char>(name[start]) & 0xC0) == 0x80) ++start;
  return "..." + name.substr(start);
}

// Pads to the name column's width, counting characters rather than UTF-8 bytes, so that a
// shorter name overwrites what a longer one left on the line.
std::string Padded(const std::string& name) {
  std::size_t characters = 0;
  for (char c : name) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return name + std::string(kNameWidth > characters ? kNameWidth - characters : 0, ' ');
}
}  // namespace

ProgressBar::ProgressBar(std::int64_t totalBytes) : total_(totalBytes) {}

void ProgressBar::StartEntry(const std::string& name, std::int64_t size) {
  name_ = Fit(name);
  entrySize_ = std::max<std::int64_t>(size, 0);
  entryDone_ = 0;
  Draw();
}

void ProgressBar::Advance(std::int64_t bytes) {
  entryDone_ += bytes;
  Draw();
}

void ProgressBar::FinishEntry() {
  doneBefore_ += entrySize_;
  entrySize_ = entryDone_ = 0;
}

void ProgressBar::Close() {
  if (!drawn_) return;
  Draw(true);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  drawn_ = false;
}

void ProgressBar::Draw(bool force) {
  const std::int64_t done = doneBefore_ + entryDone_;
  // A damaged archive can claim sizes that do not add up (a negative FileSize further on makes
  // the total smaller than what the entries before it write): the bar then stays at 100 %.
  const int percent =
      total_ > 0 ? static_cast<int>(std::clamp<std::int64_t>(done * 100 / total_, 0, 100)) : 100;
  const auto now = std::chrono::steady_clock::now();
  const bool nameDue = name_ != shownName_ && now - drawnAt_ >= std::chrono::milliseconds(100);
  if (!force && percent == shownPercent_ && !nameDue) return;
  shownPercent_ = percent;
  shownName_ = name_;
  drawnAt_ = now;
  const int filled = percent * kBarWidth / 100;
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(kBarWidth - filled), '.');
  std::fprintf(stderr, "\r[%s] %3d%% %s", bar.c_str(), percent, Padded(name_).c_str());
  std::fflush(stderr);
  drawn_ = true;
}

}  // namespace toolconsole
