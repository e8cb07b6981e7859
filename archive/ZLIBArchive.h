#pragma once
// ZLB archives: the file format and TZLBArchive, the component that opens an archive, checks it,
// loads its directory, looks entries up, tests them and extracts them under a folder.
//
// The bytes of a ZLB file (all integers little-endian, offsets absolute and signed 32-bit):
//
//   +----------------------------+  at each record's DataOffset (anywhere before the trailer)
//   | entry data                 |  Stored != 0: FileSize bytes as they are
//   |                            |  Stored == 0: a zlib stream inflating to >= FileSize bytes
//   +----------------------------+  at DirOffset
//   | directory                  |  EntryCount x TZLBFileRec (532 bytes each), plain when
//   |                            |  DirCompressed == 0, else one zlib stream holding them
//   +----------------------------+  file length - 36
//   | TZLBTrailer (36 bytes)     |  ArchiveCRC = CRC-32 of every byte before the trailer
//   +----------------------------+
//
// The data and the directory may come in any order, with or without gaps; only the trailer's
// place is fixed. Texts are length-prefixed 256-byte fields in code page 1251; the component
// gives and takes them as UTF-8.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileStream.h"

namespace zlb {

class BlockReader;
class EntryReader;
struct DecodedEntry;

static_assert(std::endian::native == std::endian::little,
              "ZLB records are read and written as they lie in memory");

// A length-prefixed text in a fixed 256-byte field: byte 0 is the length n, bytes 1..n the
// characters (single bytes of the archive's code page); the rest of the field is not part of
// the text. Text() and Assign() move the bytes as they are.
struct ShortString {
  std::uint8_t Length;
  char Chars[255];

  std::string Text() const { return std::string(Chars, Length); }
  // Keeps at most 255 bytes and zero-fills the unused rest of the field.
  void Assign(std::string_view text) {
    Length = static_cast<std::uint8_t>(text.size() < 255 ? text.size() : 255);
    std::memset(Chars, 0, sizeof Chars);
    std::memcpy(Chars, text.data(), Length);
  }
};
static_assert(sizeof(ShortString) == 256);

// The last 36 bytes of an archive.
struct TZLBTrailer {
  std::uint32_t ArchiveCRC;     // CRC-32 of the first (file length - 36) bytes
  std::int32_t EntryCount;      // number of directory records
  std::uint8_t Reserved1[8];    // not read
  std::int32_t DirOffset;       // where the directory starts
  std::uint8_t DirCompressed;   // 0: plain records; otherwise one zlib stream
  std::uint8_t Reserved2[15];   // not read
};
static_assert(sizeof(TZLBTrailer) == 36);
static_assert(offsetof(TZLBTrailer, ArchiveCRC) == 0);
static_assert(offsetof(TZLBTrailer, EntryCount) == 4);
static_assert(offsetof(TZLBTrailer, Reserved1) == 8);
static_assert(offsetof(TZLBTrailer, DirOffset) == 16);
static_assert(offsetof(TZLBTrailer, DirCompressed) == 20);
static_assert(offsetof(TZLBTrailer, Reserved2) == 21);

// One directory record: where an entry's data lie and where the extracted file goes.
struct TZLBFileRec {
  ShortString FileName;     // the file's name without any folder
  ShortString FilePath;     // folder relative to the destination: "", "Bin\BMP\", "\Bin\"
  std::int32_t FileSize;        // length of the extracted file
  std::uint8_t Reserved[4];     // not read
  std::int32_t DataOffset;      // where the entry's data start
  std::uint32_t FileCRC;        // CRC-32 of the extracted file
  std::uint8_t Stored;          // non-zero: the data are the file's bytes as they are
  std::uint8_t Alignment[3];    // fills the record to a multiple of 4; not read
};
static_assert(sizeof(TZLBFileRec) == 532);
static_assert(offsetof(TZLBFileRec, FileName) == 0);
static_assert(offsetof(TZLBFileRec, FilePath) == 256);
static_assert(offsetof(TZLBFileRec, FileSize) == 512);
static_assert(offsetof(TZLBFileRec, Reserved) == 516);
static_assert(offsetof(TZLBFileRec, DataOffset) == 520);
static_assert(offsetof(TZLBFileRec, FileCRC) == 524);
static_assert(offsetof(TZLBFileRec, Stored) == 528);
static_assert(offsetof(TZLBFileRec, Alignment) == 529);

constexpr std::int64_t kZLBTrailerSize = sizeof(TZLBTrailer);
constexpr std::int64_t kZLBFileRecSize = sizeof(TZLBFileRec);

class TZLBArchive;

// What is wrong with an entry, as TZLBArchive::TestEntry finds it; the checks come in this
// order, and each is the one extraction makes at the same point.
enum class EntryDamage {
  None,            // sound: its FileSize bytes read, and their CRC-32 is FileCRC
  UnsafeName,      // FilePath + FileName could name a file outside the destination (EntryName.h)
  DataOutside,     // FileSize or DataOffset negative, or the data cannot lie inside the archive
  DataUnreadable,  // the data end early or do not inflate (or a progress handler raised)
  CrcDiffers,      // the data were read, but their CRC-32 is not FileCRC
};

// The outcome of testing entries: the entry it is about and what is wrong with it.
struct EntryTestResult {
  int Index = -1;  // the entry tested; for TestAll, the damaged one (-1 when all are sound)
  EntryDamage Damage = EntryDamage::None;
  // For a damaged entry, exactly the message ExtractAll raises for it, "Файл (Index)
  // поврежден"; empty for a sound one.
  std::string Message;

