#include "LibraryAnswers.h"

#include <algorithm>
#include <cstring>

#include "platform/CodePage.h"

namespace blocklibs {

namespace {

using Query = config::LibInfoQuery;

// The item numbered `number` (from 1) of `items`, or null.
template <class Item>
const Item* Numbered(const std::vector<Item>& items, std::int32_t number) {
  if (number < 1 || static_cast<std::size_t>(number) > items.size()) return nullptr;
  return &items[static_cast<std::size_t>(number) - 1];
}

std::int32_t CountOf(std::size_t size) { return static_cast<std::int32_t>(size); }

// Writes the answers of one query into the caller's cells and buffer.
class Reply {
 public:
  Reply(const LibraryAnswers& answers, std::int32_t* index, std::int32_t* value, char* text)
      : answers_(answers), index_(index), value_(value), text_(text) {}

  // An answer of the library as a whole: a text, or a count in Index.
  void LibraryText(const std::string& answer) const { Text(&answer); }
  void Count(std::size_t size) const { *index_ = CountOf(size); }

  // Answers about block i (Index).
  void BlockText(std::string BlockAnswers::*field) const {
    const BlockAnswers* block = Block();
    Text(block ? &(block->*field) : nullptr);
  }
  void BlockNumber(std::int32_t BlockAnswers::*field) const {
    if (const BlockAnswers* block = Block()) *value_ = block->*field;
  }
  void PortCount(PortAnswers BlockAnswers::*ports) const {
    if (const BlockAnswers* block = Block()) *value_ = (block->*ports).Count;
  }
  void PortText(PortAnswers BlockAnswers::*ports, std::string PortAnswers::*field) const {
    const BlockAnswers* block = Block();
    Text(block ? &((block->*ports).*field) : nullptr);
  }
  void ParameterCount() const {
    if (const BlockAnswers* block = Block()) *value_ = CountOf(block->Parameters.size());
  }
  // About parameter j (Value) of block i.
  void ParameterText(std::string ParameterAnswers::*field) const {
    const BlockAnswers* block = Block();
    const ParameterAnswers* parameter = block ? Numbered(block->Parameters, *value_) : nullptr;
    Text(parameter ? &(parameter->*field) : nullptr);
  }
  // About function f (Index).
  void FunctionText(std::string FunctionAnswers::*field) const {
    const FunctionAnswers* function = Numbered(answers_.Functions, *index_);
    Text(function ? &(function->*field) : nullptr);
  }
  void FunctionArguments() const {
    if (const FunctionAnswers* function = Numbered(answers_.Functions, *index_))
      *value_ = function->Arguments;
  }

 private:
  const BlockAnswers* Block() const { return Numbered(answers_.Blocks, *index_); }

  // The text in 1251, as block libraries answer, cut to the buffer and terminated; an empty one
  // for a missing item.
  void Text(const std::string* answer) const {
    if (answers_.Unterminated) {
      std::memset(text_, 'Z', config::kLibInfoTextSize);
      return;
    }
    const std::string bytes = answer ? platform::Utf8ToAnsi(*answer).value() : std::string();
    const std::size_t length = std::min(bytes.size(), config::kLibInfoTextSize - 1);
    if (length > 0) std::memcpy(text_, bytes.data(), length);
    text_[length] = '\0';
  }

  const LibraryAnswers& answers_;
  std::int32_t* index_;
  std::int32_t* value_;
  char* text_;
};

}  // namespace

void Answer(const LibraryAnswers& answers, Query query, std::int32_t* index, std::int32_t* value,
            char* text) {
  const Reply reply(answers, index, value, text);
  switch (query) {
    case Query::PaletteName: return reply.LibraryText(answers.Palette);
    case Query::BlockCount: return reply.Count(answers.Blocks.size());
    case Query::FunctionCount: return reply.Count(answers.Functions.size());

    case Query::BlockName: return reply.BlockText(&BlockAnswers::Name);
    case Query::BlockDefault: return reply.BlockText(&BlockAnswers::Default);
    case Query::BlockTitle: return reply.BlockText(&BlockAnswers::Title);
    case Query::BlockImage: return reply.BlockText(&BlockAnswers::Image);
    case Query::BlockIndex: return reply.BlockNumber(&BlockAnswers::Index);
    case Query::BlockType: return reply.BlockNumber(&BlockAnswers::Type);
    case Query::BlockHelpFile: return reply.BlockText(&BlockAnswers::HelpFile);
    case Query::BlockHelpIndex: return reply.BlockNumber(&BlockAnswers::HelpIndex);
    case Query::BlockStructure: return reply.BlockNumber(&BlockAnswers::Structure);
    case Query::BlockFunction: return reply.BlockText(&BlockAnswers::Function);
    case Query::BlockRestart: return reply.BlockText(&BlockAnswers::Restart);
    case Query::BlockEditFunction: return reply.BlockText(&BlockAnswers::EditFunction);
    case Query::BlockEditor: return reply.BlockText(&BlockAnswers::Editor);

    case Query::InputCount: return reply.PortCount(&BlockAnswers::Inputs);
    case Query::InputSide: return reply.PortText(&BlockAnswers::Inputs, &PortAnswers::Side);
    case Query::InputType: return reply.PortText(&BlockAnswers::Inputs, &PortAnswers::Type);
    case Query::InputChoice: return reply.PortText(&BlockAnswers::Inputs, &PortAnswers::Choice);
    case Query::OutputCount: return reply.PortCount(&BlockAnswers::Outputs);
    case Query::OutputSide: return reply.PortText(&BlockAnswers::Outputs, &PortAnswers::Side);
    case Query::OutputType: return reply.PortText(&BlockAnswers::Outputs, &PortAnswers::Type);
    case Query::OutputChoice: return reply.PortText(&BlockAnswers::Outputs, &PortAnswers::Choice);

    case Query::ParameterCount: return reply.ParameterCount();
    case Query::ParamDefault: return reply.ParameterText(&ParameterAnswers::Default);
    case Query::ParamValue: return reply.ParameterText(&ParameterAnswers::Value);
    case Query::ParamValues: return reply.ParameterText(&ParameterAnswers::Values);
    case Query::ParamMinimum: return reply.ParameterText(&ParameterAnswers::Minimum);
    case Query::ParamMaximum: return reply.ParameterText(&ParameterAnswers::Maximum);
    case Query::ParamType: return reply.ParameterText(&ParameterAnswers::Type);
    case Query::ParamSize: return reply.ParameterText(&ParameterAnswers::Size);
    case Query::ParamAction: return reply.ParameterText(&ParameterAnswers::Action);

    case Query::FunctionName: return reply.FunctionText(&FunctionAnswers::Name);
    case Query::FunctionText: return reply.FunctionText(&FunctionAnswers::Text);
    case Query::FunctionArguments: return reply.FunctionArguments();
  }
}

}  // namespace blocklibs
