// setup.exe's command line: the options each argument gives, every refusal with its message, the
// installation folder's rule, the component list against a table and the usage text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SetupPrinters.h"
#include "install/SetupCommandLine.h"
#include "install/SetupExitCode.h"
#include "setupdat/SetupTypeUnit.h"
#include "support/Bytes.h"
#include "support/ExpectError.h"

namespace {

using install::CommandLineError;
using install::ParseSetupCommandLine;
using install::RunMode;
using install::SetupOptions;
using install::ShortcutsChoice;
using install::ShortcutsFor;
using test_support::ExpectError;
using Arguments = std::vector<std::string>;

TEST(SetupCommandLineTest, EachArgumentGivesItsOption) {
  const struct {
    Arguments arguments;
    SetupOptions options;
  } cases[] = {
      {{}, {}},
      {{"/quiet"}, {.Mode = RunMode::Quiet}},
      {{"/S"}, {.Mode = RunMode::Quiet}},
      {{"/s"}, {.Mode = RunMode::Quiet}},
      {{"-S"}, {.Mode = RunMode::Quiet}},
      {{"/QUIET"}, {.Mode = RunMode::Quiet}},
      {{"-Quiet"}, {.Mode = RunMode::Quiet}},
      {{"/passive"}, {.Mode = RunMode::Passive}},
      {{"-PASSIVE"}, {.Mode = RunMode::Passive}},
      {{"/?"}, {.Help = true}},
      {{"-?"}, {.Help = true}},
      {{"/help"}, {.Help = true}},
      {{"-HeLp"}, {.Help = true}},
      {{"/ACCEPTTERMS"}, {.AcceptTerms = true}},
      {{"-acceptterms"}, {.AcceptTerms = true}},
      {{"/NOREMOVE"}, {.NoRemove = true}},
      {{"/noRemove"}, {.NoRemove = true}},
      // A value arrives whole, blanks and all, as the C run time split the quoted argument.
      {{"/DIR=C:\\Program Files\\ЛИРК 3.0"}, {.InstallDir = "C:\\Program Files\\ЛИРК 3.0"}},
      // The folder is kept in its canonical form (CanonicalInstallDirTest has the rules).
      {{"/dir=d:\\ЛИРК\\"}, {.InstallDir = "d:\\ЛИРК"}},
      {{"/DIR=C:\\Windows\\..\\lirk"}, {.InstallDir = "C:\\lirk"}},
      {{"-Dir=C:\\a=b\\c=d"}, {.InstallDir = "C:\\a=b\\c=d"}},
      {{"/DIR=\\\\server\\share\\ЛИРК 3.0"}, {.InstallDir = "\\\\server\\share\\ЛИРК 3.0"}},
      {{"/DIR=C:\\ЛИРК/Bin"}, {.InstallDir = "C:\\ЛИРК\\Bin"}},
      // The list is kept as written; ResolveComponents reads it against the table.
      {{"/COMPONENTS=0,2,Документация"}, {.Components = "0,2,Документация"}},
      {{"/components= 0 , Help Files "}, {.Components = " 0 , Help Files "}},
      {{"/COMPONENTS=9,x,,"}, {.Components = "9,x,,"}},
      {{"/COMPONENTS="}, {.Components = ""}},
      {{"/GROUP=ЛИРК 3.0"}, {.GroupName = "ЛИРК 3.0"}},
      {{"/group=a=b"}, {.GroupName = "a=b"}},
      {{"/GROUP=Инженерия\\ЛИРК 3.0"}, {.GroupName = "Инженерия\\ЛИРК 3.0"}},
      {{"/GROUP="}, {.GroupName = ""}},
      // Whose Programs folder, with a mode that runs without the wizard.
      {{"/quiet", "/ALLUSERS"},
       {.Mode = RunMode::Quiet, .Shortcuts = ShortcutsChoice{ShortcutsFor::AllUsers}}},
      {{"-allusers", "/S"},
       {.Mode = RunMode::Quiet, .Shortcuts = ShortcutsChoice{ShortcutsFor::AllUsers}}},
      {{"/passive", "/CurrentUser"},
       {.Mode = RunMode::Passive, .Shortcuts = ShortcutsChoice{ShortcutsFor::CurrentUser}}},
      {{"/LOG=C:\\temp\\журнал установки.txt"}, {.LogFile = "C:\\temp\\журнал установки.txt"}},
      {{"/SAVEINF=answers.inf"}, {.SaveAnswers = "answers.inf"}},
      {{"-loadinf=\\\\srv\\d\\a b=c.inf"}, {.LoadAnswers = "\\\\srv\\d\\a b=c.inf"}},
      {{"/passive", "/ACCEPTTERMS", "/NOREMOVE", "/DIR=C:\\L", "/COMPONENTS=0,1", "/GROUP=G",
        "/ALLUSERS", "/LOG=l.txt", "/SAVEINF=s.inf", "/LOADINF=l.inf", "/?"},
       {.Mode = RunMode::Passive,
        .Help = true,
        .AcceptTerms = true,
        .NoRemove = true,
        .InstallDir = "C:\\L",
        .Components = "0,1",
        .GroupName = "G",
        .Shortcuts = ShortcutsChoice{ShortcutsFor::AllUsers},
        .LogFile = "l.txt",
        .SaveAnswers = "s.inf",
        .LoadAnswers = "l.inf"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(ParseSetupCommandLine(c.arguments), c.options);
  }
}

TEST(SetupCommandLineTest, OnlyTheQuietAndPassiveModesAreUnattended) {
  EXPECT_FALSE(SetupOptions{.Mode = RunMode::Interactive}.Unattended());
  EXPECT_TRUE(SetupOptions{.Mode = RunMode::Quiet}.Unattended());
  EXPECT_TRUE(SetupOptions{.Mode = RunMode::Passive}.Unattended());
}

TEST(SetupCommandLineTest, ABadArgumentIsRefusedByName) {
  const struct {
    Arguments arguments;
    const char* message;
  } cases[] = {
      // Unknown options, and arguments that are no option at all.
      {{"/foo"}, "Неизвестный параметр командной строки «/foo»."},
      {{"quiet"}, "Неизвестный параметр командной строки «quiet»."},
      {{"C:\\ЛИРК"}, "Неизвестный параметр командной строки «C:\\ЛИРК»."},
      {{""}, "Неизвестный параметр командной строки «»."},
      {{"/"}, "Неизвестный параметр командной строки «/»."},
      {{"/=C:\\x"}, "Неизвестный параметр командной строки «/=C:\\x»."},
      {{"--quiet"}, "Неизвестный параметр командной строки «--quiet»."},
      {{"/DIRECTORY=C:\\x"}, "Неизвестный параметр командной строки «/DIRECTORY=C:\\x»."},
      {{"/DI=C:\\x"}, "Неизвестный параметр командной строки «/DI=C:\\x»."},
      {{"/ quiet"}, "Неизвестный параметр командной строки «/ quiet»."},
      {{"/quiet "}, "Неизвестный параметр командной строки «/quiet »."},
      // Cyrillic letters do not fold: only Latin case is ignored.
      {{"/ЛИРК"}, "Неизвестный параметр командной строки «/ЛИРК»."},
      // A switch given a value, even an empty one.
      {{"/quiet=1"}, "Параметр «/quiet=1» не принимает значения; пишется просто /quiet."},
      {{"/S="}, "Параметр «/S=» не принимает значения; пишется просто /S."},
      {{"-Passive=yes"}, "Параметр «-Passive=yes» не принимает значения; пишется просто -Passive."},
      {{"/ACCEPTTERMS=yes"},
       "Параметр «/ACCEPTTERMS=yes» не принимает значения; пишется просто /ACCEPTTERMS."},
      {{"/NOREMOVE=1"}, "Параметр «/NOREMOVE=1» не принимает значения; пишется просто /NOREMOVE."},
      {{"/?=x"}, "Параметр «/?=x» не принимает значения; пишется просто /?."},
      {{"/help=me"}, "Параметр «/help=me» не принимает значения; пишется просто /help."},
      // An option given no value; the file options refuse an empty one too.
      {{"/DIR"}, "Параметру «/DIR» нужно значение: /DIR=папка."},
      {{"/components"}, "Параметру «/components» нужно значение: /components=список."},
      {{"/GROUP"}, "Параметру «/GROUP» нужно значение: /GROUP=имя."},
      {{"/LOG"}, "Параметру «/LOG» нужно значение: /LOG=файл."},
      {{"-log="}, "Параметру «-log=» нужно значение: -log=файл."},
      {{"/SAVEINF"}, "Параметру «/SAVEINF» нужно значение: /SAVEINF=файл."},
      {{"/SAVEINF="}, "Параметру «/SAVEINF=» нужно значение: /SAVEINF=файл."},
      {{"/LOADINF"}, "Параметру «/LOADINF» нужно значение: /LOADINF=файл."},
      {{"/LoadInf="}, "Параметру «/LoadInf=» нужно значение: /LoadInf=файл."},
      // The installation folder.
      {{"/DIR="}, "Параметр «/DIR=»: папка установки не задана."},
      {{"/DIR=ЛИРК 3.0"},
       "Параметр «/DIR=ЛИРК 3.0»: папка установки «ЛИРК 3.0» задана не полным путем; нужен путь "
       "вида C:\\папка или \\\\сервер\\ресурс\\папка."},
      {{"/DIR=C:ЛИРК"},
       "Параметр «/DIR=C:ЛИРК»: папка установки «C:ЛИРК» задана не полным путем; нужен путь вида "
       "C:\\папка или \\\\сервер\\ресурс\\папка."},
      {{"/DIR=\\ЛИРК"},
       "Параметр «/DIR=\\ЛИРК»: папка установки «\\ЛИРК» задана не полным путем; нужен путь вида "
       "C:\\папка или \\\\сервер\\ресурс\\папка."},
      {{"/DIR= C:\\ЛИРК"},
       "Параметр «/DIR= C:\\ЛИРК»: папка установки « C:\\ЛИРК» задана не полным путем; нужен "
       "путь вида C:\\папка или \\\\сервер\\ресурс\\папка."},
      {{"/dir=C:"},
       "Параметр «/dir=C:»: папка установки «C:» задана не полным путем; нужен путь "
       "вида C:\\папка или \\\\сервер\\ресурс\\папка."},
      {{"/DIR=C:/ЛИРК"},
       "Параметр «/DIR=C:/ЛИРК»: папка установки «C:/ЛИРК» задана не полным путем; нужен путь "
       "вида C:\\папка или \\\\сервер\\ресурс\\папка."},
      {{"/DIR=1:\\ЛИРК"},
       "Параметр «/DIR=1:\\ЛИРК»: папка установки «1:\\ЛИРК» задана не полным путем; нужен путь "
       "вида C:\\папка или \\\\сервер\\ресурс\\папка."},
      {{"/DIR=\\\\server"},
       "Параметр «/DIR=\\\\server»: папка установки «\\\\server» задана не полным путем; нужен "
       "путь вида C:\\папка или \\\\сервер\\ресурс\\папка."},
      {{"/DIR=\\\\server\\\\x"},
       "Параметр «/DIR=\\\\server\\\\x»: папка установки «\\\\server\\\\x» задана не полным "
       "путем; нужен путь вида C:\\папка или \\\\сервер\\ресурс\\папка."},
      {{"/DIR=\\\\\\share\\x"},
       "Параметр «/DIR=\\\\\\share\\x»: папка установки «\\\\\\share\\x» задана не полным путем; "
       "нужен путь вида C:\\папка или \\\\сервер\\ресурс\\папка."},
      {{"/DIR=\\\\.\\C:\\x"},
       "Параметр «/DIR=\\\\.\\C:\\x»: папка установки «\\\\.\\C:\\x» задана не полным путем; "
       "нужен путь вида C:\\папка или \\\\сервер\\ресурс\\папка."},
      {{"/DIR=\\\\..\\share\\x"},
       "Параметр «/DIR=\\\\..\\share\\x»: папка установки «\\\\..\\share\\x» задана не полным "
       "путем; нужен путь вида C:\\папка или \\\\сервер\\ресурс\\папка."},
      {{"/DIR=C:\\"},
       "Параметр «/DIR=C:\\»: папка установки «C:\\» — корень диска или сетевого ресурса; нужна "
       "папка в нем."},
      {{"/DIR=C:\\\\/"},
       "Параметр «/DIR=C:\\\\/»: папка установки «C:\\\\/» — корень диска или сетевого ресурса; "
       "нужна папка в нем."},
      {{"/DIR=\\\\server\\share"},
       "Параметр «/DIR=\\\\server\\share»: папка установки «\\\\server\\share» — корень диска или "
       "сетевого ресурса; нужна папка в нем."},
      {{"/DIR=\\\\server\\share\\"},
       "Параметр «/DIR=\\\\server\\share\\»: папка установки «\\\\server\\share\\» — корень "
       "диска или сетевого ресурса; нужна папка в нем."},
      {{"/DIR=\\\\?\\C:\\x"},
       "Параметр «/DIR=\\\\?\\C:\\x»: в пути «\\\\?\\C:\\x» недопустимый знак «?»."},
      {{"/DIR=C:\\a|b"}, "Параметр «/DIR=C:\\a|b»: в пути «C:\\a|b» недопустимый знак «|»."},
      {{"/DIR=C:\\a:b"}, "Параметр «/DIR=C:\\a:b»: в пути «C:\\a:b» недопустимый знак «:»."},
      {{"/DIR=C:\\*"}, "Параметр «/DIR=C:\\*»: в пути «C:\\*» недопустимый знак «*»."},
      {{"/DIR=C:\\<a>"}, "Параметр «/DIR=C:\\<a>»: в пути «C:\\<a>» недопустимый знак «<»."},
      {{"/DIR=C:\\\"a\""}, "Параметр «/DIR=C:\\\"a\"»: в пути «C:\\\"a\"» недопустимый знак «\"»."},
      {{"/DIR=C:\\a\tb"},
       "Параметр «/DIR=C:\\a\tb»: в пути «C:\\a\tb» недопустимый знак с кодом 9."},
      {{"/DIR=\\\\srv\\share:x\\y"},
       "Параметр «/DIR=\\\\srv\\share:x\\y»: в пути «\\\\srv\\share:x\\y» недопустимый знак «:»."},
      // The folder is judged as Windows reads it.
      {{"/DIR=C:\\lirk\\.."},
       "Параметр «/DIR=C:\\lirk\\..»: папка установки «C:\\lirk\\..» — корень диска или "
       "сетевого ресурса; нужна папка в нем."},
      {{"/DIR=C:\\lirk\\NUL"},
       "Параметр «/DIR=C:\\lirk\\NUL»: в пути «C:\\lirk\\NUL» имя «NUL» занято устройством "
       "Windows."},
      // The shortcuts' folder stays below the Programs folder.
      {{"/GROUP=..\\..\\Windows"},
       "Параметр «/GROUP=..\\..\\Windows»: папка ярлыков «..\\..\\Windows»: имя «..» из одних "
       "точек и пробелов выводит за папку «Программы» или теряется."},
      {{"/GROUP=C:\\Windows"},
       "Параметр «/GROUP=C:\\Windows»: папка ярлыков «C:\\Windows» содержит двоеточие; нужно "
       "имя папки внутри папки «Программы»."},
      // Modes that exclude each other, under either name and in either order.
      {{"/quiet", "/passive"}, "Параметры «/quiet» и «/passive» исключают друг друга."},
      {{"-passive", "/S"}, "Параметры «-passive» и «/S» исключают друг друга."},
      // Whose Programs folder: one of the two, and only where no wizard runs (its page keeps
      // the person's own folder).
      {{"/quiet", "/ALLUSERS", "/CURRENTUSER"},
       "Параметры «/ALLUSERS» и «/CURRENTUSER» исключают друг друга."},
      {{"-currentuser", "/passive", "/AllUsers"},
       "Параметры «-currentuser» и «/AllUsers» исключают друг друга."},
      {{"/ALLUSERS"},
       "Параметр «/ALLUSERS» действует только вместе с /quiet или /passive: мастер создает "
       "ярлыки в папке «Программы» того, кто его запустил."},
      {{"/ACCEPTTERMS", "-CurrentUser"},
       "Параметр «-CurrentUser» действует только вместе с /quiet или /passive: мастер создает "
       "ярлыки в папке «Программы» того, кто его запустил."},
      {{"/quiet", "/ALLUSERS=1"},
       "Параметр «/ALLUSERS=1» не принимает значения; пишется просто /ALLUSERS."},
      {{"/S", "/allusers", "/ALLUSERS"},
       "Параметр «/ALLUSERS» задан второй раз (первый раз: «/allusers»)."},
      // An option given twice, also under its other name or with another value.
      {{"/quiet", "/S"}, "Параметр «/S» задан второй раз (первый раз: «/quiet»)."},
      {{"/passive", "/PASSIVE"}, "Параметр «/PASSIVE» задан второй раз (первый раз: «/passive»)."},
      {{"/?", "-help"}, "Параметр «-help» задан второй раз (первый раз: «/?»)."},
      {{"/DIR=C:\\a", "/dir=D:\\b"},
       "Параметр «/dir=D:\\b» задан второй раз (первый раз: «/DIR=C:\\a»)."},
      {{"/GROUP=", "/GROUP="}, "Параметр «/GROUP=» задан второй раз (первый раз: «/GROUP=»)."},
      {{"/COMPONENTS=0", "/ACCEPTTERMS", "/components=1"},
       "Параметр «/components=1» задан второй раз (первый раз: «/COMPONENTS=0»)."},
      // The first bad argument is the one named; a repeat is named before its value's fault.
      {{"/quiet", "/foo", "/bar"}, "Неизвестный параметр командной строки «/foo»."},
      {{"/ACCEPTTERMS", "/DIR=x", "/foo"},
       "Параметр «/DIR=x»: папка установки «x» задана не полным путем; нужен путь вида "
       "C:\\папка или \\\\сервер\\ресурс\\папка."},
      {{"/LOG=a.txt", "/LOG"}, "Параметр «/LOG» задан второй раз (первый раз: «/LOG=a.txt»)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    ExpectError<CommandLineError>([&] { ParseSetupCommandLine(c.arguments); }, c.message);
  }
}

TEST(InstallDirFaultTest, FullPathsBelowARootPass) {
  const char* const good[] = {
      "C:\\ЛИРК 3.0",
      "c:\\ЛИРК",
      "Z:\\a\\b\\c\\",
      "C:\\a/b",
      "C:\\a\\..\\b",
      "\\\\srv\\share\\x",
      "\\\\srv\\share\\x\\y\\",
      "\\\\10.0.0.1\\d$\\x",
      "\\\\srv\\share\\\\x",
      // Names that only begin like a device's, or hold one inside.
      "C:\\CONSOLE",
      "C:\\COM10",
      "C:\\LPT",
      "C:\\a.NUL",
      "C:\\nul-free\\x",
      "C:\\.lirk",
      "C:\\a. b",
  };
  for (const char* dir : good) EXPECT_EQ(install::InstallDirFault(dir), std::nullopt) << dir;
}

// The canonical form the installation is made and recorded under, so that its own uninstaller,
// which compares the recorded folder with the one it finds, accepts it.
TEST(CanonicalInstallDirTest, DotsSeparatorsAndTheEndAreResolved) {
  const struct {
    const char* given;
    const char* canonical;
  } cases[] = {
      {"C:\\ЛИРК 3.0", "C:\\ЛИРК 3.0"},
      {"c:\\ЛИРК\\", "c:\\ЛИРК"},
      {"C:\\Windows\\..\\lirk", "C:\\lirk"},
      {"C:\\a\\.\\b\\.", "C:\\a\\b"},
      {"C:\\a\\\\\\b", "C:\\a\\b"},
      {"C:\\a/b//c/", "C:\\a\\b\\c"},
      {"C:\\a\\b\\..\\..\\c", "C:\\c"},
      // A `..` at the root stays there, as Windows reads it.
      {"C:\\..\\..\\lirk", "C:\\lirk"},
      {"\\\\srv\\share\\x\\..\\y", "\\\\srv\\share\\y"},
      {"\\\\srv\\share\\..\\x", "\\\\srv\\share\\x"},
      {"\\\\srv\\share\\\\x\\", "\\\\srv\\share\\x"},
      {"C:\\a..b\\...b", "C:\\a..b\\...b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(install::InstallDirFault(c.given), std::nullopt);
    EXPECT_EQ(install::CanonicalInstallDir(c.given), c.canonical);
  }
}

TEST(InstallDirFaultTest, ARootDeviceNamesAndDroppedEndsAreRefusedAfterResolution) {
  const auto root = [](const std::string& dir) {
    return "папка установки «" + dir + "» — корень диска или сетевого ресурса; нужна папка в нем.";
  };
  const auto device = [](const std::string& dir, const std::string& name) {
    return "в пути «" + dir + "» имя «" + name + "» занято устройством Windows.";
  };
  const auto end = [](const std::string& dir, const std::string& name) {
    return "в пути «" + dir + "» имя «" + name +
           "» оканчивается точкой или пробелом, которые Windows отбрасывает.";
  };
  const struct {
    std::string dir;
    std::string message;
  } cases[] = {
      {"C:\\.", root("C:\\.")},
      {"C:\\lirk\\..", root("C:\\lirk\\..")},
      {"C:\\a\\b\\..\\..\\", root("C:\\a\\b\\..\\..\\")},
      {"C:\\..", root("C:\\..")},
      {"C:\\./.\\", root("C:\\./.\\")},
      {"\\\\srv\\share\\x\\..", root("\\\\srv\\share\\x\\..")},
      {"C:\\CON", device("C:\\CON", "CON")},
      {"C:\\lirk\\NUL", device("C:\\lirk\\NUL", "NUL")},
      {"C:\\lirk\\nul.txt\\x", device("C:\\lirk\\nul.txt\\x", "nul.txt")},
      {"C:\\Com1", device("C:\\Com1", "Com1")},
      {"C:\\LPT9.log", device("C:\\LPT9.log", "LPT9.log")},
      {"C:\\com0", device("C:\\com0", "com0")},
      {"C:\\a\\CONIN$", device("C:\\a\\CONIN$", "CONIN$")},
      {"C:\\aux .txt", device("C:\\aux .txt", "aux .txt")},
      {"C:\\prn", device("C:\\prn", "prn")},
      {"C:\\COM\u00B9", device("C:\\COM\u00B9", "COM\u00B9")},
      {"\\\\srv\\share\\LPT1", device("\\\\srv\\share\\LPT1", "LPT1")},
      // A device removed by a `..` is no longer in the folder.
      {"C:\\x\\..\\NUL\\..\\CON", device("C:\\x\\..\\NUL\\..\\CON", "CON")},
      {"C:\\lirk.", end("C:\\lirk.", "lirk.")},
      {"C:\\lirk \\x", end("C:\\lirk \\x", "lirk ")},
      {"C:\\...", end("C:\\...", "...")},
      {"C:\\a\\. .", end("C:\\a\\. .", ". .")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    EXPECT_EQ(install::InstallDirFault(c.dir), c.message);
  }
}

// The folder, canonical and counted in UTF-16 units, leaves kInstallNameRoom units below the
// classic path limit for the installation's names.
TEST(InstallDirFaultTest, AFolderTooLongForThePackagesNamesIsRefused) {
  using install::kMaxInstallDirLength;
  ASSERT_EQ(kMaxInstallDirLength, 195u);
  const auto tooLong = [](const std::string& dir, std::size_t length) {
    return "папка установки «" + dir + "» длиннее 195 знаков (в ней " + std::to_string(length) +
           "): имена файлов пакета в ней не уложатся в предел Windows в 259 знаков.";
  };
  const auto repeat = [](const std::string& unit, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += unit;
    return text;
  };
  const std::string longest = "C:\\" + repeat("a", 192);         // 195 units
  const std::string cyrillic = "C:\\" + repeat("Л", 192);        // 195 units in 387 bytes
  const std::string astral = "C:\\" + repeat("\U0001F600", 96);  // 195 units, 2 each
  const struct {
    std::string dir;
    std::optional<std::string> fault;
  } cases[] = {
      {longest, std::nullopt},
      {cyrillic, std::nullopt},
      {astral, std::nullopt},
      {longest + "a", tooLong(longest + "a", 196)},
      {cyrillic + "Л", tooLong(cyrillic + "Л", 196)},
      {astral + "\U0001F600", tooLong(astral + "\U0001F600", 197)},
      // Counted after resolution: what the dots take away does not count, a separator at the
      // end neither.
      {"C:\\x\\..\\" + longest.substr(3) + "\\", std::nullopt},
      {"C:\\" + repeat("\\", 300) + longest.substr(3), std::nullopt},
      {longest + "\\b", tooLong(longest + "\\b", 197)},
      {"\\\\srv\\share\\" + repeat("b", 250), tooLong("\\\\srv\\share\\" + repeat("b", 250), 262)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir.size());
    EXPECT_EQ(install::InstallDirFault(c.dir), c.fault);
  }
}

TEST(GroupNameFaultTest, FoldersBelowTheProgramsFolderPass) {
  const char* const good[] = {
      "",    "ЛИРК 3.0", "Инженерия\\ЛИРК 3.0", "a\\\\b", "a/b", "a.b", ".hidden", "a..",
      "..a", "a\\",      "Группа = [x]",
  };
  for (const char* group : good) EXPECT_EQ(install::GroupNameFault(group), std::nullopt) << group;
}

TEST(GroupNameFaultTest, ClimbingAndAbsoluteNamesAreRefused) {
  const auto dots = [](const std::string& group, const std::string& name) {
    return "папка ярлыков «" + group + "»: имя «" + name +
           "» из одних точек и пробелов выводит за папку «Программы» или теряется.";
  };
  const auto separator = [](const std::string& group) {
    return "папка ярлыков «" + group +
           "» начинается с разделителя; нужно имя папки внутри папки «Программы».";
  };
  const auto colon = [](const std::string& group) {
    return "папка ярлыков «" + group +
           "» содержит двоеточие; нужно имя папки внутри папки «Программы».";
  };
  const struct {
    std::string group;
    std::string message;
  } cases[] = {
      {"..", dots("..", "..")},
      {"..\\Windows", dots("..\\Windows", "..")},
      {"a\\..\\..\\x", dots("a\\..\\..\\x", "..")},
      {"a/../../x", dots("a/../../x", "..")},
      {".", dots(".", ".")},
      {"a\\.", dots("a\\.", ".")},
      {". .", dots(". .", ". .")},
      {"a\\...", dots("a\\...", "...")},
      {"\\Windows", separator("\\Windows")},
      {"/Windows", separator("/Windows")},
      {"\\\\srv\\share\\x", separator("\\\\srv\\share\\x")},
      {"C:\\Windows", colon("C:\\Windows")},
      {"C:Windows", colon("C:Windows")},
      {"a:b", colon("a:b")},
      {"a\rb", "в имени папки ярлыков «a\rb» недопустимый знак с кодом 13."},
      {"a\nb", "в имени папки ярлыков «a\nb» недопустимый знак с кодом 10."},
      {"a\tb", "в имени папки ярлыков «a\tb» недопустимый знак с кодом 9."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    EXPECT_EQ(install::GroupNameFault(c.group), c.message);
  }
}

// A table of records named as given; the records past `names` stay zero.
setupdat::ComponentTable TableOf(const std::vector<std::string>& names) {
  setupdat::ComponentTable table{};
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string name = test_support::Cp1251(names[i]);  // as the records hold it
    table[i].NameLength = static_cast<std::uint8_t>(name.size());
    name.copy(table[i].Name, sizeof table[i].Name);
  }
  return table;
}

class ResolveComponentsTest : public ::testing::Test {
 protected:
  // Six records as the file gives them, and a seventh past the count.
  const setupdat::ComponentTable table_ =
      TableOf({"Программа ЛИРК 3.0", "Help Files", "Библиотеки блоков", "Документация",
               "Примеры проектов ", "Документация", "Hidden"});
  static constexpr int kCount = 6;
};

TEST_F(ResolveComponentsTest, ExactlyTheNamedItemsAreChecked) {
  using Marks = std::vector<bool>;
  const struct {
    const char* list;
    Marks marks;
  } cases[] = {
      {"", {0, 0, 0, 0, 0, 0}},
      {"  ", {0, 0, 0, 0, 0, 0}},
      {"0", {1, 0, 0, 0, 0, 0}},
      {"5", {0, 0, 0, 0, 0, 1}},
      {"0,2,4", {1, 0, 1, 0, 1, 0}},
      {"4,0", {1, 0, 0, 0, 1, 0}},
      {" 1 ,\t2 ", {0, 1, 1, 0, 0, 0}},
      {"1,1", {0, 1, 0, 0, 0, 0}},
      {"0002", {0, 0, 1, 0, 0, 0}},
      {"Программа ЛИРК 3.0", {1, 0, 0, 0, 0, 0}},
      {"Библиотеки блоков,0", {1, 0, 1, 0, 0, 0}},
      // Latin letters fold, whatever their case; Cyrillic ones do not (refused below).
      {"help files", {0, 1, 0, 0, 0, 0}},
      {"HELP FILES", {0, 1, 0, 0, 0, 0}},
      // Blanks at the ends of a record's name do not count.
      {"Примеры проектов", {0, 0, 0, 0, 1, 0}},
      // A name two records hold checks both.
      {"Документация", {0, 0, 0, 1, 0, 1}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(install::ResolveComponents(c.list, table_, kCount), c.marks) << c.list;
}

TEST_F(ResolveComponentsTest, AnItemThatNamesNoComponentIsRefused) {
  const struct {
    const char* list;
    int count;
    const char* message;
  } cases[] = {
      {"0,,1", kCount, "Список компонентов «0,,1»: пустой элемент."},
      {"0,", kCount, "Список компонентов «0,»: пустой элемент."},
      {",0", kCount, "Список компонентов «,0»: пустой элемент."},
      {"0, ,1", kCount, "Список компонентов «0, ,1»: пустой элемент."},
      {",", kCount, "Список компонентов «,»: пустой элемент."},
      {"6", kCount, "Список компонентов «6»: компонента с номером 6 нет; номера от 0 до 5."},
      {"0,10", kCount, "Список компонентов «0,10»: компонента с номером 10 нет; номера от 0 до 5."},
      {"99999999999999999999", kCount,
       "Список компонентов «99999999999999999999»: компонента с номером 99999999999999999999 "
       "нет; номера от 0 до 5."},
      {"2", 2, "Список компонентов «2»: компонента с номером 2 нет; номера от 0 до 1."},
      {"0", 0, "Список компонентов «0»: компонента с номером 0 нет; в setup.dat нет компонентов."},
      {"-1", kCount, "Список компонентов «-1»: компонента «-1» нет."},
      {"+1", kCount, "Список компонентов «+1»: компонента «+1» нет."},
      {"1.0", kCount, "Список компонентов «1.0»: компонента «1.0» нет."},
      {"программа лирк 3.0", kCount,
       "Список компонентов «программа лирк 3.0»: компонента «программа лирк 3.0» нет."},
      {"Программа лирк 3.0", kCount,
       "Список компонентов «Программа лирк 3.0»: компонента «Программа лирк 3.0» нет."},
      {"Help", kCount, "Список компонентов «Help»: компонента «Help» нет."},
      {"0;1", kCount, "Список компонентов «0;1»: компонента «0;1» нет."},
      // A record past the file's count is no component, though the table holds its bytes.
      {"Hidden", kCount, "Список компонентов «Hidden»: компонента «Hidden» нет."},
      {"Help Files", 1, "Список компонентов «Help Files»: компонента «Help Files» нет."},
      {"0,1,Nothing,2", kCount, "Список компонентов «0,1,Nothing,2»: компонента «Nothing» нет."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    ExpectError<CommandLineError>([&] { install::ResolveComponents(c.list, table_, c.count); },
                                  c.message);
  }
}

TEST_F(ResolveComponentsTest, NumbersReadBackIntoTheSameMarks) {
  using Marks = std::vector<bool>;
  const struct {
    Marks marks;
    const char* numbers;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0}, ""},
      {{1, 0, 0, 0, 0, 0}, "0"},
      {{1, 1, 0, 1, 0, 1}, "0,1,3,5"},
      {{0, 0, 0, 0, 0, 1}, "5"},
      {{1, 1, 1, 1, 1, 1}, "0,1,2,3,4,5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(install::ComponentNumbers(c.marks), c.numbers);
    EXPECT_EQ(install::ResolveComponents(install::ComponentNumbers(c.marks), table_, kCount),
              c.marks)
        << c.numbers;
  }
}

// The usage text's lines, split at CR LF; a lone LF would stay inside a line.
std::vector<std::string> UsageLines() {
  const std::string text = install::SetupUsageText();
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "the text ends with CR LF";
  return lines;
}

TEST(SetupUsageTextTest, ListsEveryOptionOnALineOfItsOwn) {
  const struct {
    const char* line;  // how the option's line starts
    Arguments accepted;
  } options[] = {
      {"  /quiet, /S — ", {"/quiet"}},
      {"  /passive — ", {"/passive"}},
      {"  /DIR=папка — ", {"/DIR=C:\\ЛИРК"}},
      {"  /COMPONENTS=список — ", {"/COMPONENTS=0"}},
      {"  /GROUP=имя — ", {"/GROUP=ЛИРК"}},
      {"  /ACCEPTTERMS — ", {"/ACCEPTTERMS"}},
      {"  /NOREMOVE — ", {"/NOREMOVE"}},
      {"  /ALLUSERS — ", {"/quiet", "/ALLUSERS"}},
      {"  /CURRENTUSER — ", {"/passive", "/CURRENTUSER"}},
      {"  /LOG=файл — ", {"/LOG=a"}},
      {"  /SAVEINF=файл — ", {"/SAVEINF=a"}},
      {"  /LOADINF=файл — ", {"/LOADINF=a"}},
      {"  /?, /help — ", {"/?"}},
  };
  const std::vector<std::string> lines = UsageLines();
  std::size_t optionLines = 0;
  for (const std::string& line : lines) optionLines += line.starts_with("  /") ? 1 : 0;
  EXPECT_EQ(optionLines, std::size(options));
  for (const auto& option : options) {
    std::size_t found = 0;
    for (const std::string& line : lines) found += line.starts_with(option.line) ? 1 : 0;
    EXPECT_EQ(found, 1u) << option.line;
    // What the text offers, the parse takes.
    EXPECT_NO_THROW(ParseSetupCommandLine(option.accepted)) << option.line;
  }
}

TEST(SetupUsageTextTest, ListsEveryExitCodeWithItsNumber) {
  using install::SetupExitCode;
  const struct {
    SetupExitCode code;
    const char* line;
  } codes[] = {
      {SetupExitCode::Installed, "  0 — установка завершена"},
      {SetupExitCode::Refused, "  1 — командная строка, setup.dat или setup.txt не приняты"},
      {SetupExitCode::Cancelled, "  2 — условия использования не приняты или установка отменена"},
      {SetupExitCode::NewerVersionInstalled, "  3 — уже установлена более новая версия"},
      {SetupExitCode::EarlierKept, "  4 — предыдущая версия оставлена"},
      {SetupExitCode::Failed, "  5 — установка началась и не удалась"},
  };
  const std::vector<std::string> lines = UsageLines();
  for (const auto& c : codes) {
    std::size_t found = 0;
    for (const std::string& line : lines) found += line.starts_with(c.line) ? 1 : 0;
    EXPECT_EQ(found, 1u) << c.line;
    // The number a deployment tool reads is the one the text gives.
    EXPECT_EQ(std::string(c.line).substr(2, 1), std::to_string(static_cast<int>(c.code)));
  }
}

}  // namespace
