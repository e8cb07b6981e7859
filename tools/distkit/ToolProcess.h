#pragma once
// Runs a program of the system (osslsigncode, openssl) with an argument vector: no shell sees
// the arguments, so paths and names with blanks, quotes or `$` pass as they are.

#include <string>
#include <vector>

namespace distkit {

struct ToolRun {
  int ExitCode = -1;   // the program's exit status; -1 when it ended by a signal
  std::string Output;  // what it wrote to standard output and standard error, in order
};

// Runs `arguments` (the program, found on PATH, then its arguments) and waits for it. Raises
// platform::Exception when the program cannot be started at all, naming it.
ToolRun RunTool(const std::vector<std::string>& arguments);

}  // namespace distkit
