#include "archive/ZLBWriter.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "archive/Crc32.h"
#include "archive/WorkerThreads.h"
#include "archive/EntryName.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"

namespace zlb {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBlockSize = 256 * 1024;
constexpr std::int64_t kMaxOffset = std::numeric_limits<std::int32_t>::max();
constexpr int kMaxZlibLevel = 9;
// Entries handed to the workers and not yet written, at most: keeps the queue's own memory
// bounded when a folder holds many small files.
constexpr std::size_t kMaxEntriesInFlight = 1024;

int CheckedLevel(int level) {
  if (level < 0 || level > 12) throw platform::Exception("Compression level must be 0 to 12");
  return level;
}

unsigned WorkerCount(unsigned threads) { return threads != 0 ? threads : ThreadsPerCore(); }

// A path as a message shows it: UTF-8, as the tools print on Linux.
std::string Shown(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

[[noreturn]] void FileTooLarge(const std::string& shownSource) {
  throw platform::Exception("File larger than 2 GiB: " + shownSource);
}

// Fills `buffer` with up to `capacity` bytes of an entry's content; 0 at its end.
using ContentSource = std::function<std::size_t(char* buffer, std::size_t capacity)>;

// One zlib deflate stream, reset for every entry instead of being made again.
class Deflater {
 public:
  explicit Deflater(int level) {
    if (deflateInit(&stream_, level) != Z_OK) throw platform::Exception("Cannot start zlib");
  }
  ~Deflater() { deflateEnd(&stream_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  z_stream& Stream() { return stream_; }
  void Reset() { deflateReset(&stream_); }

 private:
  z_stream stream_{};
};

// libdeflate's compressor at one level, for whole entries in memory; one per thread.
class WholeCompressor {
 public:
  explicit WholeCompressor(int level) : compressor_(libdeflate_alloc_compressor(level)) {
    if (!compressor_) throw platform::Exception("Cannot start libdeflate");
  }
  ~WholeCompressor() { libdeflate_free_compressor(compressor_); }
  WholeCompressor(const WholeCompressor&) = delete;
  WholeCompressor& operator=(const WholeCompressor&) = delete;

  // One complete zlib stream of `content`.
  std::string Compress(const std::string& content, const std::string& shownSource) {
    std::string packed(libdeflate_zlib_compress_bound(compressor_, content.size()), '\0');
    const std::size_t size = libdeflate_zlib_compress(compressor_, content.data(), content.size(),
                                                      packed.data(), packed.size());
    if (size == 0) throw platform::Exception("libdeflate failed on " + shownSource);
    packed.resize(size);
    return packed;
  }

 private:
  libdeflate_compressor* compressor_;
};

std::ifstream OpenSource(const fs::path& sourceFile) {
  std::ifstream source(sourceFile, std::ios::binary);
  if (!source) throw platform::Exception("Cannot open " + Shown(sourceFile));
  return source;
}

// Reads a whole file; `expectedSize` is what it held when it was added.
std::string ReadWholeFile(const fs::path& sourceFile, std::size_t expectedSize) {
  std::ifstream source = OpenSource(sourceFile);
  std::string content;
  for (;;) {
    // One read more than expected finds the end (or a file that grew meanwhile).
    const std::size_t have = content.size();
    const std::size_t want = std::max(kBlockSize, expectedSize + 1 - std::min(expectedSize, have));
    content.resize(have + want);
    source.read(content.data() + have, static_cast<std::streamsize>(want));
    if (source.bad()) throw platform::Exception("Cannot read " + Shown(sourceFile));
    const auto got = static_cast<std::size_t>(source.gcount());
    content.resize(have + got);
    if (static_cast<std::int64_t>(content.size()) > kMaxOffset) FileTooLarge(Shown(sourceFile));
    if (got < want) return content;
  }
}

// One entry packed whole in memory, from its content's source to the bytes that go into the
// archive.
struct EntryJob {
  TZLBFileRec Record{};                 // names and Stored; the rest is filled when written
  std::function<std::string()> Load;    // the entry's whole content
  std::string ShownSource;              // the source as messages name it
  std::size_t Reserved = 0;             // bytes of the in-memory budget it holds
  // The outcome: the packed bytes with the content's size and CRC, or the failure.
  std::string Packed;
  std::int64_t FileSize = 0;
  std::uint32_t FileCRC = 0;
  std::exception_ptr Error;
  bool Done = false;  // guarded by the pool's lock while the job is in the pool
};

// Packs a job; `compressor` is null when the entry is stored as it is. Never throws: a failure
// is kept in the job, to be raised in the entries' order.
void PackWhole(EntryJob& job, WholeCompressor* compressor) {
  try {
    std::string content = job.Load();
    job.FileSize = static_cast<std::int64_t>(content.size());
    job.FileCRC = Crc32(0, content.data(), content.size());
    job.Packed = compressor ? compressor->Compress(content, job.ShownSource) : std::move(content);
  } catch (...) {
    job.Error = std::current_exception();
  }
}

// Worker threads that pack jobs and hand them back in the order they were submitted.
// Destroying the pool stops it: each worker finishes the job it is on and takes no more.
class PackingPool {
 public:
  using Packer = std::function<void(EntryJob& job, unsigned worker)>;

  PackingPool(unsigned workers, Packer packer) : packer_(std::move(packer)) {
    try {
      for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this, i] { Work(i); });
    } catch (...) {
      Stop();
      throw;
    }
  }
  ~PackingPool() { Stop(); }
  PackingPool(const PackingPool&) = delete;
  PackingPool& operator=(const PackingPool&) = delete;

  std::size_t Size() const { return inOrder_.size(); }  // jobs submitted and not taken back

  void Submit(std::unique_ptr<EntryJob> job) {
    {
      std::lock_guard lock(mutex_);
      waiting_.push_back(job.get());
      inOrder_.push_back(std::move(job));
    }
    jobWaiting_.notify_one();
  }

  bool OldestDone() {
    std::lock_guard lock(mutex_);
    return !inOrder_.empty() && inOrder_.front()->Done;
  }

  // The oldest job, once it is packed. Only called while Size() > 0.
  std::unique_ptr<EntryJob> TakeOldest() {
    std::unique_lock lock(mutex_);
    jobDone_.wait(lock, [this] { return inOrder_.front()->Done; });
    std::unique_ptr<EntryJob> job = std::move(inOrder_.front());
    inOrder_.pop_front();
    return job;
  }

 private:
  void Work(unsigned worker) {
    for (;;) {
      EntryJob* job = nullptr;
      {
        std::unique_lock lock(mutex_);
        jobWaiting_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        job = waiting_.front();
        waiting_.pop_front();
      }
      packer_(*job, worker);
      {
        std::lock_guard lock(mutex_);
        job->Done = true;
      }
      jobDone_.notify_one();  // only the writer's thread waits for jobs
    }
  }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    jobWaiting_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
  }

  Packer packer_;
  std::mutex mutex_;
  std::condition_variable jobWaiting_;
  std::condition_variable jobDone_;
  std::deque<std::unique_ptr<EntryJob>> inOrder_;  // every job not taken back, oldest first
  std::deque<EntryJob*> waiting_;                  // jobs no worker has started
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace

struct ArchiveWriter::Impl {
  Impl(const fs::path& name, const WriteOptions& opts)
      : Options(opts),
        ArchiveName(name),
        Compressor(std::min(CheckedLevel(opts.Level), kMaxZlibLevel)),
        Input(kBlockSize),
        Output(kBlockSize) {
    const unsigned workers = WorkerCount(opts.Threads);
    if (!opts.Store)
      for (unsigned i = 0; i < workers; ++i)
        WholeCompressors.push_back(std::make_unique<WholeCompressor>(opts.Level));
    if (workers > 1)
      Pool = std::make_unique<PackingPool>(
          workers, [this](EntryJob& job, unsigned worker) { PackWhole(job, WholeFor(worker)); });
    File.open(name, std::ios::binary | std::ios::trunc);
    if (!File) throw platform::Exception("Cannot create archive " + Shown(name));
  }

  WholeCompressor* WholeFor(unsigned worker) {
    return WholeCompressors.empty() ? nullptr : WholeCompressors[worker].get();
  }

  // Entry data go to the file at once, or wait in memory when the directory comes first.
  void EmitData(const void* bytes, std::size_t size) {
    if (DataSize + static_cast<std::int64_t>(size) > kMaxOffset) TooLarge();
    if (Options.DirectoryBeforeData) {
      PendingData.append(static_cast<const char*>(bytes), size);
    } else {
      Write(bytes, size);
    }
    DataSize += static_cast<std::int64_t>(size);
  }

  // Everything before the trailer passes through here, so ArchiveCRC is the CRC of exactly
  // those bytes in file order.
  void Write(const void* bytes, std::size_t size) {
    if (Written + static_cast<std::int64_t>(size) > kMaxOffset) TooLarge();
    File.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    if (!File) throw platform::Exception("Cannot write archive " + Shown(ArchiveName));
    ArchiveCRC = Crc32(ArchiveCRC, bytes, size);
    Written += static_cast<std::int64_t>(size);
  }

  [[noreturn]] void TooLarge() const {
    throw platform::Exception("Archive " + Shown(ArchiveName) + " would exceed 2 GiB");
  }

  // A refusal of the entry being added comes after the failures of the entries before it.
  [[noreturn]] void Refuse(const std::string& message) {
    WriteQueued();
    throw platform::Exception(message);
  }

  // A name (UTF-8) as the record holds it, in the archive's code page; none when the code page
  // cannot hold it.
  std::optional<std::string> RecordText(const std::string& name) const {
    return platform::Utf8ToAnsi(name, Options.NameCodePage);
  }

  bool NamesFit(const std::string& filePath, const std::string& fileName) const {
    const std::optional<std::string> path = RecordText(filePath);
    const std::optional<std::string> name = RecordText(fileName);
    return path && name && path->size() <= 255 && name->size() <= 255;
  }

  TZLBFileRec NewRecord(const std::string& filePath, const std::string& fileName,
                        const std::string& shownSource) {
    if (Finished) Refuse("Archive " + Shown(ArchiveName) + " is finished");
    const std::optional<std::string> path = RecordText(filePath);
    const std::optional<std::string> name = RecordText(fileName);
    if (!path || !name)
      Refuse("Name cannot be written in code page " + std::to_string(Options.NameCodePage) + ": " +
             shownSource);
    if (path->size() > 255 || name->size() > 255)
      Refuse("Name longer than 255 bytes: " + shownSource);
    TZLBFileRec record{};
    record.FileName.Assign(*name);
    record.FilePath.Assign(*path);
    record.Stored = Options.Store ? 1 : 0;
    return record;
  }

  // Whether an entry of `size` bytes is read whole into memory rather than streamed.
  bool FitsInMemory(std::uintmax_t size) const { return size <= Options.InMemoryBudget; }

  void AddRecord(TZLBFileRec record, std::int64_t size, std::uint32_t crc) {
    record.FileSize = static_cast<std::int32_t>(size);
    record.FileCRC = crc;
    Records.push_back(record);
    TotalFileSize += size;
    if (Options.OnEntryWritten) Options.OnEntryWritten(size);
  }

  // Packs an entry in memory: on the workers when there are several, else at once.
  void Enqueue(std::unique_ptr<EntryJob> job) {
    if (!Pool) {
      PackWhole(*job, WholeFor(0));
      WritePacked(*job);
      return;
    }
    while (Pool->Size() > 0 && (BytesInFlight + job->Reserved > Options.InMemoryBudget ||
                                Pool->Size() >= kMaxEntriesInFlight))
      WriteOldest();
    BytesInFlight += job->Reserved;
    Pool->Submit(std::move(job));
    while (Pool->OldestDone()) WriteOldest();
  }

  void WriteOldest() {
    const std::unique_ptr<EntryJob> job = Pool->TakeOldest();
    BytesInFlight -= job->Reserved;
    WritePacked(*job);
  }

  void WriteQueued() {
    while (Pool && Pool->Size() > 0) WriteOldest();
  }

  void WritePacked(EntryJob& job) {
    if (job.Error) std::rethrow_exception(job.Error);
    job.Record.DataOffset = static_cast<std::int32_t>(DataSize);
    EmitData(job.Packed.data(), job.Packed.size());
    AddRecord(job.Record, job.FileSize, job.FileCRC);
  }

  // Streams an entry through zlib (or stores it) block by block, after every entry before it.
  void StreamEntry(TZLBFileRec record, const ContentSource& read, const std::string& shownSource) {
    WriteQueued();
    record.DataOffset = static_cast<std::int32_t>(DataSize);
    std::int64_t size = 0;
    std::uint32_t crc = 0;
    auto consume = [&](std::size_t got) {
      size += static_cast<std::int64_t>(got);
      if (size > kMaxOffset) FileTooLarge(shownSource);
      crc = Crc32(crc, Input.data(), got);
    };
    if (Options.Store) {
      while (std::size_t got = read(Input.data(), Input.size())) {
        consume(got);
        EmitData(Input.data(), got);
      }
    } else {
      Compressor.Reset();
      z_stream& z = Compressor.Stream();
      int flush = Z_NO_FLUSH;
      while (flush != Z_FINISH) {
        const std::size_t got = read(Input.data(), Input.size());
        consume(got);
        flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = reinterpret_cast<Bytef*>(Input.data());
        z.avail_in = static_cast<uInt>(got);
        int rc = Z_OK;
        do {
          z.next_out = reinterpret_cast<Bytef*>(Output.data());
          z.avail_out = static_cast<uInt>(Output.size());
          rc = deflate(&z, flush);
          if (rc == Z_STREAM_ERROR) throw platform::Exception("zlib failed on " + shownSource);
          EmitData(Output.data(), Output.size() - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
      }
    }
    AddRecord(record, size, crc);
  }

  std::vector<char> EncodeDirectory() const {
    const auto* raw = reinterpret_cast<const char*>(Records.data());
    const std::size_t rawSize = Records.size() * sizeof(TZLBFileRec);
    if (!Options.CompressDirectory || Records.empty()) return {raw, raw + rawSize};
    uLongf packedSize = compressBound(static_cast<uLong>(rawSize));
    std::vector<char> packed(packedSize);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw), static_cast<uLong>(rawSize),
                  Z_BEST_COMPRESSION) != Z_OK)
      throw platform::Exception("zlib failed on the directory of " + Shown(ArchiveName));
    packed.resize(packedSize);
    return packed;
  }

  void Finish() {
    if (Finished) return;
    WriteQueued();
    const std::size_t rawSize = Records.size() * sizeof(TZLBFileRec);
    if (static_cast<std::int64_t>(rawSize) > kMaxOffset) TooLarge();
    TZLBTrailer trailer{};
    trailer.EntryCount = static_cast<std::int32_t>(Records.size());
    trailer.DirCompressed = Options.CompressDirectory ? 1 : 0;
    if (Options.DirectoryBeforeData) {
      // The data start after room for the largest directory the records can make (the
      // offsets inside a compressed directory change its size); the gap is zeros.
      const std::int64_t dataStart =
          Options.CompressDirectory && !Records.empty()
              ? static_cast<std::int64_t>(compressBound(static_cast<uLong>(rawSize)))
              : static_cast<std::int64_t>(rawSize);
      if (dataStart + DataSize > kMaxOffset) TooLarge();
      for (TZLBFileRec& record : Records)
        record.DataOffset = static_cast<std::int32_t>(record.DataOffset + dataStart);
      trailer.DirOffset = 0;
      const std::vector<char> directory = EncodeDirectory();
      Write(directory.data(), directory.size());
      const std::vector<char> gap(static_cast<std::size_t>(dataStart) - directory.size(), 0);
      Write(gap.data(), gap.size());
      Write(PendingData.data(), PendingData.size());
    } else {
      trailer.DirOffset = static_cast<std::int32_t>(Written);
      const std::vector<char> directory = EncodeDirectory();
      Write(directory.data(), directory.size());
    }
    // ArchiveCRC comes last: it covers every byte written before the trailer.
    trailer.ArchiveCRC = ArchiveCRC;
    File.write(reinterpret_cast<const char*>(&trailer), sizeof trailer);
    File.close();
    if (!File) throw platform::Exception("Cannot write archive " + Shown(ArchiveName));
    Finished = true;
  }

  WriteOptions Options;
  fs::path ArchiveName;
  std::ofstream File;
  Deflater Compressor;
  std::vector<char> Input;
  std::vector<char> Output;
  std::vector<TZLBFileRec> Records;
  std::string PendingData;
  std::int64_t DataSize = 0;   // bytes of entry data so far
  std::int64_t Written = 0;    // bytes written to the file so far
  std::int64_t TotalFileSize = 0;
  std::uint32_t ArchiveCRC = 0;
  bool Finished = false;
  std::vector<std::unique_ptr<WholeCompressor>> WholeCompressors;  // one for each worker
  std::unique_ptr<PackingPool> Pool;  // null when entries are packed on the calling thread
  std::size_t BytesInFlight = 0;      // budget held by the jobs in the pool
};

ArchiveWriter::ArchiveWriter(const fs::path& archiveName, WriteOptions options)
    : impl_(new Impl(archiveName, options)) {}

// An archive that was never finished has no trailer; it is removed rather than left looking
// like an archive. The workers are stopped first, so nothing runs on once the writer is gone.
ArchiveWriter::~ArchiveWriter() {
  impl_->Pool.reset();
  if (!impl_->Finished) {
    impl_->File.close();
    std::error_code ignored;
    fs::remove(impl_->ArchiveName, ignored);
  }
  delete impl_;
}

void ArchiveWriter::AddFile(const std::string& filePath, const std::string& fileName,
                            const fs::path& sourceFile) {
  const std::string shownSource = Shown(sourceFile);
  // A file that cannot be opened is reported before its name is refused.
  if (!impl_->NamesFit(filePath, fileName)) {
    impl_->WriteQueued();
    OpenSource(sourceFile);
  }
  TZLBFileRec record = impl_->NewRecord(filePath, fileName, shownSource);
  std::error_code unknownSize;  // an unreadable file fails when it is opened, as any other
  const std::uintmax_t size = fs::file_size(sourceFile, unknownSize);
  if (unknownSize || impl_->FitsInMemory(size)) {
    auto job = std::make_unique<EntryJob>();
    job->Record = record;
    job->Reserved = unknownSize ? 0 : static_cast<std::size_t>(size);
    job->Load = [sourceFile, expected = job->Reserved] { return ReadWholeFile(sourceFile, expected); };
    job->ShownSource = shownSource;
    impl_->Enqueue(std::move(job));
    return;
  }
  impl_->WriteQueued();
  std::ifstream source = OpenSource(sourceFile);
  impl_->StreamEntry(
      record,
      [&](char* buffer, std::size_t capacity) -> std::size_t {
        source.read(buffer, static_cast<std::streamsize>(capacity));
        if (source.bad()) throw platform::Exception("Cannot read " + shownSource);
        return static_cast<std::size_t>(source.gcount());
      },
      shownSource);
}

void ArchiveWriter::AddBytes(const std::string& filePath, const std::string& fileName,
                             std::string_view bytes) {
  const std::string shownSource = filePath + fileName;
  TZLBFileRec record = impl_->NewRecord(filePath, fileName, shownSource);
  if (impl_->FitsInMemory(bytes.size())) {
    auto job = std::make_unique<EntryJob>();
    job->Record = record;
    job->Reserved = bytes.size();
    job->Load = [content = std::string(bytes)] { return content; };
    job->ShownSource = shownSource;
    impl_->Enqueue(std::move(job));
    return;
  }
  impl_->StreamEntry(
      record,
      [&](char* buffer, std::size_t capacity) -> std::size_t {
        const std::size_t n = std::min(capacity, bytes.size());
        std::memcpy(buffer, bytes.data(), n);
        bytes.remove_prefix(n);
        return n;
      },
      shownSource);
}

void ArchiveWriter::WriteQueued() { impl_->WriteQueued(); }

void ArchiveWriter::Finish() { impl_->Finish(); }

std::size_t ArchiveWriter::EntryCount() const {
  return impl_->Records.size() + (impl_->Pool ? impl_->Pool->Size() : 0);
}
std::int64_t ArchiveWriter::TotalFileSize() const { return impl_->TotalFileSize; }
int ArchiveWriter::NameCodePage() const { return impl_->Options.NameCodePage; }

namespace {

struct FolderItem {
  std::string SortKey;  // the local name as UTF-8 bytes
  fs::path Path;
};

// The local name (UTF-8) once the archive's code page is known to hold it in at most 255 bytes,
// or says which file cannot be packed.
std::string NameInArchive(const FolderItem& item, int codePage) {
  const std::optional<std::string> inCodePage = platform::Utf8ToAnsi(item.SortKey, codePage);
  if (!inCodePage)
    throw platform::Exception("Name cannot be written in code page " + std::to_string(codePage) +
                              ": " + Shown(item.Path));
  if (inCodePage->size() > 255)
    throw platform::Exception("Name longer than 255 bytes: " + Shown(item.Path));
  return item.SortKey;
}

// The length of a folder path in the archive's code page (it converts: its names did).
std::size_t RecordLength(const std::string& name, int codePage) {
  return platform::Utf8ToAnsi(name, codePage).value_or(name).size();
}

class FolderPacker {
 public:
  FolderPacker(ArchiveWriter& writer, const fs::path& archive, int codePage)
      : writer_(writer), archive_(archive), codePage_(codePage) {}

