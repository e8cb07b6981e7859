#include "install/removal/Uninstall.h"

#include <exception>
#include <utility>

#include "install/FolderTrust.h"
#include "install/LoggedView.h"
#include "platform/WinPath.h"

namespace install {

namespace {

// The folder that holds `file`, without a trailing backslash.
std::string FolderOf(const std::string& file) {
  return platform::ExcludeTrailingBackslash(platform::ExtractFilePath(file));
}

}  // namespace

RemovalScope UninstallScope(const std::string& originalProgram,
                            std::vector<std::string> programsFolders) {
  RemovalScope scope;
  scope.ProgramsFolders = std::move(programsFolders);
  scope.RemoveInstallFolder = true;
  scope.RefuseForeignLog = true;
  scope.DeferredFile = originalProgram;
  return scope;
}

std::string UninstallInstallFolder(const std::string& originalProgram) {
  return FolderOf(FolderOf(originalProgram));
}

namespace {

// Whether `report` already lists `file` as left (the plan leaves a file behind a link).
bool ListedLeft(const RemovalReport& report, const std::string& file) {
  for (const std::string& left : report.Left)
    if (platform::SameTextLatin(left, file)) return true;
  return false;
}

// The deferred file taken out by `takeOut` (removed, and the folders that held it with it when
// they are left empty), or left.
void TakeOut(const RemovalScope& scope, const TakeOutDeferred& takeOut, RemovalReport& report,
             RemovalListener& listener) {
  const std::string& file = scope.DeferredFile;
  if (file.empty() || report.InstallFolder.empty() || ListedLeft(report, file)) return;
  if (!takeOut(file)) {
    NoteLeft(file, report, &listener);
    return;
  }
  NoteRemoved(file, report, &listener);
  RemoveDeferred(report, scope);
}

}  // namespace

Uninstallation RemoveInstallation(const RemovalScope& scope, platform::TRegistry& registry,
                                  InstallLog* log, const TakeOutDeferred& takeOut) {
  Uninstallation removal;
  UninstallFacts facts;
  // The log and what it names are trusted only where no one but an administrator may have
  // changed them: in a folder and a Bin that others may write, nothing is deleted.
  const std::string bin = FolderOf(scope.DeferredFile);
  for (const std::string& folder : {UninstallInstallFolder(scope.DeferredFile), bin}) {
    if (const std::optional<std::string> reason = UntrustedFolderReason(folder)) {
      facts.Stage = UninstallStage::LogRefused;
      facts.Reason = UntrustedUninstallFolderMessage(*reason);
      removal.Outcome = UninstallOutcomeOf(facts);
      return removal;
    }
  }
  LoggedRemoval listener(log);
  try {
    removal.Report = RemoveLoggedFiles(bin, scope, &listener);
    if (takeOut) TakeOut(scope, takeOut, removal.Report, listener);
  } catch (const RemovalRefused& refused) {
    // Nothing was deleted: the log, the shortcuts and the keys stay for another try.
    facts.Stage = UninstallStage::LogRefused;
    facts.Reason = refused.what();
    removal.Outcome = UninstallOutcomeOf(facts);
    return removal;
  } catch (const std::exception& e) {
    // The log could not be read, so the files cannot be told; the keys go all the same.
    facts.Stage = UninstallStage::LogUnreadable;
    facts.Reason = e.what();
  }
  facts.Left = removal.Report.Left;
  try {
    facts.OtherInstallationKeys =
        !RemoveRegistryKeysOf(registry, UninstallInstallFolder(scope.DeferredFile));
  } catch (const std::exception& e) {
    facts.RegistryError = e.what();
  }
  removal.Outcome = UninstallOutcomeOf(facts);
  return removal;
}

std::unique_ptr<InstallLog> OpenUninstallLog(const std::optional<std::string>& file,
                                             const std::string& commandLine,
                                             InstallLog::Opening opening, InstallLog::Clock clock) {
  if (!file) return nullptr;
  try {
    auto log = std::make_unique<InstallLog>(*file, std::move(clock), opening);
    if (!commandLine.empty()) log->Line("UnInstal.exe " + commandLine);
    return log;
  } catch (const std::exception&) {
    return nullptr;
  }
}

void LogOutcome(InstallLog* log, const UninstallOutcome& outcome) {
  if (!log) return;
  log->Line(outcome.Message);
  log->Line("result: exit code " + std::to_string(static_cast<int>(outcome.ExitCode)));
}

}  // namespace install
