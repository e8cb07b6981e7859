#pragma once
// Where the fields of setup.dat's blocks, port groups and parameters land below a block's key in
// the registry, and the GetLibInfo query a block library answers each of them with; the same for
// the functions a library registers. The rows are keyed by the fields of setupdat/FieldTables.h
// and looked up by them, so the order of a record's fields stays that table's; only a port
// group's texts are asked in an order of the library protocol's own. Names are UTF-8.

#include <cstddef>
#include <optional>
#include <stdexcept>

#include "config/BlockLibrary.h"
#include "config/RegistryNames.h"
#include "setupdat/FieldTables.h"

namespace config {

// The fields are setup.dat's, by setupdat's names.
using setupdat::BlockField;
using setupdat::ParamField;
using setupdat::PortField;

// A field of a block's key: its value name, and the query a block library answers it with (none:
// the field is the module's own file name).
struct BlockRegistryRow {
  BlockField Id;
  const char* Value;
  std::optional<LibInfoQuery> Query;
};

inline constexpr BlockRegistryRow kBlockRegistry[] = {
    {BlockField::Default, kDefaultValue, LibInfoQuery::BlockDefault},
    {BlockField::Title, "Заголовок", LibInfoQuery::BlockTitle},
    {BlockField::Image, "Изображение", LibInfoQuery::BlockImage},
    {BlockField::Index, "Индекс", LibInfoQuery::BlockIndex},
    {BlockField::Type, "Тип", LibInfoQuery::BlockType},
    {BlockField::HelpFile, "Файл справки", LibInfoQuery::BlockHelpFile},
    {BlockField::HelpIndex, "Индекс справки", LibInfoQuery::BlockHelpIndex},
    {BlockField::Structure, "Структура", LibInfoQuery::BlockStructure},
    {BlockField::Module, kModuleValue, std::nullopt},
    {BlockField::Function, "Функция", LibInfoQuery::BlockFunction},
    {BlockField::Restart, "Рестарт", LibInfoQuery::BlockRestart},
    {BlockField::EditFunction, "Функция редактирования", LibInfoQuery::BlockEditFunction},
    {BlockField::Editor, "Редактор", LibInfoQuery::BlockEditor},
};

// A text of a port key ("Вход", "Выход"; its default value is the port count as text), with the
// queries for the inputs and for the outputs. The rows stand in the order a library is asked.
struct PortRegistryRow {
  PortField Id;
  const char* Value;
  LibInfoQuery InputQuery;
  LibInfoQuery OutputQuery;
};

inline constexpr PortRegistryRow kPortRegistry[] = {
    {PortField::Side, "Сторона", LibInfoQuery::InputSide, LibInfoQuery::OutputSide},
    {PortField::Type, "Тип", LibInfoQuery::InputType, LibInfoQuery::OutputType},
    {PortField::Choice, "Выбор", LibInfoQuery::InputChoice, LibInfoQuery::OutputChoice},
};

// A field of a parameter's key. A library answers every field with a text; a number's text is
// read as an integer, and where EmptyIsZero an empty text is 0.
struct ParamRegistryRow {
  ParamField Id;
  const char* Value;
  LibInfoQuery Query;
  bool EmptyIsZero = false;
};

inline constexpr ParamRegistryRow kParamRegistry[] = {
    {ParamField::Default, kDefaultValue, LibInfoQuery::ParamDefault},
    {ParamField::Value, "Значение", LibInfoQuery::ParamValue},
    {ParamField::Values, "Значения", LibInfoQuery::ParamValues},
    {ParamField::Minimum, "Минимум", LibInfoQuery::ParamMinimum},
    {ParamField::Maximum, "Максимум", LibInfoQuery::ParamMaximum},
    {ParamField::Type, "Тип", LibInfoQuery::ParamType},
    {ParamField::Size, "Размер", LibInfoQuery::ParamSize, /*EmptyIsZero=*/true},
    {ParamField::Action, "Действие", LibInfoQuery::ParamAction},
};

// The fields of a function's key (below "Функции", named by the function), which only block
// libraries give, in the order they are asked and written.
enum class FunctionField { Text, Arguments, Module };

struct FunctionRegistryRow {
  FunctionField Id;
  setupdat::FieldKind Kind;
  const char* Value;
  std::optional<LibInfoQuery> Query;  // none: the module's own file name
};

inline constexpr FunctionRegistryRow kFunctionRegistry[] = {
    {FunctionField::Text, setupdat::FieldKind::Text, kDefaultValue, LibInfoQuery::FunctionText},
    {FunctionField::Arguments, setupdat::FieldKind::Int32, "Аргументы",
     LibInfoQuery::FunctionArguments},
    {FunctionField::Module, setupdat::FieldKind::Text, kModuleValue, std::nullopt},
};

// The row of `field` among `rows`; a field without one is a fault of the program (a compile
// error where the field is a constant).
template <typename Row, std::size_t N, typename Field>
constexpr const Row& RegistryRowOf(const Row (&rows)[N], Field field) {
  for (const Row& row : rows)
    if (row.Id == field) return row;
  throw std::logic_error("a field without a registry row");
}

// Whether every field of setupdat's `fields` has a row among `rows`.
template <typename Row, std::size_t N, typename Field, std::size_t M>
constexpr bool CoversAll(const Row (&rows)[N], const setupdat::FieldRow<Field> (&fields)[M]) {
  for (const auto& field : fields) {
    bool found = false;
    for (const Row& row : rows) found = found || row.Id == field.Id;
    if (!found) return false;
  }
  return true;
}

static_assert(CoversAll(kBlockRegistry, setupdat::kBlockHeadFields) &&
              CoversAll(kBlockRegistry, setupdat::kFullBlockFields));
static_assert(CoversAll(kPortRegistry, setupdat::kPortFields));
static_assert(CoversAll(kParamRegistry, setupdat::kParamTextFields) &&
              CoversAll(kParamRegistry, setupdat::kParamNumberFields));

}  // namespace config
