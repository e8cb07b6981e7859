#include "SetupDatWriter.h"

#include "FileBytes.h"
#include "platform/Exceptions.h"

namespace distkit {

namespace {

// Appends fields in the file's encodings. `what` names the entry in an error message.
class SetupDatWriter {
 public:
  void Byte(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }

  void Int32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(bits >> shift));
  }

  void Zeros(std::size_t count) { bytes_.append(count, '\0'); }

  // A count byte for a list of `size` entries.
  void Count(std::size_t size, const std::string& what) {
    if (size > kMaxCount)
      throw platform::Exception(what + " has " + std::to_string(size) + " entries, at most " +
                                std::to_string(kMaxCount) + " fit");
    Byte(static_cast<std::uint8_t>(size));
  }

  // A counted string: the length byte and exactly that many characters.
  void String(const std::string& text, const std::string& what) {
    CheckFits(text, kMaxStringLength, what);
    Byte(static_cast<std::uint8_t>(text.size()));
    bytes_ += text;
  }

  // A fixed field of 1 + capacity bytes: the length byte, the text, zeros up to the capacity.
  void FixedString(const std::string& text, std::size_t capacity, const std::string& what) {
    CheckFits(text, capacity, what);
    Byte(static_cast<std::uint8_t>(text.size()));
    bytes_ += text;
    Zeros(capacity - text.size());
  }

  std::string Take() { return std::move(bytes_); }

 private:
  static void CheckFits(const std::string& text, std::size_t capacity, const std::string& what) {
    if (text.size() > capacity)
      throw platform::Exception(what + " is " + std::to_string(text.size()) +
                                " characters long, at most " + std::to_string(capacity) + " fit");
  }

  std::string bytes_;
};

std::string Numbered(const char* kind, std::size_t index) {
  return std::string(kind) + " " + std::to_string(index + 1);
}

void WriteComponents(SetupDatWriter& out, const std::vector<Component>& components) {
  if (components.size() > kMaxComponents)
    throw platform::Exception("there are " + std::to_string(components.size()) +
                              " components, at most " + std::to_string(kMaxComponents) +
                              " are supported");
  out.Byte(static_cast<std::uint8_t>(components.size()));
  for (std::size_t i = 0; i < components.size(); ++i) {
    const Component& component = components[i];
    const std::string what = Numbered("component", i);
    out.FixedString(component.Name, kComponentNameCapacity, what + " name");      // 0..40
    out.Byte(component.Checked);                                                  // 41
    out.Zeros(2);                                                                 // 42..43
    out.Int32(component.Size);                                                    // 44..47
    out.FixedString(component.Archive, kArchiveNameCapacity, what + " archive");  // 48..56
    out.Zeros(3);                                                                 // 57..59
  }
}

void WriteValues(SetupDatWriter& out, const std::vector<ValueEntry>& values) {
  out.Count(values.size(), "the values section");
  for (std::size_t i = 0; i < values.size(); ++i) {
    const ValueEntry& entry = values[i];
    const std::string what = Numbered("value", i);
    out.Byte(entry.Type);
    out.String(entry.Name, what + " name");
    switch (entry.Type) {
      case kValueString:
        out.String(entry.Text, what);
        break;
      case kValueInt:
        out.Int32(entry.Number);
        break;
      case kValueFlag:
        if (entry.Number < 0 || entry.Number > 255)
          throw platform::Exception(what + " is a flag of " + std::to_string(entry.Number) +
                                    ", a flag is a byte 0..255");
        out.Byte(static_cast<std::uint8_t>(entry.Number));
        break;
      default:
        break;  // an unknown type is a name only
    }
  }
}

void WriteHead(SetupDatWriter& out, const BlockHead& head, const std::string& what) {
  out.String(head.Default, what + " head");
  out.String(head.Title, what + " title");
  out.String(head.Image, what + " image");
}

void WriteParamTexts(SetupDatWriter& out, const ParamTexts& texts, const std::string& what) {
  out.String(texts.Default, what);
  out.String(texts.Value, what);
  out.String(texts.Values, what);
  out.String(texts.Minimum, what);
  out.String(texts.Maximum, what);
}

