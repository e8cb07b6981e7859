#pragma once
// The in-memory model of a distribution's setup.dat: the head (version number and component
// table) and the seven settings sections, in file order. Texts are ANSI bytes (Windows-1251 for
// the package's Russian texts), exactly as they stand in the file.
//
// The file, front to back (integers little-endian, no gaps):
//   Int32 modification
//   Byte N (at most 10), then N component records of 60 bytes:
//     0  string[40]  name (length byte, 40 character bytes)     41  Byte checked
//     42 2 bytes     unused                                     44  Int32 size
//     48 string[8]   archive (length byte, 8 character bytes)   57  3 bytes unused
//   1 values       Byte count; count x { Byte type; String name; String | Int32 | Flag | nothing }
//   2 port types   Byte count; count x { String name; Int32 value }
//   3 palette      String default; Byte count; count x { String name; String value }
//   4 short blocks Byte count; count x { String name; head; Byte p; p x parameter texts }
//   5 full blocks  Byte count; count x full block (see FullBlock)
//   6 libraries    Byte count; count x String
//   7 help files   Byte count; count x { String file; String name }
// A String is a length Byte L and L characters; head is 3 Strings; parameter texts are 5
// Strings; a port group is a Byte n followed by 3 Strings only when n > 0.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace distkit {

constexpr std::size_t kMaxComponents = 10;
constexpr std::size_t kComponentRecordSize = 60;
constexpr std::size_t kComponentNameCapacity = 40;
constexpr std::size_t kArchiveNameCapacity = 8;
constexpr std::size_t kMaxStringLength = 255;  // a counted string's length byte
constexpr std::size_t kMaxCount = 255;         // every count of the settings sections is a Byte

// Value type codes of the values section; any other code is an entry with a name only.
constexpr std::uint8_t kValueString = 0;
constexpr std::uint8_t kValueInt = 1;
constexpr std::uint8_t kValueFlag = 2;

struct Component {
  std::string Name;          // at most 40 characters
  std::uint8_t Checked = 1;  // 0 = not checked; any other value = checked
  std::int32_t Size = 0;     // bytes the component needs on disk
  std::string Archive;       // archive base name, at most 8 characters

  bool operator==(const Component&) const = default;
};

struct ValueEntry {
  std::uint8_t Type = kValueString;
  std::string Name;
  std::string Text;         // the value of a kValueString entry
  std::int32_t Number = 0;  // the value of a kValueInt entry, or the byte of a kValueFlag entry

  bool operator==(const ValueEntry&) const = default;
};

struct PortType {
  std::string Name;
  std::int32_t Value = 0;

  bool operator==(const PortType&) const = default;
};

struct NamedText {
  std::string Name;
  std::string Value;

  bool operator==(const NamedText&) const = default;
};

struct Palette {
  std::string Default;
  std::vector<NamedText> Entries;

  bool operator==(const Palette&) const = default;
};

struct BlockHead {
  std::string Default;
  std::string Title;
  std::string Image;

  bool operator==(const BlockHead&) const = default;
};

struct ParamTexts {
  std::string Default;
  std::string Value;
  std::string Values;
  std::string Minimum;
  std::string Maximum;

  bool operator==(const ParamTexts&) const = default;
};

struct ShortBlock {
  std::string Name;
  BlockHead Head;
  std::vector<ParamTexts> Parameters;

  bool operator==(const ShortBlock&) const = default;
};

// A port group: the count, and the three texts that follow it in the file only when count > 0.
struct PortGroup {
  std::uint8_t Count = 0;
  std::string Type;
  std::string Side;
  std::string Choice;

  bool operator==(const PortGroup&) const = default;
};

struct FullParameter {
  ParamTexts Texts;
  std::int32_t Type = 0;
  std::int32_t Size = 0;
  std::int32_t Action = 0;

  bool operator==(const FullParameter&) const = default;
};

struct FullBlock {
  std::string Name;
  BlockHead Head;
  std::int32_t Index = 0;
  std::int32_t Type = 0;
  std::string HelpFile;
  std::int32_t HelpIndex = 0;
  std::uint8_t Structure = 0;  // a Flag byte
  std::string Module;
  std::string Function;
  std::string Restart;
  std::string EditFunction;
  std::string Editor;
  PortGroup Inputs;
  PortGroup Outputs;
  std::vector<FullParameter> Parameters;

  bool operator==(const FullBlock&) const = default;
};

struct HelpFile {
  std::string File;
  std::string Name;

  bool operator==(const HelpFile&) const = default;
};

struct Settings {
  std::vector<ValueEntry> Values;
  std::vector<PortType> PortTypes;
  distkit::Palette Palette;
  std::vector<ShortBlock> ShortBlocks;
  std::vector<FullBlock> FullBlocks;
  std::vector<std::string> Libraries;
  std::vector<HelpFile> HelpFiles;

  bool operator==(const Settings&) const = default;
};

struct SetupData {
  std::int32_t Modification = 0;
  std::vector<Component> Components;
  distkit::Settings Settings;

  bool operator==(const SetupData&) const = default;
};

}  // namespace distkit
