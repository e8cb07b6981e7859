#pragma once
// The installation itself, run when the wizard's progress page comes up: the package's folder
// tree, the uninstall log, the archives of the checked components extracted from the folder of
// setup.exe (asking for the disk that holds a missing one), every extracted entry logged, the
// Start-menu program folder and its shortcuts. It reports to an InstallView and never sees a
// window; any error ends it where it happens and nothing is undone.
//
// Each record's log line is written as the archive starts on the record, before its file is
// made, in one write that reaches the system before the file exists: whenever the run stops
// (an error, or the process killed), the log names every file the run began to write, the last
// perhaps written in part, so the uninstaller of the failed run removes them. A record refused
// before anything is made for it (a damaged record) has no line; one whose file then cannot be
// made (in use, say) keeps its line, which names a file of the installation's own, as the
// complete log would. A run that ends gives one line per record, in order, as before.

#include <cstdint>
#include <string>

#include "archive/ZLIBArchive.h"
#include "config/BlockLibrary.h"
#include "install/InstallJob.h"
#include "install/InstallView.h"
#include "install/Shortcut.h"
#include "platform/HeldTree.h"

namespace install {

class UninstallLogWriter;

// The message that asks for the disk holding archive `archive` (a base name of at most 8
// characters): nothing is ever cut from it, and it never names the folder.
std::string DiskMessage(const std::string& archive);

// The overall percentage: `done` of `need` bytes, computed in 64-bit arithmetic and held between
// 0 and 100 (full past the end). With nothing needed there is nothing left to do: full.
int TotalPercent(std::int64_t done, std::int64_t need);

// The need figure (FNeedSize) as the overall bar counts it. The figure is a signed 32-bit sum of
// the components' sizes, which are never negative, so a negative figure is a sum that wrapped
// past 2 GiB: it is taken back as the unsigned 32-bit count it stands for (exact below 4 GiB).
std::int64_t NeedBytes(std::int32_t needSize);

// The settings of the wizard's archive component: entries go into their stored folders, every
// entry's CRC is checked.
void ApplyInstallSettings(zlb::TZLBArchive& archive);

class InstallSequence {
 public:
  // `archive` is the wizard's archive component: its events drive the progress while the
  // sequence lives.
  InstallSequence(zlb::TZLBArchive& archive, InstallView& view, ShellLinks& links);
  ~InstallSequence();
  InstallSequence(const InstallSequence&) = delete;
  InstallSequence& operator=(const InstallSequence&) = delete;

  // Steps 1 to 8 of the installation: folders, log, archives, program folder, shortcuts.
  void Run(const InstallJob& job);

  // Bytes of the files extracted so far, which the overall bar measures against the need figure;
  // 64 bits, as an installation may hold more than 2 GiB.
  std::int64_t DoneSize() const { return doneSize_; }
  // The files extracted so far, with the size and CRC-32 of the entry each was written from (the
  // last one, where two entries name one file).
  const config::WrittenFiles& Written() const { return written_; }

  // The archive component's events.
  void ZLBArchiveProgress(const std::string& Msg, int Percentage);
  // Logs record `index` (and any record before it of the same archive not logged yet).
  void ZLBArchiveFileBeingExtracted(const std::string& filename, int index);
  // `index` is the record extracted: its own FileSize counts, even when another record carries
  // the same name.
  void ZLBArchiveFileExtracted(const std::string& filename, int index);

 private:
  void MakeFolderTree(platform::HeldTree& folders);
  void InstallComponent(const ComponentChoice& component);
  // Writes the lines of the open archive's records from the first not logged up to `index`.
  void LogRecordsUpTo(int index);
  void MakeShortcuts();

  zlb::TZLBArchive& archive_;
  InstallView& view_;
  ShellLinks& links_;
  const InstallJob* job_ = nullptr;
  // The log while the archives are extracted, and how many records of the open archive it has.
  UninstallLogWriter* log_ = nullptr;
  int loggedRecords_ = 0;
  std::int64_t doneSize_ = 0;
  config::WrittenFiles written_;
};

}  // namespace install
