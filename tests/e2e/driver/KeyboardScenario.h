#pragma once
// The wizard used with the keyboard alone: Tab order, Enter, Esc, Space, and where the focus
// goes after page changes, message boxes and window switches (KeyboardScenario.cpp).

#include "Scenario.h"

namespace e2e {

// Every page up to the summary, in the shared prefix.
void KeyboardOnly(Scenario& s);
// On through the installation to the end page, in a prefix of its own.
void KeyboardThroughInstallation(Scenario& s);

}  // namespace e2e
