#pragma once
// Which directory records may be extracted: an archive may come from anywhere, and its FilePath
// and FileName must not place a file outside the destination folder nor name a device.

#include <string>
#include <string_view>

namespace zlb {

// True when FilePath + FileName can only name a file inside the destination folder, on Windows
// as on POSIX. Windows takes both `\` and `/` as separators and drops trailing dots and spaces,
// so a component made only of dots and spaces (".", "..", ". .") would climb or vanish; a `:`
// names a drive or an alternate data stream; control characters and <>"|?* are not allowed in
// names; CON, PRN, AUX, NUL, COM1-COM9 and LPT1-LPT9 (with any extension) open devices.
// FilePath may be empty, may start with `\` (its normal form) and may hold doubled separators,
// which the extractor collapses. FileName must be one non-empty component.
bool IsSafeEntryName(std::string_view filePath, std::string_view fileName);

// The name Windows gives the file that an entry's FilePath + FileName (`entryName`, UTF-8) makes
// below the destination folder, in a form for comparing: the names between separators (`\` or
// `/`; empty ones, from a leading or doubled separator, dropped), each without its trailing dots
// and spaces, joined by `\`, with their letters in upper case (platform::UpperCaseLetters). Two
// entries make one file on Windows when these are equal, the later replacing the earlier: as
// `Bin\UnInstal.exe`, `bin\uninstal.EXE`, `Bin\UnInstal.exe.`, `Bin \UnInstal.exe` and
// `\Bin\UnInstal.exe` do. (8.3 short names are left out: an archive made for this installer
// has no reason to spell one.)
std::string WindowsNameKey(std::string_view entryName);

}  // namespace zlb
