#pragma once
// When the progress page paints what the installation reports. Reports come every few kilobytes,
// and painting each would cost more than the work, so the page paints at most once per interval.
// A report inside the interval is not dropped: it stays pending and is painted when the interval
// ends (the page arms a one-shot timer once per interval, for the delay given here, and the
// installation's keep-alive and the message loop deliver it). A change of the overall bar is painted at once:
// it happens at most a hundred times per phase, and the step after it may run long without a
// report or a look at the message queue (a block library being loaded), during which a pending
// state could never be painted.
//
// Plain logic over a millisecond clock, without the window, so that it can be tested anywhere.

#include <cstdint>

namespace wizard {

class ProgressPacer {
 public:
  static constexpr std::uint64_t kIntervalMs = 100;

  enum class Action {
    PaintNow,
    ArmTimer,  // the first report held back in this interval: paint it after WaitMs
    Wait,      // the timer armed earlier in this interval paints this one too
  };
  struct Decision {
    Action What = Action::PaintNow;
    std::uint64_t WaitMs = 0;
  };

  // A report at `now`; `totalChanged` when it moves the overall bar.
  Decision Report(std::uint64_t now, bool totalChanged) {
    if (totalChanged || !paintedOnce_ || now - paintedAt_ >= kIntervalMs) return {};
    if (pending_) return {Action::Wait, 0};
    pending_ = true;
    return {Action::ArmTimer, kIntervalMs - (now - paintedAt_)};
  }

  // Whether a report waits to be painted.
  bool Pending() const { return pending_; }

  // The page has painted everything reported so far.
  void Painted(std::uint64_t now) {
    paintedAt_ = now;
    paintedOnce_ = true;
    pending_ = false;
  }

 private:
  std::uint64_t paintedAt_ = 0;
  bool paintedOnce_ = false;
  bool pending_ = false;
};

}  // namespace wizard
