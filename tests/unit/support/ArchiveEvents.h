#pragma once
// The recorder of a TZLBArchive's events, one line each in an EventLog:
//   OnProgress            "progress <Msg> <Percentage>"
//   OnFileBeingExtracted  "being <file>"       (the record's index is left out: the tests
//   OnFileExtracted       "extracted <file>"    that look at it record it themselves)
//   OnArchiveOpened       "opened"
// The log must live as long as the archive may report.

#include <string_view>
#include <vector>

#include "archive/ZLIBArchive.h"
#include "support/EventLog.h"

namespace test_support {

void RecordEvents(zlb::TZLBArchive& archive, EventLog& log);

// The percentages the archive reported with `message`, in order.
std::vector<int> ProgressPercentages(const EventLog& log, std::string_view message);

}  // namespace test_support
