// UnInstal.exe's command line through the command-line engine: the forms a person and the
// original give, every refusal with its message, what a refused line still asks for, and the
// copy's arguments read back.
#include "install/UninstallCommandLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "support/ExpectError.h"

namespace install {

void PrintTo(const UninstallOptions& o, std::ostream* out) {
  const auto text = [](const auto& value) {
    if (!value) return std::string("none");
    if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, std::string>)
      return "\"" + *value + "\"";
    else
      return std::to_string(*value);
  };
  *out << "{Silent " << o.Silent << ", LogFile " << text(o.LogFile) << ", Original "
       << text(o.Original) << ", ResultPipe " << text(o.ResultPipe) << ", OriginalProgram "
       << text(o.OriginalProgram) << "}";
}

}  // namespace install

namespace {

using install::CommandLineError;
using install::ParseUninstallCommandLine;
using install::UninstallOptions;
using test_support::ExpectError;
using Arguments = std::vector<std::string>;

constexpr std::uintptr_t kMaxHandle = std::numeric_limits<std::uintptr_t>::max();
constexpr char kProgram[] = "C:\\Program Files\\ЛИРК 3.0\\Bin\\UnInstal.exe";

TEST(UninstallCommandLineTest, EachFormGivesItsOptions) {
  const struct {
    Arguments arguments;
    UninstallOptions options;
  } cases[] = {
      {{}, {}},
      {{"/S"}, {.Silent = true}},
      {{"/s"}, {.Silent = true}},
      {{"-S"}, {.Silent = true}},
      {{"/quiet"}, {.Silent = true}},
      {{"-QUIET"}, {.Silent = true}},
      {{"/LOG=C:\\Windows\\Temp\\lirk-remove.log"},
       {.LogFile = "C:\\Windows\\Temp\\lirk-remove.log"}},
      {{"/log=журнал удаления.txt"}, {.LogFile = "журнал удаления.txt"}},
      {{"-Log=a=b"}, {.LogFile = "a=b"}},
      {{"/LOG=x", "/S"}, {.Silent = true, .LogFile = "x"}},
      // The copy's form, as the original writes it.
      {{"/ORIGINAL=124", "/RESULT=88", std::string("/PROGRAM=") + kProgram},
       {.Original = 124, .ResultPipe = 88, .OriginalProgram = kProgram}},
      {{"/ORIGINAL=1", "/RESULT=" + std::to_string(kMaxHandle), "/PROGRAM=p", "/S", "/LOG=l"},
       {.Silent = true,
        .LogFile = "l",
        .Original = 1,
        .ResultPipe = kMaxHandle,
        .OriginalProgram = "p"}},
      {{"/program=p", "-result=2", "/original=3"},
       {.Original = 3, .ResultPipe = 2, .OriginalProgram = "p"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(ParseUninstallCommandLine(c.arguments), c.options);
  }
  EXPECT_TRUE((UninstallOptions{.Original = 1}.IsCopy()));
  EXPECT_FALSE((UninstallOptions{.Silent = true, .LogFile = "l"}.IsCopy()));
}

TEST(UninstallCommandLineTest, ABadArgumentIsRefusedByName) {
  const std::string tooLarge = std::to_string(kMaxHandle) + "0";
  const struct {
    Arguments arguments;
    std::string message;
  } cases[] = {
      // What the uninstaller used to pass over unread.
      {{"/X"}, "Неизвестный параметр командной строки «/X»."},
      {{"S"}, "Неизвестный параметр командной строки «S»."},
      {{"C:\\ЛИРК"}, "Неизвестный параметр командной строки «C:\\ЛИРК»."},
      {{""}, "Неизвестный параметр командной строки «»."},
      {{"/after"}, "Неизвестный параметр командной строки «/after»."},
      {{"/passive"}, "Неизвестный параметр командной строки «/passive»."},
      {{"/S", "/DIR=C:\\x"}, "Неизвестный параметр командной строки «/DIR=C:\\x»."},
      // Switches and values.
      {{"/S=1"}, "Параметр «/S=1» не принимает значения; пишется просто /S."},
      {{"/quiet="}, "Параметр «/quiet=» не принимает значения; пишется просто /quiet."},
      {{"/LOG"}, "Параметру «/LOG» нужно значение: /LOG=файл."},
      {{"/LOG="}, "Параметру «/LOG=» нужно значение: /LOG=файл."},
      {{"/PROGRAM="}, "Параметру «/PROGRAM=» нужно значение: /PROGRAM=файл."},
      {{"/ORIGINAL"}, "Параметру «/ORIGINAL» нужно значение: /ORIGINAL=дескриптор."},
      // A handle is a decimal number from 1 that a handle holds, in one spelling.
      {{"/ORIGINAL="}, "Параметр «/ORIGINAL=»: «» — не номер дескриптора."},
      {{"/ORIGINAL=0"}, "Параметр «/ORIGINAL=0»: «0» — не номер дескриптора."},
      {{"/ORIGINAL=012"}, "Параметр «/ORIGINAL=012»: «012» — не номер дескриптора."},
      {{"/RESULT=-1"}, "Параметр «/RESULT=-1»: «-1» — не номер дескриптора."},
      {{"/RESULT=+1"}, "Параметр «/RESULT=+1»: «+1» — не номер дескриптора."},
      {{"/RESULT= 12"}, "Параметр «/RESULT= 12»: « 12» — не номер дескриптора."},
      {{"/RESULT=12 "}, "Параметр «/RESULT=12 »: «12 » — не номер дескриптора."},
      {{"/RESULT=0x1C"}, "Параметр «/RESULT=0x1C»: «0x1C» — не номер дескриптора."},
      {{"/RESULT=1e3"}, "Параметр «/RESULT=1e3»: «1e3» — не номер дескриптора."},
      {{"/RESULT=" + tooLarge},
       "Параметр «/RESULT=" + tooLarge + "»: «" + tooLarge + "» — не номер дескриптора."},
      // Given twice, also under the other name.
      {{"/S", "/quiet"}, "Параметр «/quiet» задан второй раз (первый раз: «/S»)."},
      {{"/LOG=a", "/log=b"}, "Параметр «/log=b» задан второй раз (первый раз: «/LOG=a»)."},
      {{"/ORIGINAL=1", "/ORIGINAL=2"},
       "Параметр «/ORIGINAL=2» задан второй раз (первый раз: «/ORIGINAL=1»)."},
      // The copy's three options come together or not at all.
      {{"/ORIGINAL=1"}, "Параметры /ORIGINAL, /RESULT и /PROGRAM задаются только вместе."},
      {{"/ORIGINAL=1", "/RESULT=2", "/S"},
       "Параметры /ORIGINAL, /RESULT и /PROGRAM задаются только вместе."},
      {{"/PROGRAM=p"}, "Параметры /ORIGINAL, /RESULT и /PROGRAM задаются только вместе."},
      // The first bad argument is the one named.
      {{"/S", "/X", "/LOG"}, "Неизвестный параметр командной строки «/X»."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    ExpectError<CommandLineError>([&] { ParseUninstallCommandLine(c.arguments); }, c.message);
  }
}

// A refused command line is still not shown with /S, and is logged where /LOG says.
TEST(UninstallCommandLineTest, ARefusedLineStillAsksForSilenceAndItsLog) {
  const struct {
    Arguments arguments;
    UninstallOptions asked;
  } cases[] = {
      {{"/X"}, {}},
      {{"/X", "/S"}, {.Silent = true}},
      {{"/quiet", "/quiet"}, {.Silent = true}},
      {{"/S=1"}, {}},
      {{"S", "/S ", "//S"}, {}},
      {{"/X", "/LOG=a.log"}, {.LogFile = "a.log"}},
      {{"-log=a.log", "/LOG=b.log", "/X"}, {.LogFile = "a.log"}},
      {{"/LOG=", "/LOG", "/LOG=b.log"}, {.LogFile = "b.log"}},
      {{"/LOGFILE=a.log", "/X"}, {}},
      {{"/S", "/LOG=a", "/ORIGINAL=1"}, {.Silent = true, .LogFile = "a"}},
      // An unknown option refuses the line unattended with /quiet as with /S, and logged.
      {{"/NOSUCH", "/quiet", "/LOG=a"}, {.Silent = true, .LogFile = "a"}},
      {{"-Quiet", "/X=1", "-log=b"}, {.Silent = true, .LogFile = "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(install::UninstallOptionsAsked(c.arguments), c.asked);
  }
}

// What the original passes on, the copy reads back: the handles, the program, /S and /LOG.
TEST(UninstallCommandLineTest, TheCopyReadsBackWhatTheOriginalPassesOn) {
  const struct {
    UninstallOptions original;
    std::uintptr_t process, pipe;
    Arguments arguments;
  } cases[] = {
      {{},
       1,
       2,
       {"/ORIGINAL=1", "/RESULT=2", std::string("/PROGRAM=") + kProgram}},
      {{.Silent = true, .LogFile = "C:\\Temp\\журнал удаления.log"},
       kMaxHandle,
       604,
       {"/ORIGINAL=" + std::to_string(kMaxHandle), "/RESULT=604",
        std::string("/PROGRAM=") + kProgram, "/S", "/LOG=C:\\Temp\\журнал удаления.log"}},
  };
  for (const auto& c : cases) {
    const Arguments arguments = install::CopyArguments(c.original, c.process, c.pipe, kProgram);
    EXPECT_EQ(arguments, c.arguments);
    UninstallOptions copy = c.original;
    copy.Original = c.process;
    copy.ResultPipe = c.pipe;
    copy.OriginalProgram = kProgram;
    EXPECT_EQ(ParseUninstallCommandLine(arguments), copy);
  }
}

}  // namespace
