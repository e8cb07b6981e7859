#include "support/EventLog.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/ExpectError.h"

namespace test_support {
namespace {

using Lines = std::vector<std::string>;

TEST(EventLog, KeepsLinesInOrderAndFindsThem) {
  EventLog log;
  for (const char* line : {"status Копирование", "progress a.txt 50", "progress a.txt 100",
                           "progress ab.txt 7", "status Готово"})
    log.Add(line);

  EXPECT_EQ(log.Lines(), (Lines{"status Копирование", "progress a.txt 50", "progress a.txt 100",
                                "progress ab.txt 7", "status Готово"}));
  EXPECT_TRUE(log.Contains("progress a.txt 100"));
  EXPECT_FALSE(log.Contains("progress a.txt"));  // whole lines only
  EXPECT_EQ(log.LinesStartingWith("status "), (Lines{"status Копирование", "status Готово"}));
  EXPECT_EQ(log.NumbersAfter("progress a.txt "), (std::vector<int>{50, 100}));
  EXPECT_EQ(log.NumbersAfter("progress ab.txt "), (std::vector<int>{7}));
  EXPECT_TRUE(log.NumbersAfter("progress b.txt ").empty());
  ExpectError<std::invalid_argument>([&] { log.NumbersAfter("status "); },
                                     "the line \"status Копирование\" does not end in a number");

  log.Clear();
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace test_support
