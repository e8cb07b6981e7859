#pragma once
// The wizard's layout as a person sees it at the display's DPI and with the system's fonts:
// every page's controls inside the window and their parents, no two overlapping, every text whole
// in its control, the check box's glyph whole, the window as large as its form at that DPI, and
// the browse button of page 1 drawn beside its field (LayoutScenarios.cpp).

#include "Scenario.h"

namespace e2e {

// Every page of the wizard over the standard fixture: pages 0 to 4, the progress page after a
// damaged archive stopped an installation, and the end page after one that went through. Runs in
// a prefix of its own: the installations change it.
void LayoutAtThisScale(Scenario& s);

}  // namespace e2e
