#pragma once
// A block-library module answered in process from a table, and a loader that hands such modules
// out by name. Every query is logged as "query <code> <*Index> <*Value>" (the cells as the module
// finds them), every load as "load <folder>\<name>" and every unload as "unload <name>".

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/BlockLibrary.h"
#include "support/EventLog.h"

namespace config_test {

struct TableBlock {
  std::string Name;                           // query 3
  std::map<std::int32_t, std::string> Texts;  // block text queries by code; missing: empty
  std::map<std::int32_t, std::int32_t> Numbers;  // block integer queries by code; missing: 0
  // Per parameter (from 1), texts of queries 18 to 26 by code.
  std::vector<std::map<std::int32_t, std::string>> Parameters;
};

struct TableFunction {
  std::string Name;  // query 41
  std::string Text;  // query 43
  std::int32_t Arguments = 0;  // query 42
};

struct TableModule {
  std::string Palette;  // query 21
  std::vector<TableBlock> Blocks;
  std::vector<TableFunction> Functions;
  // When set, text answers fill the whole buffer and leave out the terminator.
  bool Unterminated = false;
};

class TableLoader : public config::BlockLibraryLoader {
 public:
  explicit TableLoader(test_support::EventLog& log) : log_(log) {}
  // The module answered for `name`; a name without one cannot be loaded.
  void Add(const std::string& name, TableModule module) { modules_[name] = std::move(module); }

  std::unique_ptr<config::BlockLibrary> Load(const std::string& folder,
                                             const std::string& name) override;

 private:
  test_support::EventLog& log_;
  std::map<std::string, TableModule> modules_;
};

}  // namespace config_test
