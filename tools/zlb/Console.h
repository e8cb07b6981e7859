#pragma once
// The edge between the console and the archive component. The component's names and messages
// are UTF-8, as the command line and the terminal of Linux are; on Windows the arguments are
// taken from the system in UTF-16 (main.cpp) and the console is switched to UTF-8.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "ProgressBar.h"

namespace zlbtool {

// The bar zlb draws while extracting, shared with mkdist.
using toolconsole::ProgressBar;

// A failure whose message is ready for the console.
class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A command-line argument as a name in the Windows form for the archive component.
std::string ArgumentToName(const std::string& argument);

// A command-line argument as a path for the standard library.
std::filesystem::path ArgumentToPath(const std::string& argument);

// Whether standard error is a terminal (where a progress bar can be drawn).
bool StderrIsTerminal();

}  // namespace zlbtool
