#pragma once
// Block-library modules as the settings phase sees them: a module answers numbered queries
// through its one export "GetLibInfo(Code, Index, Value, Text)" until it is unloaded. The system
// loader (win32/SystemBlockLibraries.cpp) loads real DLLs; tests answer from a table in process.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace config {

// Size of the text buffer passed with every query; an answer holds at most one less.
constexpr std::size_t kLibInfoTextSize = 255;

// The queries of GetLibInfo, by the code passed as its Code. Block queries carry the block's
// number i (from 1) in Index, parameter queries the parameter's number j (from 1) in Value as
// well, function queries the function's number f (from 1) in Index. The block and function
// counts come back in Index; a block's integers (its port and parameter counts among them) and a
// function's argument count in Value; every other answer is a text.
enum class LibInfoQuery : std::int32_t {
  BlockCount = 0,
  BlockIndex = 1,
  BlockType = 2,
  BlockName = 3,  // Value holds the module's number in the library list
  InputCount = 4,
  OutputCount = 5,
  ParameterCount = 6,
  BlockHelpIndex = 7,
  BlockHelpFile = 8,
  BlockImage = 10,
  BlockStructure = 11,
  BlockFunction = 12,
  BlockRestart = 13,
  BlockEditFunction = 14,
  BlockEditor = 15,
  BlockDefault = 16,
  BlockTitle = 17,
  ParamDefault = 18,
  ParamValue = 19,
  ParamValues = 20,
  PaletteName = 21,
  ParamMinimum = 22,
  ParamMaximum = 23,
  ParamType = 24,
  ParamSize = 25,
  ParamAction = 26,
  InputSide = 28,
  OutputSide = 29,
  InputType = 30,
  OutputType = 31,
  InputChoice = 32,
  OutputChoice = 33,
  FunctionCount = 40,
  FunctionName = 41,
  FunctionArguments = 42,
  FunctionText = 43,
};

class BlockLibrary {
 public:
  virtual ~BlockLibrary() = default;  // unloads the module
  // One call of GetLibInfo; `text` is a buffer of kLibInfoTextSize bytes, its text in 1251.
  virtual void GetLibInfo(LibInfoQuery query, std::int32_t* index, std::int32_t* value,
                          char* text) = 0;
};

// A file as the installation wrote it: the size and the CRC-32 of the archive entry it was
// extracted from.
struct WrittenFile {
  std::int64_t Size = 0;
  std::uint32_t Crc = 0;
  bool operator==(const WrittenFile&) const = default;
};
// The files one installation wrote, by WrittenFileKey of their full names.
using WrittenFiles = std::map<std::string, WrittenFile>;
// A full file name as WrittenFiles knows it: Latin letters in lower case and one `\` between
// names, as Windows compares the names the installation spells ("Bin" of the folder tree and
// "bin" of the settings phase, a library's name in setup.dat and in the archive).
std::string WrittenFileKey(const std::string& fullName);

class BlockLibraryLoader {
 public:
  virtual ~BlockLibraryLoader() = default;
  // Loads the module `name` (a plain file name) from `folder` (a full path, no trailing
  // backslash) and finds its "GetLibInfo". With `written` (the module's file is one the
  // installation wrote) the file is first opened denying write and delete and checked to hold
  // exactly what was written, and it stays so until the module is loaded: a file changed after
  // extraction never runs. Raises platform::Exception naming the module when it cannot be
  // loaded, has changed or has no such export.
  virtual std::unique_ptr<BlockLibrary> Load(const std::string& folder, const std::string& name,
                                             const WrittenFile* written) = 0;
};

#ifdef _WIN32
// The system's module loader: by full path, dependencies beside the module, nothing from the
// installer's or the current folder.
std::unique_ptr<BlockLibraryLoader> MakeSystemLibraryLoader();
#endif

}  // namespace config
