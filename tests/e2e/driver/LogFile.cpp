/*
 * Cuts a whole log at CR LF and sorts the pieces: well-formed ones are returned without their
 * time, the others are gathered so that one failed check names them all.
 */
#include "LogFile.h"

#include <windows.h>

#include "Fixtures.h"
#include "Report.h"

namespace e2e {

namespace {

// Whether `line` begins with a time as the log writes it: "2026-12-16 17:05:09.042 ".
bool BeginsWithTime(const std::string& line) {
  // "d" stands for a digit, anything else for itself. The shape's 24 characters are what ReadLog
  // cuts off, so the two change together.
  const std::string shape = "dddd-dd-dd dd:dd:dd.ddd ";
  if (line.size() < shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const bool digit = line[i] >= '0' && line[i] <= '9';
    if (shape[i] == 'd' ? !digit : line[i] != shape[i]) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> ReadLog(const std::string& file) {
  const std::string text = ReadWholeFile(file);
  std::vector<std::string> lines;
  std::string faults;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
    // A last piece without CR LF is a fault, and so is a lone CR or LF inside a piece.
    if (end == std::string::npos || !BeginsWithTime(line) ||
        line.find_first_of("\r\n") != std::string::npos)
      faults += "\n    " + line;
    else
      lines.push_back(line.substr(24));
    start = end == std::string::npos ? text.size() : end + 2;
  }
  Check(!lines.empty() && faults.empty(),
        "the log " + file + " has " + std::to_string(lines.size()) +
            " lines, each beginning with its time and ending in CR LF" +
            (faults.empty() ? "" : "; lines of another form:" + faults));
  return lines;
}

}  // namespace e2e
