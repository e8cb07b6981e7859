#pragma once
// What an archive of a fixture holds, worked out from the folder it was packed from, without
// reading the archive: the packer walks a folder taking its files first, then its subfolders,
// each group sorted bytewise by name, and names an entry by its folder path ("", "Bin\",
// "Bin\BMP\") and its file name. Also the bytes of files, and an archive whose entry fails its
// check made from a sound one.

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct ArchiveEntry {
  std::string FilePath;  // folder relative to the installation folder, with a trailing "\"
  std::string FileName;
  std::string Source;    // the file it was packed from
};

// The entries packed from `folder`, in the archive's order. The names are compared in the ANSI
// code page; the fixtures keep names whose order differs between that and UTF-8 apart.
std::vector<ArchiveEntry> ArchiveEntriesOf(const std::string& folder);

// Every byte of `file`; fails when it cannot be read.
std::string ReadFileBytes(const std::string& file);

// Changes the recorded CRC-32 of entry `index` of the ZLB archive `archive`, so that the entry
// fails its check while the archive as a whole is sound: the directory is rewritten as plain
// records and the archive's own CRC-32 is made anew over the changed bytes.
void SpoilEntryCrc(const std::string& archive, int index);

}  // namespace e2e
