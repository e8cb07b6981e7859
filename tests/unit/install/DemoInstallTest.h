#pragma once
// The base of fixtures that install the demo distribution without a window: the distribution
// built by the package makers' builder in the scratch folder, the Start-menu folder "Меню", an
// in-memory registry, a recorder of the shortcuts, and the demo's block library answered from a
// table.

#include <memory>
#include <string>

#include "DistBuilder.h"
#include "InstallRecorder.h"
#include "Manifest.h"
#include "TableLibrary.h"
#include "platform/FileSystem.h"
#include "platform/MemoryRegistry.h"
#include "platform/Registry.h"
#include "support/CurrentFolder.h"
#include "support/EventLog.h"
#include "support/ScratchFolderTest.h"

namespace install_test {

class DemoInstallTest : public test_support::ScratchFolderTest {
 protected:
  // The demo library's answers: its palette and its one block.
  static config_test::TableModule DemoModule() {
    config_test::TableModule demo;
    demo.Palette = "Демо";
    demo.Blocks.push_back({.Name = "Сумматор"});
    return demo;
  }

  explicit DemoInstallTest(config_test::TableModule demo = DemoModule()) {
    distkit::BuildDistribution(distkit::ReadManifest(LIRK_DEMO_MANIFEST), *this / "dist", {});
    platform::CreateDir(PlatformPath("Меню"));
    // The settings phase enters "bin", which is the sequence's "Bin" where names ignore case; on
    // POSIX, where they do not, it is made beforehand.
    platform::ForceDirectories(installDir_ + "\\bin");
    loader_.Add("lirkdemo.dll", std::move(demo));
  }

  // The phases enter the folders they make; the folder current before is current again after.
  test_support::CurrentFolderScope currentFolder_{PlatformPath()};
  const std::string installDir_ = PlatformPath("ЛИРК 3.0");
  std::shared_ptr<platform::MemoryRegistry> store_ = std::make_shared<platform::MemoryRegistry>();
  platform::TRegistry registry_{store_};
  test_support::EventLog events_;
  RecordingLinks links_{events_};
  config_test::TableLoader loader_{events_};
};

}  // namespace install_test
