#include "archive/ZLIBArchive.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "archive/BlockReader.h"
#include "archive/Crc32.h"
#include "archive/DecodeAhead.h"
#include "archive/EntryName.h"
#include "archive/EntryReader.h"
#include "archive/InflateStream.h"
#include "archive/ReparsePointGuard.h"
#include "archive/WorkerThreads.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/HeldTree.h"
#include "platform/NativeFile.h"
#include "platform/WinPath.h"

namespace zlb {

namespace {

using platform::FileStream;

// One OnProgress report per this many bytes of an entry or of a compressed directory.
constexpr std::size_t kProgressStep = 4096;
// Bytes moved per read and per write of the file system. A multiple of kProgressStep, so the
// steps of the reports fall inside whole blocks.
constexpr std::size_t kBlockSize = 256 * 1024;
static_assert(kBlockSize % kProgressStep == 0);

// Deflate produces at most 258 bytes from a 1-bit length code and a 1-bit distance code, so
// one byte of a zlib stream inflates to at most 1032 bytes.
constexpr std::int64_t kMaxInflateRatio = 1032;
// How large a directory may be against the file that holds it. Every record names a file of
// the distribution, whose name and data take room in the archive; beyond a directory of
// kSmallDirectory bytes (about 15,700 records, which any archive may have), each record must
// be backed by at least 532 / kMaxDirectoryRatio = 33 bytes of the file. Archives of real
// files come nowhere near (their data alone take far more); a directory of millions of
// records in a file of a few megabytes describes no distribution, and holding it would take
// memory and time out of all proportion to the file.
constexpr std::int64_t kSmallDirectory = 8 * 1024 * 1024;
constexpr std::int64_t kMaxDirectoryRatio = 16;

const char* const kMsgArchiveNotFound = "Не найден файл архива";
const char* const kMsgArchiveDamaged = "Файл архива поврежден";
const char* const kMsgDirectoryUnreadable = "Невозможно прочитать список файлов в архиве";
const char* const kMsgNotOpen = "Архив не открыт";
const char* const kMsgIndexOutOfRange = "Индекс за границами";
const char* const kMsgNoDestination = "Unable to create destination path";
const char* const kMsgReadingDirectory = "Extracting archive registry";

[[noreturn]] void Raise(const std::string& message) { throw platform::Exception(message); }

std::string CannotOpenMessage(const std::string& name) {
  return "Невозможно открыть файл (" + name + ")";
}
std::string EntryDamagedMessage(int index) {
  return "Файл (" + std::to_string(index) + ") поврежден";
}
std::string ExtractingMessage(const std::string& fileName) { return "Распаковывается " + fileName; }

// The archive opened for reading while others may read it but not write it.
FileStream OpenForReading(const std::string& name) {
  try {
    return FileStream(name, FileStream::Mode::OpenReadDenyWrite);
  } catch (const std::exception&) {
    Raise(CannotOpenMessage(name));
  }
}

// done / total x 100 in floating point, rounded to the nearest integer, a half to the even one.
int RoundedPercentage(std::int32_t done, std::int32_t total) {
  const double exact = static_cast<double>(done) / static_cast<double>(total) * 100.0;
  const double below = std::floor(exact);
  const double fraction = exact - below;
  if (fraction > 0.5) return static_cast<int>(below) + 1;
  if (fraction < 0.5) return static_cast<int>(below);
  const int even = static_cast<int>(below);
  return even % 2 == 0 ? even : even + 1;
}

// Whether the records' sizes can be the sizes of entries whose data lie in `body` bytes (the
// file before its trailer). No writer of the format shares data between entries, so their
// data lie apart: a stored entry takes its FileSize bytes, a compressed one at least
// FileSize / kMaxInflateRatio. Records that claim more (say, thousands pointing at one
// stream, with correct CRCs) would make a small file write without end. Negative sizes are
// left to the extractor, which refuses such an entry by itself.
bool ClaimsFit(const std::vector<TZLBFileRec>& records, std::int64_t body) {
  std::int64_t stored = 0;      // at most 2^22 records of less than 2^31 bytes: no overflow
  std::int64_t compressed = 0;
  for (const TZLBFileRec& record : records) {
    if (record.FileSize <= 0) continue;
    (record.Stored != 0 ? stored : compressed) += record.FileSize;
  }
  return stored <= body && compressed <= (body - stored) * kMaxInflateRatio;
}

// Where the folder `folder` (the destination folder `destFolder` and an entry's FilePath, without
// a trailing `\`) is made from: the folder the extraction holds and the names below it, made by
// handle. `destFolder` itself, and what lies above it, are the caller's choice and are made by
// path (it may be a link: a person may put the package on another drive that way). A
// destination given without its trailing `\` glues its last name to the entry's first folder (a
// folder beside it): that folder is then made from the destination's parent.
std::pair<std::string, std::string> HeldBaseOf(const std::string& folder,
                                               const std::string& destFolder) {
  if (folder.size() <= destFolder.size()) return {folder, ""};  // the destination folder itself
  if (folder[destFolder.size()] == '\\') return {destFolder, folder.substr(destFolder.size() + 1)};
  const std::size_t parentEnd =
      destFolder.empty() ? std::string::npos : folder.rfind('\\', destFolder.size() - 1);
  if (parentEnd == std::string::npos) return {".", folder};
  std::string base = folder.substr(0, parentEnd);
  if (base.empty() || base.back() == ':') base += '\\';  // a root, not a drive's current folder
  return {base, folder.substr(parentEnd + 1)};
}

// What is wrong with a record before its data are read: a name that could write outside the
// destination, or data that cannot lie inside an archive of `archiveSize` bytes. The names are
// checked as they are in the record: the separators and the characters the check looks for are
// ASCII, the same bytes in the record's code page as in the UTF-8 names written.
EntryDamage RecordDamage(const TZLBFileRec& record, std::int64_t archiveSize) {
  if (!IsSafeEntryName(record.FilePath.Text(), record.FileName.Text()))
    return EntryDamage::UnsafeName;
  if (!EntryReader::DataInside(record, archiveSize)) return EntryDamage::DataOutside;
  return EntryDamage::None;
}

EntryTestResult TestResult(int index, EntryDamage damage) {
  EntryTestResult result;
  result.Index = index;
  result.Damage = damage;
  if (damage != EntryDamage::None) result.Message = EntryDamagedMessage(index);
  return result;
}

// Whether `prefix` followed by `rest` equals `key`, A..Z taken as a..z.
bool JoinedEqualsIgnoringLatinCase(std::string_view prefix, std::string_view rest,
                                   std::string_view key) {
  return key.size() == prefix.size() + rest.size() &&
         platform::SameTextLatin(key.substr(0, prefix.size()), prefix) &&
         platform::SameTextLatin(key.substr(prefix.size()), rest);
}

// Moves `total` bytes from `read` to `consume` in blocks of `blockSize` bytes (a multiple of
// kProgressStep, so a step never straddles two blocks), many steps per call of `read`, and
// calls `reportStep(n)` once for every kProgressStep bytes (n is the step's size), as reading
// one step at a time would. When reading or a report fails inside a block, the steps reported
// before the failure are consumed first, so `consume` gets exactly what a step-by-step copy
// would have delivered; then the failure goes on.
//   place(moved): where the block that starts `moved` bytes into the transfer is read to
//   read(buffer, count, produced): exactly `count` bytes, or raises with `produced` set
//   consume(bytes, count)
template <class Place, class Read, class Consume, class ReportStep>
void MoveInSteps(std::int64_t total, std::size_t blockSize, Place&& place, Read&& read,
                 Consume&& consume, ReportStep&& reportStep) {
  std::int64_t remaining = total;
  while (remaining > 0) {
    const std::size_t size = static_cast<std::size_t>(
        std::min<std::int64_t>(remaining, static_cast<std::int64_t>(blockSize)));
    char* const buffer = place(total - remaining);
    std::size_t produced = 0;
    std::exception_ptr readFailure;
    try {
      read(buffer, size, produced);
    } catch (...) {
      readFailure = std::current_exception();
    }
    std::size_t reported = 0;
    try {
      while (reported < size) {
        const std::size_t step = std::min(kProgressStep, size - reported);
        if (reported + step > produced) break;  // this step never fully arrived
        reportStep(step);
        reported += step;
      }
    } catch (...) {
      consume(buffer, reported);
      throw;
    }
    consume(buffer, reported);
    if (readFailure) std::rethrow_exception(readFailure);
    remaining -= static_cast<std::int64_t>(size);
  }
}

}  // namespace

TZLBArchive::TZLBArchive() = default;

TZLBArchive::~TZLBArchive() {
  destroying_ = true;  // closing while being destroyed reports nothing
  if (!FArchiveName.empty()) CloseArchive();
}

// The checksum is defined byte by byte (Crc32.h); zlib's crc32 computes it many bytes at a
// time, and the blocking does not change the value, so the whole file is read in large blocks.
std::uint32_t TZLBArchive::ComputeCRC(FileStream& stream, std::int64_t skip) const {
  const std::int64_t position = stream.Position();
  stream.Seek(0);
  std::int64_t remaining = stream.Size() - skip;
  std::uint32_t crc = 0;
  std::vector<char> buffer(kBlockSize);
  while (remaining > 0) {
    const std::size_t chunk = static_cast<std::size_t>(
        std::min<std::int64_t>(remaining, static_cast<std::int64_t>(kBlockSize)));
    const std::size_t got = stream.Read(buffer.data(), chunk);
    crc = Crc32(crc, buffer.data(), got);
    remaining -= static_cast<std::int64_t>(chunk);
  }
  stream.Seek(position);
  return crc;
}

void TZLBArchive::DoProgress() {
  if (destroying_ || !OnProgress) return;
  switch (FPhase) {
    case kPhaseDirectory:
    case kPhaseExtract:
      OnProgress(FProgressMsg, RoundedPercentage(FProgressDone, FProgressTotal));
      break;
    case kPhaseIdle:
      OnProgress(FArchiveName, 0);
      break;
    default:
      break;
  }
}

bool TZLBArchive::OpenArchive(const std::string& name) {
  CloseArchive();
  FArchiveName = name;
  if (name.empty()) return false;
  if (!platform::FileExists(name)) Raise(kMsgArchiveNotFound);

  std::optional<FileStream> file(OpenForReading(name));
  const std::int64_t size = file->Size();
  // A file too short to hold a trailer is no archive (the CRC would cover a negative length).
  if (size < kZLBTrailerSize) {
    FArchiveName.clear();
    Raise(kMsgArchiveDamaged);
  }
  const std::uint32_t crc = ComputeCRC(*file, kZLBTrailerSize);
  file->Seek(size - kZLBTrailerSize);
  file->ReadBuffer(&FTrailer, sizeof FTrailer);
  if (crc != FTrailer.ArchiveCRC) {
    FArchiveName.clear();
    FTrailer = {};
    Raise(kMsgArchiveDamaged);
  }

  try {
    BlockReader input(*file);
    LoadDirectory(input, size);
    if (OnArchiveOpened) OnArchiveOpened(*this);
  } catch (...) {
    file.reset();
    CloseArchive();
    Raise(kMsgDirectoryUnreadable);
  }
  file.reset();
  FPhase = kPhaseIdle;
  DoProgress();
  return true;
}

// Reads EntryCount records at DirOffset, plain or inflated, straight into FEntries: the
// directory is held once. A directory that could not fit in the file, or that is larger than
// the file could back with entries (kMaxDirectoryRatio), fails before anything is allocated,
// so memory stays within a small multiple of the file's size.
void TZLBArchive::LoadDirectory(BlockReader& input, std::int64_t archiveSize) {
  const std::int64_t count = FTrailer.EntryCount;
  if (count < 0) Raise(kMsgDirectoryUnreadable);
  if (count == 0) return;
  const std::int64_t offset = FTrailer.DirOffset;
  if (offset < 0 || offset >= archiveSize) Raise(kMsgDirectoryUnreadable);
  const std::int64_t available = archiveSize - offset;
  const std::int64_t directorySize = count * kZLBFileRecSize;
  if (directorySize > std::numeric_limits<std::int32_t>::max()) Raise(kMsgDirectoryUnreadable);
  const bool compressed = FTrailer.DirCompressed != 0;
  if (directorySize > (compressed ? available * kMaxInflateRatio : available))
    Raise(kMsgDirectoryUnreadable);
  if (directorySize > std::max(kSmallDirectory, kMaxDirectoryRatio * archiveSize))
    Raise(kMsgDirectoryUnreadable);

  input.Seek(offset);
  FEntries.resize(static_cast<std::size_t>(count));
  char* const records = reinterpret_cast<char*>(FEntries.data());
  if (!compressed) {
    if (input.Read(records, static_cast<std::size_t>(directorySize)) !=
        static_cast<std::size_t>(directorySize))
      Raise(kMsgDirectoryUnreadable);
  } else {
    InflateStream inflater(input);
    FPhase = kPhaseDirectory;
    FProgressTotal = static_cast<std::int32_t>(directorySize);
    FProgressDone = 0;
    FProgressMsg = kMsgReadingDirectory;
    MoveInSteps(
        directorySize, kBlockSize, [&](std::int64_t moved) { return records + moved; },
        [&](char* buffer, std::size_t size, std::size_t& produced) {
          inflater.Read(buffer, size, produced);
        },
        [](const char*, std::size_t) {},  // the bytes are in place already
        [&](std::size_t step) { ReportStep(step); });
  }
  if (!ClaimsFit(FEntries, archiveSize - kZLBTrailerSize)) Raise(kMsgDirectoryUnreadable);
}

void TZLBArchive::CloseArchive() {
  std::vector<TZLBFileRec>().swap(FEntries);  // gives the memory back, not only the records
  FTrailer = {};
  FArchiveName.clear();
  FPhase = kPhaseIdle;
  DoProgress();
}

int TZLBArchive::FileCount() const {
  if (FArchiveName.empty()) Raise(kMsgNotOpen);
  return static_cast<int>(FEntries.size());
}

void TZLBArchive::GetFileRec(int index, TZLBFileRec& record) const {
  if (index < 0 || static_cast<std::size_t>(index) >= FEntries.size()) Raise(kMsgIndexOutOfRange);
  record = FEntries[static_cast<std::size_t>(index)];
}

std::string TZLBArchive::NameText(const ShortString& name) const {
  return platform::AnsiToUtf8(name.Text(), NameCodePage);
}

std::string TZLBArchive::EntryName(int index) const {
  TZLBFileRec record;
  GetFileRec(index, record);
  return NameText(record.FilePath) + NameText(record.FileName);
}

std::string TZLBArchive::EntryFileName(int index) const {
  TZLBFileRec record;
  GetFileRec(index, record);
  return NameText(record.FileName);
}

int TZLBArchive::IndexOfFile(const std::string& name) const {
  if (FArchiveName.empty()) Raise(kMsgNotOpen);
  std::string key = platform::ExtractFilePath(name);
  if (SavePaths) {
    const std::size_t colon = key.find(':');
    if (colon != std::string::npos) key.erase(0, colon + 1);
  }
  key += platform::ExtractFileName(name);
  // Looked up in the records' own code page; a name it cannot hold is in no record.
  const std::optional<std::string> recordKey = platform::Utf8ToAnsi(key, NameCodePage);
  if (!recordKey) return -1;
  key = *recordKey;
  for (std::size_t i = 0; i < FEntries.size(); ++i) {
    const TZLBFileRec& record = FEntries[i];
    const std::string_view path(record.FilePath.Chars, record.FilePath.Length);
    const std::string_view file(record.FileName.Chars, record.FileName.Length);
    if (JoinedEqualsIgnoringLatinCase(path, file, key)) return static_cast<int>(i);
  }
  return -1;
}

// What reading entries one after another keeps from entry to entry: the entries decoded ahead
// (DecodeAhead.h), and for those streamed here, the reader over the archive and the transfer
// buffer. The decoding workers read through a handle of their own.
struct TZLBArchive::EntryReading {
  EntryReading(FileStream& archive, const TZLBArchive& owner, int threads)
      : Reader(archive),
        WorkersFile(threads >= 2 ? std::optional(OpenForReading(owner.FArchiveName))
                                 : std::nullopt),
        Ahead(WorkersFile ? *WorkersFile : archive, owner.FEntries, owner.FTrailer.DirOffset,
              threads, owner.DecodeAheadLimits) {}

