#pragma once
// Scenarios of the installation itself: Next on the summary page installs the checked
// components, then the files, UnInstal.dat and the shortcuts are checked against the
// components' source folders. Also the space figures' labels on the components page.

#include <string>

#include "Scenario.h"

namespace e2e {

// Where the demo was installed.
struct DemoInstallation {
  std::string InstallDir;
  std::string GroupDir;  // the program folder in the Start menu
};

// Installs the demo distribution with its defaults into the default path, checks the
// installation as InstallDemo does, and closes the wizard.
DemoInstallation InstallDemoAndCheck(Scenario& s);

void InstallDemo(Scenario& s);
void InstallSplitFolders(Scenario& s);
void InstallNothingChecked(Scenario& s);
void InstallMissingArchive(Scenario& s);
void InstallDamaged(Scenario& s);
void InstallOverExisting(Scenario& s);
void InstallNeedsSetupDat(Scenario& s);
void SpaceFiguresOnOneLine(Scenario& s);

}  // namespace e2e
