#include "support/ArchiveEvents.h"

#include <string>

namespace test_support {

void RecordEvents(zlb::TZLBArchive& archive, EventLog& log) {
  archive.OnProgress = [&log](const std::string& msg, int percentage) {
    log.Add("progress " + msg + " " + std::to_string(percentage));
  };
  archive.OnFileBeingExtracted = [&log](const std::string& name, int) { log.Add("being " + name); };
  archive.OnFileExtracted = [&log](const std::string& name, int) { log.Add("extracted " + name); };
  archive.OnArchiveOpened = [&log](zlb::TZLBArchive&) { log.Add("opened"); };
}

std::vector<int> ProgressPercentages(const EventLog& log, std::string_view message) {
  return log.NumbersAfter("progress " + std::string(message) + " ");
}

}  // namespace test_support
