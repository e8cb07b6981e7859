#include "config/InstallLibraries.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "config/BlockRegistryWriter.h"
#include "config/IntegerText.h"
#include "config/Numbering.h"
#include "config/RegistryFields.h"
#include "config/RegistryKeys.h"
#include "config/RegistryNames.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/WinPath.h"

namespace config {

namespace {

using Query = LibInfoQuery;
using setupdat::Ports;

// The longest name the module-name buffer of 255 bytes holds with its terminator.
constexpr std::size_t kMaxModuleName = kLibInfoTextSize - 1;

// One loaded module, and the Int32 cells whose addresses go with its queries.
struct ModuleQueries {
  BlockLibrary& Library;
  std::int32_t LibraryCounter;  // k: the module's number in the list, from 1
  std::int32_t Count = 0;
  std::int32_t Value = 0;
  std::int32_t Item = 0;       // block number i, later function number f (from 1)
  std::int32_t Parameter = 0;  // parameter number j (from 1); the function's argument count

  // A text answer, in 1251 from the module. The buffer is cleared before each query and at most
  // 254 characters are taken back, so a module that leaves out the terminator cannot make the
  // reader run past the buffer.
  std::string Text(Query query, std::int32_t* index, std::int32_t* value) {
    char text[kLibInfoTextSize];
    std::memset(text, 0, sizeof text);
    Library.GetLibInfo(query, index, value, text);
    return platform::AnsiToUtf8(std::string_view(text, strnlen(text, kLibInfoTextSize - 1)));
  }
  // A query whose answer is an integer, which the module puts into one of the cells: the count
  // cell (passed as Index) for counts, the value cell for block numbers, the parameter cell for
  // a function's argument count.
  void Ask(Query query, std::int32_t* index, std::int32_t* value) {
    char text[kLibInfoTextSize] = {};
    Library.GetLibInfo(query, index, value, text);
  }

