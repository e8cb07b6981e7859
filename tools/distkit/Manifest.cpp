#include "Manifest.h"

#include <toml++/toml.h>

#include <cstdint>
#include <set>
#include <vector>

#include "DistText.h"
#include "FileBytes.h"
#include "TextGuard.h"

namespace distkit {

namespace {

std::size_t LineOf(const toml::node& node) { return node.source().begin.line; }

// Reads the keys of one TOML table, checking each against the schema; keys that nothing asked
// for are reported by Finish(), so that a misspelt key is not silently ignored.
class TableReader {
 public:
  TableReader(const toml::table& table, const std::string& sourceName)
      : table_(table), sourceName_(sourceName) {}

  [[noreturn]] void Fail(std::size_t line, const std::string& message) const {
    throw EManifestError(sourceName_, line, message);
  }
  [[noreturn]] void Fail(const std::string& message) const { Fail(LineOf(table_), message); }

  std::size_t Line() const { return LineOf(table_); }

  // A reader for a table nested in this one (same manifest).
  TableReader Child(const toml::table& table) const { return TableReader(table, sourceName_); }

  bool Has(std::string_view key) const { return table_.contains(key); }

  const toml::node* Node(std::string_view key) {
    used_.insert(std::string(key));
    return table_.get(key);
  }

  const toml::node& RequiredNode(std::string_view key) {
    const toml::node* node = Node(key);
    if (!node) Fail("'" + std::string(key) + "' is missing");
    return *node;
  }

  // A UTF-8 text in the manifest, converted to the distribution's code page.
  std::string Text(std::string_view key, std::size_t capacity = kMaxStringLength) {
    const toml::node* node = Node(key);
    return node ? TextOf(*node, key, capacity) : std::string();
  }
  std::string RequiredText(std::string_view key, std::size_t capacity = kMaxStringLength) {
    return TextOf(RequiredNode(key), key, capacity);
  }

  std::string TextOf(const toml::node& node, std::string_view key, std::size_t capacity) const {
    const auto* utf8 = node.as_string();
    if (!utf8) Fail(LineOf(node), "'" + std::string(key) + "' must be a text");
    std::string text;
    try {
      text = DistTextFromUtf8(utf8->get());
    } catch (const ETextConversion& e) {
      Fail(LineOf(node), "'" + std::string(key) + "' " + e.Message());
    }
    const std::size_t length = DistTextLength(text);
    if (length > capacity)
      Fail(LineOf(node), "'" + std::string(key) + "' is " + std::to_string(length) +
                             " characters long, at most " + std::to_string(capacity) + " fit");
    return text;
  }

  std::int64_t IntegerOf(const toml::node& node, std::string_view key, std::int64_t minimum,
                         std::int64_t maximum) const {
    const auto* integer = node.as_integer();
    if (!integer) Fail(LineOf(node), "'" + std::string(key) + "' must be an integer");
    const std::int64_t value = integer->get();
    if (value < minimum || value > maximum)
      Fail(LineOf(node), "'" + std::string(key) + "' is " + std::to_string(value) +
                             ", it must lie in " + std::to_string(minimum) + ".." +
                             std::to_string(maximum));
    return value;
  }

  std::int32_t Int32Of(const toml::node& node, std::string_view key) const {
    return static_cast<std::int32_t>(IntegerOf(node, key, INT32_MIN, INT32_MAX));
  }

  // A byte flag: true or false, or the byte itself (0..255) to reproduce a file exactly.
  std::uint8_t FlagOf(const toml::node& node, std::string_view key) const {
    if (const auto* boolean = node.as_boolean()) return boolean->get() ? 1 : 0;
    if (!node.is_integer())
      Fail(LineOf(node), "'" + std::string(key) + "' must be true, false or 0..255");
    return static_cast<std::uint8_t>(IntegerOf(node, key, 0, 255));
  }
  std::uint8_t Flag(std::string_view key, std::uint8_t absent = 0) {
    const toml::node* node = Node(key);
    return node ? FlagOf(*node, key) : absent;
  }

  const toml::table* Table(std::string_view key) {
    const toml::node* node = Node(key);
    if (node && !node->is_table())
      Fail(LineOf(*node), "'" + std::string(key) + "' must be a table");
    return node ? node->as_table() : nullptr;
  }

  const toml::array* Array(std::string_view key) {
    const toml::node* node = Node(key);
    if (node && !node->is_array())
      Fail(LineOf(*node), "'" + std::string(key) + "' must be an array");
    return node ? node->as_array() : nullptr;
  }

  void Finish() const {
    for (auto&& [key, node] : table_)
      if (!used_.count(std::string(key.str())))
        Fail(LineOf(node), "unknown key '" + std::string(key.str()) + "'");
  }

