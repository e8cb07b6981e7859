#pragma once
// The registry's names for the package's configuration: the keys below the product key and the
// values the settings phase and the block-library registration write (those of a block's fields
// in RegistryFields.h). Texts are UTF-8.

#include <cstdio>
#include <string>

#include "product/Layout.h"
#include "product/ProductTexts.h"

namespace config {

// Keys, absolute under HKEY_LOCAL_MACHINE.
inline const std::string kPortTypeKey = std::string(product::kProductKey) + "\\PORTTYPE";
inline const std::string kPaletteKey = std::string(product::kProductKey) + "\\Палитра";
inline const std::string kBlocksKey = std::string(product::kProductKey) + "\\Блоки";
inline const std::string kFunctionsKey = std::string(product::kProductKey) + "\\Функции";
inline const std::string kMoreHelpKey = std::string(product::kProductKey) + "\\MoreHelp";

// Sub-keys of a block's key.
constexpr char kInputsSubKey[] = "\\Вход";
constexpr char kOutputsSubKey[] = "\\Выход";
constexpr char kParametersSubKey[] = "\\Параметры";

// The key's default (unnamed) value.
constexpr char kDefaultValue[] = "";

// Values of the product key.
using product::kInstallPathValue;
using product::kModificationValue;
constexpr char kPrjDirValue[] = "PrjDir";
constexpr char kSearchPathValue[] = "SearchPath";
// The folder of the package's projects, below the installation folder.
using product::kProjectsFolder;

// The value of a block's key and of a function's key that names the module they come from. The
// other values of a block's, a port's, a parameter's and a function's key are named in the rows
// of RegistryFields.h.
constexpr char kModuleValue[] = "DLL";

// The system's uninstall entry.
constexpr char kDisplayNameValue[] = "DisplayName";
constexpr char kUninstallStringValue[] = "UninstallString";
constexpr char kDisplayIconValue[] = "DisplayIcon";
constexpr char kInstallLocationValue[] = "InstallLocation";
constexpr char kDisplayVersionValue[] = "DisplayVersion";
constexpr char kPublisherValue[] = "Publisher";
constexpr char kEstimatedSizeValue[] = "EstimatedSize";
constexpr char kNoModifyValue[] = "NoModify";
constexpr char kNoRepairValue[] = "NoRepair";
constexpr char kQuietUninstallStringValue[] = "QuietUninstallString";
// The uninstaller's switch for a removal without questions.
using product::kSilentSwitch;

// The sub-key of parameter `index` (from 0) below "Параметры": upper-case hexadecimal, at least
// three digits (000, 001, ... 00A, ... 0FE).
inline std::string ParameterSubKey(int index) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03X", static_cast<unsigned>(index));
  return std::string(kParametersSubKey) + "\\" + digits;
}

}  // namespace config
