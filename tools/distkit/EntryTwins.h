#pragma once
// Entries of one archive that Windows takes for one file: names that differ only in letter
// case or in trailing dots and spaces (zlb::WindowsNameKey). The installer extracts them one
// over the other, so the file installed is the last of them, not the one a check looked at.
// `mkdist build` refuses to make such an archive and `mkdist verify` reports one as damage.

#include <string>
#include <vector>

namespace distkit {

struct EntryTwin {
  int First;  // the first entry of that name, in directory order
  int Later;  // one after it
};

// Every entry that shares its Windows name with an earlier one, paired with the first entry of
// that name, in directory order of the later ones. `entryNames`: FilePath + FileName of each
// entry (UTF-8), in directory order.
std::vector<EntryTwin> FindEntryTwins(const std::vector<std::string>& entryNames);

// "entries 1 (Bin\UnInstal.exe) and 3 (bin\uninstal.exe) are one file on Windows, ...".
std::string TwinText(const EntryTwin& twin, const std::vector<std::string>& entryNames);

}  // namespace distkit
