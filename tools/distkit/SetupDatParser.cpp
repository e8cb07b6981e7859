#include "SetupDatParser.h"

#include "FileBytes.h"
#include "platform/Exceptions.h"

namespace distkit {

namespace {

// Reads fields in the file's encodings, checking each against the bytes that are left.
class SetupDatReader {
 public:
  explicit SetupDatReader(std::string_view bytes) : bytes_(bytes) {}

  std::uint8_t Byte(const std::string& what) {
    Need(1, what);
    return static_cast<std::uint8_t>(bytes_[pos_++]);
  }

  std::int32_t Int32(const std::string& what) {
    Need(4, what);
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
      bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return static_cast<std::int32_t>(bits);
  }

  std::string String(const std::string& what) {
    const std::size_t length = Byte(what);
    Need(length, what);
    std::string text(bytes_.substr(pos_, length));
    pos_ += length;
    return text;
  }

  // A fixed field of 1 + capacity bytes; the bytes after the text are not part of it.
  std::string FixedString(std::size_t capacity, const std::string& what) {
    const std::size_t start = pos_;
    const std::size_t length = Byte(what);
    if (length > capacity)
      throw platform::Exception("setup.dat offset " + std::to_string(start) + ": " + what +
                                " has length " + std::to_string(length) + ", its field holds " +
                                std::to_string(capacity));
    Need(capacity, what);
    std::string text(bytes_.substr(pos_, length));
    pos_ += capacity;
    return text;
  }

  void Skip(std::size_t count, const std::string& what) {
    Need(count, what);
    pos_ += count;
  }

  std::size_t Left() const { return bytes_.size() - pos_; }

