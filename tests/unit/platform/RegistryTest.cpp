// The registry class over each store: the in-memory store everywhere, and on Windows the Win32
// registry as well, under a scratch key of its own below HKEY_CURRENT_USER\Software. The same
// cases run against every store, so the stores give the same results.
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/MemoryRegistry.h"
#include "platform/RegistryKey.h"
#include "support/Bytes.h"
#include "support/ExpectError.h"
#include "support/RegistryDump.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {
namespace {

using test_support::DumpRegistry;
using test_support::ExpectError;
using test_support::Int32Bytes;

enum class Backend { Memory, Win32 };

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

#ifdef _WIN32
// A key below HKEY_CURRENT_USER\Software that no other run and no other test uses.
std::string ScratchKey() {
  static std::atomic<int> counter{0};
  return "Software\\LirkRegistryTest-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(GetTickCount()) + "-" + std::to_string(++counter);
}
#endif

// A registry object on the store under test, whose base key keeps the test's keys apart; the
// base key is deleted at the end.
class RegistryTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam() == Backend::Memory) {
      store_ = MakeMemoryRegistry();
      base_ = "Software\\RegistryTest";
    } else {
#ifdef _WIN32
      store_ = SystemRegistry();
      base_ = ScratchKey();
#endif
    }
    registry_ = std::make_unique<TRegistry>(store_, base_);
  }

  void TearDown() override {
    registry_.reset();
    TRegistry whole(store_);
    whole.DeleteKey("\\" + base_);
    EXPECT_FALSE(whole.KeyExists("\\" + base_));
  }

  // The key `path` (under the base key) opened straight from the store, for reading raw bytes
  // and writing types the registry class does not write.
  std::unique_ptr<RegistryKey> StoreKey(const std::string& path) {
    return store_->Open(RegistryRoot::CurrentUser, nullptr, base_ + "\\" + path,
                        /*canCreate=*/false, /*readOnly=*/false);
  }
  std::string Dump(const std::string& path) {
    return DumpRegistry(store_, RegistryRoot::CurrentUser, path, base_);
  }

  std::shared_ptr<RegistryStore> store_;
  std::string base_;
  std::unique_ptr<TRegistry> registry_;
};

TEST_P(RegistryTest, OpenKeyCreatesKeysOnlyWhenAsked) {
  TRegistry& r = *registry_;
  EXPECT_FALSE(r.OpenKey("\\Software\\LIRK", false));
  EXPECT_FALSE(r.OpenKeyReadOnly("\\Software\\LIRK"));
  EXPECT_FALSE(r.HasCurrentKey());
  EXPECT_FALSE(r.KeyExists("\\Software"));

  // Every missing key on the way is made.
  ASSERT_TRUE(r.OpenKey("\\Software\\LIRK\\Блоки\\Sum", true));
  EXPECT_TRUE(r.HasCurrentKey());
  EXPECT_EQ(r.CurrentPath(), "Software\\LIRK\\Блоки\\Sum");
  for (const char* key : {"\\Software", "\\Software\\LIRK", "\\Software\\LIRK\\Блоки"})
    EXPECT_TRUE(r.KeyExists(key)) << key;

  r.CloseKey();
  EXPECT_FALSE(r.HasCurrentKey());
  EXPECT_EQ(r.CurrentPath(), "");
  ASSERT_TRUE(r.OpenKey("\\Software\\LIRK", false));
  EXPECT_EQ(r.CurrentPath(), "Software\\LIRK");
  ASSERT_TRUE(r.OpenKeyReadOnly("\\Software\\LIRK\\Блоки"));
  EXPECT_EQ(r.CurrentPath(), "Software\\LIRK\\Блоки");
  // Opening an existing key with creation allowed makes nothing new.
  ASSERT_TRUE(r.OpenKey("\\Software\\LIRK", true));
  EXPECT_EQ(r.GetKeyNames(), std::vector<std::string>{"Блоки"});
}

