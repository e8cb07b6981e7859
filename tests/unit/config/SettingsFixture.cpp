#include "SettingsFixture.h"

#include "SetupDatWriter.h"
#include "install/InstallSession.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "support/RegistryDump.h"

namespace config_test {

namespace {

// The component table whose check marks give `job`'s choices.
std::vector<distkit::Component> ComponentsFor(const config::SettingsJob& job) {
  return {{"Программа", 1, job.NeedSize, "main"},
          {"Справка", 0, 0, "help"},
          {"Библиотеки", job.RegisterLibraries, 0, "libs"},
          {"Документация", job.RegisterHelpFiles, 0, "doc"}};
}

}  // namespace

SettingsTest::SettingsTest() {
  job.InstallDir = PlatformPath("ЛИРК");
  job.Modification = 300;
  // The install sequence made "Bin"; the phase enters "bin", the same folder where names ignore
  // case, as on Windows.
  platform::ForceDirectories(job.InstallDir + "\\bin");
}

bool SettingsTest::Run(std::optional<std::size_t> length) {
  distkit::SetupData withHead = data;
  withHead.Modification = job.Modification;
  withHead.Components = ComponentsFor(job);
  std::string bytes = distkit::WriteSetupDat(withHead);
  if (length) bytes.resize(*length + bytes.size() - distkit::WriteSetupDat(data).size());
  const std::string fileName = PlatformPath("setup.dat");
  test_support::WriteWholeFile(fileName, bytes);

  install::InstallSession session;
  session.LoadSetupHead(fileName);
  session.SetInstallDir(job.InstallDir);
  EXPECT_EQ(session.BuildSettingsJob(), job) << "the head does not carry the job's choices";
  platform::TRegistry registry(store);
  const auto unreadAfter = [&] {
    const platform::UntypedFile& file = session.SetupFile();
    unread_ = static_cast<std::size_t>(file.FileSize() - file.FilePos());
  };
  try {
    const bool ended = session.SaveSettings(view, registry, loader);
    unreadAfter();
    return ended;
  } catch (...) {
    unreadAfter();
    throw;
  }
}

std::string SettingsTest::Tree(const std::string& key) const {
  return test_support::DumpRegistry(store, platform::RegistryRoot::LocalMachine, key);
}

bool SettingsTest::KeyExists(const std::string& key) const {
  platform::TRegistry registry(store);
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  return registry.KeyExists(key);
}

}  // namespace config_test
