#include "install/CommandLine.h"

#include <array>
#include <utility>

#include "install/OptionText.h"
#include "platform/WinPath.h"

namespace install {

namespace {

using option_text::Quoted;

bool IsPrefix(char c) { return c == '/' || c == '-'; }

// An argument taken apart: `/Name=value` gives the spelling "/Name" and the value "value".
struct Argument {
  std::string_view Spelling;  // the prefix and the name as written
  std::optional<std::string> Value;

  std::string_view Name() const { return Spelling.substr(1); }
};

std::optional<Argument> SplitArgument(std::string_view argument) {
  if (argument.empty() || !IsPrefix(argument.front())) return std::nullopt;
  const std::size_t equals = argument.find('=');
  if (equals == std::string_view::npos) return Argument{argument, std::nullopt};
  return Argument{argument.substr(0, equals), std::string(argument.substr(equals + 1))};
}

bool Names(const OptionRule& option, std::string_view name) {
  return !name.empty() &&
         (platform::SameTextLatin(name, option.Name) ||
          (!option.OtherName.empty() && platform::SameTextLatin(name, option.OtherName)));
}

// The row of the option `name` names, or rules.size() for none.
std::size_t FindOption(const std::vector<OptionRule>& rules, std::string_view name) {
  std::size_t row = 0;
  while (row < rules.size() && !Names(rules[row], name)) ++row;
  return row;
}

// Why `parsed` (of `argument`) breaks its option's rule, as the whole message; nullopt when it
// does not.
std::optional<std::string> ValueFaultOf(const OptionRule& option, const std::string& argument,
                                        const Argument& parsed) {
  if (option.Rule == ValueRule::None) {
    if (!parsed.Value) return std::nullopt;
    return "Параметр " + Quoted(argument) + " не принимает значения; пишется просто " +
           std::string(parsed.Spelling) + ".";
  }
  if (!parsed.Value || (option.Rule == ValueRule::NotEmpty && parsed.Value->empty()))
    return "Параметру " + Quoted(argument) + " нужно значение: " + std::string(parsed.Spelling) +
           "=" + option.Placeholder + ".";
  if (option.Rule == ValueRule::Checked) {
    if (const std::optional<std::string> fault = option.Fault(*parsed.Value))
      return "Параметр " + Quoted(argument) + ": " + *fault;
  }
  return std::nullopt;
}

// The options that exclude each other share a group: the modes one, the choices of whose Start
// menu another; 0 for an option that excludes none.
constexpr std::size_t kExclusiveGroups = 3;
std::size_t ExclusiveGroup(OptionRole role) {
  switch (role) {
    case OptionRole::Plain:
      return 0;
    case OptionRole::Mode:
    case OptionRole::QuietMode:
      return 1;
    case OptionRole::ShortcutsFor:
      return 2;
  }
  return 0;
}

bool NeedsQuotes(std::string_view argument) {
  return argument.empty() || argument.find_first_of(" \t\n\v\"") != std::string_view::npos;
}

}  // namespace

std::vector<GivenOption> MatchOptions(const std::vector<OptionRule>& rules,
                                      const std::vector<std::string>& arguments) {
  std::vector<GivenOption> given;
  // The argument that gave each option, to name it when the option comes again.
  std::vector<const std::string*> givenBy(rules.size(), nullptr);
  // The argument that gave an option of each group of options that exclude each other.
  std::array<const std::string*, kExclusiveGroups> groupGivenBy{};
  for (const std::string& argument : arguments) {
    const std::optional<Argument> parsed = SplitArgument(argument);
    const std::size_t row = parsed ? FindOption(rules, parsed->Name()) : rules.size();
    if (row == rules.size())
      throw CommandLineError("Неизвестный параметр командной строки " + Quoted(argument) + ".");
    const OptionRule& option = rules[row];
    if (givenBy[row])
      throw CommandLineError("Параметр " + Quoted(argument) + " задан второй раз (первый раз: " +
                             Quoted(*givenBy[row]) + ").");
    givenBy[row] = &argument;
    if (const std::size_t group = ExclusiveGroup(option.Role); group != 0) {
      if (groupGivenBy[group])
        throw CommandLineError("Параметры " + Quoted(*groupGivenBy[group]) + " и " +
                               Quoted(argument) + " исключают друг друга.");
      groupGivenBy[group] = &argument;
    }
    if (const std::optional<std::string> fault = ValueFaultOf(option, argument, *parsed))
      throw CommandLineError(*fault);
    given.push_back({row, parsed->Value.value_or(std::string())});
  }
  return given;
}

bool QuietModeAsked(const std::vector<OptionRule>& rules,
                    const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    const std::optional<Argument> parsed = SplitArgument(argument);
    if (!parsed || parsed->Value) continue;
    const std::size_t row = FindOption(rules, parsed->Name());
    if (row < rules.size() && rules[row].Role == OptionRole::QuietMode) return true;
  }
  return false;
}

std::optional<std::string> ValueAsked(const std::vector<OptionRule>& rules,
                                      const std::vector<std::string>& arguments,
                                      std::string_view name) {
  const std::size_t wanted = FindOption(rules, name);
  if (wanted == rules.size()) return std::nullopt;
  for (const std::string& argument : arguments) {
    const std::optional<Argument> parsed = SplitArgument(argument);
    if (!parsed || FindOption(rules, parsed->Name()) != wanted) continue;
    if (!ValueFaultOf(rules[wanted], argument, *parsed)) return parsed->Value;
  }
  return std::nullopt;
}

std::string QuotedArgument(std::string_view argument) {
  if (!NeedsQuotes(argument)) return std::string(argument);
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote: there each stands for two, and the quote is
    // escaped by one more.
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    quoted += c;
    backslashes = 0;
  }
  // The closing quote follows: the backslashes before it are doubled as well.
  quoted.append(2 * backslashes, '\\');
  return quoted + "\"";
}

std::string CommandLineText(std::string_view program, const std::vector<std::string>& arguments) {
  // The program's name is read up to its closing quote, without escapes, and a file name holds
  // no quote: it is always quoted, so that blanks in it cannot split it.
  std::string text = "\"";
  text.append(program);
  text += '"';
  for (const std::string& argument : arguments) {
    text += ' ';
    text += QuotedArgument(argument);
  }
  return text;
}

}  // namespace install