TEST_P(RegistryTest, PathsWithoutLeadingBackslashAreTakenFromTheCurrentKey) {
  TRegistry& r = *registry_;
  // With no current key a relative path starts at the root.
  ASSERT_TRUE(r.OpenKey("A", true));
  EXPECT_EQ(r.CurrentPath(), "A");
  ASSERT_TRUE(r.OpenKey("B\\C", true));
  EXPECT_EQ(r.CurrentPath(), "A\\B\\C");
  EXPECT_TRUE(r.KeyExists("\\A\\B\\C"));
  EXPECT_FALSE(r.KeyExists("\\B"));

  ASSERT_TRUE(r.OpenKey("\\A", false));
  EXPECT_TRUE(r.KeyExists("B\\C"));
  EXPECT_FALSE(r.KeyExists("C"));
  EXPECT_FALSE(r.KeyExists("A"));
  EXPECT_EQ(r.CurrentPath(), "A");  // KeyExists leaves the current key
  ASSERT_TRUE(r.OpenKey("B", false));
  EXPECT_EQ(r.CurrentPath(), "A\\B");
  ASSERT_TRUE(r.OpenKey("\\D", true));
  EXPECT_EQ(r.CurrentPath(), "D");
  EXPECT_TRUE(r.KeyExists("\\A\\B"));
}

TEST_P(RegistryTest, AFailedOpenLeavesTheCurrentKeyAsItWas) {
  TRegistry& r = *registry_;
  ASSERT_TRUE(r.OpenKey("\\A", true));
  r.WriteString("Name", "value");
  EXPECT_FALSE(r.OpenKey("\\Missing", false));
  EXPECT_FALSE(r.OpenKey("Missing", false));
  EXPECT_FALSE(r.OpenKeyReadOnly("\\Missing"));
  ASSERT_TRUE(r.HasCurrentKey());
  EXPECT_EQ(r.CurrentPath(), "A");
  EXPECT_EQ(r.ReadString("Name"), "value");
  r.WriteInteger("Count", 2);
  EXPECT_EQ(r.ReadInteger("Count"), 2);
}

TEST_P(RegistryTest, StringsAreKeptWithOneTerminatingZero) {
  TRegistry& r = *registry_;
  ASSERT_TRUE(r.OpenKey("\\A", true));
  const struct {
    std::string Name;
    std::string Text;
  } cases[] = {
      {"Plain", "LIRK 3.0"},
      {"Empty", ""},
      {"Long", std::string(127, 'x') + "Ы" + std::string(127, 'y')},
      {"Палитра", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ абвгдеёжзийклмнопрстуфхцчшщъыьэюя №"},
      {"", "the default value"},
  };
  for (const auto& c : cases) r.WriteString(c.Name, c.Text);
  const std::unique_ptr<RegistryKey> raw = StoreKey("A");
  ASSERT_TRUE(raw);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_TRUE(r.ValueExists(c.Name));
    EXPECT_EQ(r.ReadString(c.Name), c.Text);
    const RegistryValue value = raw->Query(c.Name);
    EXPECT_EQ(value.Type, RegistryDataType::String);
    EXPECT_EQ(value.Data, c.Text + '\0');
  }
  // A later write replaces the value.
  r.WriteString("Plain", "other");
  EXPECT_EQ(r.ReadString("Plain"), "other");
}

TEST_P(RegistryTest, IntegersAreKeptAsFourLittleEndianBytes) {
  TRegistry& r = *registry_;
  ASSERT_TRUE(r.OpenKey("\\A", true));
  const std::unique_ptr<RegistryKey> raw = StoreKey("A");
  ASSERT_TRUE(raw);
  for (std::int32_t number : {0, 1, -1, 0x12345678, std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max()}) {
    SCOPED_TRACE(number);
    r.WriteInteger("Number", number);
    EXPECT_EQ(r.ReadInteger("Number"), number);
    const RegistryValue value = raw->Query("Number");
    EXPECT_EQ(value.Type, RegistryDataType::Integer);
    EXPECT_EQ(value.Data, Int32Bytes(number));
  }
}

TEST_P(RegistryTest, AFlagIsItsByteWithoutTheTopBit) {
  TRegistry& r = *registry_;
  ASSERT_TRUE(r.OpenKey("\\A", true));
  const std::unique_ptr<RegistryKey> raw = StoreKey("A");
  ASSERT_TRUE(raw);
  const struct {
    std::uint8_t Flag;
    std::int32_t Stored;
  } cases[] = {{0, 0}, {1, 1}, {0x81, 1}, {0xFF, 0x7F}, {0x80, 0}, {0x7F, 0x7F}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Flag));
    r.WriteFlag("Flag", c.Flag);
    EXPECT_EQ(r.ReadInteger("Flag"), c.Stored);
    EXPECT_EQ(raw->Query("Flag").Type, RegistryDataType::Integer);
    EXPECT_EQ(raw->Query("Flag").Data, Int32Bytes(c.Stored));
  }
}