  EntryReader Reader;
  std::vector<char> Block = std::vector<char>(kBlockSize);
  std::optional<FileStream> WorkersFile;
  DecodeAhead Ahead;  // stops its workers before WorkersFile is closed
};

// What one ExtractAll keeps from entry to entry: the reading, the destination as a folder
// name, and the folders the previous entry went through, held (HeldTree.h).
struct TZLBArchive::ExtractionRun {
  ExtractionRun(FileStream& archive, const TZLBArchive& owner, int threads,
                const std::string& dest)
      : Reading(archive, owner, threads), DestFolder(WithoutTrailingBackslash(dest)) {}

  // `path` with its backslashes collapsed as the entries' folders are, less a trailing `\`.
  static std::string WithoutTrailingBackslash(const std::string& path) {
    std::string folder = platform::CollapseBackslashes(path);
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
  }

  // The held folder `folder` (a destination and an entry's folder), made where missing; none
  // when it cannot be made. A link met below the destination is refused, naming it.
  const platform::HeldFolder* Folder(const std::string& folder) {
    const auto [base, relative] = HeldBaseOf(folder, DestFolder);
    if (!Folders || Folders->Root() != base) Folders.emplace(base);
    platform::HeldOutcome why = platform::HeldOutcome::Failed;
    std::string failedAt;
    const platform::HeldFolder* held = Folders->Folder(relative, why, true, &failedAt);
    if (!held && why == platform::HeldOutcome::Link)
      throw platform::Exception(
          ReparsePointMessage(platform::IncludeTrailingBackslash(base) + failedAt));
    return held;
  }

