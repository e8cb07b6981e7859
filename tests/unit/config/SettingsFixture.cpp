#include "SettingsFixture.h"

#include "SetupDatWriter.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "setupdat/SetupHead.h"
#include "support/RegistryDump.h"

namespace config_test {

namespace {

class IgnoreHead : public setupdat::SetupHeadVisitor {
 public:
  void Modification(std::int32_t) override {}
  void Component(int, const setupdat::TSetupComponentRec&) override {}
};

}  // namespace

SettingsTest::SettingsTest() {
  job.InstallDir = AnsiPath("ЛИРК");
  job.Modification = 300;
  // The install sequence made "Bin"; the phase enters "bin", the same folder where names ignore
  // case, as on Windows.
  platform::ForceDirectories(job.InstallDir + "\\bin");
}

bool SettingsTest::Run(std::optional<std::size_t> length) {
  std::string bytes = distkit::WriteSetupDat(data);
  if (length) bytes.resize(*length);
  const std::string fileName = AnsiPath("setup.dat");
  test_support::WriteWholeFile(fileName, bytes);

  platform::UntypedFile file;
  file.ResetReadOnly(fileName);
  IgnoreHead head;
  setupdat::ReadSetupHead(file, fileName, head);
  platform::TRegistry registry(store);
  setupdat::FileSource source(file);
  const auto unreadAfter = [&] { unread_ = static_cast<std::size_t>(file.FileSize() - file.FilePos()); };
  try {
    const bool ended = config::SaveSettings(source, job, registry, loader, view);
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
