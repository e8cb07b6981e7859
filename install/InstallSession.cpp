#include "install/InstallSession.h"

#include <exception>

#include "install/InstallSequence.h"
#include "install/WizardChoices.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "setupdat/SetupSource.h"

namespace install {

// Keeps each record of the head in the session, with its check mark and its share of the need
// figure, and passes it on to the caller's visitor.
class InstallSession::HeadIntoSession : public setupdat::SetupHeadVisitor {
 public:
  HeadIntoSession(InstallSession& session, setupdat::SetupHeadVisitor& shown)
      : session_(session), shown_(shown) {}

  void Modification(std::int32_t modification) override {
    session_.FModification = modification;
    shown_.Modification(modification);
  }
  void ComponentCount(int count) override { shown_.ComponentCount(count); }
  void Component(int index, const setupdat::TSetupComponentRec& rec) override {
    session_.SetupComponents[static_cast<std::size_t>(index)] = rec;
    session_.checkMarks_.push_back(setupdat::IsChecked(rec));
    if (setupdat::IsChecked(rec))
      session_.FNeedSize = setupdat::AddSize(session_.FNeedSize, rec.Size);
    shown_.Component(index, rec);
  }

 private:
  InstallSession& session_;
  setupdat::SetupHeadVisitor& shown_;
};

template <typename Read>
void InstallSession::Remembering(Read read) {
  try {
    read();
  } catch (const std::exception& error) {
    setupRead_ = false;
    setupError_ = error.what();
    throw;
  }
}

InstallSession::InstallSession() { ApplyInstallSettings(ZLBArchive); }

std::optional<std::string> InstallSession::ReadTermsText(const std::string& fileName) {
  try {
    FSetupFile.ResetReadOnly(fileName);
  } catch (const platform::EInOutError&) {
    return std::nullopt;
  }
  std::string text(static_cast<std::size_t>(FSetupFile.FileSize()), '\0');
  Remembering([&] {
    if (!text.empty()) FSetupFile.BlockRead(text.data(), text.size());
    FSetupFile.Close();
  });
  // A zero-terminated text ends at its first zero byte.
  if (const std::size_t end = text.find('\0'); end != std::string::npos) text.resize(end);
  return platform::AnsiToUtf8(text);
}

void InstallSession::LoadSetupHead(const std::string& fileName,
                                   setupdat::SetupHeadVisitor& shown) {
  SetupComponents = {};
  checkMarks_.clear();
  FNeedSize = 0;
  Remembering([&] {
    FSetupFile.ResetReadOnly(fileName);
    HeadIntoSession intoSession(*this, shown);
    setupdat::ReadSetupHead(FSetupFile, fileName, intoSession);
  });
  setupRead_ = setupError_.empty();
}

void InstallSession::LoadSetupHead(const std::string& fileName) {
  struct ShowNothing : setupdat::SetupHeadVisitor {
    void Modification(std::int32_t) override {}
    void Component(int, const setupdat::TSetupComponentRec&) override {}
  } nothing;
  LoadSetupHead(fileName, nothing);
}

void InstallSession::SetCheckMarks(const std::vector<bool>& checkMarks) {
  checkMarks_ = checkMarks;
  FNeedSize = install::NeedSize(SetupComponents, checkMarks_);
}

EarlierInstallation InstallSession::CheckEarlierInstallation(platform::TRegistry& registry,
                                                             EarlierInstallationView& view,
                                                             const RemovalScope& scope) const {
  return install::CheckEarlierInstallation(registry, FModification, view, scope);
}

InstallJob InstallSession::BuildInstallJob() const {
  InstallJob job;
  job.InstallDir = FInstallDir;
  job.GroupDir = FGroupDir;
  job.SourceFolder = sourceFolder_;
  job.NeedSize = FNeedSize;
  for (std::size_t i = 0; i < checkMarks_.size() && i < SetupComponents.size(); ++i)
    job.Components.push_back({checkMarks_[i], setupdat::ComponentArchive(SetupComponents[i])});
  return job;
}

config::SettingsJob InstallSession::BuildSettingsJob() const {
  config::SettingsJob job;
  job.InstallDir = FInstallDir;
  job.Modification = FModification;
  job.NeedSize = FNeedSize;
  const auto checked = [&](std::size_t item) {
    return item < checkMarks_.size() && checkMarks_[item];
  };
  job.RegisterLibraries = checked(kLibrariesItem);
  job.RegisterHelpFiles = checked(kDocumentationItem);
  return job;
}

bool InstallSession::Run(InstallView& view, const InstallServices& services) {
  if (!setupRead_) throw platform::Exception(setupError_);
  config::SettingsJob settings = BuildSettingsJob();
  {
    InstallSequence sequence(ZLBArchive, view, services.Links);
    sequence.Run(BuildInstallJob());
    // The block libraries are loaded only from the files the sequence wrote, unchanged.
    settings.Written = sequence.Written();
  }
  setupdat::FileSource setupFile(FSetupFile);
  return config::SaveSettings(setupFile, settings, services.Registry, services.Loader, view);
}

bool InstallSession::SaveSettings(config::SettingsView& view, platform::TRegistry& registry,
                                  config::BlockLibraryLoader& loader) {
  setupdat::FileSource setupFile(FSetupFile);
  return config::SaveSettings(setupFile, BuildSettingsJob(), registry, loader, view);
}

}  // namespace install