  bool Damaged() const { return Damage != EntryDamage::None; }
};

// How far extraction and test decode ahead of the thread that writes (DecodeAhead.h).
struct DecodeLimits {
  static constexpr std::size_t kMiB = 1024 * 1024;
  // Larger entries are streamed through zlib, and a stream that zlib refuses is decoded whole by
  // libdeflate once more only up to it.
  std::size_t WholeEntryLimit = 64 * kMiB;
  // Everything decoding ahead holds at once: the workers' own memory and the decoded entries
  // not yet released. An entry that does not fit beside the workers' share is streamed.
  std::size_t Budget = 64 * kMiB;
  std::size_t EntriesInFlight = 256;
};

// Bound callbacks; an empty one is simply not called.
using TNotifyEvent = std::function<void(TZLBArchive& Sender)>;
using TReplaceFileEvent = std::function<void(const std::string& Filename, bool& Replace)>;
// `filename` is dest + FilePath + FileName as they stand; `index` is the record's place in the
// directory, so that a handler needs no lookup by name (two records may carry one name).
using TFileExtractedEvent = std::function<void(const std::string& filename, int index)>;
using TProgressEvent = std::function<void(const std::string& Msg, int Percentage)>;
// `Bytes` more of the entry being read are done (the event order below says when).
using TBytesDoneEvent = std::function<void(std::int64_t Bytes)>;

// Opens a ZLB archive, verifies its CRC-32, holds its directory, tests and extracts its entries.
// Every failure it reports itself is a platform::Exception with a message of its own.
// No file stays open between calls: ExtractAll, TestEntry and TestAll reopen the archive by
// name.
//
// Events of a successful OpenArchive: OnProgress("", 0) from the implied CloseArchive; for a
// compressed directory one OnProgress("Extracting archive registry", %) per 4096 bytes of it;
// OnArchiveOpened; OnProgress(archive name, 0). For each entry ExtractAll fires
// OnFileBeingExtracted, OnReplaceFile (only when the target exists), one OnProgress per 4096
// bytes of the entry and OnFileExtracted; at its end OnProgress(archive name, 0). TestEntry and
// TestAll fire, for each entry whose data they read, the same OnProgress reports as extracting
// it, and at their end OnProgress(archive name, 0); nothing else.
//
// OnBytesDone(n) fires right after each OnProgress of an entry's data (whether or not an
// OnProgress handler is set; never for the directory's steps or the idle reports), n being the
// bytes that step covered: 4096, or what is left of the entry for its last step. The figures of
// one entry thus add up to its FileSize once all of it is read (an entry of 0 bytes reports
// none), so a listener counts the bytes done exactly. A handler of either event that raises
// makes the entry unreadable; the step it was told of is then not written.
class TZLBArchive {
 public:
  // Progress phases (the values FPhase takes): reading a compressed directory, reading
  // entries, idle.
  static constexpr std::uint8_t kPhaseDirectory = 0;
  static constexpr std::uint8_t kPhaseExtract = 1;
  static constexpr std::uint8_t kPhaseIdle = 5;

  TZLBArchive();
  virtual ~TZLBArchive();
  TZLBArchive(const TZLBArchive&) = delete;
  TZLBArchive& operator=(const TZLBArchive&) = delete;

