#pragma once
// Windows path rules as string functions. Paths are UTF-8 strings with `\` separators; a drive
// ends with `:`. These run the same on every platform.

#include <string>
#include <string_view>

namespace platform {

// Everything up to and including the last `\` or `:`; empty when there is neither.
std::string ExtractFilePath(std::string_view name);
// Everything after the last `\` or `:`.
std::string ExtractFileName(std::string_view name);
std::string IncludeTrailingBackslash(std::string_view path);
// Drops one trailing `\`, if there is one.
std::string ExcludeTrailingBackslash(std::string_view path);
// Shrinks every run of backslashes to one, except the `\\` that opens a network path
// (`\\server\share\LIRK\\Bin\` gives `\\server\share\LIRK\Bin\`); a single leading `\` stays.
std::string CollapseBackslashes(std::string_view path);
// `name` as a full path when it is relative, taken in `folder` (a full path): a name with a drive
// and a `\` after it, or a network path, stays; one that begins with `\` goes on the folder's
// drive; any other is put below the folder. ("C:x", relative to a drive's own current folder,
// is left to the system.)
std::string AbsoluteName(std::string_view name, std::string_view folder);
// Turns the letters A to Z into a to z and leaves every other byte as it is.
char LowerCaseLatin(char c);
std::string LowerCaseLatin(std::string_view text);
// Whether two texts are equal when A to Z count as a to z (Cyrillic letters keep their case).
bool SameTextLatin(std::string_view a, std::string_view b);
// `text` (UTF-8) with the small letters of Basic Latin, Latin-1 and the Cyrillic blocks turned
// into their capitals (а to А, ё to Ё, ї to Ї, é to É, ÿ to Ÿ), as Windows takes letter case
// when it compares file and registry names; every other character, and any byte that is not
// part of a well-formed sequence, stays as it is (µ and ß, which have no capital of their own in
// Latin-1, too). Two names that differ only in the case of such letters give the same text.
std::string UpperCaseLetters(std::string_view text);

}  // namespace platform
