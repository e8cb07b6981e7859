#include "install/UnattendedInstall.h"

#include <exception>
#include <optional>
#include <vector>

#include "install/FolderTrust.h"
#include "install/LoggedView.h"
#include "install/SetupAnswers.h"
#include "install/WizardChoices.h"
#include "platform/Exceptions.h"
#include "product/Layout.h"
#include "product/ProductTexts.h"

namespace install {

namespace {

// Writes a line when there is a log.
class LogLines {
 public:
  explicit LogLines(InstallLog* log) : log_(log) {}
  void operator()(const std::string& text) const {
    if (log_) log_->Line(text);
  }

 private:
  InstallLog* log_;
};

// The questions of the earlier-installation check, answered by the options: remove an earlier
// installation unless /NOREMOVE says keep it. (LoggedEarlierView logs them.) Without /DIR the
// earlier installation's folder is the one installed into: when others may write it, nothing is
// removed and the run is refused.
class EarlierAnswers : public EarlierInstallationView {
 public:
  EarlierAnswers(bool keep, bool folderGiven) : keep_(keep), folderGiven_(folderGiven) {}

  void ShowNewerVersionInstalled(const std::string&) override { newer_ = true; }
  bool AskRemoveEarlier(const std::string&) override {
    if (!folderGiven_) untrusted_ = UntrustedFolderReason(path_);
    return !keep_ && !untrusted_;
  }
  void SetInstallPath(const std::string& path) override { path_ = path; }
  std::string InstallPath() const override { return path_; }

  bool NewerVersion() const { return newer_; }
  const std::string& Path() const { return path_; }
  const std::optional<std::string>& Untrusted() const { return untrusted_; }

