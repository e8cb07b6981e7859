#pragma once
// Fixtures of the distkit tests: a setup.dat model that uses every field and the edge values of
// the format. Scratch folders, byte builders and error checks are the shared ones of
// tests/unit/support.

#include <string>
#include <string_view>

#include "SetupData.h"

namespace distkit::test {

// Every section filled, with the awkward values a manifest must carry through: texts at their
// field's capacity, quotes, backslashes and control characters, a checked byte of 2, value type
// codes outside 0..2, extreme integers, a flag byte with its top bit set, port groups with count
// 0 and count > 0, a block with eleven parameters, and the byte 0x98 that 1251 leaves undefined.
SetupData RichSetupData();

}  // namespace distkit::test
