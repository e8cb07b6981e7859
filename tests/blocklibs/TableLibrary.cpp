// The query dispatch of a table-made block library, and its one export, "GetLibInfo", with the
// calling convention block libraries have (config/LibInfoCall.h). On i686 the convention
// decorates the symbol; the build exports it undecorated (--kill-at).
#include "TableLibrary.h"

#include <cstring>

#include "config/LibInfoCall.h"

namespace blocklibs {

namespace {

void WriteText(char* text, const char* answer) {
  std::size_t length = std::strlen(answer);
  if (length > kTextSize - 1) length = kTextSize - 1;
  std::memcpy(text, answer, length);
  text[length] = '\0';
}

// The item numbered `number` (from 1) of `items`, or null.
template <class Item>
const Item* Numbered(const std::vector<Item>& items, std::int32_t number) {
  if (number < 1 || static_cast<std::size_t>(number) > items.size()) return nullptr;
  return &items[static_cast<std::size_t>(number) - 1];
}

// Texts of a block, by query code; null for a code that is not one of them.
const char* BlockText(const BlockAnswers& b, std::int32_t code) {
  switch (code) {
    case 3: return b.Name;
    case 16: return b.Default;
    case 17: return b.Title;
    case 10: return b.Image;
    case 8: return b.HelpFile;
    case 12: return b.Function;
    case 13: return b.Restart;
    case 14: return b.EditFunction;
    case 15: return b.Editor;
    case 28: return b.Inputs.Side;
    case 29: return b.Outputs.Side;
    case 30: return b.Inputs.Type;
    case 31: return b.Outputs.Type;
    case 32: return b.Inputs.Choice;
    case 33: return b.Outputs.Choice;
    default: return nullptr;
  }
}

bool BlockInteger(const BlockAnswers& b, std::int32_t code, std::int32_t& answer) {
  switch (code) {
    case 1: answer = b.Index; return true;
    case 2: answer = b.Type; return true;
    case 7: answer = b.HelpIndex; return true;
    case 11: answer = b.Structure; return true;
    case 4: answer = b.Inputs.Count; return true;
    case 5: answer = b.Outputs.Count; return true;
    case 6: answer = static_cast<std::int32_t>(b.Parameters.size()); return true;
    default: return false;
  }
}

const char* ParameterText(const ParameterAnswers& p, std::int32_t code) {
  switch (code) {
    case 18: return p.Default;
    case 19: return p.Value;
    case 20: return p.Values;
    case 22: return p.Minimum;
    case 23: return p.Maximum;
    case 24: return p.Type;
    case 25: return p.Size;
    case 26: return p.Action;
    default: return nullptr;
  }
}

bool IsBlockTextCode(std::int32_t code) { return BlockText(BlockAnswers{}, code) != nullptr; }
bool IsParameterCode(std::int32_t code) { return ParameterText(ParameterAnswers{}, code) != nullptr; }

}  // namespace

void Answer(const LibraryAnswers& answers, std::int32_t code, std::int32_t* index,
            std::int32_t* value, char* text) {
  switch (code) {
    case 21: WriteText(text, answers.Palette); return;
    case 0: *index = static_cast<std::int32_t>(answers.Blocks.size()); return;
    case 40: *index = static_cast<std::int32_t>(answers.Functions.size()); return;
    case 41:
    case 43: {
      const FunctionAnswers* f = Numbered(answers.Functions, *index);
      WriteText(text, !f ? "" : code == 41 ? f->Name : f->Text);
      return;
    }
    case 42:
      if (const FunctionAnswers* f = Numbered(answers.Functions, *index)) *value = f->Arguments;
      return;
    default: break;
  }
  const BlockAnswers* block = Numbered(answers.Blocks, *index);
  if (IsBlockTextCode(code)) {
    WriteText(text, block ? BlockText(*block, code) : "");
  } else if (IsParameterCode(code)) {
    const ParameterAnswers* p = block ? Numbered(block->Parameters, *value) : nullptr;
    WriteText(text, p ? ParameterText(*p, code) : "");
  } else if (std::int32_t answer = 0; block && BlockInteger(*block, code, answer)) {
    *value = answer;
  }
}

}  // namespace blocklibs

extern "C" __declspec(dllexport) void LIRK_LIBINFO_CALL GetLibInfo(std::int32_t code,
                                                                   std::int32_t* index,
                                                                   std::int32_t* value,
                                                                   char* text) {
  blocklibs::Answer(blocklibs::Answers(), code, index, value, text);
}

// The export has exactly the type the installer calls it through: a function of another
// calling convention would not convert.
[[maybe_unused]] constexpr config::GetLibInfoProc kExportedAsCalled = &GetLibInfo;
