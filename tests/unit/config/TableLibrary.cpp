#include "TableLibrary.h"

#include <cstring>

#include "platform/Exceptions.h"

namespace config_test {

namespace {

class TableLibrary : public config::BlockLibrary {
 public:
  TableLibrary(const TableModule& module, std::string name, test_support::EventLog& log)
      : module_(module), name_(std::move(name)), log_(log) {}
  ~TableLibrary() override { log_.Add("unload " + name_); }

  void GetLibInfo(std::int32_t code, std::int32_t* index, std::int32_t* value,
                  char* text) override {
    log_.Add("query " + std::to_string(code) + " " + std::to_string(*index) + " " +
             std::to_string(*value));
    switch (code) {
      case 21: return Answer(text, module_.Palette);
      case 0: *index = static_cast<std::int32_t>(module_.Blocks.size()); return;
      case 40: *index = static_cast<std::int32_t>(module_.Functions.size()); return;
      case 41: return Answer(text, module_.Functions.at(*index - 1).Name);
      case 43: return Answer(text, module_.Functions.at(*index - 1).Text);
      case 42: *value = module_.Functions.at(*index - 1).Arguments; return;
      default: break;
    }
    const TableBlock& block = module_.Blocks.at(*index - 1);
    if (code == 3) return Answer(text, block.Name);
    if (code >= 18 && code <= 26 && code != 21) {
      const auto& texts = block.Parameters.at(*value - 1);
      const auto found = texts.find(code);
      return Answer(text, found == texts.end() ? "" : found->second);
    }
    switch (code) {
      case 1: case 2: case 4: case 5: case 6: case 7: case 11: {
        const auto found = block.Numbers.find(code);
        *value = found == block.Numbers.end() ? 0 : found->second;
        return;
      }
      default: {
        const auto found = block.Texts.find(code);
        return Answer(text, found == block.Texts.end() ? "" : found->second);
      }
    }
  }

 private:
  void Answer(char* text, const std::string& answer) const {
    if (module_.Unterminated) {
      std::memset(text, 'Z', config::kLibInfoTextSize);
      return;
    }
    const std::size_t length = std::min(answer.size(), config::kLibInfoTextSize - 1);
    std::memcpy(text, answer.data(), length);
    text[length] = '\0';
  }

  const TableModule& module_;
  std::string name_;
  test_support::EventLog& log_;
};

}  // namespace

std::unique_ptr<config::BlockLibrary> TableLoader::Load(const std::string& folder,
                                                        const std::string& name) {
  log_.Add("load " + folder + "\\" + name);
  const auto found = modules_.find(name);
  if (found == modules_.end())
    throw platform::Exception("Не удалось загрузить библиотеку блоков '" + name + "'.");
  return std::make_unique<TableLibrary>(found->second, name, log_);
}

}  // namespace config_test