TEST_P(RegistryTest, TheDefaultValueIsTheOneWithTheEmptyName) {
  TRegistry& r = *registry_;
  ASSERT_TRUE(r.OpenKey("\\A", true));
  // A new key has no default value.
  EXPECT_FALSE(r.ValueExists(""));
  EXPECT_EQ(r.ReadString(""), "");
  EXPECT_TRUE(r.GetValueNames().empty());
  r.WriteString("", "Палитра");
  EXPECT_TRUE(r.ValueExists(""));
  EXPECT_EQ(r.ReadString(""), "Палитра");
  EXPECT_EQ(r.GetValueNames(), std::vector<std::string>{""});
  EXPECT_EQ(Dump("A"), "[A]\n@=\"Палитра\"\n");
}

TEST_P(RegistryTest, AMissingValueReadsAsEmptyTextButNotAsAnInteger) {
  TRegistry& r = *registry_;
  ASSERT_TRUE(r.OpenKey("\\A", true));
  EXPECT_FALSE(r.ValueExists("Missing"));
  EXPECT_EQ(r.ReadString("Missing"), "");
  ExpectError<ERegistryException>([&] { r.ReadInteger("Missing"); },
                                  "Failed to get data for 'Missing'");
  EXPECT_FALSE(r.DeleteValue("Missing"));

  r.WriteString("Name", "text");
  EXPECT_TRUE(r.DeleteValue("Name"));
  EXPECT_FALSE(r.ValueExists("Name"));
  EXPECT_EQ(r.ReadString("Name"), "");
  EXPECT_FALSE(r.DeleteValue("Name"));
}

TEST_P(RegistryTest, AValueOfAnotherTypeIsRefused) {
  TRegistry& r = *registry_;
  ASSERT_TRUE(r.OpenKey("\\A", true));
  r.WriteInteger("Number", 5);
  r.WriteString("Text", "5");
  const std::unique_ptr<RegistryKey> raw = StoreKey("A");
  ASSERT_TRUE(raw);
  ASSERT_TRUE(raw->SetValue("Bytes", RegistryDataType::Binary, std::string("\x01\x02", 2)));
  ASSERT_TRUE(raw->SetValue("Expand", RegistryDataType::ExpandString, std::string("%TEMP%\0", 7)));

  ExpectError<ERegistryException>([&] { r.ReadString("Number"); },
                                  "Invalid data type for 'Number'");
  ExpectError<ERegistryException>([&] { r.ReadString("Bytes"); }, "Invalid data type for 'Bytes'");
  ExpectError<ERegistryException>([&] { r.ReadInteger("Text"); }, "Invalid data type for 'Text'");
  ExpectError<ERegistryException>([&] { r.ReadInteger("Bytes"); },
                                  "Invalid data type for 'Bytes'");
  ExpectError<ERegistryException>([&] { r.ReadInteger("Expand"); },
                                  "Invalid data type for 'Expand'");
  // A REG_EXPAND_SZ reads as text, unexpanded.
  EXPECT_EQ(r.ReadString("Expand"), "%TEMP%");
}

TEST_P(RegistryTest, WritingNeedsAWritableCurrentKey) {
  TRegistry& r = *registry_;
  ExpectError<ERegistryException>([&] { r.WriteString("Name", "text"); },
                                  "Failed to set data for 'Name'");
  ExpectError<ERegistryException>([&] { r.WriteString("", "text"); }, "Failed to set data for ''");
  ExpectError<ERegistryException>([&] { r.WriteInteger("Count", 1); },
                                  "Failed to set data for 'Count'");
  ExpectError<ERegistryException>([&] { r.WriteFlag("Флаг", 1); }, "Failed to set data for 'Флаг'");
  ExpectError<ERegistryException>([&] { r.ReadString("Name"); }, "Failed to get data for 'Name'");
  ExpectError<ERegistryException>([&] { r.ReadInteger("Count"); },
                                  "Failed to get data for 'Count'");
  EXPECT_FALSE(r.ValueExists("Name"));
  EXPECT_FALSE(r.DeleteValue("Name"));
  EXPECT_TRUE(r.GetKeyNames().empty());
  EXPECT_TRUE(r.GetValueNames().empty());

  // A key opened for reading takes no writes.
  ASSERT_TRUE(r.OpenKey("\\A", true));
  r.WriteString("Name", "text");
  ASSERT_TRUE(r.OpenKeyReadOnly("\\A"));
  ExpectError<ERegistryException>([&] { r.WriteString("Name", "other"); },
                                  "Failed to set data for 'Name'");
  EXPECT_FALSE(r.DeleteValue("Name"));
  EXPECT_EQ(r.ReadString("Name"), "text");
}

