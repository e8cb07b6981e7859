#pragma once
// The wizard as a screen reader sees it (AccessibilityScenarios.cpp): the accessible objects of
// its controls, asked from the driver's process as a reader asks them, and the events it raises.

#include "Scenario.h"

namespace e2e {

// The name of every control of every page; the logo a graphic without a name.
void AccessibleNames(Scenario& s);
// The check list's items with their names and marks, before and after Space and the default
// action, their places, the focus, and the events a reader follows.
void AccessibleCheckList(Scenario& s);

}  // namespace e2e
