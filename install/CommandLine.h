#pragma once
// The command-line engine of the programs (setup.exe, UnInstal.exe): each program describes its
// options in a table of OptionDef rows, and the engine reads the arguments against it.
//
// Each argument is one option, `/NAME` or `/NAME=value` (also `-NAME`), the name compared
// ignoring Latin letter case, under its name or its other name; the value is everything after
// the first `=` and may hold `=` and blanks. The engine refuses, with a Russian message that
// names the argument, at the first argument that is no option of the table, that gives an option
// a second time (also under its other name), that gives a second of the options choosing a mode
// (or a second of those choosing whose Start menu gets the shortcuts), or whose value breaks its
// option's rule.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Exceptions.h"

namespace install {

// A command line, or a file it names, that cannot be used; nothing has been changed yet.
class CommandLineError : public platform::Exception {
 public:
  using Exception::Exception;
};

// What an option's value must be.
enum class ValueRule {
  None,      // a switch: no value at all
  AnyText,   // any text, the empty one too
  NotEmpty,  // a file name
  Checked,   // any text that the option's Fault accepts (the empty one is checked too)
};

// How an option stands to the others.
enum class OptionRole {
  Plain,
  Mode,          // chooses the run's mode: the modes exclude each other
  QuietMode,     // the mode without any window, which also keeps a refused command line unshown
  ShortcutsFor,  // whose Start menu gets the shortcuts: the options choosing it exclude each other
};

// Why `value` cannot be the option's, as the end of a Russian sentence; nullopt when it can.
using ValueFault = std::optional<std::string> (*)(std::string_view value);

// What the engine needs of one option.
struct OptionRule {
  std::string_view Name;
  std::string_view OtherName;  // empty when there is none
  ValueRule Rule;
  OptionRole Role;
  const char* Placeholder;   // the value in the usage text and in messages ("файл")
  ValueFault Fault;          // ValueRule::Checked only
};

// One row of a program's table: the rule, the usage text's line (null for a program without one)
// and what the option sets in the program's options struct.
template <typename Options>
struct OptionDef {
  OptionRule Rule;
  const char* Description;
  void (*Apply)(Options& options, std::string value);
};

// An option an argument gave: its row in the table and its value (empty for a switch).
struct GivenOption {
  std::size_t Row;
  std::string Value;
};

// The options `arguments` give, in order, read against `rules`; raises CommandLineError at the
// first bad argument (see the top of this file).
std::vector<GivenOption> MatchOptions(const std::vector<OptionRule>& rules,
                                      const std::vector<std::string>& arguments);

// Whether any argument gives an option of the QuietMode role, well formed (without a value),
// whatever else the command line holds: then not even its refusal may be shown.
bool QuietModeAsked(const std::vector<OptionRule>& rules,
                    const std::vector<std::string>& arguments);

// The value of the first argument that gives option `name` with a value its rule accepts,
// whatever else the command line holds; nullopt when none does.
std::optional<std::string> ValueAsked(const std::vector<OptionRule>& rules,
                                      const std::vector<std::string>& arguments,
                                      std::string_view name);

template <typename Options, std::size_t N>
std::vector<OptionRule> RulesOf(const OptionDef<Options> (&table)[N]) {
  std::vector<OptionRule> rules;
  rules.reserve(N);
  for (const OptionDef<Options>& row : table) rules.push_back(row.Rule);
  return rules;
}

// The options struct that `arguments` (the command line without the program's name, one string
// per argument as the C run time splits it) give by `table`; raises CommandLineError at the
// first bad argument.
template <typename Options, std::size_t N>
Options ParseCommandLine(const OptionDef<Options> (&table)[N],
                         const std::vector<std::string>& arguments) {
  Options options{};
  for (GivenOption& given : MatchOptions(RulesOf(table), arguments))
    table[given.Row].Apply(options, std::move(given.Value));
  return options;
}

// One argument as the C run time's splitting of a command line gives it back whole: quoted when
// it is empty or holds a blank, a tab or a double quote, with the backslashes before a quote
// doubled and each quote escaped by the Windows rules.
std::string QuotedArgument(std::string_view argument);

// A command line that starts `program` with `arguments`, each quoted as it needs.
std::string CommandLineText(std::string_view program, const std::vector<std::string>& arguments);

}  // namespace install
