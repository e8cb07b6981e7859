#include "Commands.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "Console.h"
#include "ProgressBar.h"
#include "archive/Crc32.h"
#include "archive/EntryName.h"
#include "archive/EntryReader.h"
#include "archive/ZLBWriter.h"
#include "archive/ZLIBArchive.h"
#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/WinPath.h"

namespace zlbtool {

namespace {

// The archive component's messages and the names in them are ANSI texts; they reach the
// console converted, as one ToolError.
template <class Work>
void WithConsoleMessages(Work&& work) {
  try {
    work();
  } catch (const platform::Exception& e) {
    throw ToolError(ToConsole(e.Message()));
  }
}

// Record `index` of an open archive. The commands fetch records one at a time rather than
// copying the directory, which the archive component already holds.
zlb::TZLBFileRec Record(const zlb::TZLBArchive& archive, std::size_t index) {
  zlb::TZLBFileRec record;
  archive.GetFileRec(static_cast<int>(index), record);
  return record;
}

std::string EntryName(const zlb::TZLBFileRec& record) {
  return ToConsole(record.FilePath.Text() + record.FileName.Text());
}

std::string EntryLabel(std::size_t index, const zlb::TZLBFileRec& record) {
  return "entry " + std::to_string(index) + " (" + EntryName(record) + ")";
}

}  // namespace

void Create(const CreateOptions& options) {
  zlb::WriteOptions writeOptions;
  writeOptions.Level = options.level;
  writeOptions.Store = options.store;
  writeOptions.CompressDirectory = !options.plainDirectory;
  const std::int64_t bytes = zlb::PackFolder(ArgumentToPath(options.archive),
                                        ArgumentToPath(options.folder), writeOptions,
                                        options.codePage);
  std::printf("%s: %lld bytes packed\n", options.archive.c_str(), static_cast<long long>(bytes));
}

void List(const std::string& archiveName) {
  WithConsoleMessages([&] {
    zlb::TZLBArchive archive;
    archive.OpenArchive(ArgumentToAnsi(archiveName));
    std::int64_t total = 0;
    const std::size_t count = static_cast<std::size_t>(archive.FileCount());
    for (std::size_t i = 0; i < count; ++i) {
      const zlb::TZLBFileRec record = Record(archive, i);
      std::printf("%12d  %-10s  %s\n", record.FileSize,
                  record.Stored ? "stored" : "compressed", EntryName(record).c_str());
      total += record.FileSize;
    }
    std::printf("%12lld  %zu entries\n", static_cast<long long>(total), count);
  });
}

void Test(const std::string& archiveName) {
  WithConsoleMessages([&] {
    zlb::TZLBArchive archive;  // opening checks the archive's CRC and reads its directory
    const std::string name = ArgumentToAnsi(archiveName);
    archive.OpenArchive(name);
    const std::size_t count = static_cast<std::size_t>(archive.FileCount());
    platform::FileStream file(name, platform::FileStream::Mode::OpenReadDenyWrite);
    zlb::EntryReader entries(file);
    std::vector<char> block(zlb::BlockReader::kDefaultBlockSize);
    std::int64_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const zlb::TZLBFileRec record = Record(archive, i);
      if (!zlb::IsSafeEntryName(record.FilePath.Text(), record.FileName.Text()))
        throw ToolError(EntryLabel(i, record) + ": a name that could leave the destination folder");
      if (!zlb::EntryReader::DataInside(record, entries.ArchiveSize()))
        throw ToolError(EntryLabel(i, record) + ": data outside the archive");
      entries.Start(record);
      std::uint32_t crc = 0;
      for (std::int64_t remaining = record.FileSize; remaining > 0;) {
        const std::size_t size =
            static_cast<std::size_t>(std::min<std::int64_t>(remaining, block.size()));
        std::size_t produced = 0;
        try {
          entries.Read(block.data(), size, produced);
        } catch (const platform::Exception&) {
          throw ToolError(EntryLabel(i, record) + ": data cannot be read or inflated");
        }
        crc = zlb::Crc32(crc, block.data(), size);
        remaining -= static_cast<std::int64_t>(size);
      }
      if (crc != record.FileCRC) throw ToolError(EntryLabel(i, record) + ": CRC differs");
      total += record.FileSize;
    }
    std::printf("%s: OK, %zu entries, %lld bytes\n", archiveName.c_str(), count,
                static_cast<long long>(total));
  });
}

void Extract(const std::string& archiveName, const std::string& dest) {
  // What the archive's event handlers use lives here, for the whole extraction: the handlers
  // run inside ExtractAll, long after the block that installs them has ended.
  std::optional<ProgressBar> bar;
  try {
    WithConsoleMessages([&] {
      const std::string destination = ArgumentToAnsi(dest);
      if (!platform::ForceDirectories(destination))
        throw ToolError("Cannot create folder " + dest);
      zlb::TZLBArchive archive;
      archive.ExtractWithPath = true;
      archive.CheckCRC = true;
      archive.OpenArchive(ArgumentToAnsi(archiveName));
      if (StderrIsTerminal()) {
        const std::size_t count = static_cast<std::size_t>(archive.FileCount());
        std::int64_t total = 0;
        for (std::size_t i = 0; i < count; ++i) total += Record(archive, i).FileSize;
        bar.emplace(total);
        archive.OnFileBeingExtracted = [&archive, &bar](const std::string&, int index) {
          const zlb::TZLBFileRec record = Record(archive, static_cast<std::size_t>(index));
          bar->StartEntry(EntryName(record), record.FileSize);
        };
        // One report per 4096 bytes of the entry being written; the bar caps the last one.
        archive.OnProgress = [&](const std::string&, int) { bar->Advance(4096); };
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