TEST_P(RegistryTest, DeleteKeyRemovesTheWholeTreeBelowIt) {
  TRegistry& r = *registry_;
  ASSERT_TRUE(r.OpenKey("\\LIRK", true));
  r.WriteString("InstallPath", "C:\\LIRK");
  r.WriteInteger("Modification", 7);
  ASSERT_TRUE(r.OpenKey("\\LIRK\\PORTTYPE", true));
  r.WriteInteger("Port", 1);
  for (const char* key : {"\\LIRK\\Блоки\\Sum\\Вход", "\\LIRK\\Блоки\\Sum\\Параметры\\000",
                          "\\LIRK\\Блоки\\Sum\\Параметры\\001", "\\LIRK\\Блоки\\Mul"}) {
    ASSERT_TRUE(r.OpenKey(key, true));
    r.WriteString("", key);
  }
  ASSERT_TRUE(r.OpenKey("\\Other", true));

  EXPECT_TRUE(r.DeleteKey("\\LIRK\\Блоки"));
  EXPECT_FALSE(r.KeyExists("\\LIRK\\Блоки"));
  EXPECT_EQ(Dump("LIRK"),
            "[LIRK]\n"
            "\"InstallPath\"=\"C:\\LIRK\"\n"
            "\"Modification\"=dword:7\n"
            "[LIRK\\PORTTYPE]\n"
            "\"Port\"=dword:1\n");
  EXPECT_FALSE(r.DeleteKey("\\LIRK\\Блоки"));
  EXPECT_FALSE(r.DeleteKey("\\Missing\\Key"));

  // Relative to the current key; a path that names no key below it deletes nothing.
  ASSERT_TRUE(r.OpenKey("\\LIRK", false));
  EXPECT_FALSE(r.DeleteKey(""));
  EXPECT_FALSE(r.DeleteKey("\\"));
  EXPECT_TRUE(r.DeleteKey("PORTTYPE"));
  EXPECT_FALSE(r.KeyExists("\\LIRK\\PORTTYPE"));
  EXPECT_TRUE(r.KeyExists("\\LIRK"));

  // The current key itself may go; it then takes no more writes.
  EXPECT_TRUE(r.DeleteKey("\\LIRK"));
  EXPECT_FALSE(r.KeyExists("\\LIRK"));
  EXPECT_TRUE(r.KeyExists("\\Other"));
  ExpectError<ERegistryException>([&] { r.WriteString("Late", "text"); },
                                  "Failed to set data for 'Late'");
  EXPECT_FALSE(r.KeyExists("\\LIRK"));
}

TEST_P(RegistryTest, TheNamesOfSubKeysAndValuesAreListed) {
  TRegistry& r = *registry_;
  for (const char* key : {"\\K\\Zeta", "\\K\\alpha", "\\K\\Блоки\\Deeper"})
    ASSERT_TRUE(r.OpenKey(key, true));
  ASSERT_TRUE(r.OpenKey("\\K", false));
  r.WriteString("b", "1");
  r.WriteInteger("A", 2);
  r.WriteString("", "3");
  r.WriteFlag("Ёлка", 4);
  EXPECT_EQ(Sorted(r.GetKeyNames()), Sorted({"Zeta", "alpha", "Блоки"}));
  EXPECT_EQ(Sorted(r.GetValueNames()), Sorted({"b", "A", "", "Ёлка"}));
  ASSERT_TRUE(r.OpenKey("Zeta", false));
  EXPECT_TRUE(r.GetKeyNames().empty());
  EXPECT_TRUE(r.GetValueNames().empty());
}

