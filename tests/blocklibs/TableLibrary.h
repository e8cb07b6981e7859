#pragma once
// Block-library modules made from a table of answers. Each module is TableLibrary.cpp, which
// exports "GetLibInfo" and answers every query from a LibraryAnswers, and one source of its own
// that defines Answers(). Texts are 1251 bytes, as the project's sources compile them.

#include <cstdint>
#include <vector>

namespace blocklibs {

// One parameter of a block: the texts of queries 18, 19, 20, 22, 23, 24, 25 and 26.
struct ParameterAnswers {
  const char* Default = "";
  const char* Value = "";
  const char* Values = "";
  const char* Minimum = "";
  const char* Maximum = "";
  const char* Type = "0";
  const char* Size = "0";
  const char* Action = "0";
};

// The inputs (queries 4, 28, 30, 32) or outputs (queries 5, 29, 31, 33) of a block. A negative
// count declares that many ports with default settings; the texts are then never asked for.
struct PortAnswers {
  std::int32_t Count = 0;
  const char* Side = "";
  const char* Type = "";
  const char* Choice = "";
};

struct BlockAnswers {
  const char* Name = "";          // 3
  const char* Default = "";       // 16
  const char* Title = "";         // 17
  const char* Image = "";         // 10
  std::int32_t Index = 0;         // 1
  std::int32_t Type = 0;          // 2
  const char* HelpFile = "";      // 8
  std::int32_t HelpIndex = 0;     // 7
  std::int32_t Structure = 0;     // 11
  const char* Function = "";      // 12
  const char* Restart = "";       // 13
  const char* EditFunction = "";  // 14
  const char* Editor = "";        // 15
  PortAnswers Inputs;
  PortAnswers Outputs;
  std::vector<ParameterAnswers> Parameters;  // its size is the answer to query 6
};

struct FunctionAnswers {
  const char* Name = "";        // 41
  const char* Text = "";        // 43
  std::int32_t Arguments = 0;   // 42
};

struct LibraryAnswers {
  const char* Palette = "";  // 21
  std::vector<BlockAnswers> Blocks;        // their count is the answer to query 0
  std::vector<FunctionAnswers> Functions;  // their count is the answer to query 40
};

// The module's answers; defined once per module.
const LibraryAnswers& Answers();

// Size of the caller's text buffer: an answer is cut to one less, then zero-terminated.
constexpr std::size_t kTextSize = 255;

// One query answered from `answers`. Numbers i, j and f are 1-based, as the caller counts them.
// A text query for an item the table does not have answers an empty text; an integer query for
// one writes nothing; a code the table does not know writes nothing at all.
void Answer(const LibraryAnswers& answers, std::int32_t code, std::int32_t* index,
            std::int32_t* value, char* text);

}  // namespace blocklibs
