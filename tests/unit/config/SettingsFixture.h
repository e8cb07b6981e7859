#pragma once
// The settings phase run as the wizard runs it: setup.dat written from a model into a scratch
// folder, and an installation session that reads its head and runs the phase on over the open
// file, against an in-memory registry, a recording view and modules answered from tables. The
// head carries the choices `job` names: its version, the need as the size of the checked first
// component, and the check marks of the libraries and the documentation. The test's scratch
// folder is current while it runs (a name without a folder lands there), and the folder that was
// current before is current again after it, wherever the phase went.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "TableLibrary.h"
#include "config/SaveSettings.h"
#include "SetupData.h"
#include "install/InstallRecorder.h"
#include "platform/MemoryRegistry.h"
#include "support/CurrentFolder.h"
#include "support/EventLog.h"
#include "support/ScratchFolderTest.h"

namespace config_test {

class SettingsTest : public test_support::ScratchFolderTest {
 protected:
  SettingsTest();

  // Writes setup.dat from `data` and the head for `job` and runs the phase. `length` cuts the
  // file where setup.dat written from `data` alone would end, so that a cut counted from `data`
  // lands on the same byte of the settings. Returns what the phase returned.
  bool Run(std::optional<std::size_t> length = std::nullopt);
  // Bytes of setup.dat the phase left unread.
  std::size_t UnreadBytes() const { return unread_; }

  // The tree below `key` of HKEY_LOCAL_MACHINE, as the registry dump shows it.
  std::string Tree(const std::string& key) const;
  bool KeyExists(const std::string& key) const;

  std::shared_ptr<platform::MemoryRegistry> store = std::make_shared<platform::MemoryRegistry>();
  test_support::EventLog log;
  install_test::RecordingView view{log};
  TableLoader loader{log};
  distkit::SetupData data;
  config::SettingsJob job;

 private:
  test_support::CurrentFolderScope currentFolder_{PlatformPath()};
  std::size_t unread_ = 0;
};

}  // namespace config_test