TEST_P(RegistryTest, NamesAreComparedWithoutRegardToCase) {
  TRegistry& r = *registry_;
  ASSERT_TRUE(r.OpenKey("\\Software\\Палитра", true));
  r.WriteString("Заголовок", "first");
  r.WriteString("ЗАГОЛОВОК", "second");
  r.WriteInteger("Size", 1);
  r.WriteInteger("SIZE", 2);
  // A value keeps the name it was first written with.
  EXPECT_EQ(Sorted(r.GetValueNames()), Sorted({"Size", "Заголовок"}));
  EXPECT_EQ(r.ReadString("заголовок"), "second");
  EXPECT_EQ(r.ReadInteger("size"), 2);

  ASSERT_TRUE(r.OpenKey("\\SOFTWARE\\ПАЛИТРА", false));
  EXPECT_EQ(r.ReadString("Заголовок"), "second");
  ASSERT_TRUE(r.OpenKey("\\software\\палитра", true));
  ASSERT_TRUE(r.OpenKey("\\Software", false));
  EXPECT_EQ(r.GetKeyNames(), std::vector<std::string>{"Палитра"});

  // Every Cyrillic letter pair of the code page, also those outside А..я.
  ASSERT_TRUE(r.OpenKey("\\ЁЇҐЎЂЉЯЧ", true));
  EXPECT_TRUE(r.KeyExists("\\ёїґўђљяч"));
  // Letters that only look alike are different names.
  ASSERT_TRUE(r.OpenKey("\\Names", true));
  for (const char* name : {"Е", "Ё", "a", "а", "C", "С"}) r.WriteString(name, name);
  EXPECT_EQ(r.GetValueNames().size(), 6u);
  EXPECT_EQ(r.ReadString("ё"), "Ё");
  EXPECT_EQ(r.ReadString("с"), "С");
}

TEST_P(RegistryTest, BaseKeysKeepTreesApart) {
  TRegistry a(store_, base_ + "\\A");
  TRegistry b(store_, base_ + "\\B");
  ASSERT_TRUE(a.OpenKey("\\Software\\LIRK", true));
  EXPECT_EQ(a.CurrentPath(), "Software\\LIRK");
  a.WriteString("InstallPath", "C:\\A");
  EXPECT_FALSE(b.KeyExists("\\Software\\LIRK"));
  EXPECT_FALSE(b.OpenKey("Software", false));
  ASSERT_TRUE(b.OpenKey("\\Software\\LIRK", true));
  EXPECT_EQ(b.ReadString("InstallPath"), "");
  b.WriteString("InstallPath", "C:\\B");
  EXPECT_EQ(a.ReadString("InstallPath"), "C:\\A");

  // Both trees lie below their base keys, which a registry object with a shorter base sees.
  TRegistry& whole = *registry_;
  ASSERT_TRUE(whole.OpenKey("\\A\\Software\\LIRK", false));
  EXPECT_EQ(whole.ReadString("InstallPath"), "C:\\A");
  EXPECT_TRUE(b.DeleteKey("\\Software"));
  EXPECT_TRUE(whole.KeyExists("\\A\\Software"));
  EXPECT_FALSE(whole.KeyExists("\\B\\Software"));
}

TEST_P(RegistryTest, TheDumpShowsKeysAndValuesSortedByName) {
  TRegistry& r = *registry_;
  ASSERT_TRUE(r.OpenKey("\\LIRK", true));
  r.WriteString("Text", "C:\\LIRK \"3.0\"");
  r.WriteString("", "Лирконика");
  r.WriteInteger("modification", -1);
  r.WriteString("Empty", "");
  r.WriteString("Tab", "a\tb");
  ASSERT_TRUE(r.OpenKey("\\LIRK\\Палитра", true));
  ASSERT_TRUE(r.OpenKey("\\LIRK\\zeta", true));
  ASSERT_TRUE(r.OpenKey("\\LIRK\\Alpha\\Inner", true));
  r.WriteFlag("Flag", 0x81);
  const std::unique_ptr<RegistryKey> raw = StoreKey("LIRK\\Alpha");
  ASSERT_TRUE(raw);
  ASSERT_TRUE(raw->SetValue("Bytes", RegistryDataType::Binary, std::string("\x00\xff", 2)));
  ASSERT_TRUE(raw->SetValue("Path", RegistryDataType::ExpandString, std::string("%TEMP%\0", 7)));

  EXPECT_EQ(Dump("\\LIRK"),
            "[LIRK]\n"
            "@=\"Лирконика\"\n"
            "\"Empty\"=\"\"\n"
            "\"modification\"=dword:-1\n"
            "\"Tab\"=\"a\\x09b\"\n"
            "\"Text\"=\"C:\\LIRK \"3.0\"\"\n"
            "[LIRK\\Alpha]\n"
            "\"Bytes\"=hex:00,ff\n"
            "\"Path\"=expand:\"%TEMP%\"\n"
            "[LIRK\\Alpha\\Inner]\n"
            "\"Flag\"=dword:1\n"
            "[LIRK\\zeta]\n"
            "[LIRK\\Палитра]\n");
  EXPECT_EQ(Dump("LIRK\\zeta"), "[LIRK\\zeta]\n");
  EXPECT_EQ(Dump("Missing"), "");
}

