// The settings phase: setup.dat's settings sections into the registry, field by field, with the
// product key's fixed values and the system's uninstall entry.
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "SetupDatWriter.h"
#include "config/RegistryNames.h"
#include "platform/FileSystem.h"
#include "product/ProductTexts.h"
#include "support/Bytes.h"
#include "support/ExpectError.h"

namespace config_test {
namespace {

using test_support::ExpectInOutError;

constexpr char kProduct[] = "\\Software\\LIRK";
constexpr char kUninstall[] = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LIRK";

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A full block with its name, its default text and index; every other field empty.
distkit::FullBlock FullBlock(const std::string& name, const std::string& text = {},
                             std::int32_t index = 0) {
  distkit::FullBlock block;
  block.Name = name;
  block.Head[distkit::BlockField::Default] = text;
  block.Fields[distkit::BlockField::Index] = index;
  return block;
}

distkit::ParamTexts Texts(const std::string& stem) {
  return {stem + "-умолч", stem + "-знач", stem + "-значения", stem + "-мин", stem + "-макс"};
}

TEST_F(SettingsTest, EveryCountZeroStillMakesTheProductKeyAndTheUninstallEntry) {
  job.NeedSize = 1025;
  ASSERT_TRUE(Run());
  const std::string dir = job.InstallDir;
  EXPECT_EQ(Tree(kProduct), Lines({
      "[Software\\LIRK]",
      "\"InstallPath\"=\"" + dir + "\"",
      "\"Modification\"=dword:300",
      "\"PrjDir\"=\"" + dir + "\\Projects\"",
      "\"SearchPath\"=\"" + dir + "\\Projects\"",
      "[Software\\LIRK\\PORTTYPE]",
      "[Software\\LIRK\\Блоки]",
      "[Software\\LIRK\\Палитра]",
      "@=\"\"",
  }));
  // The uninstaller's path is quoted where it is a command.
  const std::string uninstaller = dir + "\\Bin\\UnInstal.exe";
  EXPECT_EQ(Tree(kUninstall), Lines({
      "[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LIRK]",
      "\"DisplayIcon\"=\"" + uninstaller + "\"",
      "\"DisplayName\"=\"Лирконика\"",
      "\"DisplayVersion\"=\"300\"",
      "\"EstimatedSize\"=dword:2",
      "\"InstallLocation\"=\"" + dir + "\"",
      "\"NoModify\"=dword:1",
      "\"NoRepair\"=dword:1",
      "\"Publisher\"=\"Лирконика\"",
      "\"QuietUninstallString\"=\"\"" + uninstaller + "\" /S\"",
      "\"UninstallString\"=\"\"" + uninstaller + "\"\"",
  }));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"phase Сохранение настроек"});
  EXPECT_EQ(UnreadBytes(), 0u);

  // With the documentation checked, an empty help files section still opens no key of its own.
  const std::string withoutHelp = Tree(kProduct);
  store = std::make_shared<platform::MemoryRegistry>();
  job.RegisterHelpFiles = true;
  ASSERT_TRUE(Run());
  EXPECT_FALSE(KeyExists(std::string(kProduct) + "\\MoreHelp"));
  EXPECT_EQ(Tree(kProduct), withoutHelp);
}

