/*
 * Turns argument strings into UninstallOptions and back. One table, kOptions, drives both the
 * strict parse, which throws on a bad argument, and the lenient reading that picks out the quiet
 * mode and log name of a refused command line. CopyArguments builds its strings from the same name
 * constants, so what the original process writes is what the copy's parse looks up. HandleNumber
 * decides for both the check and the stored value what counts as a handle.
 */
#include "install/UninstallCommandLine.h"

#include <limits>
#include <utility>

#include "install/OptionText.h"
#include "product/Layout.h"

namespace install {

namespace {

// Drops the switch's first character, since the table holds names without the slash; CopyArguments
// passes the switch whole.
constexpr std::string_view kSilentName = std::string_view(product::kSilentSwitch).substr(1);
constexpr char kLogName[] = "LOG";
constexpr char kOriginalName[] = "ORIGINAL";
constexpr char kResultName[] = "RESULT";
constexpr char kProgramName[] = "PROGRAM";

// The check of the two handle rows: nullopt accepts the value. Their setters call HandleNumber
// again on the text, so a value accepted here leaves the field set.
std::optional<std::string> HandleFault(std::string_view value) {
  if (HandleNumber(value)) return std::nullopt;
  return option_text::Quoted(value) + " — не номер дескриптора.";
}

// The uninstaller has no usage text: the rows have no description.
constexpr OptionDef<UninstallOptions> kOptions[] = {
    {{kSilentName, "quiet", ValueRule::None, OptionRole::QuietMode, "", nullptr}, nullptr,
     [](UninstallOptions& o, std::string) { o.Silent = true; }},
    {{kLogName, "", ValueRule::NotEmpty, OptionRole::Plain, "файл", nullptr}, nullptr,
     [](UninstallOptions& o, std::string v) { o.LogFile = std::move(v); }},
    {{kOriginalName, "", ValueRule::Checked, OptionRole::Plain, "дескриптор", HandleFault},
     nullptr, [](UninstallOptions& o, std::string v) { o.Original = HandleNumber(v); }},
    {{kResultName, "", ValueRule::Checked, OptionRole::Plain, "дескриптор", HandleFault},
     nullptr, [](UninstallOptions& o, std::string v) { o.ResultPipe = HandleNumber(v); }},
    {{kProgramName, "", ValueRule::NotEmpty, OptionRole::Plain, "файл", nullptr}, nullptr,
     [](UninstallOptions& o, std::string v) { o.OriginalProgram = std::move(v); }},
};

std::string Option(std::string_view name) {
  std::string option = "/";
  option.append(name);
  return option;
}

}  // namespace

UninstallOptions ParseUninstallCommandLine(const std::vector<std::string>& arguments) {
  const UninstallOptions options = ParseCommandLine(kOptions, arguments);
  // Each has_value() counts as 0 or 1. /ORIGINAL and /RESULT without /PROGRAM give 2 and are
  // refused; 0 is an ordinary start and 3 is the copy's.
  const int copyOptions = options.Original.has_value() + options.ResultPipe.has_value() +
                          options.OriginalProgram.has_value();
  if (copyOptions != 0 && copyOptions != 3)
    throw CommandLineError("Параметры " + Option(kOriginalName) + ", " + Option(kResultName) +
                           " и " + Option(kProgramName) + " задаются только вместе.");
  return options;
}

// Original, ResultPipe and OriginalProgram are left unset even when the arguments name them, so
// IsCopy() is false for the result.
UninstallOptions UninstallOptionsAsked(const std::vector<std::string>& arguments) {
  const std::vector<OptionRule> rules = RulesOf(kOptions);
  UninstallOptions options;
  options.Silent = QuietModeAsked(rules, arguments);
  options.LogFile = ValueAsked(rules, arguments, kLogName);
  return options;
}

std::vector<std::string> CopyArguments(const UninstallOptions& options, std::uintptr_t original,
                                       std::uintptr_t resultPipe, const std::string& program) {
  std::vector<std::string> arguments = {
      Option(kOriginalName) + "=" + std::to_string(original),
      Option(kResultName) + "=" + std::to_string(resultPipe),
      Option(kProgramName) + "=" + program,
  };
  if (options.Silent) arguments.emplace_back(product::kSilentSwitch);
  if (options.LogFile) arguments.push_back(Option(kLogName) + "=" + *options.LogFile);
  return arguments;
}

std::optional<std::uintptr_t> HandleNumber(std::string_view text) {
  constexpr std::uintptr_t kMax = std::numeric_limits<std::uintptr_t>::max();
  if (text.empty() || text.front() == '0') return std::nullopt;
  std::uintptr_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uintptr_t>(c - '0');
    // Tests before multiplying, as unsigned arithmetic would wrap silently. With a 32-bit maximum
    // of 4294967295 and 429496729 read so far, a next digit 5 passes (limit 429496729), but 6
    // lowers the limit to 429496728 and is refused.
    if (number > (kMax - digit) / 10) return std::nullopt;
    number = number * 10 + digit;
  }
  return number;
}

}  // namespace install
