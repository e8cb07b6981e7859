#pragma once
// Block-library modules answered in process from tables of answers (tests/blocklibs/
// LibraryAnswers.h), and a loader that hands such modules out by name. Every query is logged as
// "query <code> <*Index> <*Value>" (the cells as the module finds them), every load as
// "load <folder>\<name>" and every unload as "unload <name>".

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "LibraryAnswers.h"
#include "config/BlockLibrary.h"
#include "support/EventLog.h"

namespace config_test {

using TableModule = blocklibs::LibraryAnswers;
using TableBlock = blocklibs::BlockAnswers;

class TableLoader : public config::BlockLibraryLoader {
 public:
  explicit TableLoader(test_support::EventLog& log) : log_(log) {}
  // The module answered for `name`; a name without one cannot be loaded.
  void Add(const std::string& name, TableModule module) { modules_[name] = std::move(module); }

  std::unique_ptr<config::BlockLibrary> Load(const std::string& folder, const std::string& name,
                                             const config::WrittenFile* written) override;

  // What each load was told the installation wrote as the module's file (none: not written), by
  // module name, for the last load of that name.
  std::map<std::string, std::optional<config::WrittenFile>> Written;

 private:
  test_support::EventLog& log_;
  std::map<std::string, TableModule> modules_;
};

}  // namespace config_test