TEST_F(SettingsTest, EachSectionLandsInItsKey) {
  const std::string longText = test_support::Repeated("Ж", 255);
  distkit::Settings& s = data.Settings;
  s.Values = {
      {distkit::kValueString, "Текст", "абв", 0},
      {7, "Неизвестный", "", 0},  // a name only: nothing is written
      {distkit::kValueInt, "Число", "", -5},
      {distkit::kValueFlag, "Флаг", "", 0x81},
      {distkit::kValueString, "Пусто", "", 0},
      {distkit::kValueString, "Длинный", longText, 0},
      {distkit::kValueString, "InstallPath", "перекрыто", 0},  // the fixed value wins
  };
  s.PortTypes = {{"Сигнал", 3}, {"Шина", -1}};
  s.Palette = {"Основная;", {{"Основная", "А;Б;"}}};
  s.FullBlocks = {{
      "Сумматор", {"Сумма", "Заголовок №", "sum.bmp"},
      {12, -3, "sum.hlp", 40, 0x81, "lirk.dll", "Sum", "SumRestart", "SumEdit", "SumEditor"},
      {0, {}},                             // inputs: the count alone
      {2, {"1 1 ", "0 0 ", "2"}},          // outputs: the count and three texts
      {{Texts("п"), {7, 8, -9}}},
  }};
  s.HelpFiles = {{"extra.doc", "Дополнение"}};
  job.RegisterHelpFiles = true;

  ASSERT_TRUE(Run());
  const std::string dir = job.InstallDir;
  // Keys and values in the dump's order: by name, regardless of case.
  EXPECT_EQ(Tree(kProduct), Lines({
      "[Software\\LIRK]",
      "\"InstallPath\"=\"" + dir + "\"",
      "\"Modification\"=dword:300",
      "\"PrjDir\"=\"" + dir + "\\Projects\"",
      "\"SearchPath\"=\"" + dir + "\\Projects\"",
      "\"Длинный\"=\"" + longText + "\"",
      "\"Пусто\"=\"\"",
      "\"Текст\"=\"абв\"",
      "\"Флаг\"=dword:1",
      "\"Число\"=dword:-5",
      "[Software\\LIRK\\MoreHelp]",
      "\"Дополнение\"=\"" + dir + "\\Doc\\extra.doc\"",
      "[Software\\LIRK\\PORTTYPE]",
      "\"Сигнал\"=dword:3",
      "\"Шина\"=dword:-1",
      "[Software\\LIRK\\Блоки]",
      "[Software\\LIRK\\Блоки\\Сумматор]",
      "@=\"Сумма\"",
      "\"DLL\"=\"lirk.dll\"",
      "\"Заголовок\"=\"Заголовок №\"",
      "\"Изображение\"=\"sum.bmp\"",
      "\"Индекс\"=dword:12",
      "\"Индекс справки\"=dword:40",
      "\"Редактор\"=\"SumEditor\"",
      "\"Рестарт\"=\"SumRestart\"",
      "\"Структура\"=dword:1",
      "\"Тип\"=dword:-3",
      "\"Файл справки\"=\"sum.hlp\"",
      "\"Функция\"=\"Sum\"",
      "\"Функция редактирования\"=\"SumEdit\"",
      "[Software\\LIRK\\Блоки\\Сумматор\\Вход]",
      "@=\"0\"",
      "[Software\\LIRK\\Блоки\\Сумматор\\Выход]",
      "@=\"2\"",
      "\"Выбор\"=\"2\"",
      "\"Сторона\"=\"0 0 \"",
      "\"Тип\"=\"1 1 \"",
      "[Software\\LIRK\\Блоки\\Сумматор\\Параметры]",
      "[Software\\LIRK\\Блоки\\Сумматор\\Параметры\\000]",
      "@=\"п-умолч\"",
      "\"Действие\"=dword:-9",
      "\"Значение\"=\"п-знач\"",
      "\"Значения\"=\"п-значения\"",
      "\"Максимум\"=\"п-макс\"",
      "\"Минимум\"=\"п-мин\"",
      "\"Размер\"=dword:8",
      "\"Тип\"=dword:7",
      "[Software\\LIRK\\Палитра]",
      "@=\"Основная;\"",
      "\"Основная\"=\"А;Б;\"",
  }));
}

TEST_F(SettingsTest, ShortBlocksGetEmptyPortKeysAndNumberedParameterKeys) {
  distkit::ShortBlock block{"Ключ", {"Ключ-умолч", "Ключ-заг", "key.bmp"}, {}};
  for (int j = 0; j < 11; ++j) block.Parameters.push_back(Texts("п" + std::to_string(j)));
  data.Settings.ShortBlocks = {block};
  ASSERT_TRUE(Run());
  const std::string key = std::string(kProduct) + "\\Блоки\\Ключ";
  EXPECT_EQ(Tree(key + "\\Вход"), Lines({"[Software\\LIRK\\Блоки\\Ключ\\Вход]"}));
  EXPECT_EQ(Tree(key + "\\Выход"), Lines({"[Software\\LIRK\\Блоки\\Ключ\\Выход]"}));
  // The eleventh parameter is 00A; no twelfth.
  EXPECT_EQ(Tree(key + "\\Параметры\\00A"), Lines({
      "[Software\\LIRK\\Блоки\\Ключ\\Параметры\\00A]",
      "@=\"п10-умолч\"",
      "\"Значение\"=\"п10-знач\"",
      "\"Значения\"=\"п10-значения\"",
      "\"Максимум\"=\"п10-макс\"",
      "\"Минимум\"=\"п10-мин\"",
  }));
  EXPECT_TRUE(KeyExists(key + "\\Параметры\\009"));
  EXPECT_FALSE(KeyExists(key + "\\Параметры\\00B"));
}