  // Lets go of the held folders of `folder`, which went away or cannot be written.
  void Forget(const std::string& folder) {
    if (Folders) Folders->Forget(HeldBaseOf(folder, DestFolder).second);
  }

  EntryReading Reading;
  std::string DestFolder;  // below it no write passes through a reparse point
  std::optional<platform::HeldTree> Folders;
};

void TZLBArchive::ReadArchive(const std::function<void(FileStream& archive)>& work) {
  if (FArchiveName.empty()) Raise(kMsgNotOpen);
  std::optional<FileStream> archive(OpenForReading(FArchiveName));
  try {
    work(*archive);
  } catch (...) {
    archive.reset();
    FPhase = kPhaseIdle;
    DoProgress();
    throw;
  }
  archive.reset();
  FPhase = kPhaseIdle;
  DoProgress();
}

void TZLBArchive::ExtractAll(const std::string& dest) {
  ReadArchive([&](FileStream& archive) {
    ExtractionRun run(archive, *this, ReadingThreads(), dest);
    const int count = FileCount();
    for (int i = 0; i < count; ++i) {
      TZLBFileRec record;
      GetFileRec(i, record);
      ExtractEntry(i, record, dest, run);
      run.Reading.Ahead.Release(i);
    }
  });
}

EntryTestResult TZLBArchive::TestEntry(int index) {
  if (FArchiveName.empty()) Raise(kMsgNotOpen);
  TZLBFileRec record;
  GetFileRec(index, record);  // an index outside the records fails before anything is opened
  EntryTestResult result;
  ReadArchive([&](FileStream& archive) {
    EntryReading reading(archive, *this, 1);
    result = CheckEntry(index, record, reading);
  });
  return result;
}

EntryTestResult TZLBArchive::TestAll() {
  EntryTestResult damaged;
  ReadArchive([&](FileStream& archive) {
    EntryReading reading(archive, *this, ReadingThreads());
    const int count = FileCount();
    for (int i = 0; i < count; ++i) {
      TZLBFileRec record;
      GetFileRec(i, record);
      EntryTestResult result = CheckEntry(i, record, reading);
      if (result.Damaged()) {
        damaged = std::move(result);
        return;
      }
      reading.Ahead.Release(i);
    }
  });
  return damaged;
}

// ExtractEntry without what it makes on the disk: the same checks of the record, then the same
// reading of the data with nowhere to write them.
EntryTestResult TZLBArchive::CheckEntry(int index, const TZLBFileRec& record,
                                        EntryReading& reading) {
  EntryDamage damage = RecordDamage(record, reading.Reader.ArchiveSize());
  if (damage == EntryDamage::None) damage = ReadEntryData(index, record, reading, nullptr, true);
  return TestResult(index, damage);
}

void TZLBArchive::ExtractEntry(int index, const TZLBFileRec& record, const std::string& dest,
                               ExtractionRun& run) {
  // A record that could write outside dest, or whose data lie outside the archive, is
  // refused before anything is made for it.
  if (RecordDamage(record, run.Reading.Reader.ArchiveSize()) != EntryDamage::None)
    Raise(EntryDamagedMessage(index));

  const std::string fileName = NameText(record.FileName);
  const std::string filePath = NameText(record.FilePath);
  const std::string reportedName = dest + filePath + fileName;
  if (OnFileBeingExtracted) OnFileBeingExtracted(reportedName, index);

  const std::string folder =
      ExtractionRun::WithoutTrailingBackslash(ExtractWithPath ? dest + filePath : dest);
  const std::string target = folder + "\\" + fileName;
  std::optional<FileStream> out;
  if (!CreateTarget(folder, fileName, target, run, out)) return;
  if (ReadEntryData(index, record, run.Reading, &*out, CheckCRC) != EntryDamage::None)
    Raise(EntryDamagedMessage(index));
  out.reset();
  if (OnFileExtracted) OnFileExtracted(reportedName, index);
}

// Makes `out`, the file `fileName` of `folder` (`target` names it), where nothing had its name,
// or empties the plain file there when OnReplaceFile lets it; false when the file is to be left.
// The folder is held and the file made relative to it (HeldFolder.h): a junction or a link
// planted at any name below the destination, before or while the extraction runs, receives
// nothing, and a link or a hard link at the file's own name is refused, never written through.
bool TZLBArchive::CreateTarget(const std::string& folder, const std::string& fileName,
                               const std::string& target, ExtractionRun& run,
                               std::optional<FileStream>& out) {
  if (folder.empty()) Raise(kMsgNoDestination);
  // The folder of the previous entry is held still; should it have gone away since, it is made
  // again once, which gives the outcome of making it for every entry without a look at the disk
  // per entry.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const platform::HeldFolder* held = run.Folder(folder);
    if (!held) Raise(kMsgNoDestination);
    platform::NativeFile file;
    // Most targets do not exist yet: made where nothing was, the file can be no planted link and
    // replaces nothing.
    const int made = file.OpenIn(*held, fileName, platform::FileInFolder::CreateNew);
    if (made == 0) {
      out.emplace(target, std::move(file));
      return true;
    }
    if (made != platform::EInOutError::kFileExists) {
      run.Forget(folder);
      continue;
    }
    const int opened = file.OpenIn(*held, fileName, platform::FileInFolder::ExistingPlain);
    if (opened == platform::EInOutError::kNotPlainFile)
      throw platform::Exception(ReparsePointMessage(target));
    if (opened == platform::EInOutError::kFileNotFound) continue;  // gone since: made anew
    bool replace = true;
    if (OnReplaceFile && (opened == 0 || platform::FileExists(target))) {
      replace = false;
      OnReplaceFile(target, replace);
    }
    if (!replace) return false;
    // In use, no right, or a folder of that name: the file layer's own "Cannot create file %s".
    if (opened != 0 || file.TruncateHere() != 0) throw platform::EFCreateError(target);
    out.emplace(target, std::move(file));
    return true;
  }
  throw platform::EFCreateError(target);
}

