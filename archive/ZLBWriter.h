#pragma once
// Writes ZLB archives (the format that ZLIBArchive.h reads): entry data first, then the
// directory (plain or one zlib stream), then the 36-byte trailer whose ArchiveCRC is computed
// last over everything before it. Reserved and alignment bytes are written as zeros. An archive
// that is not finished (an error while packing) is removed when the writer goes away.
// Used by the package makers' tools and by tests; setup.exe never writes archives.
//
// Each entry is one complete zlib stream of its own, so entries are compressed apart from each
// other on worker threads (libdeflate, the whole file in memory) and written in the order they
// were added: the archive's bytes do not depend on the number of threads. A file larger than
// the in-memory budget is streamed through zlib instead; which of the two packs an entry depends
// on its size alone.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "archive/ZLIBArchive.h"

namespace zlb {

struct WriteOptions {
  // Compression level 0..12 of the entries: libdeflate's scale, the same as zlib's up to 9 and
  // stronger above; a file streamed through zlib is deflated at 9 for levels 10..12.
  int Level = 9;
  bool Store = false;             // store every entry as it is instead of compressing it
  bool CompressDirectory = true;  // the directory as one zlib stream, or plain records
  // The code page the records hold the names in: 1251 in the package's archives.
  int NameCodePage = 1251;
  // The directory at the start of the file and the entries' data after it (readers accept
  // either order). The data are then held in memory until Finish: meant for small archives.
  bool DirectoryBeforeData = false;
  // Threads that compress the entries; 0: one for each of the machine's cores. With 1 the
  // entries are packed one after another on the calling thread.
  unsigned Threads = 0;
  // Bytes of files read into memory and not yet written, at most; a larger file is streamed.
  std::size_t InMemoryBudget = std::size_t{64} << 20;
  // Told, on the thread that adds the entries, of each entry once its data are in the archive,
  // in the order added, with its FileSize: what a progress display counts.
  std::function<void(std::int64_t fileSize)> OnEntryWritten;
};

class ArchiveWriter {
 public:
  // Creates (or empties) the archive file; `archiveName` is a native path.
  ArchiveWriter(const std::filesystem::path& archiveName, WriteOptions options);
  ~ArchiveWriter();
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  // `filePath` and `fileName` are the record's texts in UTF-8 (`Bin\BMP\`, `x.exe`), written in
  // the options' NameCodePage; a name it cannot hold, or longer than 255 bytes in it, is refused.
  // An entry may still be in the workers' hands when these return: a failure to read or pack
  // it is raised by a later call (AddFile, AddBytes, WriteQueued or Finish), always before any
  // failure of an entry added after it, and nothing is left running once the writer is gone.
  void AddFile(const std::string& filePath, const std::string& fileName,
               const std::filesystem::path& sourceFile);
  void AddBytes(const std::string& filePath, const std::string& fileName, std::string_view bytes);
  // Waits for every entry added so far and writes it; raises the first failure among them.
  void WriteQueued();
  // Writes the directory and the trailer and closes the file. Nothing may be added afterwards.
  void Finish();

  std::size_t EntryCount() const;      // entries added
  std::int64_t TotalFileSize() const;  // sum of FileSize over the entries written so far
  int NameCodePage() const;

 private:
  struct Impl;
  Impl* impl_;
};

// Adds every file under `folder` to `writer`, as PackFolder does, leaving the writer open for
// more entries; a file that is `archiveName` itself is left out. A failure raised is the first
// one in the walk's order, whether it came from a name or from reading a file.
void AddFolder(ArchiveWriter& writer, const std::filesystem::path& archiveName,
               const std::filesystem::path& folder);

// Packs every file under `folder` (recursively, in a stable order: names sorted bytewise, files
// of a folder before its subfolders) with FilePath relative to `folder` in Windows form
// ("Bin\BMP\", empty at the top level) and names written in the options' NameCodePage.
// A name the code page cannot hold, or one longer than 255 bytes, raises platform::Exception
// naming the file. Returns the sum of the packed files' sizes.
std::int64_t PackFolder(const std::filesystem::path& archiveName,
                        const std::filesystem::path& folder, const WriteOptions& options);

}  // namespace zlb