TEST_F(SettingsTest, ABlockInBothSectionsKeepsTheShortValuesTheFullOnesDoNotReplace) {
  data.Settings.ShortBlocks = {{"Б", {"кратко", "кратко-заг", "кратко.bmp"}, {Texts("к0"), Texts("к1")}}};
  data.Settings.FullBlocks = {{"Б", {"полно", "полно-заг", "полно.bmp"}, {1, 2, "", 3, 0}, {}, {},
                               {{Texts("п0"), {4, 5, 6}}}}};
  ASSERT_TRUE(Run());
  const std::string key = std::string(kProduct) + "\\Блоки\\Б";
  platform::TRegistry registry(store);
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  ASSERT_TRUE(registry.OpenKey(key, false));
  EXPECT_EQ(registry.ReadString(""), "полно");
  EXPECT_EQ(registry.ReadString("Изображение"), "полно.bmp");
  ASSERT_TRUE(registry.OpenKey(key + "\\Параметры\\000", false));
  EXPECT_EQ(registry.ReadString("Минимум"), "п0-мин");
  EXPECT_EQ(registry.ReadInteger("Тип"), 4);
  // The second parameter only the short section has.
  ASSERT_TRUE(registry.OpenKey(key + "\\Параметры\\001", false));
  EXPECT_EQ(registry.ReadString("Минимум"), "к1-мин");
}

TEST_F(SettingsTest, AnEarlierProductKeyGoesWholeAndTheUninstallEntryKeepsOtherValues) {
  {
    platform::TRegistry registry(store);
    registry.SetRootKey(platform::RegistryRoot::LocalMachine);
    ASSERT_TRUE(registry.OpenKey(std::string(kProduct) + "\\Старое\\Глубже", true));
    registry.WriteString("Остаток", "x");
    ASSERT_TRUE(registry.OpenKey(kProduct, false));
    registry.WriteInteger("Stale", 1);
    ASSERT_TRUE(registry.OpenKey(kUninstall, true));
    registry.WriteString("DisplayName", "старое имя");
    registry.WriteString("Publisher", "Кто-то");
    registry.WriteString("Comments", "оставлено");
  }
  ASSERT_TRUE(Run());
  EXPECT_FALSE(KeyExists(std::string(kProduct) + "\\Старое"));
  const std::string product = Tree(kProduct);
  EXPECT_EQ(product.find("Stale"), std::string::npos) << product;
  const std::string uninstaller = job.InstallDir + "\\Bin\\UnInstal.exe";
  EXPECT_EQ(Tree(kUninstall), Lines({
      "[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LIRK]",
      "\"Comments\"=\"оставлено\"",
      "\"DisplayIcon\"=\"" + uninstaller + "\"",
      "\"DisplayName\"=\"Лирконика\"",
      "\"DisplayVersion\"=\"300\"",
      "\"EstimatedSize\"=dword:0",
      "\"InstallLocation\"=\"" + job.InstallDir + "\"",
      "\"NoModify\"=dword:1",
      "\"NoRepair\"=dword:1",
      "\"Publisher\"=\"Лирконика\"",
      "\"QuietUninstallString\"=\"\"" + uninstaller + "\" /S\"",
      "\"UninstallString\"=\"\"" + uninstaller + "\"\"",
  }));
}

// The uninstall entry's size in kilobytes, rounded up; a wrapped need figure gives 0.
TEST_F(SettingsTest, TheEstimatedSizeIsTheNeedInKilobytes) {
  const struct {
    std::int32_t Need;
    std::int32_t Kilobytes;
  } cases[] = {{0, 0}, {1, 1}, {1024, 1}, {1025, 2}, {2147483647, 2097152}, {-5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Need);
    store = std::make_shared<platform::MemoryRegistry>();
    job.NeedSize = c.Need;
    ASSERT_TRUE(Run());
    platform::TRegistry registry(store);
    registry.SetRootKey(platform::RegistryRoot::LocalMachine);
    ASSERT_TRUE(registry.OpenKey(kUninstall, false));
    EXPECT_EQ(registry.ReadInteger("EstimatedSize"), c.Kilobytes);
  }
}

TEST_F(SettingsTest, TheOverallBarFollowsEachBlockSection) {
  for (int i = 0; i < 4; ++i) data.Settings.ShortBlocks.push_back({"к" + std::to_string(i), {}, {}});
  for (int i = 0; i < 3; ++i) data.Settings.FullBlocks.push_back(FullBlock("п" + std::to_string(i)));
  ASSERT_TRUE(Run());
  EXPECT_EQ(log.NumbersAfter("total "), (std::vector<int>{25, 50, 75, 100, 33, 66, 100}));
}

