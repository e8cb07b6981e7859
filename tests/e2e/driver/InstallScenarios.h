#pragma once
// Scenarios of the installation itself: Next on the summary page installs the checked
// components, then the files, UnInstal.dat and the shortcuts are checked against the
// components' source folders. Also the space figures' labels on the components page.

#include <string>
#include <vector>

#include "ArchiveEntry.h"
#include "Scenario.h"

namespace e2e {

// Where the demo was installed.
struct DemoInstallation {
  std::string InstallDir;
  std::string GroupDir;  // the program folder in the Start menu
};

// The list positions of the demo's components that are checked by default.
extern const std::vector<int> kDemoDefaultComponents;

// The demo's default installation folder in this prefix (under the programs folder a deployment
// tool reads for setup.exe's bitness) and its program folder, neither of them there: what an
// earlier installation left in the prefix copied is removed first.
DemoInstallation FreshDemoTarget();
// What an installation of the demo with the components `checked` leaves in `d`, checked as
// install_demo checks it: the files byte for byte with nothing else, UnInstal.dat, the shortcuts
// read back, the product key and the uninstall entry, and these as a deployment tool finds them.
void ExpectDemoInstalled(Scenario& s, const DemoInstallation& d, const std::vector<int>& checked);
// The files the demo's components `checked` install, in the order they are extracted.
std::vector<ArchiveEntry> DemoEntries(Scenario& s, const std::vector<int>& checked);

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
