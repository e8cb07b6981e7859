#pragma once
// Scenarios of the installation itself: Next on the summary page installs the checked
// components, then the files, UnInstal.dat and the shortcuts are checked against the
// components' source folders. Also the space figures' labels on the components page.

#include "Scenario.h"

namespace e2e {

void InstallDemo(Scenario& s);
void InstallSplitFolders(Scenario& s);
void InstallNothingChecked(Scenario& s);
void InstallMissingArchive(Scenario& s);
void InstallDamaged(Scenario& s);
void InstallOverExisting(Scenario& s);
void InstallNeedsSetupDat(Scenario& s);
void SpaceFiguresOnOneLine(Scenario& s);

}  // namespace e2e
