#pragma once
// Which directory records may be extracted: an archive may come from anywhere, and its FilePath
// and FileName must not place a file outside the destination folder nor name a device.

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

}  // namespace zlb
