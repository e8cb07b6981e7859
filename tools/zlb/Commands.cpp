#include "Commands.h"

#include <cstdio>
#include <optional>

#include "Console.h"
#include "ProgressBar.h"
#include "archive/ZLBWriter.h"
#include "archive/ZLIBArchive.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/WinPath.h"

namespace zlbtool {

namespace {

// The archive component's messages reach the console as one ToolError.
template <class Work>
void WithConsoleMessages(Work&& work) {
  try {
    work();
  } catch (const platform::Exception& e) {
    throw ToolError(e.Message());
  }
}

// Record `index` of an open archive. The commands fetch records one at a time rather than
// copying the directory, which the archive component already holds.
zlb::TZLBFileRec Record(const zlb::TZLBArchive& archive, std::size_t index) {
  zlb::TZLBFileRec record;
  archive.GetFileRec(static_cast<int>(index), record);
  return record;
}

std::string EntryLabel(const zlb::TZLBArchive& archive, std::size_t index) {
  return "entry " + std::to_string(index) + " (" + archive.EntryName(static_cast<int>(index)) + ")";
}

// What `zlb test` says about a damaged entry. It says more than extraction, whose message
// ("Файл (N) поврежден") is the same for every kind of damage.
std::string DamageText(zlb::EntryDamage damage) {
  switch (damage) {
    case zlb::EntryDamage::UnsafeName: return "a name that could leave the destination folder";
    case zlb::EntryDamage::DataOutside: return "data outside the archive";
    case zlb::EntryDamage::DataUnreadable: return "data cannot be read or inflated";
    case zlb::EntryDamage::CrcDiffers: return "CRC differs";
    case zlb::EntryDamage::None: break;
  }
  return "sound";
}

}  // namespace

void Create(const CreateOptions& options) {
  zlb::WriteOptions writeOptions;
  writeOptions.Level = options.Level;
  writeOptions.Threads = options.Threads;
  writeOptions.Store = options.Store;
  writeOptions.CompressDirectory = !options.PlainDirectory;
  writeOptions.NameCodePage = options.CodePage;
  const std::int64_t bytes = zlb::PackFolder(ArgumentToPath(options.Archive),
                                             ArgumentToPath(options.Folder), writeOptions);
  std::printf("%s: %lld bytes packed\n", options.Archive.c_str(), static_cast<long long>(bytes));
}

void List(const ArchiveOptions& options) {
  WithConsoleMessages([&] {
    zlb::TZLBArchive archive;
    archive.NameCodePage = options.CodePage;
    archive.OpenArchive(ArgumentToName(options.Archive));
    std::int64_t total = 0;
    const std::size_t count = static_cast<std::size_t>(archive.FileCount());
    for (std::size_t i = 0; i < count; ++i) {
      const zlb::TZLBFileRec record = Record(archive, i);
      std::printf("%12d  %-10s  %s\n", record.FileSize, record.Stored ? "stored" : "compressed",
                  archive.EntryName(static_cast<int>(i)).c_str());
      total += record.FileSize;
    }
    std::printf("%12lld  %zu entries\n", static_cast<long long>(total), count);
  });
}

void Test(const ArchiveOptions& options, int threads) {
  WithConsoleMessages([&] {
    zlb::TZLBArchive archive;  // opening checks the archive's CRC and reads its directory
    archive.DecodeThreads = threads;
    archive.NameCodePage = options.CodePage;
    archive.OpenArchive(ArgumentToName(options.Archive));
    const zlb::EntryTestResult damaged = archive.TestAll();
    if (damaged.Damaged()) {
      const std::size_t index = static_cast<std::size_t>(damaged.Index);
      throw ToolError(EntryLabel(archive, index) + ": " + DamageText(damaged.Damage));
    }
    const std::size_t count = static_cast<std::size_t>(archive.FileCount());
    std::int64_t total = 0;
    for (std::size_t i = 0; i < count; ++i) total += Record(archive, i).FileSize;
    std::printf("%s: OK, %zu entries, %lld bytes\n", options.Archive.c_str(), count,
                static_cast<long long>(total));
  });
}

void Extract(const ArchiveOptions& options, const std::string& dest, int threads) {
  // What the archive's event handlers use lives here, for the whole extraction: the handlers
  // run inside ExtractAll, long after the block that installs them has ended.
  std::optional<ProgressBar> bar;
  try {
    WithConsoleMessages([&] {
      const std::string destination = ArgumentToName(dest);
      if (!platform::ForceDirectories(destination))
        throw ToolError("Cannot create folder " + dest);
      zlb::TZLBArchive archive;
      archive.ExtractWithPath = true;
      archive.CheckCRC = true;
      archive.DecodeThreads = threads;
      archive.NameCodePage = options.CodePage;
      archive.OpenArchive(ArgumentToName(options.Archive));
      if (StderrIsTerminal()) {
        const std::size_t count = static_cast<std::size_t>(archive.FileCount());
        std::int64_t total = 0;
        for (std::size_t i = 0; i < count; ++i) total += Record(archive, i).FileSize;
        bar.emplace(total);
        archive.OnFileBeingExtracted = [&archive, &bar](const std::string&, int index) {
          const zlb::TZLBFileRec record = Record(archive, static_cast<std::size_t>(index));
          bar->StartEntry(archive.EntryName(index), record.FileSize);
        };
        archive.OnBytesDone = [&](std::int64_t bytes) { bar->Advance(bytes); };
        archive.OnFileExtracted = [&](const std::string&, int) { bar->FinishEntry(); };
      }
      archive.ExtractAll(platform::IncludeTrailingBackslash(destination));
    });
  } catch (...) {
    // The extraction's own failure is the one to report; the display cannot replace it.
    try {
      if (bar) bar->Close();
    } catch (...) {
    }
    throw;
  }
  if (bar) bar->Close();
}

}  // namespace zlbtool