// Paths with empty parts, as an empty block name makes them ("Блоки\" + "" + "\Вход"): both
// stores answer as the Win32 registry does, which takes an empty part as no part at all. Each
// case starts from a tree holding only A\B.
TEST_P(RegistryTest, EmptyPartsOfAPathAreSkipped) {
  const struct {
    const char* Path;
    bool Create;
    bool Opens;
    const char* Tree;  // the dump of "A" afterwards
  } opens[] = {
      {"\\A\\B\\", false, true, "[A]\n[A\\B]\n"},
      {"\\A\\\\B", false, true, "[A]\n[A\\B]\n"},
      {"\\\\A\\B", false, true, "[A]\n[A\\B]\n"},
      {"\\A\\\\C", false, false, "[A]\n[A\\B]\n"},
      {"\\A\\\\C", true, true, "[A]\n[A\\B]\n[A\\C]\n"},
      {"\\A\\B\\\\\\C\\", true, true, "[A]\n[A\\B]\n[A\\B\\C]\n"},
      {"\\A\\\\", true, true, "[A]\n[A\\B]\n"},
  };
  for (const auto& c : opens) {
    SCOPED_TRACE(std::string("open ") + c.Path + (c.Create ? " creating" : ""));
    TRegistry r(store_, base_);
    r.DeleteKey("\\A");
    ASSERT_TRUE(r.OpenKey("\\A\\B", true));
    r.CloseKey();
    EXPECT_EQ(r.OpenKey(c.Path, c.Create), c.Opens);
    EXPECT_EQ(r.HasCurrentKey(), c.Opens);
    if (c.Opens) {
      r.WriteString("here", "1");  // the key opened is the one the tree shows the value in
      EXPECT_EQ(r.ReadString("here"), "1");
    }
    r.CloseKey();
    std::string tree = Dump("A");
    // The value written shows where the key opened is; the tree of keys is compared alone.
    std::string keysOnly;
    for (std::size_t at = 0; at < tree.size();) {
      const std::size_t end = tree.find('\n', at) + 1;
      if (tree[at] == '[') keysOnly += tree.substr(at, end - at);
      at = end;
    }
    EXPECT_EQ(keysOnly, c.Tree);
  }

  // A relative path with empty parts, from the current key; a key's name with an empty part
  // names the same key for KeyExists and DeleteKey.
  TRegistry r(store_, base_);
  r.DeleteKey("\\A");
  ASSERT_TRUE(r.OpenKey("\\A\\C", true));
  ASSERT_TRUE(r.OpenKey("\\A", false));
  ASSERT_TRUE(r.OpenKey("B\\\\", true));
  r.WriteString("", "b");
  ASSERT_TRUE(r.OpenKey("\\A", false));
  EXPECT_TRUE(r.KeyExists("\\A\\\\B\\"));
  EXPECT_TRUE(r.KeyExists("B\\"));
  EXPECT_FALSE(r.KeyExists("\\A\\\\X"));
  EXPECT_TRUE(r.DeleteKey("\\A\\\\C\\"));
  EXPECT_FALSE(r.KeyExists("\\A\\C"));
  EXPECT_TRUE(r.DeleteKey("B\\\\"));
  EXPECT_FALSE(r.KeyExists("\\A\\B"));
  EXPECT_EQ(Dump("A"), "[A]\n");
}

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Memory ? "Memory" : "Win32";
}

