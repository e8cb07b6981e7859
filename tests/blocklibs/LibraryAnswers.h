#pragma once
// A block library's answers as a table, and the one dispatch that answers GetLibInfo's queries
// from such a table. The block-library DLLs of the Windows tests export it (TableLibrary.cpp);
// the settings phase's tests and the setup.dat fuzz target answer from it in process. The
// table's texts are UTF-8; they are answered in 1251, as block libraries answer.

#include <cstdint>
#include <string>
#include <vector>

#include "config/BlockLibrary.h"

namespace blocklibs {

// One parameter of a block: the texts of the parameter queries, its numbers among them.
struct ParameterAnswers {
  std::string Default{};
  std::string Value{};
  std::string Values{};
  std::string Minimum{};
  std::string Maximum{};
  std::string Type = "0";
  std::string Size = "0";
  std::string Action = "0";
};

// The inputs or the outputs of a block. A negative count declares that many ports with default
// settings; the texts are then never asked for.
struct PortAnswers {
  std::int32_t Count = 0;
  std::string Side{};
  std::string Type{};
  std::string Choice{};
};

struct BlockAnswers {
  std::string Name{};
  std::string Default{};
  std::string Title{};
  std::string Image{};
  std::int32_t Index = 0;
  std::int32_t Type = 0;
  std::string HelpFile{};
  std::int32_t HelpIndex = 0;
  std::int32_t Structure = 0;
  std::string Function{};
  std::string Restart{};
  std::string EditFunction{};
  std::string Editor{};
  PortAnswers Inputs{};
  PortAnswers Outputs{};
  std::vector<ParameterAnswers> Parameters{};  // their count is the parameter count's answer
};

struct FunctionAnswers {
  std::string Name{};
  std::string Text{};
  std::int32_t Arguments = 0;
};

struct LibraryAnswers {
  std::string Palette{};
  std::vector<BlockAnswers> Blocks{};        // their count is the block count's answer
  std::vector<FunctionAnswers> Functions{};  // their count is the function count's answer
  // Text answers fill the whole buffer and leave out the terminator.
  bool Unterminated = false;
};

// One query answered from `answers`, with the cells and the text buffer (config::kLibInfoTextSize
// bytes) of GetLibInfo. The numbers i, j and f in the cells count from 1, as the caller counts
// them. A text query for an item the table does not have answers an empty text; an integer query
// for one writes nothing; a code that is no query writes nothing at all.
void Answer(const LibraryAnswers& answers, config::LibInfoQuery query, std::int32_t* index,
            std::int32_t* value, char* text);

}  // namespace blocklibs
