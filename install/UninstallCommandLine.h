#pragma once
// UnInstal.exe's command line. The person, or the system's list of programs, starts it as
//
//   UnInstal.exe [/S] [/LOG=file]      /S (also /quiet): no question, no message; /LOG: the log
//                                      of what was removed and left
//
// and the uninstaller starts its own copy (install/win32/ProgramCopy.h) as
//
//   "<copy>" /ORIGINAL=handle /RESULT=handle /PROGRAM=file [/S] [/LOG=file]
//
// where ORIGINAL is an inherited handle of the original process, RESULT the inherited writing end
// of the pipe that carries the exit code back, and PROGRAM the original's full file name. The
// arguments are read by the command-line engine (CommandLine.h) as setup.exe's are; a bad one
// raises CommandLineError, whose Russian message names it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "install/CommandLine.h"

namespace install {

struct UninstallOptions {
  bool Silent = false;                   // /S or /quiet
  std::optional<std::string> LogFile{};  // /LOG
  // Given to the copy, all three or none: the original process, where the copy's exit code
  // goes, and the original's file.
  std::optional<std::uintptr_t> Original{};    // /ORIGINAL
  std::optional<std::uintptr_t> ResultPipe{};  // /RESULT
  std::optional<std::string> OriginalProgram{};  // /PROGRAM

  // Whether this is the copy, which does the removal.
  bool IsCopy() const { return Original.has_value(); }
  bool operator==(const UninstallOptions&) const = default;
};

// The options of `arguments` (the command line without the program's name, one string per
// argument as the C run time splits it). Raises CommandLineError at the first bad argument (as
// the engine refuses them; a handle must be a decimal number from 1, with no leading zero, that a
// handle can hold), and when the copy's three options do not come together.
UninstallOptions ParseUninstallCommandLine(const std::vector<std::string>& arguments);

// What a refused command line still asks for: no window (/S or /quiet in any argument) and the
// log (the first /LOG that names a file). The other fields stay empty.
UninstallOptions UninstallOptionsAsked(const std::vector<std::string>& arguments);

// The arguments the original starts its copy with: the copy's three options, then /S and /LOG
// as `options` give them. ParseUninstallCommandLine reads them back.
std::vector<std::string> CopyArguments(const UninstallOptions& options, std::uintptr_t original,
                                       std::uintptr_t resultPipe, const std::string& program);

// The handle `text` gives in decimal; nullopt when it gives none (see above).
std::optional<std::uintptr_t> HandleNumber(std::string_view text);

}  // namespace install
