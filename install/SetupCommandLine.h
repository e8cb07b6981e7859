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
//   /ALLUSERS          /CURRENTUSER              (only with /quiet or /passive, not both)
//   /LOG=file          /SAVEINF=file             /LOADINF=file  /?, /help
//
// A bad argument raises CommandLineError, whose Russian message names the argument (the rules
// are the command-line engine's, CommandLine.h).

#include <cstddef>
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

// Whose Start-menu Programs folder receives the program folder of an unattended run.
enum class ShortcutsFor {
  CurrentUser,  // /CURRENTUSER: the installing account's own
  AllUsers,     // /ALLUSERS: the common one, which every user's Start menu shows
};

// Where an answer came from, for the log's account of why it was taken.
enum class ChoiceSource { CommandLine, AnswersFile };

struct ShortcutsChoice {
  ShortcutsFor For = ShortcutsFor::CurrentUser;
  ChoiceSource Source = ChoiceSource::CommandLine;

  bool operator==(const ShortcutsChoice&) const = default;
};

struct SetupOptions {
  RunMode Mode = RunMode::Interactive;
  bool Help = false;         // /? or /help: show the usage text and end
  bool AcceptTerms = false;  // /ACCEPTTERMS
  bool NoRemove = false;     // /NOREMOVE: keep an earlier installation (and install nothing)
  std::optional<std::string> InstallDir{};  // /DIR, a full path in canonical form
  // /COMPONENTS as given; ResolveComponents turns it into check marks once setup.dat's head
  // is read.
  std::optional<std::string> Components{};
  std::optional<std::string> GroupName{};    // /GROUP; empty: the Programs folder itself
  // /ALLUSERS or /CURRENTUSER (or the answers file's Shortcuts); none: the default of the
  // account that runs (ProgramsFolderChoice.h).
  std::optional<ShortcutsChoice> Shortcuts{};
  std::optional<std::string> LogFile{};      // /LOG
  std::optional<std::string> SaveAnswers{};  // /SAVEINF
  std::optional<std::string> LoadAnswers{};  // /LOADINF

  bool Unattended() const { return Mode != RunMode::Interactive; }
  bool operator==(const SetupOptions&) const = default;
};

// The options of `arguments` (the command line without the program's name, one string per
// argument as the C run time splits it). Raises CommandLineError at the first bad argument: an
// unknown option, a switch given a value, an option given none (or, but for /COMPONENTS and
// /GROUP, an empty one), an installation folder InstallDirFault refuses (one it accepts is kept
// in its canonical form), a group name GroupNameFault refuses, an option given twice (also under
// its other name), /quiet together with /passive, /ALLUSERS together with /CURRENTUSER, and either
// of these without /quiet or /passive (the wizard's program folder is always the person's own).
SetupOptions ParseSetupCommandLine(const std::vector<std::string>& arguments);

// Whether `arguments` ask for no window (/quiet or /S), even when they are refused: then nothing
// may be shown about them either.
bool SetupQuietAsked(const std::vector<std::string>& arguments);
// The file /LOG asks for, even when the rest is refused: the refusal is written there.
std::optional<std::string> SetupLogAsked(const std::vector<std::string>& arguments);

// Why `installDir` cannot be the installation folder, as the end of a Russian sentence, or
// nullopt when it can. It must be a full path, `X:\folder` or `\\server\share\folder`, and hold
// no character a Windows path cannot have; made canonical (CanonicalInstallDir) it must still
// lie below the root of its drive or share (a removal refuses to delete from a root), no name
// in it may be a device's (NUL, CON, COM1, also with an extension) or end in a dot or a blank
// (which Windows drops), and it may be at most kMaxInstallDirLength UTF-16 units long.
std::optional<std::string> InstallDirFault(std::string_view installDir);

// The length limit of the installation folder, in UTF-16 units, after it is made canonical: the
// classic path limit (MAX_PATH, 260 units with the closing NUL) less kInstallNameRoom, so that
// every name of the installation below the folder fits in it — its own (`\Bin\UnInstal.exe`, 17
// units) and the distribution's, whose names mkdist packs and the program itself opens by the
// classic limit.
constexpr std::size_t kInstallNameRoom = 64;  // a backslash and a name of 63 units below the folder
constexpr std::size_t kMaxInstallDirLength = 260 - 1 - kInstallNameRoom;

// `installDir`, which InstallDirFault accepts, in its canonical form, the one the installation
// is made and recorded under: `/` read as `\`, repeated separators collapsed, every `.` left
// out, every `..` taking away the name before it (at the root it stays there, as Windows reads
// it: `C:\..\x` is `C:\x`), and no separator at the end. `C:\Windows\..\lirk\` gives `C:\lirk`.
std::string CanonicalInstallDir(std::string_view installDir);

// Why `groupName` cannot be the Start-menu folder of the shortcuts, as the end of a Russian
// sentence, or nullopt when it can. It names a folder below the user's Programs folder, so it
// may hold folders (`Инженерия\ЛИРК 3.0`) and may be empty, but no name in it may be made of
// dots and blanks only (`..`, `.`), it must not start with a separator (the root of a drive, or
// a share) nor hold a colon (a drive, or a stream) or a control character.
std::optional<std::string> GroupNameFault(std::string_view groupName);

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
