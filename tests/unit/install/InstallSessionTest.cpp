// The whole installation through the session, without a window: the demo distribution built by
// the package makers' builder, its head read, the choices taken, and the install sequence and the
// settings phase run in order against recorders, an in-memory registry and a block library
// answered from a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DemoInstallTest.h"
#include "DistBuilder.h"
#include "InstallRecorder.h"
#include "Manifest.h"
#include "TableLibrary.h"
#include "archive/Crc32.h"
#include "install/InstallSession.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/MemoryRegistry.h"
#include "platform/Registry.h"
#include "support/CurrentFolder.h"
#include "support/ExpectError.h"
#include "support/ScratchFolderTest.h"

namespace {

using Lines = std::vector<std::string>;

// The recording view, with the steps a log lists recorded apart.
class StepRecordingView : public install_test::RecordingView {
 public:
  using RecordingView::RecordingView;
  void FolderMade(const std::string& folder) override { Steps.push_back("folder " + folder); }
  void UninstallLogStarted(const std::string& file) override { Steps.push_back("log " + file); }
  void FileInstalled(const std::string& file, std::int64_t size) override {
    Steps.push_back("file " + file + " " + std::to_string(size));
  }
  void ShortcutMade(const std::string& link, const std::string& target) override {
    Steps.push_back("shortcut " + link + " -> " + target);
  }
  void LibraryRegistered(const std::string& module, int blocks, int functions) override {
    Steps.push_back("library " + module + " " + std::to_string(blocks) + " " +
                    std::to_string(functions));
  }
  Lines Steps;
};

class InstallSessionTest : public install_test::DemoInstallTest {
 protected:
  InstallSessionTest() : DemoInstallTest(WithFunctions()) {}
  // The demo library's answers with two functions.
  static config_test::TableModule WithFunctions() {
    config_test::TableModule demo = DemoModule();
    demo.Functions.push_back({.Name = "sin", .Text = "Синус", .Arguments = 1});
    demo.Functions.push_back({.Name = "cos", .Text = "Косинус", .Arguments = 1});
    return demo;
  }

  // Reads the head and takes the choices a person makes on the pages.
  void Choose() {
    session_.LoadSetupHead(PlatformPath("dist\\setup.dat"));
    session_.SetInstallDir(installDir_);
    session_.SetGroupDir(PlatformPath("Меню\\ЛИРК 3.0"));
    session_.SetSourceFolder(PlatformPath("dist\\"));
  }

  bool Run() { return session_.Run(view_, {links_, registry_, loader_}); }

