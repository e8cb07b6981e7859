// The observed store: every change that succeeds reaches the observer with the key's full path,
// whether the key was opened by an absolute path or below the current key; a change that fails
// reaches it not; and everything else behaves as the store it wraps.
#include "platform/ObservedRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/MemoryRegistry.h"
#include "platform/Registry.h"

namespace platform {
namespace {

class Recorder : public RegistryObserver {
 public:
  void ValueWritten(RegistryRoot root, const std::string& key, const std::string& name,
                    RegistryDataType type, const std::string& data) override {
    Lines.push_back(std::string("set ") + RegistryRootName(root) + "\\" + key + " [" + name +
                    "] " + std::to_string(static_cast<int>(type)) + " " +
                    std::to_string(data.size()));
  }
  void ValueDeleted(RegistryRoot root, const std::string& key, const std::string& name) override {
    Lines.push_back(std::string("delete ") + RegistryRootName(root) + "\\" + key + " [" + name +
                    "]");
  }
  void TreeDeleted(RegistryRoot root, const std::string& key) override {
    Lines.push_back(std::string("delete tree ") + RegistryRootName(root) + "\\" + key);
  }
  std::vector<std::string> Lines;
};

TEST(ObservedRegistryTest, ReportsEachChangeThatSucceedsWithTheKeysFullPath) {
  auto memory = std::make_shared<MemoryRegistry>();
  Recorder recorder;
  TRegistry registry(ObserveRegistry(memory, recorder));
  registry.SetRootKey(RegistryRoot::LocalMachine);
  ASSERT_TRUE(registry.OpenKey("\\Software\\LIRK", true));
  registry.WriteString("InstallPath", "C:\\ЛИРК 3.0");
  registry.WriteInteger("Modification", 300);
  ASSERT_TRUE(registry.OpenKey("Блоки\\Сумматор", true));  // below the current key
  registry.WriteString("", "Сумматор");
  EXPECT_TRUE(registry.DeleteValue(""));
  EXPECT_FALSE(registry.DeleteValue("missing"));
  EXPECT_TRUE(registry.DeleteKey("\\Software\\LIRK\\Блоки"));
  EXPECT_FALSE(registry.DeleteKey("\\Software\\Nothing"));

  // A key the user may only read: the write fails, and nothing is reported.
  memory->ProtectKey(RegistryRoot::LocalMachine, "Software\\Locked");
  registry.SetRootKey(RegistryRoot::LocalMachine);
  EXPECT_FALSE(registry.OpenKey("\\Software\\Locked", true));

  const std::vector<std::string> expected = {
      "set HKEY_LOCAL_MACHINE\\Software\\LIRK [InstallPath] 0 16",
      "set HKEY_LOCAL_MACHINE\\Software\\LIRK [Modification] 2 4",
      "set HKEY_LOCAL_MACHINE\\Software\\LIRK\\Блоки\\Сумматор [] 0 17",
      "delete HKEY_LOCAL_MACHINE\\Software\\LIRK\\Блоки\\Сумматор []",
      "delete tree HKEY_LOCAL_MACHINE\\Software\\LIRK\\Блоки",
  };
  EXPECT_EQ(recorder.Lines, expected);

  // What was written is in the wrapped store, and reads back through the observed one.
  TRegistry direct(memory);
  direct.SetRootKey(RegistryRoot::LocalMachine);
  ASSERT_TRUE(direct.OpenKeyReadOnly("\\Software\\LIRK"));
  EXPECT_EQ(direct.ReadInteger("Modification"), 300);
  ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\LIRK"));
  EXPECT_EQ(registry.ReadString("InstallPath"), "C:\\ЛИРК 3.0");
  EXPECT_FALSE(registry.KeyExists("\\Software\\LIRK\\Блоки"));
}

}  // namespace
}  // namespace platform
