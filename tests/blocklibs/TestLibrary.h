#pragma once
// Names the loader tests and the library sources share: the test library's palette, its decoy's
// (a module of the same file name elsewhere), and what the helper DLL gives its dependent.

namespace blocklibs {

constexpr const char* kTestPalette = "Тестовые блоки";
constexpr const char* kDecoyPalette = "ПОДДЕЛКА";
constexpr const char* kHelperPalette = "Палитра помощника";
constexpr const char* kHelperBlockName = "Блок помощника";

}  // namespace blocklibs
