// The answers file of /SAVEINF and /LOADINF: the writer's bytes and the round trip, the reading
// rules and every refusal as tables, and the command line winning over the file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SetupPrinters.h"
#include "install/SetupAnswers.h"
#include "install/SetupCommandLine.h"
#include "platform/FileSystem.h"
#include "support/Bytes.h"
#include "support/ExpectError.h"
#include "support/ScratchFolderTest.h"

namespace {

using install::CommandLineError;
using install::SetupAnswers;
using test_support::ExpectError;

class SetupAnswersFileTest : public test_support::ScratchFolderTest {
 protected:
  // The answers file's ANSI name, with Cyrillic letters in it like the folder's.
  const std::string file_ = PlatformPath("ответы.inf");
  // Its bytes as a person or another tool left them.
  void Leave(const std::string& bytes) { test_support::WriteWholeFile(file_, bytes); }
};

TEST_F(SetupAnswersFileTest, WrittenAsAnIniTextAndReadBackEqual) {
  const struct {
    const char* what;
    SetupAnswers answers;
    std::string bytes;
  } cases[] = {
      {"every answer",
       {"C:\\Program Files\\ЛИРК 3.0", "0,1,3", "ЛИРК 3.0"},
       "[LIRK Setup]\r\nDir=C:\\Program Files\\ЛИРК 3.0\r\nComponents=0,1,3\r\nGroup=ЛИРК 3.0\r\n"},
      {"every answer, whose Programs folder too",
       {"C:\\ЛИРК", "0", "ЛИРК 3.0", "AllUsers"},
       "[LIRK Setup]\r\nDir=C:\\ЛИРК\r\nComponents=0\r\nGroup=ЛИРК 3.0\r\nShortcuts=AllUsers\r\n"},
      {"only whose Programs folder",
       {std::nullopt, std::nullopt, std::nullopt, "CurrentUser"},
       "[LIRK Setup]\r\nShortcuts=CurrentUser\r\n"},
      {"no answer", {}, "[LIRK Setup]\r\n"},
      {"empty answers are answers",
       {std::nullopt, "", ""},
       "[LIRK Setup]\r\nComponents=\r\nGroup=\r\n"},
      {"only the folder, on a share",
       {"\\\\srv\\share\\ЛИРК", std::nullopt, std::nullopt},
       "[LIRK Setup]\r\nDir=\\\\srv\\share\\ЛИРК\r\n"},
      {"= and ; inside values",
       {"C:\\a=b", std::nullopt, "; Группа = [x]"},
       "[LIRK Setup]\r\nDir=C:\\a=b\r\nGroup=; Группа = [x]\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    install::WriteSetupAnswers(file_, c.answers);
    EXPECT_EQ(test_support::ReadWholeFile(file_), "\xEF\xBB\xBF" + c.bytes);
    EXPECT_EQ(install::ReadSetupAnswers(file_), c.answers);
  }
}

// Written in UTF-8 after the mark, so any folder's name is kept; read as UTF-8 with or without
// the mark, and as 1251 (the files of earlier versions, and of editors that save in it) when the
// bytes are not UTF-8.
TEST_F(SetupAnswersFileTest, TakesUtf8WithOrWithoutTheMarkAnd1251) {
  const SetupAnswers greek = {"C:\\Users\\Αλέξης\\ЛИРК 3.0", std::nullopt, "日本"};
  install::WriteSetupAnswers(file_, greek);
  EXPECT_EQ(install::ReadSetupAnswers(file_), greek);

  const SetupAnswers russian = {"C:\\Program Files\\ЛИРК 3.0", "0,1", "ЛИРК 3.0"};
  const std::string text =
      "[LIRK Setup]\r\nDir=C:\\Program Files\\ЛИРК 3.0\r\nComponents=0,1\r\nGroup=ЛИРК 3.0\r\n";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"UTF-8 after the mark", "\xEF\xBB\xBF" + text},
      {"UTF-8 without the mark", text},
      {"1251, as earlier versions wrote it", test_support::Cp1251(text)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Leave(c.bytes);
    EXPECT_EQ(install::ReadSetupAnswers(file_), russian);
  }
}

TEST_F(SetupAnswersFileTest, WritingReplacesAnEarlierFile) {
  Leave("[LIRK Setup]\r\nDir=C:\\old\r\nComponents=0,1,2,3,4,5\r\nGroup=old\r\n; a longer tail\r\n");
  install::WriteSetupAnswers(file_, {std::nullopt, "2", std::nullopt});
  EXPECT_EQ(test_support::ReadWholeFile(file_), "\xEF\xBB\xBF[LIRK Setup]\r\nComponents=2\r\n");
}

TEST_F(SetupAnswersFileTest, ReadingRules) {
  const struct {
    const char* what;
    std::string bytes;
    SetupAnswers answers;
  } cases[] = {
      {"a lone LF ends a line too",
       "[LIRK Setup]\nDir=C:\\a\nGroup=g\n",
       {"C:\\a", std::nullopt, "g"}},
      {"no line end after the last line",
       "[LIRK Setup]\r\nGroup=g",
       {std::nullopt, std::nullopt, "g"}},
      {"blank and comment lines, before the section too",
       "\r\n; answers\r\n   \r\n\t; indented\r\n[LIRK Setup]\r\n\r\n;Dir=C:\\no\r\nDir=C:\\yes\r\n",
       {"C:\\yes", std::nullopt, std::nullopt}},
      {"keys and the section ignore Latin case",
       "[lirk SETUP]\r\nDIR=C:\\a\r\ncomponents=1\r\ngRoUp=g\r\n",
       {"C:\\a", "1", "g"}},
      {"blanks around the section line, a key and a value do not count",
       "  [LIRK Setup]\t\r\n  Dir =  C:\\Program Files\\a b \t\r\n Group\t=\t\r\n",
       {"C:\\Program Files\\a b", std::nullopt, ""}},
      {"a value keeps every = after the first",
       "[LIRK Setup]\r\nGroup==a=b=\r\n",
       {std::nullopt, std::nullopt, "=a=b="}},
      {"order does not matter",
       "[LIRK Setup]\r\nGroup=g\r\nComponents=Документация,0\r\nDir=D:\\x\r\n",
       {"D:\\x", "Документация,0", "g"}},
      {"1251 bytes kept",
       "[LIRK Setup]\r\nGroup=Лирконика\\ЛИРК 3.0\r\n",
       {std::nullopt, std::nullopt, "Лирконика\\ЛИРК 3.0"}},
      {"an empty Dir is an answer (refused when applied)",
       "[LIRK Setup]\r\nDir=\r\n",
       {"", std::nullopt, std::nullopt}},
      {"nothing but the section", "[LIRK Setup]", {}},
      // Read as written, in any case: ApplyAnswers judges the value.
      {"whose Programs folder",
       "[LIRK Setup]\r\nshortcuts = allusers \r\n",
       {std::nullopt, std::nullopt, std::nullopt, "allusers"}},

      {"a CR at the very end ends the last line",
       "[LIRK Setup]\r\nGroup=g\r",
       {std::nullopt, std::nullopt, "g"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Leave(c.bytes);
    EXPECT_EQ(install::ReadSetupAnswers(file_), c.answers);
  }
}

TEST_F(SetupAnswersFileTest, AMalformedFileIsRefusedByFileAndLine) {
  const std::string file = "Файл ответов «" + file_ + "»";
  const struct {
    const char* what;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"empty", "", file + ": нет строки раздела [LIRK Setup]."},
      {"only comments", "; Dir=C:\\a\r\n\r\n", file + ": нет строки раздела [LIRK Setup]."},
      {"a key before the section", "Dir=C:\\a\r\n[LIRK Setup]\r\n",
       file + ", строка 1: ожидается строка раздела [LIRK Setup]."},
      {"another section", "; answers\r\n[Setup]\r\nDir=C:\\a\r\n",
       file + ", строка 2: ожидается строка раздела [LIRK Setup]."},
      {"the section's name in Cyrillic", "[ЛИРК 3.0]\r\n",
       file + ", строка 1: ожидается строка раздела [LIRK Setup]."},
      {"blanks inside the brackets", "[ LIRK Setup ]\r\n",
       file + ", строка 1: ожидается строка раздела [LIRK Setup]."},
      // Only LF ends a line: a file of CR alone is one line.
      {"CR alone", "[LIRK Setup]\rDir=C:\\a\r",
       file + ", строка 1: ожидается строка раздела [LIRK Setup]."},
      {"a line without =", "[LIRK Setup]\r\nDir C:\\a\r\n",
       file + ", строка 2: нет знака «=»; ожидается ключ=значение."},
      {"the section again", "[LIRK Setup]\r\n\r\n[LIRK Setup]\r\n",
       file + ", строка 3: нет знака «=»; ожидается ключ=значение."},
      {"an unknown key", "[LIRK Setup]\r\n\r\n; c\r\nPath=C:\\a\r\n",
       file +
           ", строка 4: неизвестный ключ «Path»; ключи файла: Dir, Components, Group, Shortcuts."},
      {"no key", "[LIRK Setup]\r\n=C:\\a\r\n",
       file + ", строка 2: неизвестный ключ «»; ключи файла: Dir, Components, Group, Shortcuts."},
      {"a Cyrillic key", "[LIRK Setup]\r\nПапка=C:\\a\r\n",
       file +
           ", строка 2: неизвестный ключ «Папка»; ключи файла: Dir, Components, Group, Shortcuts."},
      {"a key given twice", "[LIRK Setup]\nDir=C:\\a\ndir = C:\\b\n",
       file + ", строка 3: ключ «dir» задан второй раз."},
      {"a key given twice, empty the second time", "[LIRK Setup]\r\nGroup=g\r\nGroup=\r\n",
       file + ", строка 3: ключ «Group» задан второй раз."},
      // A CR that ends no line is no part of a value: the writer could not write it back.
      {"a lone CR inside a value", "[LIRK Setup]\r\nGroup=a\rb\r\n",
       file + ", строка 2: знак возврата каретки (CR) внутри строки; строки кончаются CR LF."},
      {"a CR before the line's CR LF", "[LIRK Setup]\r\nDir=C:\\a\r\r\n",
       file + ", строка 2: знак возврата каретки (CR) внутри строки; строки кончаются CR LF."},
      {"a CR before the last line's end", "[LIRK Setup]\nComponents=0\r\r",
       file + ", строка 2: знак возврата каретки (CR) внутри строки; строки кончаются CR LF."},
      {"a lone CR in a key", "[LIRK Setup]\r\n\rGroup=g\r\n",
       file + ", строка 2: знак возврата каретки (CR) внутри строки; строки кончаются CR LF."},
      {"the first fault is named", "[LIRK Setup]\r\nA=1\r\nB\r\n",
       file + ", строка 2: неизвестный ключ «A»; ключи файла: Dir, Components, Group, Shortcuts."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Leave(c.bytes);
    ExpectError<CommandLineError>([&] { install::ReadSetupAnswers(file_); }, c.message);
  }
}

TEST_F(SetupAnswersFileTest, AFileThatCannotBeReadIsRefusedByName) {
  const std::string missing = PlatformPath("нет.inf");
  ExpectError<CommandLineError>([&] { install::ReadSetupAnswers(missing); },
                                "Не удается прочитать файл ответов «" + missing +
                                    "»: File not found");
  const std::string noFolder = PlatformPath("нет\\a.inf");
  ExpectError<CommandLineError>([&] { install::ReadSetupAnswers(noFolder); },
                                "Не удается прочитать файл ответов «" + noFolder + "»: " +
                                    test_support::kMissingParentMessage);
  // A folder is no file; the system's own error follows the name.
  ASSERT_TRUE(platform::CreateDir(PlatformPath("папка.inf")));
  ExpectError<CommandLineError>([&] { install::ReadSetupAnswers(PlatformPath("папка.inf")); },
                                test_support::StartsWith("Не удается прочитать файл ответов «" +
                                                         PlatformPath("папка.inf") + "»: "));
}

TEST_F(SetupAnswersFileTest, AFileThatCannotBeWrittenIsRefusedByName) {
  const std::string noFolder = PlatformPath("нет\\a.inf");
  ExpectError<CommandLineError>(
      [&] { install::WriteSetupAnswers(noFolder, {"C:\\a", "0", "g"}); },
      "Не удается записать файл ответов «" + noFolder + "»: " +
          test_support::kMissingParentMessage);
}

TEST_F(SetupAnswersFileTest, AValueTheReaderWouldNotGiveBackIsNotWritten) {
  const std::string lineBreak = " с переводом строки в значении.";
  const std::string blank = " с пробелом или табуляцией в начале или в конце значения.";
  const struct {
    SetupAnswers answers;
    const char* key;
    std::string fault;
  } cases[] = {
      {{"C:\\a\r\nComponents=0", std::nullopt, std::nullopt}, "Dir", lineBreak},
      {{std::nullopt, "0\n1", std::nullopt}, "Components", lineBreak},
      {{std::nullopt, std::nullopt, "a\rb"}, "Group", lineBreak},
      {{std::nullopt, std::nullopt, "a\r"}, "Group", lineBreak},
      {{std::nullopt, std::nullopt, " ЛИРК"}, "Group", blank},
      {{std::nullopt, std::nullopt, "ЛИРК\t"}, "Group", blank},
      {{"C:\\a ", std::nullopt, "g"}, "Dir", blank},
      {{std::nullopt, " ", std::nullopt}, "Components", blank},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const std::string message = "В файл ответов «" + file_ + "» нельзя записать " + c.key + c.fault;
    EXPECT_EQ(install::AnswersWriteFault(file_, c.answers), message);
    ExpectError<CommandLineError>([&] { install::WriteSetupAnswers(file_, c.answers); }, message);
    EXPECT_FALSE(platform::FileExists(file_))
        << "nothing is written when a value is refused";
  }
}

// The reader and the writer agree on what a value may hold: a value the writer writes is read
// back as it was, and one the reader gives the writer writes and it is read back the same. The
// values stand on a Group line written by hand, ended by CR LF.
TEST_F(SetupAnswersFileTest, ReaderAndWriterAgreeOnWhatAValueMayHold) {
  const struct {
    std::string value;
    bool written;                         // whether the writer takes it
    std::optional<std::string> readBack;  // what the reader gives of the hand-written line
  } cases[] = {
      {"ЛИРК 3.0", true, "ЛИРК 3.0"},
      {"", true, ""},
      {"a = b; [c]", true, "a = b; [c]"},
      {"a  \t b", true, "a  \t b"},
      {"\x01\x7F", true, "\x01\x7F"},
      // Blanks around a value do not count in the file, so the writer refuses them.
      {" a", false, "a"},
      {"a\t", false, "a"},
      // A CR is no part of a value for either (found by reading against writing).
      {"a\rb", false, std::nullopt},
      {"a\r", false, std::nullopt},
      {"\r", false, std::nullopt},
      {"\ra", false, std::nullopt},
      // An LF ends the line, and what follows it is no key line.
      {"a\nb", false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.value));
    const SetupAnswers answers{std::nullopt, std::nullopt, c.value};
    EXPECT_EQ(install::AnswersWriteFault(file_, answers) == std::nullopt, c.written);
    if (c.written) {
      install::WriteSetupAnswers(file_, answers);
      EXPECT_EQ(install::ReadSetupAnswers(file_), answers);
    }
    Leave("[LIRK Setup]\r\nGroup=" + c.value + "\r\n");
    std::optional<SetupAnswers> read;
    try {
      read = install::ReadSetupAnswers(file_);
    } catch (const CommandLineError&) {
    }
    EXPECT_EQ(read ? read->GroupName : std::nullopt, c.readBack);
    if (!read) continue;
    install::WriteSetupAnswers(file_, *read);
    EXPECT_EQ(install::ReadSetupAnswers(file_), *read);
  }
}

TEST(ApplyAnswersTest, TheCommandLineWinsOverTheFile) {
  using Arguments = std::vector<std::string>;
  const SetupAnswers everything{"C:\\из файла", "0,1", "Группа из файла"};
  const struct {
    const char* what;
    Arguments arguments;
    SetupAnswers answers;
    SetupAnswers expected;  // InstallDir, Components and GroupName of the options after
  } cases[] = {
      {"the file fills what the command line lacks", {}, everything, everything},
      {"the command line's answers stay",
       {"/DIR=D:\\ЛИРК", "/COMPONENTS=2", "/GROUP=G"},
       everything,
       {"D:\\ЛИРК", "2", "G"}},
      {"empty answers on the command line win too",
       {"/COMPONENTS=", "/GROUP="},
       everything,
       {"C:\\из файла", "", ""}},
      {"one from each", {"/COMPONENTS=4"}, everything, {"C:\\из файла", "4", "Группа из файла"}},
      {"a key the file lacks stays empty",
       {"/GROUP=G"},
       {std::nullopt, "1", std::nullopt},
       {std::nullopt, "1", "G"}},
      {"a file without answers changes nothing", {"/DIR=D:\\x"}, {}, {"D:\\x", std::nullopt, std::nullopt}},
      {"a file's bad folder is not checked when the command line gives one",
       {"/DIR=D:\\x"},
       {"relative", std::nullopt, std::nullopt},
       {"D:\\x", std::nullopt, std::nullopt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    install::SetupOptions options = install::ParseSetupCommandLine(c.arguments);
    install::SetupOptions expected = options;
    expected.InstallDir = c.expected.InstallDir;
    expected.Components = c.expected.Components;
    expected.GroupName = c.expected.GroupName;
    install::ApplyAnswers(options, c.answers);
    EXPECT_EQ(options, expected);
  }
}

// Whose Programs folder: the file's answer is taken, as coming from the file (the log says so),
// unless the command line chose; its word is read in any Latin case.
TEST(ApplyAnswersTest, TheFilesProgramsFolderIsTakenUnlessTheCommandLineChose) {
  using install::ChoiceSource;
  using install::ShortcutsChoice;
  using install::ShortcutsFor;
  using Arguments = std::vector<std::string>;
  const struct {
    const char* what;
    Arguments arguments;
    std::optional<std::string> answer;
    std::optional<ShortcutsChoice> expected;
  } cases[] = {
      {"the file's AllUsers",
       {"/quiet"},
       "AllUsers",
       ShortcutsChoice{ShortcutsFor::AllUsers, ChoiceSource::AnswersFile}},
      {"the file's currentuser",
       {"/passive"},
       "currentuser",
       ShortcutsChoice{ShortcutsFor::CurrentUser, ChoiceSource::AnswersFile}},
      {"the command line wins",
       {"/quiet", "/CURRENTUSER"},
       "AllUsers",
       ShortcutsChoice{ShortcutsFor::CurrentUser, ChoiceSource::CommandLine}},
      {"a bad word is not judged when the command line chose",
       {"/quiet", "/ALLUSERS"},
       "Все",
       ShortcutsChoice{ShortcutsFor::AllUsers, ChoiceSource::CommandLine}},
      {"a file without the key leaves the default", {"/quiet"}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    install::SetupOptions options = install::ParseSetupCommandLine(c.arguments);
    install::ApplyAnswers(options, {std::nullopt, std::nullopt, std::nullopt, c.answer});
    EXPECT_EQ(options.Shortcuts, c.expected);
  }

  for (const char* word : {"", "Everyone", "All Users", "AllUsers;"}) {
    SCOPED_TRACE(word);
    install::SetupOptions options{.Mode = install::RunMode::Quiet, .LoadAnswers = "a.inf"};
    ExpectError<CommandLineError>(
        [&] {
          install::ApplyAnswers(options, {"C:\\a", "0", "g", word});
        },
        std::string("Файл ответов «a.inf»: значение Shortcuts «") + word +
            "» не годится; нужно AllUsers или CurrentUser.");
    EXPECT_EQ(options,
              (install::SetupOptions{.Mode = install::RunMode::Quiet, .LoadAnswers = "a.inf"}))
        << "nothing is taken from a refused file";
  }
}

TEST(ApplyAnswersTest, TheFilesFolderMustPassTheRuleOfDir) {
  const struct {
    std::optional<std::string> answersFile;
    std::string dir;
    const char* message;
  } cases[] = {
      {"a.inf", "", "Файл ответов «a.inf»: папка установки не задана."},
      {"a.inf", "ЛИРК",
       "Файл ответов «a.inf»: папка установки «ЛИРК» задана не полным путем; нужен путь вида "
       "C:\\папка или \\\\сервер\\ресурс\\папка."},
      {"a.inf", "D:\\", "Файл ответов «a.inf»: папка установки «D:\\» — корень диска или "
                        "сетевого ресурса; нужна папка в нем."},
      {std::nullopt, "C:\\a|b", "Файл ответов: в пути «C:\\a|b» недопустимый знак «|»."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    install::SetupOptions options{.LoadAnswers = c.answersFile};
    ExpectError<CommandLineError>(
        [&] { install::ApplyAnswers(options, {c.dir, "0", "g"}); }, c.message);
    EXPECT_EQ(options, install::SetupOptions{.LoadAnswers = c.answersFile})
        << "nothing is taken from a refused file";
  }
}

TEST(ApplyAnswersTest, TheFilesGroupMustPassTheRuleOfGroupAndItsFolderIsMadeCanonical) {
  install::SetupOptions options{.LoadAnswers = "a.inf"};
  ExpectError<CommandLineError>(
      [&] {
        install::ApplyAnswers(options, {"C:\\a", "0", "..\\..\\Windows"});
      },
      "Файл ответов «a.inf»: папка ярлыков «..\\..\\Windows»: имя «..» из одних точек и "
      "пробелов выводит за папку «Программы» или теряется.");
  EXPECT_EQ(options, install::SetupOptions{.LoadAnswers = "a.inf"})
      << "nothing is taken from a refused file";
  ExpectError<CommandLineError>(
      [&] {
        install::ApplyAnswers(options, {"C:\\lirk\\..", "0", "g"});
      },
      "Файл ответов «a.inf»: папка установки «C:\\lirk\\..» — корень диска или сетевого "
      "ресурса; нужна папка в нем.");
  install::ApplyAnswers(options, {"C:\\Windows\\..\\lirk\\", "0", "Инженерия\\ЛИРК"});
  EXPECT_EQ(options.InstallDir, "C:\\lirk");
  EXPECT_EQ(options.GroupName, "Инженерия\\ЛИРК");
}

// The whole way: one run saves its answers, the next loads them under its own command line.
TEST_F(SetupAnswersFileTest, SavedAnswersLoadUnderANewCommandLine) {
  install::WriteSetupAnswers(file_, {"C:\\Program Files\\ЛИРК 3.0", "0,1,3", "ЛИРК 3.0"});
  install::SetupOptions options =
      install::ParseSetupCommandLine({"/quiet", "/ACCEPTTERMS", "/GROUP=", "/LOADINF=" + file_});
  install::ApplyAnswers(options, install::ReadSetupAnswers(*options.LoadAnswers));
  EXPECT_EQ(options, (install::SetupOptions{.Mode = install::RunMode::Quiet,
                                            .AcceptTerms = true,
                                            .InstallDir = "C:\\Program Files\\ЛИРК 3.0",
                                            .Components = "0,1,3",
                                            .GroupName = "",
                                            .LoadAnswers = file_}));
}

}  // namespace
