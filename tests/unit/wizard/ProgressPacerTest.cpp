// When the progress page paints: at most once per interval, a report inside it painted when it
// ends, and a move of the overall bar at once, so that no reported state stays unpainted.
#include "wizard/ProgressPacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using wizard::ProgressPacer;

using Action = ProgressPacer::Action;

struct Step {
  std::uint64_t At;  // ms
  bool TotalChanged;
  Action What;
  std::uint64_t WaitMs;  // the timer's delay, when it is to be armed
};

// Runs the reports in order, painting when told to, as the page does.
void Play(const char* name, std::initializer_list<Step> steps) {
  SCOPED_TRACE(name);
  ProgressPacer pacer;
  for (const Step& step : steps) {
    SCOPED_TRACE("report at " + std::to_string(step.At) + " ms");
    const ProgressPacer::Decision decision = pacer.Report(step.At, step.TotalChanged);
    EXPECT_EQ(decision.What, step.What);
    EXPECT_EQ(decision.WaitMs, step.WaitMs);
    if (decision.What == Action::PaintNow) pacer.Painted(step.At);
    EXPECT_EQ(pacer.Pending(), step.What != Action::PaintNow);
  }
}

constexpr Action kPaint = Action::PaintNow;
constexpr Action kArm = Action::ArmTimer;
constexpr Action kWait = Action::Wait;

TEST(ProgressPacer, PaintsEachReportNowOrWhenItsIntervalEnds) {
  Play("the first report, at any time", {{0, false, kPaint, 0}});
  Play("the first report, late", {{5000, false, kPaint, 0}});
  // The first report held back arms the timer for the rest of the interval, once.
  Play("reports inside the interval wait for its end",
       {{1000, false, kPaint, 0}, {1010, false, kArm, 90}, {1060, false, kWait, 0},
        {1099, false, kWait, 0}, {1100, false, kPaint, 0}, {1150, false, kArm, 50}});
  Play("a report after a long silence is painted at once",
       {{1000, false, kPaint, 0}, {1030, false, kArm, 70}, {9000, false, kPaint, 0}});
  // A block library's share of the bar, reported just after the phase's status: the next
  // library may take long to load, with nothing reported and no message looked at.
  Play("a move of the overall bar is painted at once",
       {{1000, false, kPaint, 0}, {1005, true, kPaint, 0}, {1010, false, kArm, 95},
        {1020, true, kPaint, 0}});
}

TEST(ProgressPacer, PaintingLeavesNothingPending) {
  ProgressPacer pacer;
  EXPECT_FALSE(pacer.Pending());
  pacer.Painted(1000);
  EXPECT_EQ(pacer.Report(1050, false).What, ProgressPacer::Action::ArmTimer);
  EXPECT_TRUE(pacer.Pending());
  pacer.Painted(1100);  // the timer's paint
  EXPECT_FALSE(pacer.Pending());
  // The next interval arms the timer afresh.
  EXPECT_EQ(pacer.Report(1150, false).What, ProgressPacer::Action::ArmTimer);
}

}  // namespace