void WritePortGroup(SetupDatWriter& out, const PortGroup& group, const std::string& what) {
  out.Byte(group.Count);
  if (group.Count == 0) return;
  out.String(group.Type, what);
  out.String(group.Side, what);
  out.String(group.Choice, what);
}

void WriteShortBlocks(SetupDatWriter& out, const std::vector<ShortBlock>& blocks) {
  out.Count(blocks.size(), "the short block section");
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const ShortBlock& block = blocks[i];
    const std::string what = Numbered("short block", i);
    out.String(block.Name, what + " name");
    WriteHead(out, block.Head, what);
    out.Count(block.Parameters.size(), what + " parameters");
    for (std::size_t j = 0; j < block.Parameters.size(); ++j)
      WriteParamTexts(out, block.Parameters[j], what + " " + Numbered("parameter", j));
  }
}

void WriteFullBlocks(SetupDatWriter& out, const std::vector<FullBlock>& blocks) {
  out.Count(blocks.size(), "the full block section");
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const FullBlock& block = blocks[i];
    const std::string what = Numbered("full block", i);
    out.String(block.Name, what + " name");
    WriteHead(out, block.Head, what);
    out.Int32(block.Index);
    out.Int32(block.Type);
    out.String(block.HelpFile, what + " help file");
    out.Int32(block.HelpIndex);
    out.Byte(block.Structure);
    out.String(block.Module, what + " module");
    out.String(block.Function, what + " function");
    out.String(block.Restart, what + " restart");
    out.String(block.EditFunction, what + " edit function");
    out.String(block.Editor, what + " editor");
    WritePortGroup(out, block.Inputs, what + " inputs");
    WritePortGroup(out, block.Outputs, what + " outputs");
    out.Count(block.Parameters.size(), what + " parameters");
    for (std::size_t j = 0; j < block.Parameters.size(); ++j) {
      const FullParameter& parameter = block.Parameters[j];
      WriteParamTexts(out, parameter.Texts, what + " " + Numbered("parameter", j));
      out.Int32(parameter.Type);
      out.Int32(parameter.Size);
      out.Int32(parameter.Action);
    }
  }
}

void WriteSettings(SetupDatWriter& out, const Settings& settings) {
  WriteValues(out, settings.Values);

  out.Count(settings.PortTypes.size(), "the port types section");
  for (std::size_t i = 0; i < settings.PortTypes.size(); ++i) {
    out.String(settings.PortTypes[i].Name, Numbered("port type", i));
    out.Int32(settings.PortTypes[i].Value);
  }

  out.String(settings.Palette.Default, "the palette default");
  out.Count(settings.Palette.Entries.size(), "the palette section");
  for (std::size_t i = 0; i < settings.Palette.Entries.size(); ++i) {
    out.String(settings.Palette.Entries[i].Name, Numbered("palette entry", i) + " name");
    out.String(settings.Palette.Entries[i].Value, Numbered("palette entry", i));
  }

  WriteShortBlocks(out, settings.ShortBlocks);
  WriteFullBlocks(out, settings.FullBlocks);

  out.Count(settings.Libraries.size(), "the library list");
  for (std::size_t i = 0; i < settings.Libraries.size(); ++i)
    out.String(settings.Libraries[i], Numbered("library", i));

  out.Count(settings.HelpFiles.size(), "the help files section");
  for (std::size_t i = 0; i < settings.HelpFiles.size(); ++i) {
    out.String(settings.HelpFiles[i].File, Numbered("help file", i));
    out.String(settings.HelpFiles[i].Name, Numbered("help file", i) + " name");
  }
}

}  // namespace

std::string WriteSetupDat(const SetupData& data) {
  SetupDatWriter out;
  out.Int32(data.Modification);
  WriteComponents(out, data.Components);
  WriteSettings(out, data.Settings);
  return out.Take();
}

void SaveSetupDat(const SetupData& data, const std::filesystem::path& file) {
  WriteFileBytes(file, WriteSetupDat(data));
}

}  // namespace distkit