  // The index of the first and of the last line that starts with `prefix`; -1 when none does.
  std::ptrdiff_t First(const std::string& prefix) const {
    const Lines& lines = events_.Lines();
    const auto found = std::find_if(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    return found == lines.end() ? -1 : found - lines.begin();
  }
  std::ptrdiff_t Last(const std::string& prefix) const {
    const Lines& lines = events_.Lines();
    const auto found = std::find_if(lines.rbegin(), lines.rend(),
                                    [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    return found == lines.rend() ? -1 : lines.rend() - found - 1;
  }

  std::string ReadValue(const std::string& key, const std::string& name) {
    platform::TRegistry registry(store_);
    registry.SetRootKey(platform::RegistryRoot::LocalMachine);
    if (!registry.OpenKey(key, false)) return "<no key " + key + ">";
    return registry.ReadString(name);
  }

  StepRecordingView view_{events_};
  install::InstallSession session_;
};

TEST_F(InstallSessionTest, RunsTheInstallSequenceThenTheSettingsPhaseToTheEnd) {
  Choose();
  ASSERT_TRUE(session_.SetupRead()) << session_.SetupError();
  EXPECT_EQ(session_.Modification(), 30001);
  EXPECT_TRUE(Run());

  // The files of the checked components are there, the unchecked one's are not.
  EXPECT_TRUE(platform::FileExists(installDir_ + "\\Bin\\LIRK.exe"));
  EXPECT_TRUE(platform::FileExists(installDir_ + "\\Projects\\Регулятор.prj"));
  EXPECT_TRUE(platform::FileExists(installDir_ + "\\Bin\\UnInstal.dat"));
  EXPECT_FALSE(platform::FileExists(installDir_ + "\\Sources\\blocks.pas"));

  // The phases in order: every entry extracted and every shortcut made before the settings are
  // saved, the block library registered after them, the overall bar full at the end.
  const std::ptrdiff_t saving = First("phase Сохранение настроек");
  const std::ptrdiff_t libraries = First("phase Установка библиотек");
  ASSERT_GE(saving, 0);
  EXPECT_GT(First("current "), -1);
  EXPECT_LT(Last("current "), saving);
  EXPECT_EQ(events_.LinesStartingWith("link ").size(), 4u);
  EXPECT_LT(Last("link "), saving);
  EXPECT_GT(libraries, saving);
  EXPECT_GT(First("load " + installDir_ + "\\bin\\lirkdemo.dll"), libraries);
  EXPECT_EQ(events_.Lines().back(), "total 100");
  // The library is loaded with what the sequence wrote as its file, to be checked against it.
  const std::string library = test_support::ReadWholeFile(installDir_ + "\\Bin\\lirkdemo.dll");
  EXPECT_EQ(loader_.Written["lirkdemo.dll"],
            (config::WrittenFile{static_cast<std::int64_t>(library.size()),
                                 zlb::Crc32(0, library.data(), library.size())}));

  // The settings are in the registry, and setup.dat was read to its end.
  EXPECT_EQ(ReadValue("\\Software\\LIRK", "InstallPath"), installDir_);
  EXPECT_EQ(ReadValue("\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LIRK",
                      "InstallLocation"),
            installDir_);
  EXPECT_EQ(session_.SetupFile().FilePos(), session_.SetupFile().FileSize());

  // The steps a log lists: the folders the sequence made (the installation folder's "bin" was
  // there before), the uninstall log, each file with its size, then the shortcuts.
  const Lines& steps = view_.Steps;
  const auto has = [&](const std::string& step) {
    return std::find(steps.begin(), steps.end(), step) != steps.end();
  };
  EXPECT_TRUE(has("folder " + installDir_ + "\\Bin\\BMP"));
  EXPECT_TRUE(has("folder " + installDir_ + "\\Projects"));
  EXPECT_TRUE(has("folder " + PlatformPath("Меню\\ЛИРК 3.0")));
  EXPECT_TRUE(has("log " + installDir_ + "\\Bin\\UnInstal.dat"));
  const std::string placeholder = test_support::ReadWholeFile(installDir_ + "\\Bin\\LIRK.exe");
  EXPECT_TRUE(has("file " + installDir_ + "\\Bin\\LIRK.exe " +
                  std::to_string(placeholder.size())));
  EXPECT_TRUE(has("shortcut " + PlatformPath("Меню\\ЛИРК 3.0\\Удалить ЛИРК 3.0.lnk") + " -> " +
                  installDir_ + "\\Bin\\UnInstal.exe"));
  EXPECT_TRUE(has("library lirkdemo.dll 1 2"));
  std::size_t files = 0;
  for (const std::string& step : steps) files += step.rfind("file ", 0) == 0;
  EXPECT_EQ(files, events_.LinesStartingWith("current ").size());
}

// The check marks decide what the jobs hold: the archives installed, the need figure, and
// whether the settings phase registers the libraries and the help files.
TEST_F(InstallSessionTest, TheChoicesMakeTheJobs) {
  Choose();
  const struct {
    const char* what;
    std::vector<bool> marks;
    bool libraries, helpFiles;
  } cases[] = {
      {"as the file checks them", {true, true, true, true, true, false}, true, true},
      {"libraries left out", {true, true, false, true, true, false}, false, true},
      {"documentation left out", {true, true, true, false, true, false}, true, false},
      {"nothing", {false, false, false, false, false, false}, false, false},
      {"a short list", {true}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    session_.SetCheckMarks(c.marks);
    const install::InstallJob install = session_.BuildInstallJob();
    const config::SettingsJob settings = session_.BuildSettingsJob();
    ASSERT_EQ(install.Components.size(), c.marks.size());
    for (std::size_t i = 0; i < c.marks.size(); ++i) {
      EXPECT_EQ(install.Components[i].Checked, c.marks[i]) << i;
      EXPECT_EQ(install.Components[i].Archive,
                setupdat::ComponentArchive(session_.Components()[i]));
    }
    EXPECT_EQ(install.InstallDir, installDir_);
    EXPECT_EQ(install.SourceFolder, PlatformPath("dist\\"));
    EXPECT_EQ(settings.RegisterLibraries, c.libraries);
    EXPECT_EQ(settings.RegisterHelpFiles, c.helpFiles);
    EXPECT_EQ(settings.Modification, 30001);
    EXPECT_EQ(install.NeedSize, session_.NeedSize());
    EXPECT_EQ(settings.NeedSize, session_.NeedSize());
  }
  EXPECT_EQ(session_.BuildInstallJob().Components[0].Archive, "lirk");
}

TEST_F(InstallSessionTest, WithoutTheLibrariesNoModuleIsLoaded) {
  Choose();
  session_.SetCheckMarks({true, true, false, true, true, false});
  EXPECT_TRUE(Run());
  EXPECT_EQ(First("phase Установка библиотек"), -1);
  EXPECT_EQ(First("load "), -1);
  EXPECT_FALSE(platform::FileExists(installDir_ + "\\Bin\\lirkdemo.dll"));
}

// A setup.dat that did not read whole is no place to read the settings on: the session keeps
// the message and refuses to run, before anything is made.
TEST_F(InstallSessionTest, ACutSetupDatIsRefusedBeforeAnythingIsMade) {
  std::filesystem::resize_file(*this / "dist" / "setup.dat", 5 + 60 + 10);
  test_support::ExpectInOutError([&] { Choose(); }, 100, "Read beyond end of file");
  EXPECT_FALSE(session_.SetupRead());
  EXPECT_EQ(session_.SetupError(), "Read beyond end of file");
  session_.SetInstallDir(installDir_);
  try {
    Run();
    ADD_FAILURE() << "the session ran";
  } catch (const platform::Exception& e) {
    EXPECT_EQ(e.Message(), "Read beyond end of file");
  }
  EXPECT_FALSE(platform::FileExists(installDir_ + "\\Bin\\UnInstal.dat"));
  EXPECT_TRUE(events_.Lines().empty());
}

}  // namespace