 private:
  bool keep_;
  bool folderGiven_;
  std::optional<std::string> untrusted_;
  bool newer_ = false;
  std::string path_;
};

// The installation folder when /DIR names none: the earlier installation's, else the path the
// wizard offers.
std::string DefaultFolder(const std::string& earlierFolder, platform::TRegistry& registry) {
  if (!earlierFolder.empty()) return earlierFolder;
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  std::optional<std::string> programFilesDir;
  if (registry.OpenKeyReadOnly(product::kWindowsCurrentVersionKey)) {
    programFilesDir = registry.ReadString(product::kProgramFilesDirValue);
    registry.CloseKey();
  }
  return DefaultInstallPath(programFilesDir);
}

// Reads what a run stands on and takes the options' choices. False, with the reason logged,
// when something is refused.
bool Prepare(InstallSession& session, const SetupOptions& options, const UnattendedContext& context,
             const LogLines& log) {
  try {
    session.ReadTermsText(context.SourceFolder + product::kTermsFileName);
    session.LoadSetupHead(context.SourceFolder + product::kSetupDatName);
    if (options.Components)
      session.SetCheckMarks(ResolveComponents(*options.Components, session.Components(),
                                              static_cast<int>(session.CheckMarks().size())));
  } catch (const std::exception& error) {
    log(std::string("refused: ") + error.what());
    return false;
  }
  std::string checked;
  for (std::size_t i = 0; i < session.CheckMarks().size(); ++i)
    if (session.CheckMarks()[i])
      checked += "\n    " + std::to_string(i) + " " +
                 setupdat::ComponentName(session.Components()[i]);
  log("setup.dat read: version " + std::to_string(session.Modification()) +
      ", components to install:" + checked);
  return true;
}

// The earlier installation's folder as its product key holds it, read without changing
// anything; empty when there is no key, no folder in it or it cannot be read (the check proper
// then finds out).
std::string EarlierFolder(platform::TRegistry& registry) {
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  if (!registry.OpenKeyReadOnly(product::kProductKey)) return {};
  std::string folder;
  try {
    if (registry.ValueExists(product::kInstallPathValue))
      folder = registry.ReadString(product::kInstallPathValue);
  } catch (const std::exception&) {
    folder.clear();
  }
  registry.CloseKey();
  return folder;
}

// What the run will install into and record, settled before anything is changed.
struct RunChoices {
  std::string InstallDir;
  std::string GroupName;
  ProgramsFolderDecision Programs;
  std::string ProgramsFolder;
};

// The folder, the group and the answers to be saved as the run will use them (/DIR, else the
// earlier installation's folder, else the default), or the reason they cannot be used, which
// refuses the run: the group must pass the rule of /GROUP, and with /SAVEINF the answers must be
// ones the answers file can hold, or the run would fail only after the earlier installation
// was removed.
std::optional<std::string> SettleChoices(const InstallSession& session, const SetupOptions& options,
                                         const UnattendedContext& context, RunChoices& choices) {
  choices.InstallDir = options.InstallDir ? *options.InstallDir
                                          : DefaultFolder(EarlierFolder(context.Services.Registry),
                                                          context.Services.Registry);
  choices.GroupName =
      options.GroupName ? *options.GroupName : std::string(product::kPackageFolderName);
  if (const std::optional<std::string> fault = GroupNameFault(choices.GroupName)) return *fault;
  choices.Programs = DecideProgramsFolder(options.Shortcuts, context.Account);
  const bool allUsers = choices.Programs.For == ShortcutsFor::AllUsers;
  choices.ProgramsFolder = allUsers ? context.CommonProgramsFolder : context.ProgramsFolder;
  // Without it the program folder's name would be read from the current drive's root.
  if (choices.ProgramsFolder.empty())
    return std::string("the system names no Start-menu Programs folder ") +
           (allUsers ? "for all users" : "of this account") + " (" + choices.Programs.Reason + ")";
  if (options.SaveAnswers) {
    SetupAnswers answers = AnswersOf(session, choices.GroupName, options.Shortcuts);
    answers.InstallDir = choices.InstallDir;
    if (const std::optional<std::string> fault = AnswersWriteFault(*options.SaveAnswers, answers))
      return *fault;
  }
  return std::nullopt;
}

}  // namespace

SetupExitCode RunUnattended(InstallSession& session, const SetupOptions& options,
                            InstallView& view, UnattendedContext& context) {
  const LogLines log(context.Log);
  if (!options.AcceptTerms) {
    log("the terms were not accepted (/ACCEPTTERMS): nothing is installed");
    return SetupExitCode::Cancelled;
  }
  if (!Prepare(session, options, context, log)) return SetupExitCode::Refused;
  RunChoices choices;
  if (const std::optional<std::string> fault = SettleChoices(session, options, context, choices)) {
    log("refused: " + *fault);
    return SetupExitCode::Refused;
  }

  // A folder that others may write is refused before anything is changed, the earlier
  // installation's removal included.
  const auto refuseFolder = [&](const std::string& reason) {
    log("refused: " + UntrustedInstallFolderMessage(reason));
    return SetupExitCode::Refused;
  };
  if (options.InstallDir)
    if (const std::optional<std::string> reason = UntrustedFolderReason(*options.InstallDir))
      return refuseFolder(*reason);

  LoggedView loggedView(view, context.Log, LoggedView::DiskQuestion::Fail);
  try {
    EarlierAnswers earlier(options.NoRemove, options.InstallDir.has_value());
    LoggedEarlierView loggedEarlier(earlier, context.Log, " (/NOREMOVE)");
    const EarlierInstallation outcome = session.CheckEarlierInstallation(
        context.Services.Registry, loggedEarlier, context.Removal);
    if (earlier.NewerVersion()) return SetupExitCode::NewerVersionInstalled;
    if (earlier.Untrusted()) return refuseFolder(*earlier.Untrusted());
    if (outcome == EarlierInstallation::WindowClosed) return SetupExitCode::EarlierKept;

    session.SetInstallDir(choices.InstallDir);
    session.SetGroupDir(choices.ProgramsFolder + "\\" + choices.GroupName);
    session.SetSourceFolder(context.SourceFolder);
    LogInstallFolders(context.Log, session);
    log(ProgramsFolderLine(choices.Programs, choices.ProgramsFolder));
    if (options.SaveAnswers)
      SaveAnswers(*options.SaveAnswers, session, choices.GroupName, context.Log, options.Shortcuts);
    if (!session.Run(loggedView, context.Services)) {
      log("the product key cannot be created: the settings are not saved");
      return SetupExitCode::Failed;
    }
  } catch (const std::exception& error) {
    LogError(context.Log, error);
    return SetupExitCode::Failed;
  }
  return SetupExitCode::Installed;
}

SetupAnswers AnswersOf(const InstallSession& session, const std::string& groupName,
                       const std::optional<ShortcutsChoice>& shortcuts) {
  SetupAnswers answers;
  answers.InstallDir = session.InstallDir();
  answers.Components = ComponentNumbers(session.CheckMarks());
  answers.GroupName = groupName;
  if (shortcuts) answers.Shortcuts = ShortcutsText(shortcuts->For);
  return answers;
}

const char* ExitCodeName(SetupExitCode code) {
  switch (code) {
    case SetupExitCode::Installed: return "installed";
    case SetupExitCode::Refused: return "refused";
    case SetupExitCode::Cancelled: return "cancelled";
    case SetupExitCode::NewerVersionInstalled: return "a newer version is installed";
    case SetupExitCode::EarlierKept: return "the earlier installation is kept";
    case SetupExitCode::Failed: return "the installation failed";
    case SetupExitCode::OutcomeUnknown:
      return "the outcome is not known";
  }
  return "unknown";
}

}  // namespace install
