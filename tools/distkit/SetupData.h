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
//   5 full blocks  Byte count; count x full block (see TFullBlock)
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
enum TValueType : std::uint8_t { vtString = 0, vtInt = 1, vtFlag = 2 };

struct TComponent {
  std::string Name;          // at most 40 characters
  std::uint8_t Checked = 1;  // 0 = not checked; any other value = checked
  std::int32_t Size = 0;     // bytes the component needs on disk
  std::string Archive;       // archive base name, at most 8 characters

  bool operator==(const TComponent&) const = default;
};

struct TValueEntry {
  std::uint8_t Type = vtString;
  std::string Name;
  std::string Text;         // the value of a vtString entry
  std::int32_t Number = 0;  // the value of a vtInt entry, or the byte of a vtFlag entry

  bool operator==(const TValueEntry&) const = default;
};

struct TPortType {
  std::string Name;
  std::int32_t Value = 0;

  bool operator==(const TPortType&) const = default;
};

struct TNamedText {
  std::string Name;
  std::string Value;

  bool operator==(const TNamedText&) const = default;
};

struct TPalette {
  std::string Default;
  std::vector<TNamedText> Entries;

  bool operator==(const TPalette&) const = default;
};

struct TBlockHead {
  std::string Default;
  std::string Title;
  std::string Image;

  bool operator==(const TBlockHead&) const = default;
};

struct TParamTexts {
  std::string Default;
  std::string Value;
  std::string Values;
  std::string Minimum;
  std::string Maximum;

  bool operator==(const TParamTexts&) const = default;
};

struct TShortBlock {
  std::string Name;
  TBlockHead Head;
  std::vector<TParamTexts> Parameters;

  bool operator==(const TShortBlock&) const = default;
};

// A port group: the count, and the three texts that follow it in the file only when count > 0.
struct TPortGroup {
  std::uint8_t Count = 0;
  std::string Type;
  std::string Side;
  std::string Choice;

  bool operator==(const TPortGroup&) const = default;
};

struct TFullParameter {
  TParamTexts Texts;
  std::int32_t Type = 0;
  std::int32_t Size = 0;
  std::int32_t Action = 0;

  bool operator==(const TFullParameter&) const = default;
};

struct TFullBlock {
  std::string Name;
  TBlockHead Head;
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
  TPortGroup Inputs;
  TPortGroup Outputs;
  std::vector<TFullParameter> Parameters;

  bool operator==(const TFullBlock&) const = default;
};

struct THelpFile {
  std::string File;
  std::string Name;

  bool operator==(const THelpFile&) const = default;
};

struct TSettings {
  std::vector<TValueEntry> Values;
  std::vector<TPortType> PortTypes;
  TPalette Palette;
  std::vector<TShortBlock> ShortBlocks;
  std::vector<TFullBlock> FullBlocks;
  std::vector<std::string> Libraries;
  std::vector<THelpFile> HelpFiles;

  bool operator==(const TSettings&) const = default;
};

struct TSetupData {
  std::int32_t Modification = 0;
  std::vector<TComponent> Components;
  TSettings Settings;

  bool operator==(const TSetupData&) const = default;
};

}  // namespace distkit