 private:
  void Need(std::size_t count, const std::string& what) const {
    if (count > Left())
      throw platform::Exception("setup.dat ends at offset " + std::to_string(bytes_.size()) +
                                " inside " + what);
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
};

std::string Numbered(const char* kind, std::size_t index) {
  return std::string(kind) + " " + std::to_string(index + 1);
}

std::vector<Component> ReadComponents(SetupDatReader& in) {
  const std::size_t count = in.Byte("the component count");
  if (count > kMaxComponents)
    throw platform::Exception("setup.dat lists " + std::to_string(count) + " components, at most " +
                              std::to_string(kMaxComponents) + " are supported");
  std::vector<Component> components(count);
  for (std::size_t i = 0; i < count; ++i) {
    Component& component = components[i];
    const std::string what = Numbered("component", i);
    component.Name = in.FixedString(kComponentNameCapacity, what + " name");
    component.Checked = in.Byte(what);
    in.Skip(2, what);
    component.Size = in.Int32(what + " size");
    component.Archive = in.FixedString(kArchiveNameCapacity, what + " archive");
    in.Skip(3, what);
  }
  return components;
}

std::vector<ValueEntry> ReadValues(SetupDatReader& in) {
  std::vector<ValueEntry> values(in.Byte("the values section count"));
  for (std::size_t i = 0; i < values.size(); ++i) {
    ValueEntry& entry = values[i];
    const std::string what = Numbered("value", i);
    entry.Type = in.Byte(what + " type");
    entry.Name = in.String(what + " name");
    switch (entry.Type) {
      case kValueString:
        entry.Text = in.String(what);
        break;
      case kValueInt:
        entry.Number = in.Int32(what);
        break;
      case kValueFlag:
        entry.Number = in.Byte(what);
        break;
      default:
        break;
    }
  }
  return values;
}

BlockHead ReadHead(SetupDatReader& in, const std::string& what) {
  BlockHead head;
  head.Default = in.String(what + " head");
  head.Title = in.String(what + " title");
  head.Image = in.String(what + " image");
  return head;
}

ParamTexts ReadParamTexts(SetupDatReader& in, const std::string& what) {
  ParamTexts texts;
  texts.Default = in.String(what);
  texts.Value = in.String(what);
  texts.Values = in.String(what);
  texts.Minimum = in.String(what);
  texts.Maximum = in.String(what);
  return texts;
}

PortGroup ReadPortGroup(SetupDatReader& in, const std::string& what) {
  PortGroup group;
  group.Count = in.Byte(what);
  if (group.Count == 0) return group;
  group.Type = in.String(what);
  group.Side = in.String(what);
  group.Choice = in.String(what);
  return group;
}

std::vector<ShortBlock> ReadShortBlocks(SetupDatReader& in) {
  std::vector<ShortBlock> blocks(in.Byte("the short block section count"));
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    ShortBlock& block = blocks[i];
    const std::string what = Numbered("short block", i);
    block.Name = in.String(what + " name");
    block.Head = ReadHead(in, what);
    block.Parameters.resize(in.Byte(what + " parameter count"));
    for (std::size_t j = 0; j < block.Parameters.size(); ++j)
      block.Parameters[j] = ReadParamTexts(in, what + " " + Numbered("parameter", j));
  }
  return blocks;
}

std::vector<FullBlock> ReadFullBlocks(SetupDatReader& in) {
  std::vector<FullBlock> blocks(in.Byte("the full block section count"));
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    FullBlock& block = blocks[i];
    const std::string what = Numbered("full block", i);
    block.Name = in.String(what + " name");
    block.Head = ReadHead(in, what);
    block.Index = in.Int32(what + " index");
    block.Type = in.Int32(what + " type");
    block.HelpFile = in.String(what + " help file");
    block.HelpIndex = in.Int32(what + " help index");
    block.Structure = in.Byte(what + " structure");
    block.Module = in.String(what + " module");
    block.Function = in.String(what + " function");
    block.Restart = in.String(what + " restart");
    block.EditFunction = in.String(what + " edit function");
    block.Editor = in.String(what + " editor");
    block.Inputs = ReadPortGroup(in, what + " inputs");
    block.Outputs = ReadPortGroup(in, what + " outputs");
    block.Parameters.resize(in.Byte(what + " parameter count"));
    for (std::size_t j = 0; j < block.Parameters.size(); ++j) {
      FullParameter& parameter = block.Parameters[j];
      const std::string parameterWhat = what + " " + Numbered("parameter", j);
      parameter.Texts = ReadParamTexts(in, parameterWhat);
      parameter.Type = in.Int32(parameterWhat + " type");
      parameter.Size = in.Int32(parameterWhat + " size");
      parameter.Action = in.Int32(parameterWhat + " action");
    }
  }
  return blocks;
}

Settings ReadSettings(SetupDatReader& in) {
  Settings settings;
  settings.Values = ReadValues(in);

  settings.PortTypes.resize(in.Byte("the port types section count"));
  for (std::size_t i = 0; i < settings.PortTypes.size(); ++i) {
    settings.PortTypes[i].Name = in.String(Numbered("port type", i));
    settings.PortTypes[i].Value = in.Int32(Numbered("port type", i));
  }

  settings.Palette.Default = in.String("the palette default");
  settings.Palette.Entries.resize(in.Byte("the palette section count"));
  for (std::size_t i = 0; i < settings.Palette.Entries.size(); ++i) {
    settings.Palette.Entries[i].Name = in.String(Numbered("palette entry", i));
    settings.Palette.Entries[i].Value = in.String(Numbered("palette entry", i));
  }

  settings.ShortBlocks = ReadShortBlocks(in);
  settings.FullBlocks = ReadFullBlocks(in);

  settings.Libraries.resize(in.Byte("the library list count"));
  for (std::size_t i = 0; i < settings.Libraries.size(); ++i)
    settings.Libraries[i] = in.String(Numbered("library", i));

  settings.HelpFiles.resize(in.Byte("the help files section count"));
  for (std::size_t i = 0; i < settings.HelpFiles.size(); ++i) {
    settings.HelpFiles[i].File = in.String(Numbered("help file", i));
    settings.HelpFiles[i].Name = in.String(Numbered("help file", i));
  }
  return settings;
}

}  // namespace

ParsedSetupDat ParseSetupDat(std::string_view bytes) {
  SetupDatReader in(bytes);
  ParsedSetupDat parsed;
  parsed.Data.Modification = in.Int32("the version number");
  parsed.Data.Components = ReadComponents(in);
  parsed.Data.Settings = ReadSettings(in);
  parsed.TrailingBytes = in.Left();
  return parsed;
}

ParsedSetupDat LoadSetupDat(const std::filesystem::path& file) {
  return ParseSetupDat(ReadFileBytes(file));
}

}  // namespace distkit