// Reads the entry's data from the start with one OnProgress per kProgressStep bytes, writing
// them to `out` when there is one, and answers what is wrong with them: data that cannot be
// read or inflated (whatever fails while they are moved, a write on a full disk excepted: that
// raises the platform's "Disk full", since the person must learn that space ran out), or,
// when `checkCRC`, a CRC-32 other than FileCRC. The data come decoded whole when a decoder could
// decode them; otherwise they are streamed from the archive here, and damage is met there.
EntryDamage TZLBArchive::ReadEntryData(int index, const TZLBFileRec& record,
                                       EntryReading& reading, FileStream* out, bool checkCRC) {
  FPhase = kPhaseExtract;
  FProgressTotal = record.FileSize;
  FProgressDone = 0;
  FProgressMsg = ExtractingMessage(NameText(record.FileName));
  std::uint32_t crc = 0;
  try {
    const DecodedEntry& decoded = reading.Ahead.Await(index);
    if (decoded.Whole) {
      crc = CopyDecodedData(decoded, out);
    } else {
      reading.Reader.Start(record);
      crc = CopyEntryData(index, record, reading, out, !decoded.Refused);
    }
  } catch (const platform::EInOutError& error) {
    if (error.ErrorCode() == platform::EInOutError::kDiskFull) throw;
    return EntryDamage::DataUnreadable;
  } catch (...) {
    return EntryDamage::DataUnreadable;
  }
  // An `out` was created empty, nobody else may write it, and every byte went into it in order:
  // the CRC of what was moved is the CRC of the file as it now stands, the value that reading
  // the file back would give.
  if (checkCRC && crc != record.FileCRC) return EntryDamage::CrcDiffers;
  return EntryDamage::None;
}

