#pragma once
// The view of an installation that has a log: the reports go on to the view that shows them, the
// steps go to the log as well. Without a person to answer (the unattended modes) the disk
// question fails the run with its own text, which names the missing archive.

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "install/EarlierInstallation.h"
#include "install/InstallLog.h"
#include "install/InstallSession.h"
#include "install/InstallView.h"
#include "install/SetupCommandLine.h"
#include "install/SetupExitCode.h"
#include "platform/RegistryKey.h"

namespace install {

class LoggedView : public InstallView {
 public:
  enum class DiskQuestion { Ask, Fail };
  // `log` may be null: then only the disk question is this view's own.
  LoggedView(InstallView& view, InstallLog* log, DiskQuestion disk)
      : view_(view), log_(log), disk_(disk) {}

  void ShowStatus(const std::string& text) override { view_.ShowStatus(text); }
  void ShowEntryPercent(int percent) override { view_.ShowEntryPercent(percent); }
  void ShowCurrentEntry(const std::string& name) override { view_.ShowCurrentEntry(name); }
  void ShowTotalPercent(int percent) override { view_.ShowTotalPercent(percent); }
  void ShowPhase(const std::string& status) override;
  void AskForDisk(const std::string& message) override;
  void KeepAlive() override { view_.KeepAlive(); }

  void FolderMade(const std::string& folder) override;
  void UninstallLogStarted(const std::string& file) override;
  void FileInstalled(const std::string& file, std::int64_t size) override;
  void ShortcutMade(const std::string& linkFile, const std::string& target) override;
  void LibraryRegistered(const std::string& module, int blocks, int functions) override;

 private:
  void Line(const std::string& text);

  InstallView& view_;
  InstallLog* log_;
  DiskQuestion disk_;
};

// The earlier-installation check's view of a run that has a log: what the check finds, asks and
// removes goes to the log, then on to `view`, which answers. An earlier installation kept is
// logged with `keptReason` after it (the unattended run says why: " (/NOREMOVE)").
class LoggedEarlierView : public EarlierInstallationView {
 public:
  // `log` may be null: then everything only goes on to `view`.
  LoggedEarlierView(EarlierInstallationView& view, InstallLog* log, std::string keptReason = {})
      : view_(view), log_(log), keptReason_(std::move(keptReason)) {}

  void ShowNewerVersionInstalled(const std::string& message) override;
  bool AskRemoveEarlier(const std::string& question) override;
  void SetInstallPath(const std::string& path) override;
  std::string InstallPath() const override { return view_.InstallPath(); }
  void EarlierRemoved(const RemovalReport& report) override;

 private:
  void Line(const std::string& text);

  EarlierInstallationView& view_;
  InstallLog* log_;
  std::string keptReason_;
};

// What the removal of an earlier installation deleted and left, a line each.
void LogRemoval(InstallLog* log, const RemovalReport& report);

// The same lines written as the removal goes ("removed: " and "left in place: " each file), so
// that the log of a removal cut short says what was done. A log that can no longer be written
// is given up, and the removal goes on: it never stops for want of its log.
class LoggedRemoval : public RemovalListener {
 public:
  // `log` may be null: then nothing is written.
  explicit LoggedRemoval(InstallLog* log) : log_(log) {}
  void FileRemoved(const std::string& file) override;
  void FileLeft(const std::string& file) override;

 private:
  void Line(const std::string& text);
  InstallLog* log_;
};

// An error that ended a step, as the person or the deployment tool is told it.
void LogError(InstallLog* log, const std::string& message);
// The same of a raised error; a failed file operation adds the file or folder it was on
// ("error: Disk full (C:\...\Bin\LIRK.exe)"), which its message does not name.
void LogError(InstallLog* log, const std::exception& error);

// setup.exe's last line, the run's outcome ("result: installed (exit code 0)"); returns `code`.
SetupExitCode LogResult(InstallLog* log, SetupExitCode code);

// The folders the installation goes to, as it starts: the installation folder and the program
// folder of the Start menu.
void LogInstallFolders(InstallLog* log, const InstallSession& session);

// Writes the answers of this run (/SAVEINF) to `file`, the Start-menu folder as `groupName` and
// whose Programs folder as `shortcuts` when the run was given one, and says so in the log.
void SaveAnswers(const std::string& file, const InstallSession& session,
                 const std::string& groupName, InstallLog* log,
                 const std::optional<ShortcutsChoice>& shortcuts = std::nullopt);

// The system's registry, seen by `log` when there is one, so that every change has its line.
std::shared_ptr<platform::RegistryStore> LoggedSystemRegistry(InstallLog* log);

}  // namespace install
