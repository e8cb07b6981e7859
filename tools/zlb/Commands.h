#pragma once
// The four commands of zlb. Each raises on failure (ToolError, or an error of the archive
// layers) and returns normally on success.

#include <string>

namespace zlbtool {

struct CreateOptions {
  std::string Archive;  // command-line arguments (UTF-8)
  std::string Folder;
  int Level = 9;
  unsigned Threads = 0;  // 0: one for each core
  bool Store = false;
  bool PlainDirectory = false;
  int CodePage = 1251;  // of the names in the archive
};

// The archive a reading command works on, and the code page of the names in it.
struct ArchiveOptions {
  std::string Archive;
  int CodePage = 1251;
};

void Create(const CreateOptions& options);
// One line per entry (size, stored or compressed, FilePath + FileName), then a total.
void List(const ArchiveOptions& archive);
// Checks the archive CRC and every entry's name, place, data and FileCRC, as extracting does
// (TZLBArchive::TestAll); writes no files. The first damaged entry fails with its number, its
// name and what is wrong with it. `threads` as TZLBArchive::DecodeThreads takes it.
void Test(const ArchiveOptions& archive, int threads);
// Extracts every entry under `dest`, checking each file's CRC; a progress bar on standard
// error when that is a terminal. `threads` as TZLBArchive::DecodeThreads takes it.
void Extract(const ArchiveOptions& archive, const std::string& dest, int threads);

}  // namespace zlbtool
