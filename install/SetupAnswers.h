#pragma once
// The answers file of /SAVEINF and /LOADINF: the choices of one installation, kept for the next.
//
// An INI text, every line ending in CR LF, written in UTF-8 after the UTF-8 byte-order mark;
// read as UTF-8 with or without the mark, and as Windows-1251 (the files of earlier versions)
// when it is not well-formed UTF-8:
//
//   [LIRK Setup]
//   Dir=C:\Program Files\ЛИРК 3.0      the installation folder (/DIR)
//   Components=0,1,2,3                 the checked components (/COMPONENTS); written as numbers
//   Group=ЛИРК 3.0                     the Start-menu folder's name (/GROUP); may be empty
//   Shortcuts=AllUsers                 whose Programs folder: AllUsers (/ALLUSERS) or
//                                      CurrentUser (/CURRENTUSER), in any Latin case; written
//                                      only when the run was given the choice
//
// The files of earlier versions, which have no Shortcuts line, read as they did: the choice is
// then the default of the account that runs (ProgramsFolderChoice.h).
//
// The writer writes the section line, then one line per answer it has, in this order. The
// reader ignores blank lines and lines whose first non-blank character is `;`; the first other
// line must be the section line, and every one after it a `key=value` line. Keys and the
// section's name ignore Latin letter case; blanks around a key, a value and the section line do
// not count (a value keeps those inside it and every `=` after the first). A key given no line
// leaves its answer empty. A lone LF also ends a line; a CR anywhere else than before an LF (or
// the end of the file) refuses the file.
//
// The writer writes what the reader gives back: a value it cannot so write (one holding a CR or
// an LF, or beginning or ending with a blank, which the reader would drop) is refused
// (AnswersWriteFault), and every value the reader gives back the writer can write.

#include <optional>
#include <string>
#include <string_view>

#include "install/SetupCommandLine.h"

namespace install {

struct SetupAnswers {
  std::optional<std::string> InstallDir{};
  std::optional<std::string> Components{};
  std::optional<std::string> GroupName{};
  std::optional<std::string> Shortcuts{};  // as written: ApplyAnswers judges it

  bool operator==(const SetupAnswers&) const = default;
};

// Reads the answers file `fileName`. Raises CommandLineError naming the file
// when it cannot be read, and naming the file and the line for a line that is no section line
// where one is due, a line without `=`, an unknown key or one given twice, and a line holding a
// CR that ends no line.
SetupAnswers ReadSetupAnswers(const std::string& fileName);

// Why `answers` cannot be written to the answers file `fileName` so that the reader gives them
// back, as a Russian message naming the file and the key; nullopt when they can.
std::optional<std::string> AnswersWriteFault(const std::string& fileName,
                                             const SetupAnswers& answers);

// Creates or replaces the answers file `fileName` with `answers`, whose Components should be
// numbers (ComponentNumbers). Raises CommandLineError naming the file when it cannot be written
// or AnswersWriteFault refuses a value; then nothing is written.
void WriteSetupAnswers(const std::string& fileName, const SetupAnswers& answers);

// Fills each of the installation folder, the component list, the group name and whose Programs
// folder that `options` does not have from `answers`: the command line wins over the file. A
// folder so taken must pass the rule of /DIR (InstallDirFault) and is kept in canonical form, a
// group name the rule of /GROUP (GroupNameFault), and Shortcuts must be AllUsers or CurrentUser
// (ShortcutsOfText); otherwise CommandLineError names the answers file (options.LoadAnswers).
void ApplyAnswers(SetupOptions& options, const SetupAnswers& answers);

// The answers file's word for `shortcuts` ("AllUsers", "CurrentUser"), and back (Latin letters in
// any case; nullopt for any other text).
const char* ShortcutsText(ShortcutsFor shortcuts);
std::optional<ShortcutsFor> ShortcutsOfText(std::string_view text);

}  // namespace install
