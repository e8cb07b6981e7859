// The command-line engine's answers that are no program's table of options: whether a command
// line asks for no window even when it is refused, and how an argument is quoted so that the C
// run time's splitting gives it back whole.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "install/CommandLine.h"
#include "install/SetupCommandLine.h"

namespace {

using Arguments = std::vector<std::string>;

// setup.exe shows nothing of a refused command line that asks for /quiet or /S anywhere.
TEST(CommandLineTest, SetupKnowsAQuietLineEvenWhenItIsRefused) {
  const struct {
    Arguments arguments;
    bool quiet;
  } cases[] = {
      {{}, false},
      {{"/quiet"}, true},
      {{"/S"}, true},
      {{"-s"}, true},
      {{"/QUIET"}, true},
      {{"/foo", "/quiet", "/bar"}, true},
      {{"/passive", "/quiet"}, true},
      {{"/quiet", "/passive"}, true},
      {{"/quiet", "/S"}, true},
      {{"/passive"}, false},
      {{"/quiet=1"}, false},
      {{"/S="}, false},
      {{"quiet", "S"}, false},
      {{"/quiet ", "/ S", "//S", "--quiet"}, false},
      {{"/", "-"}, false},
      {{"/DIR=/quiet"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(install::SetupQuietAsked(c.arguments), c.quiet);
  }
}

// The log a command line asks for is found whatever else it holds, so that its refusal can be
// written there.
TEST(CommandLineTest, TheLogAskedForIsFoundEvenOnACommandLineRefused) {
  using Arguments = std::vector<std::string>;
  const struct {
    Arguments arguments;
    std::optional<std::string> log;
  } cases[] = {
      {{}, std::nullopt},
      {{"/quiet", "/LOG=C:\\a.log"}, "C:\\a.log"},
      {{"/NOSUCH", "/log=журнал.log", "/quiet", "/passive"}, "журнал.log"},
      {{"/LOG="}, std::nullopt},
      {{"/LOG"}, std::nullopt},
      {{"/LOG=first.log", "/LOG=second.log"}, "first.log"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(install::SetupLogAsked(c.arguments), c.log);
  }
}

// The text is what CommandLineToArgvW and the C run time read back as the argument itself.
TEST(CommandLineTest, AnArgumentIsQuotedOnlyAsItNeeds) {
  const struct {
    const char* argument;
    const char* quoted;
  } cases[] = {
      {"/S", "/S"},
      {"/LOG=C:\\Temp\\lirk.log", "/LOG=C:\\Temp\\lirk.log"},
      {"C:\\a\\\\b\\", "C:\\a\\\\b\\"},
      {"", "\"\""},
      {"/LOG=C:\\Program Files\\журнал.log", "\"/LOG=C:\\Program Files\\журнал.log\""},
      {"a\tb", "\"a\tb\""},
      // Backslashes before the closing quote are doubled, so that it stays a closing quote.
      {"/LOG=C:\\my logs\\", "\"/LOG=C:\\my logs\\\\\""},
      {"a b\\\\", "\"a b\\\\\\\\\""},
      // A quote is escaped, and the backslashes before it are doubled.
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"\"", "\"\\\"\""},
      // Backslashes elsewhere stand for themselves.
      {"\\\\server\\share\\a b", "\"\\\\server\\share\\a b\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(install::QuotedArgument(c.argument), c.quoted) << c.argument;
}

TEST(CommandLineTest, TheProgramIsQuotedAndEachArgumentAsItNeeds) {
  EXPECT_EQ(install::CommandLineText("C:\\Temp\\LIRK-0a\\UnInstal.exe", {}),
            "\"C:\\Temp\\LIRK-0a\\UnInstal.exe\"");
  EXPECT_EQ(install::CommandLineText("C:\\Temp\\Мои файлы\\UnInstal.exe",
                                     {"/ORIGINAL=12", "/PROGRAM=C:\\Program Files\\x.exe", "/S"}),
            "\"C:\\Temp\\Мои файлы\\UnInstal.exe\" /ORIGINAL=12 "
            "\"/PROGRAM=C:\\Program Files\\x.exe\" /S");
}

}  // namespace