#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(Stores, RegistryTest,
                         ::testing::Values(Backend::Memory, Backend::Win32), BackendName);
#else
INSTANTIATE_TEST_SUITE_P(Stores, RegistryTest, ::testing::Values(Backend::Memory), BackendName);
#endif

// What only the in-memory store promises or offers.

TEST(MemoryRegistry, ListsSubKeysAndValuesInTheOrderTheyWereMade) {
  TRegistry r(MakeMemoryRegistry());
  for (const char* key : {"\\K\\Zeta", "\\K\\alpha", "\\K\\Блоки", "\\K\\Beta"})
    ASSERT_TRUE(r.OpenKey(key, true));
  ASSERT_TRUE(r.OpenKey("\\K", false));
  for (const char* name : {"b", "A", "", "Ёлка"}) r.WriteString(name, "1");
  r.WriteString("a", "again");  // replaces "A" where it stands
  EXPECT_TRUE(r.DeleteValue("b"));
  r.WriteString("B", "2");
  EXPECT_EQ(r.GetKeyNames(), (std::vector<std::string>{"Zeta", "alpha", "Блоки", "Beta"}));
  EXPECT_EQ(r.GetValueNames(), (std::vector<std::string>{"A", "", "Ёлка", "B"}));
}

TEST(MemoryRegistry, EachRootHasATreeOfItsOwn) {
  TRegistry r(MakeMemoryRegistry());
  ASSERT_TRUE(r.OpenKey("\\Software\\LIRK", true));
  r.SetRootKey(RegistryRoot::LocalMachine);
  EXPECT_FALSE(r.HasCurrentKey());
  EXPECT_FALSE(r.KeyExists("\\Software\\LIRK"));
  r.SetRootKey(RegistryRoot::CurrentUser);
  EXPECT_TRUE(r.KeyExists("\\Software\\LIRK"));
}

TEST(MemoryRegistry, RegistryObjectsOnOneStoreSeeTheSameKeys) {
  const std::shared_ptr<RegistryStore> store = MakeMemoryRegistry();
  TRegistry writer(store);
  TRegistry reader(store);
  ASSERT_TRUE(writer.OpenKey("\\Software\\LIRK", true));
  writer.WriteInteger("Modification", 3);
  ASSERT_TRUE(reader.OpenKey("\\software\\lirk", false));
  EXPECT_EQ(reader.ReadInteger("Modification"), 3);
  EXPECT_TRUE(writer.DeleteKey("\\Software\\LIRK"));
  EXPECT_FALSE(reader.ValueExists("Modification"));
  // Another store is another registry.
  EXPECT_FALSE(TRegistry(MakeMemoryRegistry()).KeyExists("\\Software"));
  EXPECT_EQ(SystemRegistry(), SystemRegistry());
}

TEST(MemoryRegistry, AProtectedKeyOnlyOpensForReading) {
  const auto store = std::make_shared<MemoryRegistry>();
  TRegistry r(store);
  r.SetRootKey(RegistryRoot::LocalMachine);
  ASSERT_TRUE(r.OpenKey("\\Software\\Vendor\\Inner", true));
  r.WriteString("Name", "text");
  ASSERT_TRUE(r.OpenKey("\\Software\\Free", true));
  ASSERT_TRUE(r.OpenKey("\\Software\\Vendor", false));
  store->ProtectKey(RegistryRoot::LocalMachine, "Software\\Vendor");

  // A handle opened before still takes no writes.
  ExpectError<ERegistryException>([&] { r.WriteString("Name", "other"); },
                                  "Failed to set data for 'Name'");
  EXPECT_FALSE(r.OpenKey("\\Software\\Vendor", false));
  EXPECT_FALSE(r.OpenKey("\\Software\\Vendor\\Inner", false));  // the keys below as well
  EXPECT_FALSE(r.OpenKey("\\Software\\Vendor\\New", true));
  EXPECT_FALSE(r.KeyExists("\\Software\\Vendor\\New"));
  ASSERT_TRUE(r.OpenKeyReadOnly("\\Software\\Vendor\\Inner"));
  EXPECT_EQ(r.ReadString("Name"), "text");

  // Deleting the tree takes what may go and leaves the protected keys and those above them.
  EXPECT_FALSE(r.DeleteKey("\\Software"));
  EXPECT_TRUE(r.KeyExists("\\Software\\Vendor\\Inner"));
  EXPECT_FALSE(r.KeyExists("\\Software\\Free"));

  // Protecting a missing key makes it, so that creating a key below it fails.
  store->ProtectKey(RegistryRoot::LocalMachine, "Software\\Locked");
  EXPECT_FALSE(r.OpenKey("\\Software\\Locked\\LIRK", true));
  EXPECT_TRUE(r.KeyExists("\\Software\\Locked"));
}

