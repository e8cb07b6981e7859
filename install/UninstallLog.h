#pragma once
// UnInstal.dat, the record of what one installation put on disk, kept in the installed Bin folder.
//
// A text of lines, every line (the last one too) ending in CR LF, in one of two forms: code page
// 1251, whenever every line can be written in it (byte for byte the form earlier versions wrote
// and read); otherwise UTF-8 after the UTF-8 byte-order mark (EF BB BF), for an installation
// folder or a Start-menu folder whose name 1251 cannot spell (below a profile named in Greek
// letters). Readers take both forms; the program's strings are UTF-8.
//   line 1      the installation folder, exactly as chosen
//   line 2      the full path of the Start-menu program folder
//   line 3...   one line per directory record of each installed archive: FilePath immediately
//               followed by FileName, so the entry's name relative to the installation folder.
//               Checked components in list order, each archive's records in directory order.
//               Each record's line is written before its file is made (InstallSequence.h), so
//               a run that fails half-way leaves the lines of the records whose files it began
//               to write (and of the one it stopped at when that file could not be made), and
//               the uninstaller removes what it left.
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
  // The same of the log `name` of the held `folder`, never through a link at the name
  // (UntypedFile::RewriteIn).
  // `knownAs` is its full name, as errors name it.
  UninstallLogWriter(const platform::HeldFolder& folder, std::string_view name,
                     const std::string& knownAs, const std::string& installDir,
                     const std::string& groupDir);
  // Writes lines, each followed by CR LF, in one write. The first line that 1251 cannot hold
  // turns the log into its UTF-8 form: what was written is written again from the start after
  // the byte-order mark (it can only grow, so nothing of the 1251 form stays behind).
  void WriteLines(const std::vector<std::string>& lines);
  // The same for one line: one write straight to the file (nothing is held back in a buffer),
  // so that the line is with the system when the call returns. Lines written one at a time
  // give the bytes that the same lines written at once give.
  void WriteLine(const std::string& line);
  void Close();

 private:
  // Writes `text`, whole lines in UTF-8, in the log's form.
  void Write(std::string text);

  platform::UntypedFile file_;
  bool utf8_ = false;
  std::string written_;  // the text so far, in UTF-8, for the switch to the UTF-8 form
};

// Reads the lines of a log's text by the reading rules, as UTF-8 whichever the form.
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
