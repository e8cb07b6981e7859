#pragma once
// Scenarios of an earlier installation found when the terms page is left: a newer one refused,
// the removal declined, the removal done (with an untrusted log), a removal that fails.

#include "Scenario.h"

namespace e2e {

void EarlierKept(Scenario& s);
void EarlierRemoved(Scenario& s);
void EarlierLogUntrusted(Scenario& s);
void EarlierMissingBin(Scenario& s);

}  // namespace e2e
