#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DistText.h"
#include "Manifest.h"
#include "ManifestPrinter.h"
#include "SetupDatWriter.h"
#include "TestData.h"
#include "setupdat/FieldTables.h"
#include "support/Bytes.h"
#include "support/ExpectError.h"

namespace distkit::test {
namespace {

using namespace test_support;

namespace fs = std::filesystem;

Manifest Parse(std::string_view ansiText) {
  return ParseManifest(std::string(ansiText), "m.toml", "base");
}

TEST(Manifest, ReadsEveryFieldOfTheSchema) {
  const Manifest manifest = Parse(R"(modification = 30001
terms = "terms.txt"
libraries = ["blocks.dll", "Сигналы.dll"]

[[component]]
name = "Программа ЛИРК"
checked = true
archive = "lirk"
files = "files/program"

[[component]]
name = "Справка"
checked = 2
archive = "help"
files = "files/help"
size = 4096

[[component]]
name = "Без архива"
archive = "extra"
size = 10

[[value]]
type = "string"
name = "Язык"
value = "Русский"

[[value]]
type = "int"
name = "Окна"
value = -4

[[value]]
type = "flag"
name = "Флаг"
value = true

[[value]]
type = 7
name = "Только имя"

[[port_type]]
name = "Сигнал"
value = 1

[palette]
default = "Основная;"
entries = [ { name = "Основная", value = "Сумматор;" } ]

[[short_block]]
name = "Сумматор"
head = { default = "Сумматор", title = "Сумматор сигналов", image = "summ.bmp" }
parameters = [ { default = "К", value = "1", values = "", minimum = "0", maximum = "9" }, { value = "2" } ]

[[full_block]]
name = "Интегратор"
head = { title = "Звено" }
index = 1
type = 2
help_file = "lirk.hlp"
help_index = 10
structure = 1
module = "blocks.dll"
function = "Integrator"
restart = "R"
edit_function = "E"
editor = "Ред"
inputs = { count = 2, type = "1 1 ", side = "0 0 ", choice = "0" }
outputs = { count = 0 }
parameters = [ { default = "Н", type = 1, size = 8, action = -1 } ]

[[help_file]]
file = "manual.doc"
name = "Руководство"
)");

  SetupData expected;
  expected.Modification = 30001;
  expected.Components = {{"Программа ЛИРК", 1, 0, "lirk"},
                         {"Справка", 2, 4096, "help"},
                         {"Без архива", 1, 10, "extra"}};
  Settings& s = expected.Settings;
  s.Values = {{kValueString, "Язык", "Русский", 0},
              {kValueInt, "Окна", "", -4},
              {kValueFlag, "Флаг", "", 1},
              {7, "Только имя", "", 0}};
  s.PortTypes = {{"Сигнал", 1}};
  s.Palette = {"Основная;", {{"Основная", "Сумматор;"}}};
  s.ShortBlocks = {{"Сумматор",
                    {"Сумматор", "Сумматор сигналов", "summ.bmp"},
                    {{"К", "1", "", "0", "9"}, {"", "2", "", "", ""}}}};
  FullBlock block;
  block.Name = "Интегратор";
  block.Head = {"", "Звено", ""};
  block.Fields[BlockField::Index] = 1;
  block.Fields[BlockField::Type] = 2;
  block.Fields[BlockField::HelpFile] = "lirk.hlp";
  block.Fields[BlockField::HelpIndex] = 10;
  block.Fields[BlockField::Structure] = 1;
  block.Fields[BlockField::Module] = "blocks.dll";
  block.Fields[BlockField::Function] = "Integrator";
  block.Fields[BlockField::Restart] = "R";
  block.Fields[BlockField::EditFunction] = "E";
  block.Fields[BlockField::Editor] = "Ред";
  block.Inputs = {2, {"1 1 ", "0 0 ", "0"}};
  block.Parameters = {{{"Н", "", "", "", ""}, {1, 8, -1}}};
  s.FullBlocks = {block};
  s.Libraries = {"blocks.dll", "Сигналы.dll"};
  s.HelpFiles = {{"manual.doc", "Руководство"}};
  EXPECT_EQ(manifest.Data, expected);

  ASSERT_TRUE(manifest.Terms);
  EXPECT_EQ(*manifest.Terms, fs::path("base") / "terms.txt");
  EXPECT_EQ(manifest.TermsLine, 2u);
  ASSERT_EQ(manifest.Sources.size(), 3u);
  EXPECT_EQ(manifest.Sources[0].Folder, fs::path("base") / "files/program");
  EXPECT_FALSE(manifest.Sources[0].SizeGiven);
  EXPECT_EQ(manifest.Sources[0].Line, 5u);
  EXPECT_TRUE(manifest.Sources[1].SizeGiven);
  EXPECT_FALSE(manifest.Sources[2].Folder);
}

TEST(Manifest, PrintedManifestReadsBackToTheSameData) {
  const SetupData data = RichSetupData();
  const std::string printed = PrintManifest(data);
  const Manifest manifest = ParseManifest(printed, "dump.toml", "base");

  EXPECT_EQ(manifest.Data, data);
  EXPECT_EQ(WriteSetupDat(manifest.Data), WriteSetupDat(data));
  for (const ComponentSource& source : manifest.Sources) {
    EXPECT_FALSE(source.Folder);  // setup.dat does not know them
    EXPECT_TRUE(source.SizeGiven);
  }
  EXPECT_FALSE(manifest.Terms);
}

template <typename Field, std::size_t N>
std::vector<std::string> KeysOf(const setupdat::FieldRow<Field> (&rows)[N],
                                std::vector<std::string> keys = {}) {
  for (const auto& row : rows) keys.push_back(row.Key);
  return keys;
}

// Each field is read from a key of its own in its TOML table: a row whose key is another row's,
// or one that the reader gives the record itself, would be read twice.
TEST(Manifest, EachFieldHasAKeyOfItsOwnTable) {
  const struct {
    const char* Table;
    std::vector<std::string> Keys;
  } cases[] = {
      {"head", KeysOf(setupdat::kBlockHeadFields)},
      {"short_block", {"name", "head", "parameters"}},
      {"full_block", KeysOf(setupdat::kFullBlockFields,
                            {"name", "head", "inputs", "outputs", "parameters"})},
      {"inputs", KeysOf(setupdat::kPortFields, {"count"})},
      {"parameters", KeysOf(setupdat::kParamNumberFields, KeysOf(setupdat::kParamTextFields))},
      {"help_file", KeysOf(setupdat::kHelpFileFields)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Table);
    EXPECT_EQ(std::set<std::string>(c.Keys.begin(), c.Keys.end()).size(), c.Keys.size());
  }
}

TEST(Manifest, PrintsChecksAndValueTypesByNameWhereTheSchemaHasOne) {
  SetupData data;
  data.Components = {{"a", 1, 5, "a"}, {"b", 0, 5, "b"}, {"c", 7, 5, "c"}};
  data.Settings.Values = {{kValueFlag, "f", "", 1}, {9, "n", "", 0}};
  const std::string printed = PrintManifest(data);
  EXPECT_NE(printed.find("checked = true\n"), std::string::npos);
  EXPECT_NE(printed.find("checked = false\n"), std::string::npos);
  EXPECT_NE(printed.find("checked = 7\n"), std::string::npos);
  EXPECT_NE(printed.find("type = \"flag\"\nname = \"f\"\nvalue = 1\n"), std::string::npos);
  EXPECT_NE(printed.find("type = 9\nname = \"n\"\n\n"), std::string::npos);
  EXPECT_NE(printed.find(std::string("name = \"a\"")), std::string::npos);
}

TEST(DistText, TakesWhat1251CanHoldAsItIsWithU0098ForTheUndefinedByte) {
  for (const std::string utf8 : {"Ёлка «№1» — €", "\xC2\x98", "a\xC2\x98\xC2\x98z", ""})
    EXPECT_EQ(DistTextFromUtf8(utf8), utf8);
}

TEST(DistText, NamesWhatCannotCrossInto1251) {
  const struct {
    std::string Utf8;
    const char* Message;
  } cases[] = {
      {"ok \xE4\xB8\xAD", "holds the character U+4E2D, which code page 1251 cannot hold"},
      {"\xF0\x9F\x98\x80", "holds the character U+1F600, which code page 1251 cannot hold"},
      {"\xC2\x98 then \xE4\xB8\xAD",
       "holds the character U+4E2D, which code page 1251 cannot hold"},
      {"cut \xD0", "holds bytes that are not UTF-8"},
      {"overlong \xC0\xAF", "holds bytes that are not UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    ExpectError<ETextConversion>([&] { DistTextFromUtf8(c.Utf8); }, c.Message);
  }
}

// What is refused before the TOML library sees a manifest is never TOML: letters, quotes,
// brackets and '#' in every kind of text, in comments and in quoted names pass and read as
// they should, with a byte order mark and CR LF line ends.
TEST(Manifest, TextsCommentsAndQuotedNamesMayHoldAnything) {
  const std::string text =
      std::string(R"(# Дистрибутив «ЛИРК»: "кавычки", 'апострофы', [скобки], \ и #
modification = 1
[[value]] # значение [1] 'а' "б"
"type" = "string"
'name' = 'Путь\n "в" #кавычках'
value = """Ж""""
[[value]]
type = "string"
name = "Ж\"#["
value = """\
    line Ж"""
[[value]]
type = "string"
name = '''
Ж'''''
value = "\u0416 [ё]" # ]]
)");
  std::string crlf = "\xEF\xBB\xBF";
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);

  const Manifest manifest = ParseManifest(crlf, "m.toml", "base");
  const std::vector<ValueEntry>& values = manifest.Data.Settings.Values;
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0].Name, "Путь\\n \"в\" #кавычках");
  EXPECT_EQ(values[0].Text, "Ж\"");
  EXPECT_EQ(values[1].Name, "Ж\"#[");
  EXPECT_EQ(values[1].Text, "line Ж");
  EXPECT_EQ(values[2].Name, "Ж''");
  EXPECT_EQ(values[2].Text, "Ж [ё]");
}

