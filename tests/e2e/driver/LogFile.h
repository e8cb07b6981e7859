#pragma once
// The installation log (setup.exe /LOG=file) as the scenarios read it.

#include <string>
#include <vector>

namespace e2e {

// The lines of the log `file` (UTF-8, each ending in CR LF and beginning with its time), in the
// program's ANSI code page and with the times taken off; checks that every line has that form.
std::vector<std::string> ReadLog(const std::string& file);

}  // namespace e2e