 private:
  const toml::table& table_;
  const std::string& sourceName_;
  std::set<std::string> used_;
};

// Reads an optional array of tables (`[[key]]` or an inline array of inline tables) element by
// element, refusing more than `limit` entries at the first one too many.
template <typename Entry, typename ReadEntry>
std::vector<Entry> ReadTables(TableReader& parent, std::string_view key, std::size_t limit,
                              ReadEntry readEntry) {
  std::vector<Entry> entries;
  const toml::array* array = parent.Array(key);
  if (!array) return entries;
  for (const toml::node& node : *array) {
    const toml::table* table = node.as_table();
    if (!table) parent.Fail(LineOf(node), "each '" + std::string(key) + "' entry must be a table");
    if (entries.size() == limit)
      parent.Fail(LineOf(node),
                  "'" + std::string(key) + "' has more than " + std::to_string(limit) + " entries");
    TableReader reader = parent.Child(*table);
    entries.push_back(readEntry(reader));
    reader.Finish();
  }
  return entries;
}

// A record's fields, each under its row's key and read as its row's kind: a text, an Int32, or a
// flag (true, false or the byte). A field left out is empty or 0, unless the record requires
// every field.
template <const auto& Rows>
setupdat::FieldValues<Rows> ReadFields(TableReader& reader, bool required = false) {
  setupdat::FieldValues<Rows> values;
  for (const auto& row : Rows) {
    const std::string_view key = row.Key;
    const toml::node* node = required ? &reader.RequiredNode(key) : reader.Node(key);
    if (!node) continue;
    switch (row.Kind) {
      case setupdat::FieldKind::Text:
        values[row.Id] = reader.TextOf(*node, key, kMaxStringLength);
        break;
      case setupdat::FieldKind::Int32:
        values[row.Id] = reader.Int32Of(*node, key);
        break;
      case setupdat::FieldKind::Flag:
        values[row.Id] = std::int32_t{reader.FlagOf(*node, key)};
        break;
    }
  }
  return values;
}

template <const auto& Rows>
bool HasAny(const TableReader& reader) {
  for (const auto& row : Rows)
    if (reader.Has(row.Key)) return true;
  return false;
}

BlockHead ReadHead(TableReader& block) {
  BlockHead head;
  if (const toml::table* table = block.Table("head")) {
    TableReader reader = block.Child(*table);
    head = ReadFields<setupdat::kBlockHeadFields>(reader);
    reader.Finish();
  }
  return head;
}

ParamTexts ReadParamTexts(TableReader& parameter) {
  return ReadFields<setupdat::kParamTextFields>(parameter);
}

PortGroup ReadPortGroup(TableReader& block, std::string_view key) {
  PortGroup group;
  const toml::table* table = block.Table(key);
  if (!table) return group;
  TableReader reader = block.Child(*table);
  if (const toml::node* count = reader.Node("count"))
    group.Count = static_cast<std::uint8_t>(reader.IntegerOf(*count, "count", 0, 255));
  if (group.Count > 0)
    group.Texts = ReadFields<setupdat::kPortFields>(reader);
  else if (HasAny<setupdat::kPortFields>(reader))
    reader.Fail("a port group with count 0 has no texts");
  reader.Finish();
  return group;
}

Component ReadComponent(TableReader& reader, const std::filesystem::path& baseFolder,
                         ComponentSource& source) {
  Component component;
  component.Name = reader.RequiredText("name", kComponentNameCapacity);
  component.Checked = reader.Flag("checked", 1);
  component.Archive = reader.RequiredText("archive", kArchiveNameCapacity);
  source.Line = reader.Line();
  if (const toml::node* files = reader.Node("files")) {
    const auto* text = files->as_string();
    if (!text) reader.Fail(LineOf(*files), "'files' must be a text");
    source.Folder = baseFolder / PathFromUtf8(text->get());
  }
  if (const toml::node* size = reader.Node("size")) {
    component.Size = reader.Int32Of(*size, "size");
    source.SizeGiven = true;
  }
  if (!source.Folder && !source.SizeGiven)
    reader.Fail("a component needs 'files' to pack, or 'size' when its archive is made elsewhere");
  return component;
}

ValueEntry ReadValue(TableReader& reader) {
  ValueEntry entry;
  const toml::node& type = reader.RequiredNode("type");
  if (const auto* name = type.as_string()) {
    if (name->get() == "string")
      entry.Type = kValueString;
    else if (name->get() == "int")
      entry.Type = kValueInt;
    else if (name->get() == "flag")
      entry.Type = kValueFlag;
    else
      reader.Fail(LineOf(type),
                  "'type' must be \"string\", \"int\", \"flag\" or a type code 0..255");
  } else {
    entry.Type = static_cast<std::uint8_t>(reader.IntegerOf(type, "type", 0, 255));
  }
  entry.Name = reader.RequiredText("name");
  switch (entry.Type) {
    case kValueString:
      entry.Text = reader.RequiredText("value");
      break;
    case kValueInt:
      entry.Number = reader.Int32Of(reader.RequiredNode("value"), "value");
      break;
    case kValueFlag:
      entry.Number = reader.FlagOf(reader.RequiredNode("value"), "value");
      break;
    default:
      if (reader.Has("value"))
        reader.Fail(LineOf(*reader.Node("value")),
                    "a value of type " + std::to_string(entry.Type) + " has a name only");
  }
  return entry;
}

ShortBlock ReadShortBlock(TableReader& reader) {
  ShortBlock block;
  block.Name = reader.RequiredText("name");
  block.Head = ReadHead(reader);
  block.Parameters = ReadTables<ParamTexts>(reader, "parameters", kMaxCount, ReadParamTexts);
  return block;
}

FullParameter ReadFullParameter(TableReader& reader) {
  return {ReadParamTexts(reader), ReadFields<setupdat::kParamNumberFields>(reader)};
}

FullBlock ReadFullBlock(TableReader& reader) {
  FullBlock block;
  block.Name = reader.RequiredText("name");
  block.Head = ReadHead(reader);
  block.Fields = ReadFields<setupdat::kFullBlockFields>(reader);
  block.Inputs = ReadPortGroup(reader, "inputs");
  block.Outputs = ReadPortGroup(reader, "outputs");
  block.Parameters = ReadTables<FullParameter>(reader, "parameters", kMaxCount, ReadFullParameter);
  return block;
}

Palette ReadPalette(TableReader& root) {
  Palette palette;
  if (const toml::table* table = root.Table("palette")) {
    TableReader reader = root.Child(*table);
    palette.Default = reader.Text("default");
    palette.Entries = ReadTables<NamedText>(reader, "entries", kMaxCount, [](TableReader& entry) {
      return NamedText{entry.RequiredText("name"), entry.RequiredText("value")};
    });
    reader.Finish();
  }
  return palette;
}

std::vector<std::string> ReadLibraries(TableReader& root) {
  std::vector<std::string> libraries;
  if (const toml::array* array = root.Array("libraries")) {
    for (const toml::node& node : *array) {
      if (libraries.size() == kMaxCount)
        root.Fail(LineOf(node),
                  "'libraries' has more than " + std::to_string(kMaxCount) + " entries");
      libraries.push_back(root.TextOf(node, "libraries", kMaxStringLength));
    }
  }
  return libraries;
}

}  // namespace

Manifest ParseManifest(std::string_view text, const std::string& sourceName,
                        const std::filesystem::path& baseFolder) {
  TextGuard(text, sourceName).Check();
  toml::table root;
  try {
    root = toml::parse(text, std::string_view(sourceName));
  } catch (const toml::parse_error& e) {
    throw EManifestError(sourceName, e.source().begin.line, std::string(e.description()));
  }

  Manifest manifest;
  manifest.SourceName = sourceName;
  TableReader reader(root, sourceName);
  manifest.Data.Modification = reader.Int32Of(reader.RequiredNode("modification"), "modification");
  if (const toml::node* terms = reader.Node("terms")) {
    const auto* path = terms->as_string();
    if (!path) reader.Fail(LineOf(*terms), "'terms' must be a text");
    manifest.Terms = baseFolder / PathFromUtf8(path->get());
    manifest.TermsLine = LineOf(*terms);
  }

  Settings& settings = manifest.Data.Settings;
  settings.Libraries = ReadLibraries(reader);
  manifest.Data.Components =
      ReadTables<Component>(reader, "component", kMaxComponents, [&](TableReader& component) {
        manifest.Sources.emplace_back();
        return ReadComponent(component, baseFolder, manifest.Sources.back());
      });
  settings.Values = ReadTables<ValueEntry>(reader, "value", kMaxCount, ReadValue);
  settings.PortTypes =
      ReadTables<PortType>(reader, "port_type", kMaxCount, [](TableReader& entry) {
        PortType portType;
        portType.Name = entry.RequiredText("name");
        portType.Value = entry.Int32Of(entry.RequiredNode("value"), "value");
        return portType;
      });
  settings.Palette = ReadPalette(reader);
  settings.ShortBlocks = ReadTables<ShortBlock>(reader, "short_block", kMaxCount, ReadShortBlock);
  settings.FullBlocks = ReadTables<FullBlock>(reader, "full_block", kMaxCount, ReadFullBlock);
  settings.HelpFiles =
      ReadTables<HelpFile>(reader, "help_file", kMaxCount, [](TableReader& entry) {
        return ReadFields<setupdat::kHelpFileFields>(entry, /*required=*/true);
      });
  reader.Finish();
  return manifest;
}

Manifest ReadManifest(const std::filesystem::path& file) {
  return ParseManifest(ReadFileBytes(file), PathText(file), file.parent_path());
}

}  // namespace distkit
