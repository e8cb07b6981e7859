#include "TableLibrary.h"

#include "platform/Exceptions.h"

namespace config_test {

namespace {

class TableLibrary : public config::BlockLibrary {
 public:
  TableLibrary(const TableModule& module, std::string name, test_support::EventLog& log)
      : module_(module), name_(std::move(name)), log_(log) {}
  ~TableLibrary() override { log_.Add("unload " + name_); }

  void GetLibInfo(config::LibInfoQuery query, std::int32_t* index, std::int32_t* value,
                  char* text) override {
    log_.Add("query " + std::to_string(static_cast<std::int32_t>(query)) + " " +
             std::to_string(*index) + " " + std::to_string(*value));
    blocklibs::Answer(module_, query, index, value, text);
  }

 private:
  const TableModule& module_;
  std::string name_;
  test_support::EventLog& log_;
};

}  // namespace

std::unique_ptr<config::BlockLibrary> TableLoader::Load(const std::string& folder,
                                                        const std::string& name,
                                                        const config::WrittenFile* written) {
  log_.Add("load " + folder + "\\" + name);
  Written[name] = written ? std::optional(*written) : std::nullopt;
  const auto found = modules_.find(name);
  if (found == modules_.end())
    throw platform::Exception("Не удалось загрузить библиотеку блоков '" + name + "'.");
  return std::make_unique<TableLibrary>(found->second, name, log_);
}

}  // namespace config_test
