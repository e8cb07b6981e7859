#pragma once
// setup.exe's command line: the options of an unattended installation and of the answers file.
//
// Each argument is one option, `/NAME` or `/NAME=value` (also `-NAME`), the name compared
// ignoring Latin letter case; the value is everything after the first `=` and may hold `=` and
// blanks. Switches take no value; the others need one:
//
//   /quiet, /S         no window at all          /passive       only the progress page
//   /DIR=folder        a full path               /COMPONENTS=   numbers or names, comma-separated
//   /GROUP=name        may be empty              /ACCEPTTERMS   /NOREMOVE
//   /LOG=file          /SAVEINF=file             /LOADINF=file  /?, /help
//
// A bad argument raises CommandLineError, whose Russian message names the argument (the rules
// are the command-line engine's, CommandLine.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "install/CommandLine.h"
#include "setupdat/SetupTypeUnit.h"

namespace install {

enum class RunMode {
  Interactive,  // the wizard
  Quiet,        // /quiet or /S: no window, no question
  Passive,      // /passive: only the progress page, no question
};

struct SetupOptions {
  RunMode Mode = RunMode::Interactive;
  bool Help = false;         // /? or /help: show the usage text and end
  bool AcceptTerms = false;  // /ACCEPTTERMS
  bool NoRemove = false;     // /NOREMOVE: keep an earlier installation (and install nothing)
  std::optional<std::string> InstallDir{};  // /DIR, a full path
  // /COMPONENTS as given; ResolveComponents turns it into check marks once setup.dat's head
  // is read.
  std::optional<std::string> Components{};
  std::optional<std::string> GroupName{};    // /GROUP; empty: the Programs folder itself
  std::optional<std::string> LogFile{};      // /LOG
  std::optional<std::string> SaveAnswers{};  // /SAVEINF
  std::optional<std::string> LoadAnswers{};  // /LOADINF

  bool Unattended() const { return Mode != RunMode::Interactive; }
  bool operator==(const SetupOptions&) const = default;
};

// The options of `arguments` (the command line without the program's name, one string per
// argument as the C run time splits it). Raises CommandLineError at the first bad argument: an
// unknown option, a switch given a value, an option given none (or, but for /COMPONENTS and
// /GROUP, an empty one), an installation folder that is not a full path, an option given twice
// (also under its other name), /quiet together with /passive.
SetupOptions ParseSetupCommandLine(const std::vector<std::string>& arguments);

// Whether `arguments` ask for no window (/quiet or /S), even when they are refused: then nothing
// may be shown about them either.
bool SetupQuietAsked(const std::vector<std::string>& arguments);
// The file /LOG asks for, even when the rest is refused: the refusal is written there.
std::optional<std::string> SetupLogAsked(const std::vector<std::string>& arguments);

// Why `installDir` cannot be the installation folder, as the end of a Russian sentence, or
// nullopt when it can: it must be a full path, `X:\folder` or `\\server\share\folder`, below
// the root of its drive or share (a removal refuses to delete from a root), and hold no
// character a Windows path cannot have.
std::optional<std::string> InstallDirFault(std::string_view installDir);

// The check marks (`count` of them, count being the number of records setup.dat holds) that
// `list` asks for: exactly the items it names. Items are separated by commas, blanks around one
// ignored; each is a position counted from 0 or a component's name, compared ignoring Latin
// letter case (a name with Cyrillic letters must be given in their case). An empty list checks
// nothing. An empty item, a position out of range or a name no component has raises
// CommandLineError.
std::vector<bool> ResolveComponents(const std::string& list, const setupdat::ComponentTable& table,
                                    int count);
// The positions of the set check marks, comma-separated ("0,1,3"): the list ResolveComponents
// reads back into the same marks.
std::string ComponentNumbers(const std::vector<bool>& checkMarks);

// The usage text: the command-line form, every option on a line of its own, and the exit codes
// (SetupExitCode.h). Lines end with CR LF.
std::string SetupUsageText();

}  // namespace install
