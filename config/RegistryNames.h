#pragma once
// The registry's names for the package's configuration: the keys below the product key and the
// values the settings phase and the block-library registration write. Texts are Windows-1251.

#include <cstdio>
#include <string>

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
constexpr char kInstallPathValue[] = "InstallPath";
constexpr char kModificationValue[] = "Modification";
constexpr char kPrjDirValue[] = "PrjDir";
constexpr char kSearchPathValue[] = "SearchPath";
// The folder of the package's projects, below the installation folder.
constexpr char kProjectsFolder[] = "\\Projects";

// Values of a block's key.
constexpr char kTitleValue[] = "Заголовок";
constexpr char kImageValue[] = "Изображение";
constexpr char kIndexValue[] = "Индекс";
constexpr char kTypeValue[] = "Тип";
constexpr char kHelpFileValue[] = "Файл справки";
constexpr char kHelpIndexValue[] = "Индекс справки";
constexpr char kStructureValue[] = "Структура";
constexpr char kModuleValue[] = "DLL";
constexpr char kFunctionValue[] = "Функция";
constexpr char kRestartValue[] = "Рестарт";
constexpr char kEditFunctionValue[] = "Функция редактирования";
constexpr char kEditorValue[] = "Редактор";

// Values of a port key ("Вход", "Выход"); the default value is the port count as text.
constexpr char kPortTypeValue[] = "Тип";
constexpr char kPortSideValue[] = "Сторона";
constexpr char kPortChoiceValue[] = "Выбор";

// Values of a parameter's key; the default value is its first text.
constexpr char kParamValueValue[] = "Значение";
constexpr char kParamValuesValue[] = "Значения";
constexpr char kParamMinimumValue[] = "Минимум";
constexpr char kParamMaximumValue[] = "Максимум";
constexpr char kParamTypeValue[] = "Тип";
constexpr char kParamSizeValue[] = "Размер";
constexpr char kParamActionValue[] = "Действие";

// Values of a function's key; its default value is the function's text, "DLL" its module.
constexpr char kArgumentsValue[] = "Аргументы";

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
constexpr char kSilentSwitch[] = "/S";

// The sub-key of parameter `index` (from 0) below "Параметры": upper-case hexadecimal, at least
// three digits (000, 001, ... 00A, ... 0FE).
inline std::string ParameterSubKey(int index) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03X", static_cast<unsigned>(index));
  return std::string(kParametersSubKey) + "\\" + digits;
}

}  // namespace config
