// Block-library registration: each listed module asked in order, its answers written below the
// product key, its palette joined to the palette key.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "SettingsFixture.h"
#include "config/InstallLibraries.h"
#include "support/ExpectError.h"

namespace config_test {
namespace {

using test_support::ExpectError;

constexpr char kProduct[] = "\\Software\\LIRK";

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class LibrariesTest : public SettingsTest {
 protected:
  LibrariesTest() { job.RegisterLibraries = true; }

  // Lists `name` in setup.dat and answers it with `module`.
  void List(const std::string& name, TableModule module) {
    data.Settings.Libraries.push_back(name);
    loader.Add(name, std::move(module));
  }
  std::string Read(const std::string& key, const std::string& value) const {
    platform::TRegistry registry(store);
    registry.SetRootKey(platform::RegistryRoot::LocalMachine);
    if (!registry.OpenKey(key, false)) return "(no key " + key + ")";
    return registry.ReadString(value);
  }
};

// The cells as the module finds them: the count cell for 21, 0 and 40, the block number with the
// library counter for 3, the block number with the value cell, then with the parameter number.
// A block answering every query of a full block: the shape both the registry and setup.dat
// tests use. Its one parameter's action is given as the module spells it.
TableBlock SummingBlock(const std::string& name, const std::string& action) {
  return TableBlock{
      .Name = name,
      .Default = "Сумма",
      .Title = "Заголовок",
      .Image = "sum.bmp",
      .Index = 5,
      .Type = 7,
      .HelpFile = "sum.hlp",
      .HelpIndex = 9,
      .Structure = 1,
      .Function = "Sum",
      .Restart = "SumR",
      .EditFunction = "SumE",
      .Editor = "SumEd",
      .Inputs = {.Count = 0},
      .Outputs = {.Count = 2, .Side = "1 1 ", .Type = "0 0 ", .Choice = "2"},
      .Parameters = {{.Default = "к", .Value = "1", .Values = "1;2", .Minimum = "0",
                      .Maximum = "9", .Type = "$10", .Size = "", .Action = action}}};
}

TEST_F(LibrariesTest, AsksEveryQueryInOrderWithItsCells) {
  const TableBlock block{.Name = "Б",
                         .Inputs = {.Count = 1},
                         .Outputs = {.Count = -1},
                         .Parameters = {blocklibs::ParameterAnswers{}}};
  List("m.dll", {.Palette = "П", .Blocks = {block}, .Functions = {{"f", "F", 3}}});
  ASSERT_TRUE(Run());
  const std::vector<std::string> expected = {
      "phase Сохранение настроек",
      "phase Установка библиотек",
      "load " + job.InstallDir + "\\bin\\m.dll",
      "query 21 0 0", "query 0 0 0",
      "query 3 1 1",  // block 1, library 1
      "query 16 1 0", "query 17 1 0", "query 10 1 0", "query 1 1 0", "query 2 1 0",
      "query 8 1 0", "query 7 1 0", "query 11 1 0",
      "query 12 1 0", "query 13 1 0", "query 14 1 0", "query 15 1 0",
      "query 4 1 0", "query 28 1 1", "query 30 1 1", "query 32 1 1",  // one input
      "query 5 1 1",                                                  // -1 outputs: no texts
      "query 6 1 -1",
      "query 18 1 1", "query 19 1 1", "query 20 1 1", "query 22 1 1", "query 23 1 1",
      "query 24 1 1", "query 25 1 1", "query 26 1 1",
      "query 40 1 1", "query 41 1 1", "query 43 1 1", "query 42 1 1",
      "unload m.dll",
      "total 100",
  };
  EXPECT_EQ(log.Lines(), expected);
}

TEST_F(LibrariesTest, WritesBlocksPortsParametersAndFunctions) {
  TableBlock adder = SummingBlock("Сумматор", " -1");
  adder.Structure = 2;
  adder.Inputs = {.Count = -3};
  TableBlock key{.Name = "Ключ", .Structure = 1, .Outputs = {.Count = -2}};
  for (int j = 0; j < 11; ++j)
    key.Parameters.push_back({.Default = "п" + std::to_string(j), .Size = "4"});
  List("lib.dll",
       {.Palette = "Демо", .Blocks = {adder, key}, .Functions = {{"sin", "Синус", 1}}});
  ASSERT_TRUE(Run());

  const std::string blocks = std::string(kProduct) + "\\Блоки";
  // Keys and values in the dump's order: by name, regardless of case.
  EXPECT_EQ(Tree(blocks + "\\Сумматор"), Lines({
      "[Software\\LIRK\\Блоки\\Сумматор]",
      "@=\"Сумма\"",
      "\"DLL\"=\"lib.dll\"",
      "\"Заголовок\"=\"Заголовок\"",
      "\"Изображение\"=\"sum.bmp\"",
      "\"Индекс\"=dword:5",
      "\"Индекс справки\"=dword:9",
      "\"Редактор\"=\"SumEd\"",
      "\"Рестарт\"=\"SumR\"",
      "\"Структура\"=dword:0",  // only 1 means 1
      "\"Тип\"=dword:7",
      "\"Файл справки\"=\"sum.hlp\"",
      "\"Функция\"=\"Sum\"",
      "\"Функция редактирования\"=\"SumE\"",
      "[Software\\LIRK\\Блоки\\Сумматор\\Вход]",  // -3 inputs: defaults, side 0
      "@=\"3\"",
      "\"Выбор\"=\"0\"",
      "\"Сторона\"=\"0 0 0 \"",
      "\"Тип\"=\"0 0 0 \"",
      "[Software\\LIRK\\Блоки\\Сумматор\\Выход]",  // 2 outputs: the module's texts
      "@=\"2\"",
      "\"Выбор\"=\"2\"",
      "\"Сторона\"=\"1 1 \"",
      "\"Тип\"=\"0 0 \"",
      "[Software\\LIRK\\Блоки\\Сумматор\\Параметры]",
      "[Software\\LIRK\\Блоки\\Сумматор\\Параметры\\000]",
      "@=\"к\"",
      "\"Действие\"=dword:-1",  // " -1": leading blanks are skipped
      "\"Значение\"=\"1\"",
      "\"Значения\"=\"1;2\"",
      "\"Максимум\"=\"9\"",
      "\"Минимум\"=\"0\"",
      "\"Размер\"=dword:0",  // an empty answer
      "\"Тип\"=dword:16",   // "$10"
  }));
  {
    platform::TRegistry registry(store);
    registry.SetRootKey(platform::RegistryRoot::LocalMachine);
    ASSERT_TRUE(registry.OpenKey(blocks + "\\Ключ", false));
    EXPECT_EQ(registry.ReadInteger("Структура"), 1);
    ASSERT_TRUE(registry.OpenKey(blocks + "\\Ключ\\Параметры\\00A", false));
    EXPECT_EQ(registry.ReadString(""), "п10");
    EXPECT_EQ(registry.ReadInteger("Размер"), 4);
    EXPECT_FALSE(registry.KeyExists(blocks + "\\Ключ\\Параметры\\00B"));
  }
  EXPECT_EQ(Tree(blocks + "\\Ключ\\Выход"), Lines({
      "[Software\\LIRK\\Блоки\\Ключ\\Выход]",
      "@=\"2\"",
      "\"Выбор\"=\"0\"",
      "\"Сторона\"=\"1 1 \"",
      "\"Тип\"=\"0 0 \"",
  }));
  EXPECT_EQ(Tree(std::string(kProduct) + "\\Функции"), Lines({
      "[Software\\LIRK\\Функции]",
      "[Software\\LIRK\\Функции\\sin]",
      "@=\"Синус\"",
      "\"DLL\"=\"lib.dll\"",
      "\"Аргументы\"=dword:1",
  }));
  EXPECT_EQ(Tree(std::string(kProduct) + "\\Палитра"), Lines({
      "[Software\\LIRK\\Палитра]",
      "@=\"Демо;\"",
      "\"Демо\"=\"Сумматор;Ключ;\"",
  }));
}

// A block a module answers lands as the same block of setup.dat does, value for value.
TEST_F(LibrariesTest, AModulesBlockLandsAsTheSameBlockOfSetupDat) {
  distkit::FullBlock listed;
  listed.Name = "Из файла";
  listed.Head = {"Сумма", "Заголовок", "sum.bmp"};
  listed.Fields = {5, 7, "sum.hlp", 9, 1, "m.dll", "Sum", "SumR", "SumE", "SumEd"};
  listed.Inputs = {0, {}};
  listed.Outputs = {2, {"0 0 ", "1 1 ", "2"}};
  listed.Parameters = {{{"к", "1", "1;2", "0", "9"}, {16, 0, -1}}};
  data.Settings.FullBlocks = {listed};
  const TableBlock answered = SummingBlock("Из модуля", "-1");
  List("m.dll", {.Palette = "П", .Blocks = {answered}});
  ASSERT_TRUE(Run());

  const std::string blocks = std::string(kProduct) + "\\Блоки\\";
  std::string fromModule = Tree(blocks + "Из модуля");
  for (std::size_t at; (at = fromModule.find("Из модуля")) != std::string::npos;)
    fromModule.replace(at, std::string("Из модуля").size(), "Из файла");
  EXPECT_EQ(fromModule, Tree(blocks + "Из файла"));
  EXPECT_NE(fromModule.find("\"Структура\"=dword:1"), std::string::npos) << fromModule;
}

// The palette key's default value gains a palette name only when the name is not in it yet; the
// palette's list starts from the value of that name.
TEST_F(LibrariesTest, PaletteRules) {
  const struct {
    const char* Name;
    distkit::Palette Section;
    const char* Palette;
    std::string DefaultAfter;
    std::string ListAfter;
  } cases[] = {
      {"new palette", {"", {}}, "Демо", "Демо;", "Б;"},
      {"already listed", {"Демо;", {}}, "Демо", "Демо;", "Б;"},
      {"part of a longer name", {"СуперДемо;", {}}, "Демо", "СуперДемо;", "Б;"},
      {"section entry of that name", {"Демо;", {{"Демо", "X;"}}}, "Демо", "Демо;", "X;Б;"},
      // An empty name is never "in" the default value, and names the default value itself.
      {"empty name", {"P;", {}}, "", "P;;Б;", "P;;Б;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    store = std::make_shared<platform::MemoryRegistry>();
    data.Settings.Libraries.clear();
    data.Settings.Palette = c.Section;
    List("m.dll", {.Palette = c.Palette, .Blocks = {{.Name = "Б"}}});
    ASSERT_TRUE(Run());
    const std::string key = std::string(kProduct) + "\\Палитра";
    EXPECT_EQ(Read(key, ""), c.DefaultAfter);
    EXPECT_EQ(Read(key, c.Palette), c.ListAfter);
  }
}

TEST_F(LibrariesTest, ModulesShareAPaletteAndMoveTheBarInTurn) {
  List("a.dll", {.Palette = "Общая", .Blocks = {{.Name = "А1"}}});
  List("b.dll", {.Palette = "Общая", .Blocks = {{.Name = "Б1"}, {.Name = "Б2"}}});
  List("c.dll", {.Palette = "Своя"});  // no blocks, no functions
  List("d.dll", {.Palette = "Общая"});
  ASSERT_TRUE(Run());
  const std::string palette = std::string(kProduct) + "\\Палитра";
  EXPECT_EQ(Read(palette, ""), "Общая;Своя;");
  EXPECT_EQ(Read(palette, "Общая"), "А1;Б1;Б2;");
  EXPECT_EQ(Read(palette, "Своя"), "");
  EXPECT_FALSE(KeyExists(std::string(kProduct) + "\\Функции"));
  EXPECT_EQ(log.NumbersAfter("total "), (std::vector<int>{25, 50, 75, 100}));
  // One module at a time.
  std::vector<std::string> modules;
  for (const std::string& line : log.Lines()) {
    if (line.starts_with("unload ")) modules.push_back(line);
    if (line.starts_with("load ")) modules.push_back("load " + line.substr(line.rfind('\\') + 1));
  }
  EXPECT_EQ(modules, (std::vector<std::string>{"load a.dll", "unload a.dll", "load b.dll",
                                              "unload b.dll", "load c.dll", "unload c.dll",
                                              "load d.dll", "unload d.dll"}));
}

// The library counter k goes with query 3 of every module: 1 for the first, 2 for the second...,
// counting modules without blocks too.
TEST_F(LibrariesTest, QueryThreeCarriesTheModulesNumberInTheList) {
  List("a.dll", {.Palette = "П", .Blocks = {{.Name = "А1"}}});
  List("b.dll", {.Palette = "П", .Blocks = {{.Name = "Б1"}, {.Name = "Б2"}}});
  List("c.dll", {.Palette = "П"});
  List("d.dll", {.Palette = "П", .Blocks = {{.Name = "Г1"}}});
  ASSERT_TRUE(Run());
  EXPECT_EQ(log.LinesStartingWith("query 3 "),
            (std::vector<std::string>{"query 3 1 1", "query 3 1 2", "query 3 2 2", "query 3 1 4"}));
}

// A key that cannot be opened while a function key is still current: the first value meant for it
// fails with the registry's error, and nothing lands in the function key that was current.
TEST_F(LibrariesTest, AKeyThatCannotBeOpenedAfterAFunctionKeyFailsTheFirstWrite) {
  const struct {
    const char* Name;
    const char* ProtectedKey;
    const char* Error;
    const char* LastFunction;  // the key current when the open failed
  } cases[] = {
      {"the next function", "Software\\LIRK\\Функции\\g", "Failed to set data for ''", "f"},
      {"the help files", "Software\\LIRK\\MoreHelp", "Failed to set data for 'Первый'", "g"},
      {"the uninstall entry", "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LIRK",
       "Failed to set data for 'DisplayName'", "g"},
  };
  job.RegisterHelpFiles = true;
  data.Settings.HelpFiles = {{"one.doc", "Первый"}};
  List("m.dll", {.Palette = "П", .Functions = {{"f", "F", 1}, {"g", "G", 2}}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    store = std::make_shared<platform::MemoryRegistry>();
    store->ProtectKey(platform::RegistryRoot::LocalMachine, c.ProtectedKey);
    ExpectError<platform::ERegistryException>([&] { Run(); }, c.Error);
    const std::string last = c.LastFunction;
    const std::string text = last == "f" ? "F" : "G";
    const std::string arguments = last == "f" ? "1" : "2";
    EXPECT_EQ(Tree(std::string(kProduct) + "\\Функции\\" + last), Lines({
        "[Software\\LIRK\\Функции\\" + last + "]",
        "@=\"" + text + "\"",
        "\"DLL\"=\"m.dll\"",
        "\"Аргументы\"=dword:" + arguments,
    }));
  }
}

// Whatever error ends a module's registration, the module is unloaded on the way out.
TEST_F(LibrariesTest, AnErrorThatEndsTheRegistrationUnloadsTheModule) {
  const struct {
    const char* Name;
    blocklibs::ParameterAnswers Parameter;
    const char* ProtectedKey;
  } cases[] = {
      {"an answer that is no number", {.Type = "abc"}, nullptr},
      {"a block key that cannot be written", {.Type = "1", .Action = "1"},
       "Software\\LIRK\\Блоки\\Б\\Выход"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    store = std::make_shared<platform::MemoryRegistry>();
    if (c.ProtectedKey) store->ProtectKey(platform::RegistryRoot::LocalMachine, c.ProtectedKey);
    log.Clear();
    data.Settings.Libraries.clear();
    List("m.dll", {.Palette = "П", .Blocks = {{.Name = "Б", .Parameters = {c.Parameter}}}});
    EXPECT_THROW(Run(), platform::Exception);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back(), "unload m.dll");
    EXPECT_EQ(log.LinesStartingWith("unload ").size(), 1u);
  }
}

// Each module is loaded with what the installation wrote as its file in the "bin" folder, found
// however Windows spells the name ("Bin" and "bin", the name's case); one it did not write is
// loaded with nothing to check against.
TEST_F(LibrariesTest, EachModuleIsLoadedWithWhatTheInstallationWroteAsItsFile) {
  loader.Add("a.dll", {.Palette = "П"});
  loader.Add("B.dll", {.Palette = "П"});
  loader.Add("c.dll", {.Palette = "П"});
  const config::WrittenFiles written = {
      {config::WrittenFileKey(job.InstallDir + "\\Bin\\a.dll"), {100, 0xA}},
      {config::WrittenFileKey(job.InstallDir + "\\Bin\\b.DLL"), {200, 0xB}},
      // Written, but elsewhere: not the module's file.
      {config::WrittenFileKey(job.InstallDir + "\\Doc\\c.dll"), {300, 0xC}},
  };
  platform::TRegistry registry(store);
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  config::LibraryTarget target{registry, loader, view, job.InstallDir + "\\bin", &written};
  for (const char* module : {"a.dll", "B.dll", "c.dll"})
    config::InstallLibrary(target, 1, 3, module);
  EXPECT_EQ(loader.Written["a.dll"], (config::WrittenFile{100, 0xA}));
  EXPECT_EQ(loader.Written["B.dll"], (config::WrittenFile{200, 0xB}));
  EXPECT_EQ(loader.Written["c.dll"], std::nullopt);
  // Without a record of what was written, nothing is checked.
  config::LibraryTarget unknown{registry, loader, view, job.InstallDir + "\\bin"};
  config::InstallLibrary(unknown, 1, 1, "a.dll");
  EXPECT_EQ(loader.Written["a.dll"], std::nullopt);
}

// The overall bar after module `number` of `count`, for lists of any length.
TEST_F(LibrariesTest, TheBarAfterEachModuleIsItsShareOfTheList) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  loader.Add("m.dll", {.Palette = "П"});
  platform::TRegistry registry(store);
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  config::LibraryTarget target{registry, loader, view, job.InstallDir + "\\bin"};
  const struct {
    int Number, Count, Percent;
  } cases[] = {
      {1, 3, 33}, {2, 3, 66}, {3, 3, 100}, {1, 1, 100},
      {kMax / 100 + 1, kMax / 100 + 1, 100},  // the first number whose product leaves Int32
      {kMax / 2, kMax, 49}, {kMax - 1, kMax, 99}, {kMax, kMax, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Number) + " of " + std::to_string(c.Count));
    log.Clear();
    config::InstallLibrary(target, c.Number, c.Count, "m.dll");
    EXPECT_EQ(log.NumbersAfter("total "), std::vector<int>{c.Percent});
  }
}

// A module registered whole is reported with its name and the numbers of blocks and functions it
// declared (the installation log lists them); one whose registration fails is not.
TEST_F(LibrariesTest, EachModuleRegisteredIsReportedWithItsCounts) {
  struct RegisteredModules : config::SettingsView {
    std::vector<std::string> Seen;
    void ShowPhase(const std::string&) override {}
    void ShowTotalPercent(int) override {}
    void LibraryRegistered(const std::string& module, int blocks, int functions) override {
      Seen.push_back(module + " " + std::to_string(blocks) + " " + std::to_string(functions));
    }
  } registered;
  loader.Add("a.dll", {.Palette = "П",
                       .Blocks = {{.Name = "А1"}, {.Name = "А2"}},
                       .Functions = {{.Name = "f", .Text = "F", .Arguments = 1}}});
  loader.Add("b.dll", {.Palette = "П"});
  // A parameter's type that is no number ends its registration.
  loader.Add("bad.dll", {.Palette = "П",
                         .Blocks = {{.Name = "Б", .Parameters = {{.Type = "abc"}}}}});
  platform::TRegistry registry(store);
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  config::LibraryTarget target{registry, loader, registered, job.InstallDir + "\\bin"};
  config::InstallLibrary(target, 1, 3, "a.dll");
  config::InstallLibrary(target, 2, 3, "b.dll");
  EXPECT_THROW(config::InstallLibrary(target, 3, 3, "bad.dll"), platform::EConvertError);
  EXPECT_EQ(registered.Seen, (std::vector<std::string>{"a.dll 2 1", "b.dll 0 0"}));
}

TEST_F(LibrariesTest, ParameterAnswersThatAreNoNumbersEndThePhase) {
  using blocklibs::ParameterAnswers;
  const struct {
    const char* Name;
    std::string ParameterAnswers::*Number;
    const char* Answer;
  } cases[] = {{"type", &ParameterAnswers::Type, "abc"},
               {"type", &ParameterAnswers::Type, ""},
               {"size", &ParameterAnswers::Size, "x1"},
               {"action", &ParameterAnswers::Action, ""},
               {"action", &ParameterAnswers::Action, "1.5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    store = std::make_shared<platform::MemoryRegistry>();
    data.Settings.Libraries.clear();
    ParameterAnswers parameter{.Type = "1", .Size = "1", .Action = "1"};
    parameter.*c.Number = c.Answer;
    List("m.dll", {.Palette = "П", .Blocks = {{.Name = "Б", .Parameters = {parameter}}}});
    ExpectError<platform::EConvertError>(
        [&] { Run(); }, std::string("'") + c.Answer + "' is not a valid integer value");
  }
}

TEST_F(LibrariesTest, AnswersWithoutTerminatorAreReadUpTo254Characters) {
  List("m.dll", {.Palette = "ignored", .Unterminated = true});
  ASSERT_TRUE(Run());
  const std::string name(254, 'Z');
  EXPECT_EQ(Read(std::string(kProduct) + "\\Палитра", ""), name + ";");
}

// A module the loader cannot give ends the phase there: the modules before it stay registered and
// their share of the bar shown, the loader is asked for it in the bin folder, no later module is
// asked for, and no uninstall entry is written. The loader's own error is passed on.
TEST_F(LibrariesTest, AModuleThatCannotBeUsedEndsThePhaseThere) {
  List("a.dll", {.Palette = "Первая", .Blocks = {{.Name = "А1"}}});
  data.Settings.Libraries.push_back("missing.dll");
  List("c.dll", {.Palette = "Третья"});
  EXPECT_THROW(Run(), platform::Exception);
  EXPECT_EQ(log.LinesStartingWith("load "),
            (std::vector<std::string>{"load " + job.InstallDir + "\\bin\\a.dll",
                                      "load " + job.InstallDir + "\\bin\\missing.dll"}));
  EXPECT_EQ(log.LinesStartingWith("unload "), std::vector<std::string>{"unload a.dll"});
  EXPECT_EQ(log.NumbersAfter("total "), std::vector<int>{33});
  EXPECT_EQ(Read(std::string(kProduct) + "\\Палитра", ""), "Первая;");
  EXPECT_EQ(Read(std::string(kProduct) + "\\Палитра", "Первая"), "А1;");
  EXPECT_FALSE(KeyExists("\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LIRK"));

  log.Clear();
  data.Settings.Libraries = {std::string(255, 'a')};
  ExpectError<platform::Exception>([&] { Run(); }, test_support::StartsWith("Имя библиотеки блоков длиннее 254 символов"));
  EXPECT_TRUE(log.LinesStartingWith("load ").empty());
}

TEST_F(LibrariesTest, TheBinFolderIsCurrentWhileModulesAreRegistered) {
  List("m.dll", {.Palette = "П"});
  ASSERT_TRUE(Run());
  // A file named without a folder lands in "bin".
  test_support::WriteWholeFile("probe.txt", "here");
  EXPECT_EQ(test_support::ReadWholeFile(job.InstallDir + "\\bin\\probe.txt"), "here");
}

}  // namespace
}  // namespace config_test