  // Files of a folder first, then its subfolders, each group sorted bytewise by name.
  // Symbolic links to files are packed as the files they point to; links to folders are not
  // followed, so a link cycle cannot make the walk endless.
  void Pack(const fs::path& folder, const std::string& filePath) {
    std::vector<FolderItem> files;
    std::vector<FolderItem> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      const std::u8string name = entry.path().filename().u8string();
      FolderItem item{std::string(name.begin(), name.end()), entry.path()};
      if (entry.is_regular_file()) {
        std::error_code ec;
        if (!fs::equivalent(entry.path(), archive_, ec)) files.push_back(std::move(item));
      } else if (entry.is_directory() && !entry.is_symlink()) {
        folders.push_back(std::move(item));
      }
    }
    auto byName = [](const FolderItem& a, const FolderItem& b) { return a.SortKey < b.SortKey; };
    std::sort(files.begin(), files.end(), byName);
    std::sort(folders.begin(), folders.end(), byName);
    for (const FolderItem& file : files) {
      const std::string fileName = NameInArchive(file, codePage_);
      if (RecordLength(filePath, codePage_) > 255)
        throw platform::Exception("Folder path longer than 255 bytes: " + Shown(file.Path));
      if (!IsSafeEntryName(filePath, fileName))
        throw platform::Exception("Name that Windows cannot extract: " + Shown(file.Path));
      writer_.AddFile(filePath, fileName, file.Path);
    }
    for (const FolderItem& sub : folders) Pack(sub.Path, filePath + NameInArchive(sub, codePage_) + "\\");
  }

 private:
  ArchiveWriter& writer_;
  fs::path archive_;
  int codePage_;
};

}  // namespace

void AddFolder(ArchiveWriter& writer, const fs::path& archiveName, const fs::path& folder) {
  if (!fs::is_directory(folder)) throw platform::Exception("Not a folder: " + Shown(folder));
  try {
    FolderPacker(writer, archiveName, writer.NameCodePage()).Pack(folder, "");
  } catch (...) {
    // A file met earlier in the walk may still be in the workers' hands: its failure, if any,
    // is the one to report.
    writer.WriteQueued();
    throw;
  }
}

std::int64_t PackFolder(const fs::path& archiveName, const fs::path& folder,
                        const WriteOptions& options) {
  if (!fs::is_directory(folder)) throw platform::Exception("Not a folder: " + Shown(folder));
  ArchiveWriter writer(archiveName, options);
  AddFolder(writer, archiveName, folder);
  writer.Finish();
  return writer.TotalFileSize();
}

}  // namespace zlb