// A manifest that is wrong in one place, and the error that names it.
struct BadManifest {
  const char* Name;
  std::string Text;  // in 1251, converted to UTF-8 by the test unless `TextIsUtf8`
  ExpectedMessage Message;
  bool TextIsUtf8 = false;
};

std::string Many(const std::string& entry, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += entry;
  return text;
}

const std::string kComponent = "[[component]]\nname = \"a\"\narchive = \"a\"\nfiles = \"a\"\n";

TEST(Manifest, NamesTheLineOfEveryMistake) {
  const BadManifest cases[] = {
      // The parser's own wording follows.
      {"syntax", "modification = 1\nterms = \n",
       StartsWith("m.toml:2: Error while parsing key-value pair")},
      {"no version", "terms = \"t.txt\"\n", "m.toml:1: 'modification' is missing"},
      {"version beyond Int32", "\nmodification = 2147483648\n",
       "m.toml:2: 'modification' is 2147483648, it must lie in -2147483648..2147483647"},
      {"version as text", "modification = \"1\"\n", "m.toml:1: 'modification' must be an integer"},
      {"misspelt key", "modification = 1\n" + kComponent + "chekced = true\n",
       "m.toml:6: unknown key 'chekced'"},
      {"unknown section", "modification = 1\n[[values]]\nname = \"a\"\n",
       "m.toml:2: unknown key 'values'"},
      {"name of 41",
       "modification = 1\n[[component]]\nname = \"" + test_support::Repeated("Ж", 41) +
           "\"\narchive = \"a\"\nsize = 1\n",
       "m.toml:3: 'name' is 41 characters long, at most 40 fit"},
      {"archive of 9",
       "modification = 1\n[[component]]\nname = \"a\"\narchive = \"123456789\"\nsize = 1\n",
       "m.toml:4: 'archive' is 9 characters long, at most 8 fit"},
      {"text of 256",
       "modification = 1\n[[help_file]]\nfile = \"" + std::string(256, 'f') + "\"\nname = \"\"\n",
       "m.toml:3: 'file' is 256 characters long, at most 255 fit"},
      {"character outside 1251",
       "modification = 1\n[[port_type]]\nname = \"\xE4\xB8\xAD\"\nvalue = 1\n",
       "m.toml:3: 'name' holds the character U+4E2D, which code page 1251 cannot hold", true},
      {"11 components", "modification = 1\n" + Many(kComponent, 11),
       "m.toml:42: 'component' has more than 10 entries"},
      {"256 libraries", "modification = 1\nlibraries = [\n" + Many("\"a.dll\",\n", 256) + "]\n",
       "m.toml:258: 'libraries' has more than 255 entries"},
      {"256 help files",
       "modification = 1\n" + Many("[[help_file]]\nfile = \"f\"\nname = \"n\"\n", 256),
       "m.toml:767: 'help_file' has more than 255 entries"},
      {"256 parameters",
       "modification = 1\n[[short_block]]\nname = \"b\"\nparameters = [\n" +
           Many("{ value = \"1\" },\n", 256) + "]\n",
       "m.toml:260: 'parameters' has more than 255 entries"},
      {"checked beyond a byte", "modification = 1\n" + kComponent + "checked = 256\n",
       "m.toml:6: 'checked' is 256, it must lie in 0..255"},
      {"no files and no size", "modification = 1\n[[component]]\nname = \"a\"\narchive = \"a\"\n",
       "m.toml:2: a component needs 'files' to pack, or 'size' when its archive is made elsewhere"},
      {"component without archive",
       "modification = 1\n[[component]]\nname = \"a\"\nfiles = \"a\"\n",
       "m.toml:2: 'archive' is missing"},
      {"size beyond Int32", "modification = 1\n" + kComponent + "size = -2147483649\n",
       "m.toml:6: 'size' is -2147483649, it must lie in -2147483648..2147483647"},
      {"unknown value type name",
       "modification = 1\n[[value]]\ntype = \"text\"\nname = \"a\"\nvalue = \"b\"\n",
       "m.toml:3: 'type' must be \"string\", \"int\", \"flag\" or a type code 0..255"},
      {"value of a name-only type",
       "modification = 1\n[[value]]\ntype = 7\nname = \"a\"\nvalue = 1\n",
       "m.toml:5: a value of type 7 has a name only"},
      {"int given as text",
       "modification = 1\n[[value]]\ntype = \"int\"\nname = \"a\"\nvalue = \"5\"\n",
       "m.toml:5: 'value' must be an integer"},
      {"flag beyond a byte",
       "modification = 1\n[[value]]\ntype = \"flag\"\nname = \"a\"\nvalue = 300\n",
       "m.toml:5: 'value' is 300, it must lie in 0..255"},
      {"value missing", "modification = 1\n[[value]]\ntype = \"string\"\nname = \"a\"\n",
       "m.toml:2: 'value' is missing"},
      {"port count beyond a byte",
       "modification = 1\n[[full_block]]\nname = \"b\"\ninputs = { count = 256 }\n",
       "m.toml:4: 'count' is 256, it must lie in 0..255"},
      {"texts of an empty port group",
       "modification = 1\n[[full_block]]\nname = \"b\"\n"
       "outputs = { count = 0, type = \"1\" }\n",
       "m.toml:4: a port group with count 0 has no texts"},
      {"unknown parameter key",
       "modification = 1\n[[short_block]]\nname = \"b\"\n"
       "parameters = [ { default = \"a\", size = 4 } ]\n",
       "m.toml:4: unknown key 'size'"},
      {"palette as array", "modification = 1\npalette = []\n",
       "m.toml:2: 'palette' must be a table"},
      {"library not a text", "modification = 1\nlibraries = [\"a.dll\", 5]\n",
       "m.toml:2: 'libraries' must be a text"},
      // Text that the TOML library would misread (undefined behaviour, a failed assertion) is
      // refused before it gets there.
      {"letter where a key belongs", "modification = 1\nЖ = 1\n",
       "m.toml:2: the character U+0416 may stand only in a text or a comment"},
      {"letter after a value", "modification = 1\n[[value]]\ntype = 7\nname = \"a\" ё\n",
       "m.toml:4: the character U+0451 may stand only in a text or a comment"},
      {"letter in a table name", "modification = 1\n[[component.ы]]\n",
       "m.toml:2: the character U+044B may stand only in a text or a comment"},
      {"ideographic comma after a key", "modification = 1\nterms\xE3\x80\x81 = \"a\"\n",
       "m.toml:2: the character U+3001 may stand only in a text or a comment", true},
      {"control character in a table name", "modification = 1\n[\x01]\n",
       "m.toml:2: the line holds the control character U+0001"},
      {"delete in a comment", "modification = 1 # \x7F\n",
       "m.toml:1: the line holds the control character U+007F"},
      {"carriage return alone", "modification = 1\r[[value]]\n",
       "m.toml:1: the line holds the control character U+000D"},
      {"bytes that are not UTF-8", "modification = 1\n\n# \xD0\x96\xFF\n",
       "m.toml:3: the line holds bytes that are not UTF-8", true},
      {"table name starting with '='", "modification = 1\n[[=]]\n",
       "m.toml:2: a table name must start with a letter, a digit, '_', '-' or a quote"},
      {"table name on the next line", "modification = 1\n[ \ncomponent]\n",
       "m.toml:2: a table name must start with a letter, a digit, '_', '-' or a quote"},
      {"escaped letter in a multi-line text",
       "modification = 1\n[[value]]\nname = \"\"\"a\\Ж\"\"\"\n",
       "m.toml:3: the escape '\\' is followed by the character U+0416"},
      {"letter after a line-ending backslash",
       "modification = 1\n[[value]]\nname = \"\"\"a \\\n\n  Ж\"\"\"\n",
       "m.toml:5: the character U+0416 cannot follow a line-ending '\\'"},
      {"time", "modification = 1\n[[value]]\nname = 07:x0\n",
       "m.toml:3: the character U+003A may stand only in a text or a comment"},
      {"date-time whose time starts with a letter",
       "modification = 1\n[[value]]\nname = 1979-05-27Tx:00\n",
       "m.toml:3: '1979-05-27Tx:00' starts with a digit and holds '-': it is no integer, and dates "
       "have no place in a manifest"},
      {"date followed by a number", "modification = 1\n[[value]]\nname = 1979-05-27 1\n",
       "m.toml:3: '1979-05-27' starts with a digit and holds '-': it is no integer, and dates "
       "have no place in a manifest"},
      {"date-like value holding '='", "modification = 1\n[[value]]\nname = 0{{=-%2-2a 9\n",
       "m.toml:3: '0{{=-%2-2a' starts with a digit and holds '-': it is no integer, and dates "
       "have no place in a manifest"},
      {"letter in a text that ends a number", "modification = 1\n[[value]]\nname = 1[\"Ж\"]\n",
       "m.toml:3: the character U+0416 may stand only in a text or a comment"},
      {"brace in an array", "modification = 1\nlibraries = [\n  \"a.dll\",\n}]\n",
       "m.toml:4: '}' stands in an array, where it closes nothing"},
      // What is TOML reaches the library and the schema: a name that starts with a digit, a
      // bracket at the start of a line inside a value.
      {"name starting with a digit before a multi-line text",
       "modification = 1\n8a=\"\"\"\nЖ\"\"\"\n", "m.toml:2: unknown key '8a'"},
      {"array in an array", "modification = 1\nlibraries = [\n  [\"Ж\"],\n]\n",
       "m.toml:3: 'libraries' must be a text"},
  };
  for (const BadManifest& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::optional<EManifestError> error = ExpectError<EManifestError>(
        [&] { ParseManifest(c.TextIsUtf8 ? c.Text : std::string(c.Text), "m.toml", "base"); },
        c.Message);
    if (error) {
      EXPECT_EQ(error->Message().find('\n'), std::string::npos) << error->Message();
    }
  }
}

}  // namespace
}  // namespace distkit::test
