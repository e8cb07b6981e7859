#pragma once
// The edge between the console and the archive's texts. Archives hold names in an ANSI code
// page; on Linux the command line and the terminal speak UTF-8, so names are converted here.
// On Windows the tool works with ANSI names as they are.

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

// An archive text (a name, or a message of the archive component) as the console shows it.
std::string ToConsole(const std::string& ansi);

// A command-line argument as an ANSI name in the Windows form for the archive component;
// raises ToolError when the code page cannot hold it.
std::string ArgumentToAnsi(const std::string& argument);

// A command-line argument as a path for the standard library.
std::filesystem::path ArgumentToPath(const std::string& argument);

// Whether standard error is a terminal (where a progress bar can be drawn).
bool StderrIsTerminal();

}  // namespace zlbtool
