// The helper DLL: it gives its dependent the palette name, a block name and a parameter count.
#include "Helper.h"

#include "TestLibrary.h"

const char* HelperPaletteName() { return blocklibs::kHelperPalette; }
const char* HelperBlockName() { return blocklibs::kHelperBlockName; }
int HelperParameterCount() { return 3; }