// The library list is always read past; the help files only with the documentation checked.
TEST_F(SettingsTest, ComponentChoicesDecideWhatTheLastTwoSectionsWrite) {
  data.Settings.Libraries = {"a.dll", "b.dll", "c.dll"};
  data.Settings.HelpFiles = {{"one.doc", "Первый"}, {"two.doc", "Второй"}};
  const std::size_t pairBytes = (1 + 7) + (1 + 6) + (1 + 7) + (1 + 6);
  const struct {
    bool Help;
    bool HelpKey;
    std::size_t Unread;
  } cases[] = {{true, true, 0}, {false, false, pairBytes}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Help);
    store = std::make_shared<platform::MemoryRegistry>();
    log.Clear();
    job.RegisterHelpFiles = c.Help;
    ASSERT_TRUE(Run());
    EXPECT_EQ(KeyExists(std::string(kProduct) + "\\MoreHelp"), c.HelpKey);
    EXPECT_EQ(UnreadBytes(), c.Unread);
    EXPECT_TRUE(log.LinesStartingWith("load ").empty());  // item 2 is not checked
  }
  job.RegisterHelpFiles = true;
  store = std::make_shared<platform::MemoryRegistry>();
  ASSERT_TRUE(Run());
  EXPECT_EQ(Tree(std::string(kProduct) + "\\MoreHelp"), Lines({
      "[Software\\LIRK\\MoreHelp]",
      "\"Второй\"=\"" + job.InstallDir + "\\Doc\\two.doc\"",
      "\"Первый\"=\"" + job.InstallDir + "\\Doc\\one.doc\"",
  }));
}

TEST_F(SettingsTest, AFileCutShortStopsWhereItEndsAndKeepsWhatWasWritten) {
  data.Settings.FullBlocks = {FullBlock("Первый", "один"), FullBlock("Второй", "два", 7)};
  const std::size_t whole = distkit::WriteSetupDat(data).size();
  // Cut inside the second block, after its "Индекс" and before its "Тип".
  distkit::SetupData upToSecond = data;
  upToSecond.Settings.FullBlocks.pop_back();
  // The first block's bytes end where the library and help file counts begin.
  const std::size_t secondStart = distkit::WriteSetupDat(upToSecond).size() - 2;
  // Its name, its head, its index and half of its type.
  const std::size_t cut = secondStart + (1 + 6) + (1 + 3) + 1 + 1 + 4 + 2;
  ASSERT_LT(cut, whole);
  ExpectInOutError([&] { Run(cut); }, 100, "Read beyond end of file");
  platform::TRegistry registry(store);
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  ASSERT_TRUE(registry.OpenKey(std::string(kProduct) + "\\Блоки\\Первый\\Параметры", false));
  ASSERT_TRUE(registry.OpenKey(std::string(kProduct) + "\\Блоки\\Второй", false));
  EXPECT_EQ(registry.ReadString(""), "два");
  EXPECT_EQ(registry.ReadInteger("Индекс"), 7);
  EXPECT_FALSE(registry.ValueExists("Тип"));
  EXPECT_FALSE(KeyExists(kUninstall));
}

// Every length short of the whole file ends with the run time's error, never anything else.
TEST_F(SettingsTest, EveryCutEndsWithReadBeyondEndOfFile) {
  distkit::Settings& s = data.Settings;
  s.Values = {{distkit::kValueString, "v", "t", 0}, {distkit::kValueInt, "i", "", 1}};
  s.PortTypes = {{"p", 1}};
  s.Palette = {"d", {{"n", "v"}}};
  s.ShortBlocks = {{"s", {"a", "b", "c"}, {Texts("x")}}};
  s.FullBlocks = {{"f", {"a", "b", "c"}, {1, 2, "h", 3, 1, "m", "fn", "r", "e", "ed"},
                   {1, {"t", "s", "c"}}, {0, {}}, {{Texts("y"), {1, 2, 3}}}}};
  s.HelpFiles = {{"h.doc", "h"}};
  job.RegisterHelpFiles = true;
  const std::size_t whole = distkit::WriteSetupDat(data).size();
  for (std::size_t length = 5; length < whole; ++length) {
    SCOPED_TRACE(length);
    store = std::make_shared<platform::MemoryRegistry>();
    ExpectInOutError([&] { Run(length); }, 100, "Read beyond end of file");
  }
  store = std::make_shared<platform::MemoryRegistry>();
  EXPECT_TRUE(Run(whole));
}

TEST_F(SettingsTest, AProductKeyThatCannotBeMadeEndsThePhaseSilently) {
  store->ProtectKey(platform::RegistryRoot::LocalMachine, "Software");
  data.Settings.Values = {{distkit::kValueString, "v", "t", 0}};
  EXPECT_FALSE(Run());
  EXPECT_FALSE(KeyExists(kProduct));
  EXPECT_FALSE(KeyExists(kUninstall));
  EXPECT_EQ(UnreadBytes(), distkit::WriteSetupDat(data).size() - 5);  // nothing read past the head
}

TEST_F(SettingsTest, AMissingBinFolderEndsThePhaseBeforeTheLibraryList) {
  platform::RemoveDir(job.InstallDir + "\\bin");
  ExpectInOutError([&] { Run(); }, platform::EInOutError::kFileNotFound, "File not found");
  EXPECT_TRUE(KeyExists(std::string(kProduct) + "\\Блоки"));
  EXPECT_FALSE(KeyExists(kUninstall));
}

}  // namespace
}  // namespace config_test
