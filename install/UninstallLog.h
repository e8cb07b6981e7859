#pragma once
// UnInstal.dat, the record of what one installation put on disk, kept in the installed Bin folder.
//
// A text of lines, single-byte ANSI characters, every line (the last one too) ending in CR LF:
//   line 1      the installation folder, exactly as chosen
//   line 2      the full path of the Start-menu program folder
//   line 3...   one line per directory record of each installed archive: FilePath immediately
//               followed by FileName, so the entry's name relative to the installation folder.
//               Checked components in list order, each archive's records in directory order.
//
// Reading rules: a line ends at CR, and an LF right after the CR belongs to the line end; a lone
// LF is part of the line. The text ends at the end of the file or at a byte 26, whichever comes
// first. A line read when the text has ended is empty.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/FileStream.h"

namespace install {

class UninstallLogWriter {
 public:
  // Creates the log, replacing a file of that name, and writes its two head lines. Every
  // creation, write and close raises the I/O error on failure.
  UninstallLogWriter(const std::string& fileName, const std::string& installDir,
                     const std::string& groupDir);
  // Writes lines, each followed by CR LF, in one write.
  void WriteLines(const std::vector<std::string>& lines);
  void Close();

 private:
  platform::UntypedFile file_;
};

// Reads the lines of a log's text by the reading rules.
class UninstallLogReader {
 public:
  explicit UninstallLogReader(std::string bytes);
  bool AtEnd() const { return position_ >= end_; }
  std::string ReadLine();

 private:
  std::string bytes_;
  std::size_t end_;  // where the text ends: the first byte 26, or the end of the bytes
  std::size_t position_ = 0;
};

struct UninstallLogContents {
  std::string InstallDir;
  std::string GroupDir;
  std::vector<std::string> Entries;  // relative to InstallDir
};

// Opens, reads and closes the log `fileName`; failures raise the I/O error.
UninstallLogContents ReadUninstallLog(const std::string& fileName);

}  // namespace install
