#include "ManifestPrinter.h"

#include <cstdio>
#include <string>
#include <vector>

#include "DistText.h"

namespace distkit {

namespace {

// A TOML basic string: quotes, backslashes and control characters escaped.
std::string Quoted(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned char>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// `"text"` for an ANSI text of the file.
std::string Text(std::string_view text) { return Quoted(std::string(text)); }

// A field's value as TOML: a quoted text, or the number of an Int32 or a flag.
template <typename Field>
std::string Value(const setupdat::FieldRow<Field>& row, const FieldValue& value) {
  return row.Kind == setupdat::FieldKind::Text ? Text(value.Text) : std::to_string(value.Number);
}

// "key = value" for each field of a record, in the rows' order.
template <const auto& Rows>
std::vector<std::string> Assignments(const setupdat::FieldValues<Rows>& values) {
  std::vector<std::string> assignments;
  for (const auto& row : Rows)
    assignments.push_back(std::string(row.Key) + " = " + Value(row, values[row.Id]));
  return assignments;
}

// The fields of a record as the keys of an inline table: "key = value, key = value".
template <const auto& Rows>
std::string InlineFields(const setupdat::FieldValues<Rows>& values) {
  std::string text;
  for (const std::string& assignment : Assignments(values))
    text += (text.empty() ? "" : ", ") + assignment;
  return text;
}

std::string Head(const BlockHead& head) { return "{ " + InlineFields(head) + " }"; }

// The texts follow the count only when it is not 0, as in the file.
std::string PortGroup(const PortGroup& group) {
  std::string text = "{ count = " + std::to_string(group.Count);
  if (group.Count > 0) text += ", " + InlineFields(group.Texts);
  return text + " }";
}

class ManifestPrinter {
 public:
  void Line(const std::string& line) { out_ += line + "\n"; }
  void TextLine(std::string_view key, std::string_view text) {
    Line(std::string(key) + " = " + Text(text));
  }
  void IntLine(std::string_view key, std::int64_t value) {
    Line(std::string(key) + " = " + std::to_string(value));
  }
  // One line per field of a record.
  template <const auto& Rows>
  void FieldLines(const setupdat::FieldValues<Rows>& values) {
    for (const std::string& assignment : Assignments(values)) Line(assignment);
  }

  // `key = [ ... ]` with one inline table per line, or `key = []`.
  template <typename Item, typename Format>
  void InlineTables(std::string_view key, const std::vector<Item>& items, Format format) {
    if (items.empty()) return Line(std::string(key) + " = []");
    Line(std::string(key) + " = [");
    for (const Item& item : items) Line("  { " + format(item) + " },");
    Line("]");
  }

  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

void PrintHead(ManifestPrinter& out, const SetupData& data) {
  out.Line("# Made by `mkdist dump`. setup.dat does not name the folders the archives were packed");
  out.Line(
      "# from, nor the terms text: add `files = \"FOLDER\"` to a component to pack its archive,");
  out.Line("# and `terms = \"FILE\"` here to write setup.txt.");
  out.IntLine("modification", data.Modification);
  std::string libraries;
  for (const std::string& library : data.Settings.Libraries)
    libraries += (libraries.empty() ? "" : ", ") + Text(library);
  out.Line("libraries = [" + libraries + "]");
}

void PrintComponents(ManifestPrinter& out, const std::vector<Component>& components) {
  for (const Component& component : components) {
    out.Line("");
    out.Line("[[component]]");
    out.TextLine("name", component.Name);
    if (component.Checked <= 1)
      out.Line(std::string("checked = ") + (component.Checked ? "true" : "false"));
    else
      out.IntLine("checked", component.Checked);
    out.TextLine("archive", component.Archive);
    out.IntLine("size", component.Size);
  }
}

void PrintValues(ManifestPrinter& out, const std::vector<ValueEntry>& values) {
  for (const ValueEntry& entry : values) {
    out.Line("");
    out.Line("[[value]]");
    switch (entry.Type) {
      case kValueString:
        out.Line("type = \"string\"");
        break;
      case kValueInt:
        out.Line("type = \"int\"");
        break;
      case kValueFlag:
        out.Line("type = \"flag\"");
        break;
      default:
        out.IntLine("type", entry.Type);
    }
    out.TextLine("name", entry.Name);
    switch (entry.Type) {
      case kValueString:
        out.TextLine("value", entry.Text);
        break;
      case kValueInt:
      case kValueFlag:
        out.IntLine("value", entry.Number);
        break;
      default:
        break;
    }
  }
}

void PrintPortTypesAndPalette(ManifestPrinter& out, const Settings& settings) {
  for (const PortType& portType : settings.PortTypes) {
    out.Line("");
    out.Line("[[port_type]]");
    out.TextLine("name", portType.Name);
    out.IntLine("value", portType.Value);
  }
  out.Line("");
  out.Line("[palette]");
  out.TextLine("default", settings.Palette.Default);
  out.InlineTables("entries", settings.Palette.Entries, [](const NamedText& entry) {
    return "name = " + Text(entry.Name) + ", value = " + Text(entry.Value);
  });
}

void PrintShortBlocks(ManifestPrinter& out, const std::vector<ShortBlock>& blocks) {
  for (const ShortBlock& block : blocks) {
    out.Line("");
    out.Line("[[short_block]]");
    out.TextLine("name", block.Name);
    out.Line("head = " + Head(block.Head));
    out.InlineTables("parameters", block.Parameters, InlineFields<setupdat::kParamTextFields>);
  }
}

void PrintFullBlocks(ManifestPrinter& out, const std::vector<FullBlock>& blocks) {
  for (const FullBlock& block : blocks) {
    out.Line("");
    out.Line("[[full_block]]");
    out.TextLine("name", block.Name);
    out.Line("head = " + Head(block.Head));
    out.FieldLines(block.Fields);
    out.Line("inputs = " + PortGroup(block.Inputs));
    out.Line("outputs = " + PortGroup(block.Outputs));
    out.InlineTables("parameters", block.Parameters, [](const FullParameter& parameter) {
      return InlineFields(parameter.Texts) + ", " + InlineFields(parameter.Numbers);
    });
  }
}

void PrintHelpFiles(ManifestPrinter& out, const std::vector<HelpFile>& helpFiles) {
  for (const HelpFile& helpFile : helpFiles) {
    out.Line("");
    out.Line("[[help_file]]");
    out.FieldLines(helpFile);
  }
}

}  // namespace

std::string PrintManifest(const SetupData& data) {
  ManifestPrinter out;
  PrintHead(out, data);
  PrintComponents(out, data.Components);
  PrintValues(out, data.Settings.Values);
  PrintPortTypesAndPalette(out, data.Settings);
  PrintShortBlocks(out, data.Settings.ShortBlocks);
  PrintFullBlocks(out, data.Settings.FullBlocks);
  PrintHelpFiles(out, data.Settings.HelpFiles);
  return out.Take();
}

}  // namespace distkit
