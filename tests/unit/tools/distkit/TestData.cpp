#include "TestData.h"

#include <climits>

#include "support/Bytes.h"

namespace distkit::test {

using namespace std::string_literals;

SetupData RichSetupData() {
  SetupData data;
  data.Modification = -30001;
  data.Components = {
      {"Программа ЛИРК", 1, 123456, "lirk"},
      {test_support::Repeated("Ж", 40), 2, INT32_MAX, "12345678"},
      {"", 0, -1, ""},
      {"Документация \"в кавычках\" и \\ обратная ч", 255, 0, "doc"},  // exactly the capacity
  };

  Settings& s = data.Settings;
  s.Values = {
      {kValueString, "Язык", "Русский", 0},
      {kValueInt, "Минимум", "", INT32_MIN},
      {kValueFlag, "Флаг", "", 0x81},
      {7, "Неизвестный тип", "", 0},
      {255, "", "", 0},
      {kValueString, "Пустое", "", 0},
      {kValueString, "Управляющие", "строка 1\nстрока 2\r\t\x01\x7F\0конец"s, 0},
  };
  s.PortTypes = {{"Сигнал", 1}, {"Максимум", INT32_MAX}};
  s.Palette.Default = "Основная;";
  s.Palette.Entries = {{"Основная", "Сумматор;"}, {std::string(255, 'x'), ""}};
  s.ShortBlocks = {
      {"Сумматор", {"Сумматор", "Сумматор сигналов", "BMP\\summ.bmp"}, {{"1", "2", "3", "4", "5"}}},
      {"Пустой", {}, {}},
  };
  FullBlock integrator;
  integrator.Name = "Интегратор";
  integrator.Head = {"Интегратор", "Интегрирующее звено", "integr.bmp"};
  integrator.Fields[BlockField::Index] = 1;
  integrator.Fields[BlockField::Type] = -2;
  integrator.Fields[BlockField::HelpFile] = "lirk.hlp";
  integrator.Fields[BlockField::HelpIndex] = 10;
  integrator.Fields[BlockField::Structure] = 2;
  integrator.Fields[BlockField::Module] = "blocks.dll";
  integrator.Fields[BlockField::Function] = "Integrator";
  integrator.Fields[BlockField::Restart] = "Reset";
  integrator.Fields[BlockField::EditFunction] = "Edit";
  integrator.Fields[BlockField::Editor] = "Редактор";
  integrator.Inputs = {2, {"1 1 ", "0 0 ", "0"}};
  integrator.Outputs = {0, {}};
  for (int j = 0; j < 11; ++j)
    integrator.Parameters.push_back(
        {{"П" + std::to_string(j), "v", "vs", "min", "max"}, {j, -j, INT32_MIN}});
  FullBlock bare;
  bare.Name = "Голый";
  bare.Outputs = {255, {}};
  s.FullBlocks = {integrator, bare};
  s.Libraries = {"blocks.dll", "Библиотека сигналов.dll", "undefined \xC2\x98 byte"};
  s.HelpFiles = {{"manual.doc", "Руководство"}, {"", ""}};
  return data;
}

}  // namespace distkit::test