  // True when opened; false for an empty name (the component is then closed).
  bool OpenArchive(const std::string& name);
  void CloseArchive();
  int FileCount() const;
  void GetFileRec(int index, TZLBFileRec& record) const;
  // The record's FilePath + FileName, and its FileName, as UTF-8 (from NameCodePage).
  std::string EntryName(int index) const;
  std::string EntryFileName(int index) const;
  // Index of the record whose FilePath + FileName equals `name` ignoring the case of A..Z; -1.
  int IndexOfFile(const std::string& name) const;
  // Extracts every entry, in directory order, under `dest`. The folders below `dest` are made
  // and the files created relative to held folders (platform/HeldTree.h): a reparse point below
  // `dest`, met at any moment, is refused (ReparsePointGuard.h), and so is a link or a hard link
  // at an entry's own name, never written through; a write that finds the disk full raises the
  // platform's EInOutError "Disk full", not the damaged-entry message.
  void ExtractAll(const std::string& dest);

  // Test is extraction without output: TestEntry checks entry `index` as ExtractAll checks it
  // while extracting it, through the same code, but writes nothing and makes no folder: the
  // record's name and place first, then its data read and inflated in the same blocks, then
  // their CRC-32 compared with FileCRC (whatever CheckCRC says). Damage is the answer, not an
  // error: the result names it and carries the message that ExtractAll, with CheckCRC on,
  // raises for the same entry. It raises only for what is no entry's damage: the component not
  // open, an index outside the records, an archive file that cannot be opened.
  EntryTestResult TestEntry(int index);
  // TestEntry for every entry in directory order, through one reading of the archive; stops at
  // the first damaged entry, as ExtractAll does, and answers that entry's result (Index -1 when
  // every entry is sound).
  EntryTestResult TestAll();

  // The name of the open archive; empty when the component is closed.
  const std::string& ArchiveName() const { return FArchiveName; }

  // Published settings. ExtractWithPath: each entry goes to dest + FilePath, not to dest;
  // CheckCRC: ExtractAll compares each file's CRC-32 with FileCRC; SavePaths: IndexOfFile drops
  // a drive ("C:") from the name it looks up; RecursePaths: set by the installer, read by
  // nothing here.
  bool ExtractWithPath = false;
  bool CheckCRC = false;
  bool SavePaths = false;
  bool RecursePaths = false;
  // The code page of the records' names: 1251 in the package's archives.
  int NameCodePage = 1251;
  // Threads that decode the entries ahead of the one that writes them (DecodeAhead.h), for
  // ExtractAll and TestAll: 0 gives one per core, 1 decodes everything on the calling thread.
  // Every event fires on the calling thread, and the outcome is the same whatever the number.
  int DecodeThreads = 0;
  DecodeLimits DecodeAheadLimits;

  // Events.
  TReplaceFileEvent OnReplaceFile;
  TFileExtractedEvent OnFileExtracted;
  TFileExtractedEvent OnFileBeingExtracted;
  TNotifyEvent OnArchiveOpened;
  TProgressEvent OnProgress;
  TBytesDoneEvent OnBytesDone;

 protected:
  // CRC-32 of the stream's bytes from its start, leaving out its last `skip` bytes; the
  // stream's position is kept.
  std::uint32_t ComputeCRC(platform::FileStream& stream, std::int64_t skip) const;
  void DoProgress();

 private:
  void LoadDirectory(BlockReader& input, std::int64_t archiveSize);
  struct EntryReading;
  struct ExtractionRun;
  // Opens the archive for reading and runs `work` over it; however it ends, the file is closed
  // and the idle phase reported.
  void ReadArchive(const std::function<void(platform::FileStream& archive)>& work);
  EntryTestResult CheckEntry(int index, const TZLBFileRec& record, EntryReading& reading);
  void ExtractEntry(int index, const TZLBFileRec& record, const std::string& dest,
                    ExtractionRun& run);
  bool CreateTarget(const std::string& folder, const std::string& fileName,
                    const std::string& target, ExtractionRun& run,
                    std::optional<platform::FileStream>& out);
  EntryDamage ReadEntryData(int index, const TZLBFileRec& record, EntryReading& reading,
                            platform::FileStream* out, bool checkCRC);
  std::uint32_t CopyEntryData(int index, const TZLBFileRec& record, EntryReading& reading,
                              platform::FileStream* out, bool mayDecodeWhole);
  std::uint32_t CopyDecodedData(const DecodedEntry& decoded, platform::FileStream* out);
  void ReportStep(std::size_t step);
  std::string NameText(const ShortString& name) const;
  int ReadingThreads() const;

  std::string FArchiveName;
  TZLBTrailer FTrailer{};
  std::vector<TZLBFileRec> FEntries;
  std::uint8_t FPhase = kPhaseIdle;
  std::string FProgressMsg;
  std::int32_t FProgressTotal = 0;
  std::int32_t FProgressDone = 0;
  bool destroying_ = false;
};

}  // namespace zlb
