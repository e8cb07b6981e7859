#pragma once
// Scenarios of the progress page as a person watches it.

#include "Scenario.h"

namespace e2e {

void ProgressWhileALibraryLoads(Scenario& s);
void ProgressBetweenComponents(Scenario& s);

}  // namespace e2e