// Bytes that the ANSI functions of the Win32 registry would complete or convert are kept as
// they are here, and the dump shows them as bytes.
TEST(MemoryRegistry, TheDumpShowsMalformedValuesAsBytes) {
  const std::shared_ptr<RegistryStore> store = MakeMemoryRegistry();
  const std::unique_ptr<RegistryKey> key =
      store->Open(RegistryRoot::LocalMachine, nullptr, "K", /*canCreate=*/true, /*readOnly=*/false);
  ASSERT_TRUE(key);
  ASSERT_TRUE(key->SetValue("Unended", RegistryDataType::String, "ab"));
  ASSERT_TRUE(key->SetValue("Inner zero", RegistryDataType::ExpandString, std::string("a\0b\0", 4)));
  ASSERT_TRUE(key->SetValue("Short", RegistryDataType::Integer, "\x01\x02"));
  ASSERT_TRUE(key->SetValue("Ctrl\n", RegistryDataType::String, std::string("\x1f\0", 2)));
  EXPECT_FALSE(key->SetValue("Other", RegistryDataType::Other, "x"));
  EXPECT_EQ(DumpRegistry(store, RegistryRoot::LocalMachine, "K"),
            "[K]\n"
            "\"Ctrl\\x0A\"=\"\\x1F\"\n"
            "\"Inner zero\"=hex(expand_sz):61,00,62,00\n"
            "\"Short\"=hex(dword):01,02\n"
            "\"Unended\"=hex(sz):61,62\n");
}

// Both stores refuse data longer than a value's 32-bit byte count (a failed write, "Failed to set
// data for '%s'") instead of storing it cut to its length modulo 2^32. Data that long takes 4 GB,
// too much for a unit test: the bound both stores check is tested at its edge instead.
TEST(RegistryValueSize, DataBeyondAThirtyTwoBitByteCountDoesNotFit) {
  const struct {
    std::uint64_t Size;
    bool Fits;
  } cases[] = {
      {0, true},
      {1, true},
      {0xFFFFFFFEu, true},
      {0xFFFFFFFFu, true},
      {0x100000000u, false},  // would be stored as 0 bytes
      {0x100000001u, false},  // would be stored as 1 byte: a REG_SZ text of 2^32 bytes and its zero
      {0x1FFFFFFFFu, false},
      {std::numeric_limits<std::uint64_t>::max(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Size);
    EXPECT_EQ(FitsRegistryValue(c.Size), c.Fits);
  }
}

TEST(RegistryNameKey, TakesAsciiAndCyrillicLettersAsCapitals) {
  EXPECT_EQ(RegistryNameKey("Software\\lirk 3.0"), "SOFTWARE\\LIRK 3.0");
  EXPECT_EQ(RegistryNameKey("палитра ёїґўђљњќћџѓєіѕј"), "ПАЛИТРА ЁЇҐЎЂЉЊЌЋЏЃЄІЅЈ");
  EXPECT_EQ(RegistryNameKey("ПАЛИТРА"), "ПАЛИТРА");
  EXPECT_EQ(RegistryNameKey("№ « » µ ©"), "№ « » µ ©");
  // Latin-1 letters have their capitals too, and from Ӂ to ӎ the capital comes first of a pair,
  // after the palochka Ӏ, which is a letter of its own.
  EXPECT_EQ(RegistryNameKey("café ÿ"), "CAFÉ Ÿ");
  EXPECT_EQ(RegistryNameKey("ӂ ӎ ӏ"), "Ӂ Ӎ Ӏ");
  EXPECT_NE(RegistryNameKey("Ӂ"), RegistryNameKey("Ӏ"));
}

}  // namespace
}  // namespace platform
