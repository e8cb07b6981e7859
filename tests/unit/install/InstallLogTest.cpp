// The installation log: UTF-8 lines with the time first, written through at once, and a line for
// each registry change it observes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "install/InstallLog.h"
#include "platform/MemoryRegistry.h"
#include "platform/Registry.h"
#include "support/ScratchFolderTest.h"

namespace {

class InstallLogTest : public test_support::ScratchFolderTest {
 protected:
  std::string LogFile() const { return PlatformPath("setup.log"); }
  // The log as it stands on disk, while it is still open.
  std::string OnDisk() const { return Read("setup.log"); }
  static std::string FixedTime() { return "2026-12-16 17:05:09.042"; }
};

TEST_F(InstallLogTest, WritesEachLineThroughAsUtf8WithItsTime) {
  install::InstallLog log(LogFile(), FixedTime);
  log.Line("folder made: C:\\ЛИРК 3.0");
  // Written through: readable before the log is closed, as after a run that was killed.
  EXPECT_EQ(OnDisk(), "2026-12-16 17:05:09.042 folder made: C:\\\xD0\x9B\xD0\x98\xD0\xA0\xD0\x9A"
                      " 3.0\r\n");
  log.Line("result: installed");
  EXPECT_EQ(OnDisk().substr(OnDisk().find('\n') + 1),
            "2026-12-16 17:05:09.042 result: installed\r\n");
}

// Every line of the log begins with the time, also those of a text of several lines (a list of
// components, a message naming the files that stayed).
TEST_F(InstallLogTest, ATextOfSeveralLinesGivesALineEachWithTheTime) {
  const struct {
    const char* Name;
    std::string Text;
    std::vector<std::string> Lines;
  } cases[] = {
      {"CR LF", "левый\r\nC:\\файл", {"левый", "C:\\файл"}},
      {"LF", "setup.dat:\n    0 Программа", {"setup.dat:", "    0 Программа"}},
      {"CR alone", "a\rb", {"a", "b"}},
      {"an empty line between", "a\r\n\r\nb", {"a", "", "b"}},
      {"a break at the end", "a\r\n", {"a"}},
      {"empty", "", {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    {
      install::InstallLog log(LogFile(), FixedTime);
      log.Line(c.Text);
    }
    std::string expected;
    for (const std::string& line : c.Lines) expected += FixedTime() + " " + line + "\r\n";
    EXPECT_EQ(OnDisk(), expected);
  }
}

TEST_F(InstallLogTest, ObservesTheRegistryChangesMadeThroughIt) {
  install::InstallLog log(LogFile(), FixedTime);
  platform::TRegistry registry(platform::ObserveRegistry(platform::MakeMemoryRegistry(), log));
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  ASSERT_TRUE(registry.OpenKey("\\Software\\LIRK", true));
  registry.WriteString("InstallPath", "C:\\LIRK");
  registry.WriteInteger("Modification", -7);
  registry.WriteString("", "");
  registry.DeleteValue("");
  registry.DeleteKey("\\Software\\LIRK");
  const std::string t = FixedTime() + " ";
  EXPECT_EQ(OnDisk(),
            t + "registry value HKEY_LOCAL_MACHINE\\Software\\LIRK [InstallPath] = \"C:\\LIRK\"\r\n" +
            t + "registry value HKEY_LOCAL_MACHINE\\Software\\LIRK [Modification] = -7\r\n" +
            t + "registry value HKEY_LOCAL_MACHINE\\Software\\LIRK [(default)] = \"\"\r\n" +
            t + "registry value deleted HKEY_LOCAL_MACHINE\\Software\\LIRK [(default)]\r\n" +
            t + "registry key deleted HKEY_LOCAL_MACHINE\\Software\\LIRK\r\n");
}

TEST(InstallLogTimeTest, LocalTimeHasTheLogsShape) {
  const std::string time = install::InstallLog::LocalTime();
  ASSERT_EQ(time.size(), 23u) << time;
  for (std::size_t i : {4u, 7u}) EXPECT_EQ(time[i], '-') << time;
  EXPECT_EQ(time[10], ' ');
  for (std::size_t i : {13u, 16u}) EXPECT_EQ(time[i], ':') << time;
  EXPECT_EQ(time[19], '.');
}

}  // namespace
