#include "install/LoggedView.h"

#include "install/SetupAnswers.h"
#include "install/UnattendedInstall.h"
#include "platform/Exceptions.h"
#include "platform/ObservedRegistry.h"

namespace install {

void LoggedView::Line(const std::string& text) {
  if (log_) log_->Line(text);
}

void LoggedView::ShowPhase(const std::string& status) {
  Line("phase: " + status);
  view_.ShowPhase(status);
}

void LoggedView::AskForDisk(const std::string& message) {
  if (disk_ == DiskQuestion::Fail) throw platform::Exception(message);
  Line("asked for a disk: " + message);
  view_.AskForDisk(message);
}

void LoggedView::FolderMade(const std::string& folder) { Line("folder made: " + folder); }

void LoggedView::UninstallLogStarted(const std::string& file) { Line("uninstall log: " + file); }

void LoggedView::FileInstalled(const std::string& file, std::int64_t size) {
  Line("file written: " + file + " (" + std::to_string(size) + " bytes)");
}

void LoggedView::ShortcutMade(const std::string& linkFile, const std::string& target) {
  Line("shortcut made: " + linkFile + " -> " + target);
}

void LoggedView::LibraryRegistered(const std::string& module, int blocks, int functions) {
  Line("block library loaded: " + module + " (" + std::to_string(blocks) + " blocks, " +
       std::to_string(functions) + " functions)");
}

void LoggedEarlierView::Line(const std::string& text) {
  if (log_) log_->Line(text);
}

void LoggedEarlierView::ShowNewerVersionInstalled(const std::string& message) {
  Line(message);
  view_.ShowNewerVersionInstalled(message);
}

bool LoggedEarlierView::AskRemoveEarlier(const std::string& question) {
  const bool remove = view_.AskRemoveEarlier(question);
  Line(remove ? "the earlier installation is removed"
              : "the earlier installation is kept" + keptReason_);
  return remove;
}

void LoggedEarlierView::SetInstallPath(const std::string& path) {
  Line("earlier installation found in " + path);
  view_.SetInstallPath(path);
}

void LoggedEarlierView::EarlierRemoved(const RemovalReport& report) {
  LogRemoval(log_, report);
  view_.EarlierRemoved(report);
}

void LogError(InstallLog* log, const std::string& message) {
  if (log) log->Line("error: " + message);
}

void LogError(InstallLog* log, const std::exception& error) {
  const auto* failedFile = dynamic_cast<const platform::EInOutError*>(&error);
  if (failedFile && !failedFile->Path().empty())
    LogError(log, std::string(error.what()) + " (" + failedFile->Path() + ")");
  else
    LogError(log, error.what());
}

SetupExitCode LogResult(InstallLog* log, SetupExitCode code) {
  if (log)
    log->Line(std::string("result: ") + ExitCodeName(code) + " (exit code " +
              std::to_string(static_cast<int>(code)) + ")");
  return code;
}

void LogInstallFolders(InstallLog* log, const InstallSession& session) {
  if (!log) return;
  log->Line("installation folder: " + session.InstallDir());
  log->Line("program folder: " + session.GroupDir());
}

void SaveAnswers(const std::string& file, const InstallSession& session,
                 const std::string& groupName, InstallLog* log,
                 const std::optional<ShortcutsChoice>& shortcuts) {
  WriteSetupAnswers(file, AnswersOf(session, groupName, shortcuts));
  if (log) log->Line("answers saved to " + file);
}

void LogRemoval(InstallLog* log, const RemovalReport& report) {
  if (!log) return;
  for (const std::string& file : report.Removed) log->Line("removed: " + file);
  for (const std::string& file : report.Left) log->Line("left in place: " + file);
}

void LoggedRemoval::FileRemoved(const std::string& file) { Line("removed: " + file); }

void LoggedRemoval::FileLeft(const std::string& file) { Line("left in place: " + file); }

void LoggedRemoval::Line(const std::string& text) {
  if (!log_) return;
  try {
    log_->Line(text);
  } catch (const std::exception&) {
    log_ = nullptr;  // the removal goes on without its log (a full disk, say)
  }
}

std::shared_ptr<platform::RegistryStore> LoggedSystemRegistry(InstallLog* log) {
  if (!log) return platform::SystemRegistry();
  return platform::ObserveRegistry(platform::SystemRegistry(), *log);
}

}  // namespace install