  // Queries about block i: answers in the value cell, parameter j in the parameter cell.
  std::string BlockText(Query query) { return Text(query, &Item, &Value); }
  std::int32_t BlockNumber(Query query) {
    Ask(query, &Item, &Value);
    return Value;
  }
  std::string ParamText(Query query) { return Text(query, &Item, &Parameter); }
};

std::string Repeated(const char* piece, std::int64_t times) {
  std::string text;
  for (std::int64_t i = 0; i < times; ++i) text += piece;
  return text;
}

// A block's field, asked by its row's query: a text, or an integer in the value cell. Of a flag
// only 1 means set. The field without a query is the module's own name.
void AnswerField(BlockRegistryWriter& out, ModuleQueries& module,
                 const setupdat::FieldRow<BlockField>& field, const std::string& moduleName) {
  const std::optional<Query> query = RegistryRowOf(kBlockRegistry, field.Id).Query;
  if (!query) return out.Text(field.Id, moduleName);
  switch (field.Kind) {
    case setupdat::FieldKind::Text: return out.Text(field.Id, module.BlockText(*query));
    case setupdat::FieldKind::Int32: return out.Number(field.Id, module.BlockNumber(*query));
    case setupdat::FieldKind::Flag:
      return out.Flag(field.Id, module.BlockNumber(*query) == 1 ? 1 : 0);
  }
}

// The port rule: a count n > 0 is followed by the module's three texts, a negative one declares
// -n ports with default settings (inputs on side 0, outputs on side 1), 0 is the count alone.
void WritePorts(BlockRegistryWriter& out, ModuleQueries& module, Ports ports) {
  const bool inputs = ports == Ports::Inputs;
  out.BeginPorts(ports);
  const std::int64_t n = module.BlockNumber(inputs ? Query::InputCount : Query::OutputCount);
  if (n >= 0) {
    out.PortCount(n);
    if (n > 0) {
      for (const PortRegistryRow& row : kPortRegistry)
        out.PortText(row.Id, module.BlockText(inputs ? row.InputQuery : row.OutputQuery));
    }
  } else {
    out.PortCount(-n);
    out.PortText(PortField::Choice, "0");
    out.PortText(PortField::Type, Repeated("0 ", -n));
    out.PortText(PortField::Side, Repeated(inputs ? "0 " : "1 ", -n));
  }
  out.EndPorts();
}

// A parameter's field, asked for as a text; a number's text is read as an integer.
void AnswerParameterField(BlockRegistryWriter& out, ModuleQueries& module,
                          const setupdat::FieldRow<ParamField>& field) {
  const ParamRegistryRow& row = RegistryRowOf(kParamRegistry, field.Id);
  const std::string text = module.ParamText(row.Query);
  if (field.Kind == setupdat::FieldKind::Text) return out.ParamText(field.Id, text);
  out.ParamNumber(field.Id, text.empty() && row.EmptyIsZero ? 0 : StrToInt(text));
}

// Block i (module.Item), named `name`, through the writer the settings phase writes setup.dat's
// blocks with: the module is asked for every field of a full block.
void WriteBlock(BlockRegistryWriter& out, ModuleQueries& module, const std::string& name,
                const std::string& moduleName) {
  out.BeginBlock(name);
  for (const auto& field : setupdat::kBlockHeadFields) AnswerField(out, module, field, moduleName);
  for (const auto& field : setupdat::kFullBlockFields) AnswerField(out, module, field, moduleName);
  out.EndFields();
  WritePorts(out, module, Ports::Inputs);
  WritePorts(out, module, Ports::Outputs);

  out.BeginParameters();
  const std::int32_t parameters = module.BlockNumber(Query::ParameterCount);
  ForEachNumber(1, parameters, [&](std::int32_t j) {
    module.Parameter = j;
    out.BeginParameter(j - 1);
    for (const auto& field : setupdat::kParamTextFields) AnswerParameterField(out, module, field);
    for (const auto& field : setupdat::kParamNumberFields) AnswerParameterField(out, module, field);
    out.EndParameter();
  });
}

// The module's functions, each a key below the functions' key named by the function. Returns
// the count the module answered.
std::int32_t WriteFunctions(platform::TRegistry& registry, ModuleQueries& module,
                            const std::string& moduleName) {
  module.Ask(Query::FunctionCount, &module.Count, &module.Parameter);
  const std::int32_t functions = module.Count;
  ForEachNumber(1, functions, [&](std::int32_t f) {
    module.Item = f;
    const std::string name = module.Text(Query::FunctionName, &module.Item, &module.Parameter);
    OpenCreating(registry, kFunctionsKey + "\\" + name);
    for (const FunctionRegistryRow& row : kFunctionRegistry) {
      if (!row.Query) {
        registry.WriteString(row.Value, moduleName);
      } else if (row.Kind == setupdat::FieldKind::Text) {
        registry.WriteString(row.Value, module.Text(*row.Query, &module.Item, &module.Parameter));
      } else {  // the answer comes in the parameter cell
        module.Ask(*row.Query, &module.Item, &module.Parameter);
        registry.WriteInteger(row.Value, module.Parameter);
      }
    }
  });
  return functions;
}

// The module name as the 255-byte name buffer holds it: up to the first zero byte.
std::string ModuleName(const std::string& listedName) {
  const std::string name = listedName.substr(0, listedName.find('\0'));
  if (name.size() > kMaxModuleName)
    throw platform::Exception("Имя библиотеки блоков длиннее " + std::to_string(kMaxModuleName) +
                              " символов: '" + name + "'.");
  return name;
}

// What the installation wrote as the module's file, when it wrote it.
const WrittenFile* WrittenAs(const LibraryTarget& target, const std::string& moduleName) {
  if (!target.Written) return nullptr;
  const auto found = target.Written->find(WrittenFileKey(target.BinFolder + "\\" + moduleName));
  return found == target.Written->end() ? nullptr : &found->second;
}

}  // namespace

std::string WrittenFileKey(const std::string& fullName) {
  std::string key = fullName;
  for (char& c : key)
    if (c == '/') c = '\\';
  return platform::LowerCaseLatin(platform::CollapseBackslashes(key));
}

void InstallLibrary(LibraryTarget& target, int number, int count, const std::string& listedName) {
  platform::TRegistry& registry = target.Registry;
  const std::string moduleName = ModuleName(listedName);
  std::int32_t blocks = 0;
  std::int32_t functions = 0;
  {
    const std::unique_ptr<BlockLibrary> library =
        target.Loader.Load(target.BinFolder, moduleName, WrittenAs(target, moduleName));
    ModuleQueries module{*library, number};

    // The palette: its name joins the palette key's default value unless it is there already;
    // the module's block names are appended to the value of that name.
    const std::string palette = module.Text(Query::PaletteName, &module.Count, &module.Value);
    OpenCreating(registry, kPaletteKey);
    const std::string palettes = registry.ReadString(kDefaultValue);
    if (palette.empty() || palettes.find(palette) == std::string::npos)
      registry.WriteString(kDefaultValue, palettes + palette + ";");
    std::string paletteList = registry.ReadString(palette);
    registry.CloseKey();

    module.Ask(Query::BlockCount, &module.Count, &module.Value);
    blocks = module.Count;
    BlockRegistryWriter blockWriter(registry);
    ForEachNumber(1, blocks, [&](std::int32_t i) {
      module.Item = i;
      const std::string block = module.Text(Query::BlockName, &module.Item, &module.LibraryCounter);
      paletteList += block + ";";
      WriteBlock(blockWriter, module, block, moduleName);
    });

    OpenCreating(registry, kPaletteKey);
    registry.WriteString(palette, paletteList);
    registry.CloseKey();

    functions = WriteFunctions(registry, module, moduleName);
  }  // the module is unloaded here
  target.View.LibraryRegistered(moduleName, blocks, functions);
  // In 64 bits: the product of a module's number and 100 leaves the Int32 range from 21474837 on.
  target.View.ShowTotalPercent(static_cast<int>(std::int64_t{number} * 100 / count));
}

}  // namespace config
