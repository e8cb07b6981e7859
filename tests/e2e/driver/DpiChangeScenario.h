#pragma once
// The wizard moved to a monitor of another DPI while it runs (WM_DPICHANGED).

#include "Scenario.h"

namespace e2e {

void DpiChanges(Scenario& s);

}  // namespace e2e
