#include "install/InstallSequence.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ReparsePointGuard.h"
#include "install/FolderTrust.h"
#include "install/UninstallLog.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/FolderAccess.h"
#include "platform/HeldTree.h"
#include "platform/NativeFile.h"
#include "product/ProductTexts.h"

namespace install {

namespace {

// Enters `folder` to see whether it exists; makes it (one level) when it does not. The current
// folder is left changed; nothing depends on it.
void EnsureFolder(const std::string& folder, InstallView& view) {
  if (platform::SetCurrentDir(folder)) return;
  if (!platform::CreateDir(folder))
    throw platform::EInOutError(platform::LastSystemErrorCode(), folder);
  view.FolderMade(folder);
}

// The installation folder, made with the installation's own access list when it is missing, so
// that only administrators may change what is installed in it. A folder that exists (or that
// someone made meanwhile) is left as it is, for the caller to check.
void MakeInstallFolder(const std::string& folder, InstallView& view) {
  if (platform::SetCurrentDir(folder)) return;
  if (platform::CreateDirWithAccess(folder, platform::InstallationFolderAccess())) {
    view.FolderMade(folder);
    return;
  }
  const int error = platform::LastSystemErrorCode();
  if (!platform::DirectoryExists(folder)) throw platform::EInOutError(error, folder);
}

}  // namespace

std::string DiskMessage(const std::string& archive) {
  return "Вставьте диск с " + archive + product::kArchiveExtension;
}

void ApplyInstallSettings(zlb::TZLBArchive& archive) {
  archive.ExtractWithPath = true;
  archive.CheckCRC = true;
  archive.SavePaths = true;
  archive.RecursePaths = true;
}

int TotalPercent(std::int64_t done, std::int64_t need) {
  if (need == 0) return 100;
  return static_cast<int>(std::clamp<std::int64_t>(done * 100 / need, 0, 100));
}

std::int64_t NeedBytes(std::int32_t needSize) { return static_cast<std::uint32_t>(needSize); }

InstallSequence::InstallSequence(zlb::TZLBArchive& archive, InstallView& view, ShellLinks& links)
    : archive_(archive), view_(view), links_(links) {
  archive_.OnProgress = [this](const std::string& msg, int percentage) {
    ZLBArchiveProgress(msg, percentage);
  };
  archive_.OnFileBeingExtracted = [this](const std::string& name, int index) {
    ZLBArchiveFileBeingExtracted(name, index);
  };
  archive_.OnFileExtracted = [this](const std::string& name, int index) {
    ZLBArchiveFileExtracted(name, index);
  };
}

InstallSequence::~InstallSequence() {
  archive_.OnProgress = nullptr;
  archive_.OnFileBeingExtracted = nullptr;
  archive_.OnFileExtracted = nullptr;
}

void InstallSequence::Run(const InstallJob& job) {
  job_ = &job;
  platform::HeldTree folders(job.InstallDir);
  MakeFolderTree(folders);
  std::optional<UninstallLogWriter> log;
  try {
    platform::HeldOutcome why = platform::HeldOutcome::Failed;
    const platform::HeldFolder* bin = folders.Folder(product::kBinFolderName, why);
    if (!bin)
      throw platform::EInOutError(platform::LastSystemErrorCode(),
                                  job.InstallDir + "\\" + product::kBinFolderName);
    log.emplace(*bin, product::kUninstallLogName, job.InstallDir + product::kUninstallLog,
                job.InstallDir, job.GroupDir);
  } catch (const platform::EInOutError& error) {
    // A link planted as the log would send the write elsewhere.
    if (error.ErrorCode() != platform::EInOutError::kNotPlainFile) throw;
    throw platform::Exception(zlb::ReparsePointMessage(job.InstallDir + product::kUninstallLog));
  }
  view_.UninstallLogStarted(job.InstallDir + product::kUninstallLog);
  doneSize_ = 0;
  {
    // The handlers log while the archives are extracted; however the extraction ends, they
    // stop with it, since the log goes when the run ends.
    log_ = &*log;
    struct StopLogging {
      InstallSequence& sequence;
      ~StopLogging() { sequence.log_ = nullptr; }
    } stopLogging{*this};
    for (const ComponentChoice& component : job.Components)
      if (component.Checked) InstallComponent(component);
  }
  log->Close();
  EnsureFolder(job.GroupDir, view_);
  MakeShortcuts();
}

// The installation folder itself may be a junction or a link (to another drive, say) and is made
// by its name; the folders below it are made relative to their parents' handles (HeldTree.h),
// so a folder below it that is a link, or becomes one meanwhile, is refused and nothing is made
// through it. An installation folder that others may write is refused before anything is made
// in it, and so is a Bin that others may write: the block libraries that run inside the
// installer lie there, and the uninstall log that the elevated uninstaller follows.
void InstallSequence::MakeFolderTree(platform::HeldTree& folders) {
  MakeInstallFolder(job_->InstallDir, view_);
  RefuseUntrustedInstallFolder(job_->InstallDir);
  for (const char* tail : product::kFolderTree) {
    if (*tail == '\0') continue;
    platform::HeldOutcome why = platform::HeldOutcome::Failed;
    std::string failedAt;
    std::vector<std::string> made;
    const bool held = folders.Folder(tail, why, true, &failedAt, &made) != nullptr;
    for (const std::string& folder : made) view_.FolderMade(job_->InstallDir + "\\" + folder);
    if (!held) {
      if (why == platform::HeldOutcome::Link)
        throw platform::Exception(zlb::ReparsePointMessage(job_->InstallDir + "\\" + failedAt));
      throw platform::EInOutError(platform::LastSystemErrorCode(),
                                  job_->InstallDir + "\\" + failedAt);
    }
    if (std::string_view(tail + 1) == product::kBinFolderName)
      RefuseUntrustedInstallFolder(job_->InstallDir + tail);
  }
}

// Waits until the archive is there and extracts it under the installation folder; its records
// are logged as the extraction starts on each (ZLBArchiveFileBeingExtracted), and once it has
// ended every record has its line.
void InstallSequence::InstallComponent(const ComponentChoice& component) {
  const std::string archiveFile =
      job_->SourceFolder + component.Archive + product::kArchiveExtension;
  while (!platform::FileExists(archiveFile)) view_.AskForDisk(DiskMessage(component.Archive));
  loggedRecords_ = 0;
  archive_.OpenArchive(archiveFile);
  archive_.ExtractAll(job_->InstallDir + "\\");
  LogRecordsUpTo(archive_.FileCount() - 1);
}

void InstallSequence::LogRecordsUpTo(int index) {
  if (!log_) return;
  for (; loggedRecords_ <= index; ++loggedRecords_)
    log_->WriteLine(archive_.EntryName(loggedRecords_));
}

void InstallSequence::MakeShortcuts() {
  for (const product::ShortcutDef& row : product::kShortcuts) {
    if (row.Item != product::kAlways && !job_->IsChecked(static_cast<std::size_t>(row.Item)))
      continue;
    CreateShortcut(links_, row.Name, job_->GroupDir, product::kShortcutDescription,
                   job_->InstallDir + row.Target, "");
    view_.ShortcutMade(job_->GroupDir + "\\" + row.Name + product::kLinkExtension,
                       job_->InstallDir + row.Target);
  }
}

void InstallSequence::ZLBArchiveProgress(const std::string& Msg, int Percentage) {
  view_.ShowStatus(Msg);
  view_.ShowEntryPercent(Percentage);
  view_.KeepAlive();
}

// The line goes first: the archive makes the file only when the handler has returned, and a
// line that cannot be written ends the run before it is made.
void InstallSequence::ZLBArchiveFileBeingExtracted(const std::string& filename, int index) {
  LogRecordsUpTo(index);
  view_.ShowCurrentEntry(filename);
}

// The event names the record extracted, so it is not looked for again by name: a lookup would
// find the first record of that name (two records may carry one) and cost a pass over the
// directory per entry.
void InstallSequence::ZLBArchiveFileExtracted(const std::string& filename, int index) {
  zlb::TZLBFileRec record;
  archive_.GetFileRec(index, record);
  written_[config::WrittenFileKey(filename)] = {record.FileSize, record.FileCRC};
  view_.FileInstalled(filename, record.FileSize);
  doneSize_ += record.FileSize;
  view_.ShowTotalPercent(TotalPercent(doneSize_, NeedBytes(job_->NeedSize)));
}

}  // namespace install