void TZLBArchive::ReportStep(std::size_t step) {
  FProgressDone += static_cast<std::int32_t>(step);
  DoProgress();
  if (FPhase == kPhaseExtract && OnBytesDone && !destroying_)
    OnBytesDone(static_cast<std::int64_t>(step));
}

// Moves the entry's FileSize bytes from the archive to `out` (when given) in large blocks,
// with one OnProgress per kProgressStep bytes; returns the CRC-32 of the bytes moved.
//
// A stream that zlib refuses part way is decoded whole by libdeflate, as decoding ahead would
// have decoded it (DecodeAhead.h), unless `mayDecodeWhole` is false because libdeflate already
// refused it. When libdeflate accepts, the bytes zlib gave are the start of libdeflate's (the
// same stream up to zlib's error), and the rest is moved from libdeflate's buffer: the file,
// the reports and the CRC are those of the entry decoded whole. Otherwise zlib's error stands,
// at the byte where zlib met it.
std::uint32_t TZLBArchive::CopyEntryData(int index, const TZLBFileRec& record,
                                         EntryReading& reading, FileStream* out,
                                         bool mayDecodeWhole) {
  std::uint32_t crc = 0;
  std::vector<char>& block = reading.Block;
  std::size_t blockStart = 0;  // where in the entry the block being read starts
  DecodedEntry whole;          // libdeflate's decoding, once zlib refused the stream
  MoveInSteps(
      record.FileSize, block.size(),
      [&](std::int64_t moved) {
        blockStart = static_cast<std::size_t>(moved);
        return block.data();
      },
      [&](char* buffer, std::size_t size, std::size_t& produced) {
        if (whole.Whole) {
          std::memcpy(buffer, whole.Bytes.get() + blockStart, size);
          produced = size;
          return;
        }
        try {
          reading.Reader.Read(buffer, size, produced);
        } catch (const EDecompressionError&) {
          if (!mayDecodeWhole) throw;
          mayDecodeWhole = false;
          whole = reading.Ahead.DecodeRefused(index);
          // Both inflaters read one stream, so what zlib gave before its error is the start of
          // what libdeflate gives; should they ever differ, the entry is damaged as zlib says.
          if (!whole.Whole || Crc32(0, whole.Bytes.get(), blockStart) != crc ||
              std::memcmp(buffer, whole.Bytes.get() + blockStart, produced) != 0) {
            whole = DecodedEntry{};
            throw;
          }
          std::memcpy(buffer + produced, whole.Bytes.get() + blockStart + produced,
                      size - produced);
          produced = size;
        }
      },
      [&](const char* bytes, std::size_t size) {
        if (size == 0) return;
        if (out) out->WriteBuffer(bytes, size);
        crc = Crc32(crc, bytes, size);
      },
      [&](std::size_t step) { ReportStep(step); });
  return crc;
}

// The same moves and reports for data decoded whole: the blocks are written from the decoded
// buffer, and its CRC-32 was computed by the worker that decoded it.
std::uint32_t TZLBArchive::CopyDecodedData(const DecodedEntry& decoded, FileStream* out) {
  MoveInSteps(
      static_cast<std::int64_t>(decoded.Size), kBlockSize,
      [&](std::int64_t moved) { return decoded.Bytes.get() + moved; },
      [](char*, std::size_t size, std::size_t& produced) { produced = size; },
      [&](const char* bytes, std::size_t size) {
        if (size > 0 && out) out->WriteBuffer(bytes, size);
      },
      [&](std::size_t step) { ReportStep(step); });
  return decoded.Crc;
}

int TZLBArchive::ReadingThreads() const {
  if (FEntries.size() < 2) return 1;
  return DecodeThreads > 0 ? DecodeThreads : static_cast<int>(ThreadsPerCore());
}

}  // namespace zlb
