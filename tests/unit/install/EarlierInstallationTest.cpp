// The check for an earlier installation and its removal, against an installed copy in a scratch
// folder and an in-memory registry. The whole scratch tree is compared before and after, so a
// removal that goes too far shows as well as one that stops short.
#include "install/EarlierInstallation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "install/UninstallLog.h"
#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/MemoryRegistry.h"
#include "platform/Registry.h"
#include "platform/WinPath.h"
#include "product/ProductTexts.h"
#include "support/EventLog.h"
#include "support/ExpectError.h"
#include "support/FolderLink.h"
#include "support/ScratchFolderTest.h"

namespace {

using install::EarlierInstallation;
using platform::RegistryRoot;
using test_support::ExpectError;
using test_support::ExpectInOutError;
using Lines = std::vector<std::string>;

constexpr char kNewerMessage[] =
    "newer Вы пытаетесь установить старую версию ПК ЛИРК. У вас уже установлена более новая.";
constexpr char kQuestion[] = "ask Найдена предыдущая версия ПК ЛИРК. Удалить ее?";

// The installation below the scratch folder, its programs folder and program folder.
constexpr char kInstall[] = "Program Files\\ЛИРК 3.0";
constexpr char kPrograms[] = "Главное меню\\Программы";
constexpr char kGroup[] = "Главное меню\\Программы\\ЛИРК 3.0";

// The installed files, relative to the installation folder. Projects is left empty.
const Lines kInstalledFiles = {
    "Bin\\LIRK.exe", "Bin\\LIRK.hlp", "Bin\\BMP\\open.bmp", "Doc\\manual.doc",
    "Demo\\Pumps\\pump.lrk", "readme.txt",
};
// The log's lines for them, as archives write them: with and without the leading `\` of a
// folder part, and one file twice.
const Lines kLogEntries = {
    "\\Bin\\LIRK.exe", "Bin\\LIRK.hlp", "\\Bin\\BMP\\open.bmp", "\\Doc\\manual.doc",
    "Demo\\Pumps\\pump.lrk", "readme.txt", "Bin\\LIRK.hlp",
};
const Lines kShortcutFiles = {
    std::string(product::kProgramShortcut) + ".lnk",
    std::string(product::kHelpShortcut) + ".lnk",
    std::string(product::kDocumentationShortcut) + ".lnk",
    std::string(product::kUninstallShortcut) + ".lnk",
};

// What the check shows and asks, one line each: "newer <message>", "ask <question>",
// "path <path>"; AskRemoveEarlier answers `answer`.
class RecordingView : public install::EarlierInstallationView {
 public:
  explicit RecordingView(test_support::EventLog& log) : log_(log) {}
  void ShowNewerVersionInstalled(const std::string& message) override {
    log_.Add("newer " + message);
  }
  bool AskRemoveEarlier(const std::string& question) override {
    log_.Add("ask " + question);
    return answer;
  }
  void SetInstallPath(const std::string& path) override {
    log_.Add("path " + path);
    path_ = path;
  }
  std::string InstallPath() const override { return path_; }

  bool answer = true;

 private:
  test_support::EventLog& log_;
  std::string path_;
};

// The registry keys a removal deletes, and two neighbours it must leave.
struct KeyName {
  RegistryRoot root;
  const char* path;
  const char* shown;
};
const KeyName kKeys[] = {
    {RegistryRoot::LocalMachine, product::kProductKey, "HKLM product"},
    {RegistryRoot::CurrentUser, product::kProductKey, "HKCU product"},
    {RegistryRoot::LocalMachine, product::kUninstallKey, "uninstall"},
    {RegistryRoot::LocalMachine, "\\Software\\LIRK Tools", "HKLM neighbour"},
    {RegistryRoot::CurrentUser, "\\Software\\LIRK Tools", "HKCU neighbour"},
};
const Lines kAllKeys = {"HKLM product", "HKCU product", "uninstall", "HKLM neighbour",
                        "HKCU neighbour"};
const Lines kNeighbours = {"HKLM neighbour", "HKCU neighbour"};

class EarlierInstallationTest : public test_support::ScratchFolderTest {
 protected:
  void SetUp() override {
    savedFolder_ = platform::GetCurrentDir();
    installDir = PlatformPath(kInstall);
    scope.ProgramsFolders = {PlatformPath("Главное меню\\Общие"), PlatformPath(kPrograms)};
  }
  // The removal leaves the process in the installation's Bin folder; step out before the
  // scratch folder goes.
  void TearDown() override { platform::SetCurrentDir(savedFolder_); }

  std::string InInstall(const std::string& relative) const { return installDir + "\\" + relative; }

  void MakeFile(const std::string& fileName) {
    ASSERT_TRUE(platform::ForceDirectories(platform::ExtractFilePath(fileName))) << fileName;
    test_support::WriteWholeFile(fileName, "content of " + fileName);
  }

  // The installed copy: its folders and files, the shortcuts in `groupDir`, and a log whose
  // head lines are `logInstallDir` and `groupDir`.
  void MakeInstalledCopy(const Lines& entries, const std::string& logInstallDir,
                         const std::string& groupDir) {
    for (const char* folder : {"Bin\\BMP", "Doc", "Demo", "Projects"}) {
      ASSERT_TRUE(platform::ForceDirectories(InInstall(folder)));
    }
    for (const std::string& file : kInstalledFiles) MakeFile(InInstall(file));
    for (const std::string& link : kShortcutFiles) MakeFile(groupDir + "\\" + link);
    install::UninstallLogWriter log(InInstall("Bin\\UnInstal.dat"), logInstallDir, groupDir);
    log.WriteLines(entries);
    log.Close();
  }
  void MakeInstalledCopy(const Lines& entries) {
    MakeInstalledCopy(entries, installDir, PlatformPath(kGroup));
  }

  void MakeKeys(std::int32_t installed) {
    platform::TRegistry r(store);
    r.SetRootKey(RegistryRoot::LocalMachine);
    ASSERT_TRUE(r.OpenKey(product::kProductKey, true));
    r.WriteInteger("Modification", installed);
    r.WriteString("InstallPath", installDir);
    ASSERT_TRUE(r.OpenKey("\\Software\\LIRK\\Libraries\\Pumps", true));
    r.WriteString("Path", "x");
    ASSERT_TRUE(r.OpenKey(product::kUninstallKey, true));
    r.WriteString("DisplayName", "ЛИРК 3.0");
    ASSERT_TRUE(r.OpenKey("\\Software\\LIRK Tools", true));
    r.WriteString("Kept", "yes");
    r.SetRootKey(RegistryRoot::CurrentUser);
    ASSERT_TRUE(r.OpenKey("\\Software\\LIRK\\PORTTYPE\\COM1", true));
    r.WriteInteger("Port", 1);
    ASSERT_TRUE(r.OpenKey("\\Software\\LIRK Tools", true));
    r.WriteString("Kept", "yes");
  }
  // Writes `name` of the HKLM product key as a string or as an integer, or deletes it.
  void SetProductValue(const std::string& name, const std::string* text, const int* number) {
    platform::TRegistry r(store);
    r.SetRootKey(RegistryRoot::LocalMachine);
    ASSERT_TRUE(r.OpenKey(product::kProductKey, false));
    r.DeleteValue(name);
    if (text) r.WriteString(name, *text);
    if (number) r.WriteInteger(name, *number);
  }

  // The keys of kKeys that exist.
  Lines Keys() const {
    platform::TRegistry r(store);
    Lines present;
    for (const KeyName& key : kKeys) {
      r.SetRootKey(key.root);
      if (r.KeyExists(key.path)) present.push_back(key.shown);
    }
    return present;
  }

  // Every file and folder below the scratch folder, relative to it, folders ending in `\`,
  // sorted; as the program's own file layer lists them.
  Lines Tree() const {
    Lines found;
    CollectTree("", found);
    std::sort(found.begin(), found.end());
    return found;
  }
  void CollectTree(const std::string& relative, Lines& found) const {
    const auto entries = platform::FindFiles(PlatformPath(relative) + "*",
                                             platform::faDirectory | platform::faHidden);
    for (const platform::FolderEntry& entry : entries) {
      if (entry.Name == "." || entry.Name == "..") continue;
      if (entry.IsDirectory()) {
        found.push_back(relative + entry.Name + "\\");
        CollectTree(relative + entry.Name + "\\", found);
      } else {
        found.push_back(relative + entry.Name);
      }
    }
  }
  // `tree` without `gone` (each relative to the scratch folder); each must have been there.
  static Lines Without(Lines tree, const Lines& gone) {
    for (const std::string& name : gone) {
      const auto at = std::find(tree.begin(), tree.end(), name);
      EXPECT_NE(at, tree.end()) << name << " was not in the tree";
      if (at != tree.end()) tree.erase(at);
    }
    return tree;
  }
  // The log, the shortcuts and the emptied program folder, relative to the scratch folder.
  static Lines LogAndShortcuts() {
    Lines names = {std::string(kInstall) + "\\Bin\\UnInstal.dat", std::string(kGroup) + "\\"};
    for (const std::string& link : kShortcutFiles) names.push_back(std::string(kGroup) + "\\" + link);
    return names;
  }

  EarlierInstallation Check(std::int32_t modification) {
    platform::TRegistry registry(store);
    return install::CheckEarlierInstallation(registry, modification, view, scope);
  }

  std::shared_ptr<platform::MemoryRegistry> store = std::make_shared<platform::MemoryRegistry>();
  test_support::EventLog events;
  RecordingView view{events};
  install::RemovalScope scope;
  std::string installDir;

 private:
  std::string savedFolder_;
};

TEST_F(EarlierInstallationTest, WithoutAWritableProductKeyNothingIsFoundOrTouched) {
  MakeInstalledCopy(kLogEntries);
  const Lines before = Tree();
  // No product key under HKEY_LOCAL_MACHINE; the user's key and the uninstall entry stay.
  MakeKeys(1);
  {
    platform::TRegistry r(store);
    r.SetRootKey(RegistryRoot::LocalMachine);
    ASSERT_TRUE(r.DeleteKey(product::kProductKey));
  }
  EXPECT_EQ(Check(1), EarlierInstallation::None);
  EXPECT_EQ(events.Lines(), Lines{});
  EXPECT_EQ(Keys(), (Lines{"HKCU product", "uninstall", "HKLM neighbour", "HKCU neighbour"}));
  EXPECT_EQ(Tree(), before);

  // A product key the user may only read is not found either: it is opened for writing.
  store = std::make_shared<platform::MemoryRegistry>();
  MakeKeys(1);
  store->ProtectKey(RegistryRoot::LocalMachine, "Software\\LIRK");
  EXPECT_EQ(Check(1), EarlierInstallation::None);
  EXPECT_EQ(events.Lines(), Lines{});
  EXPECT_EQ(Tree(), before);
}

TEST_F(EarlierInstallationTest, NewerVersionOrAnswerNoClosesTheWindowAndDeletesNothing) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const struct {
    std::int32_t installed;
    std::int32_t mine;
    bool newer;
  } cases[] = {
      {7, 7, false},  // equal versions are not newer
      {8, 7, true},
      {6, 7, false},
      {-1, 0, false},  // signed: -1 is older than 0
      {0, -1, true},
      {kMin, kMax, false},
      {kMax, kMin, true},
  };
  MakeInstalledCopy(kLogEntries);
  const Lines before = Tree();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.installed) + " installed, " + std::to_string(c.mine) + " mine");
    store = std::make_shared<platform::MemoryRegistry>();
    MakeKeys(c.installed);
    events.Clear();
    view.answer = false;
    EXPECT_EQ(Check(c.mine), EarlierInstallation::WindowClosed);
    if (c.newer) {
      EXPECT_EQ(events.Lines(), Lines{kNewerMessage});
    } else {
      EXPECT_EQ(events.Lines(), (Lines{"path " + installDir, kQuestion}));
    }
    EXPECT_EQ(Keys(), kAllKeys);
    EXPECT_EQ(Tree(), before);
  }
}

TEST_F(EarlierInstallationTest, YesWithOnlyTheHeadLinesDeletesTheLogShortcutsEmptyFoldersAndKeys) {
  MakeInstalledCopy({});
  MakeKeys(3);
  const Lines before = Tree();
  EXPECT_EQ(Check(3), EarlierInstallation::Removed);
  EXPECT_EQ(events.Lines(), (Lines{"path " + installDir, kQuestion}));
  EXPECT_EQ(view.InstallPath(), installDir);
  // No installed file goes; of the fixed folders only the empty Projects does.
  Lines gone = LogAndShortcuts();
  gone.push_back(std::string(kInstall) + "\\Projects\\");
  EXPECT_EQ(Tree(), Without(before, gone));
  EXPECT_EQ(Keys(), kNeighbours);
  // The keys are gone: the next check finds nothing.
  events.Clear();
  EXPECT_EQ(Check(3), EarlierInstallation::None);
  EXPECT_EQ(events.Lines(), Lines{});
}

TEST_F(EarlierInstallationTest, YesRemovesTheLoggedFilesAndTheFoldersLeftEmpty) {
  const std::string in = std::string(kInstall) + "\\";
  const std::string group = std::string(kGroup) + "\\";
  const Lines outside = {"Главное меню\\", "Главное меню\\Программы\\", "Program Files\\"};
  const struct {
    const char* what;
    bool removeInstallFolder;
    Lines userFiles;  // relative to the scratch folder
    Lines left;       // below the scratch folder besides `outside`
  } cases[] = {
      {"Bin stays though empty", false, {}, {in, in + "Bin\\"}},
      {"a user's file in Doc", false, {in + "Doc\\заметки.txt"},
       {in, in + "Bin\\", in + "Doc\\", in + "Doc\\заметки.txt"}},
      {"a user's file below Demo", false, {in + "Demo\\Pumps\\my.lrk"},
       {in, in + "Bin\\", in + "Demo\\", in + "Demo\\Pumps\\", in + "Demo\\Pumps\\my.lrk"}},
      {"a user's file in Bin\\BMP", false, {in + "Bin\\BMP\\my.bmp"},
       {in, in + "Bin\\", in + "Bin\\BMP\\", in + "Bin\\BMP\\my.bmp"}},
      {"a user's link in the program folder", false, {group + "my.lnk"},
       {in, in + "Bin\\", group, group + "my.lnk"}},
      {"uninstaller: Bin and the installation folder go", true, {}, {}},
      {"uninstaller: a user's file in Bin", true, {in + "Bin\\user.cfg"},
       {in, in + "Bin\\", in + "Bin\\user.cfg"}},
      {"uninstaller: a user's file in the installation folder", true, {in + "notes.txt"},
       {in, in + "notes.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeInstalledCopy(kLogEntries);
    for (const std::string& file : c.userFiles) MakeFile(PlatformPath(file));
    store = std::make_shared<platform::MemoryRegistry>();
    MakeKeys(3);
    events.Clear();
    scope.RemoveInstallFolder = c.removeInstallFolder;
    EXPECT_EQ(Check(3), EarlierInstallation::Removed);
    EXPECT_EQ(events.Lines(), (Lines{"path " + installDir, kQuestion}));
    Lines expected = outside;
    expected.insert(expected.end(), c.left.begin(), c.left.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Tree(), expected);
    EXPECT_EQ(Keys(), kNeighbours);
    for (const std::string& file : c.userFiles) platform::RemoveFile(PlatformPath(file));
  }
}

TEST_F(EarlierInstallationTest, RegistryErrorsDeleteTheKeysFirst) {
  const std::string text = "7";
  const int number = 7;
  const struct {
    const char* value;
    const std::string* text;  // written as a string, or
    const int* number;        // as an integer, or missing
    const char* message;
  } cases[] = {
      {"Modification", nullptr, nullptr, "Failed to get data for 'Modification'"},
      {"Modification", &text, nullptr, "Invalid data type for 'Modification'"},
      {"InstallPath", nullptr, &number, "Invalid data type for 'InstallPath'"},
  };
  MakeInstalledCopy(kLogEntries);
  const Lines before = Tree();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    store = std::make_shared<platform::MemoryRegistry>();
    MakeKeys(3);
    SetProductValue(c.value, c.text, c.number);
    events.Clear();
    ExpectError<platform::ERegistryException>([&] { Check(3); }, c.message);
    EXPECT_EQ(events.Lines(), Lines{});
    EXPECT_EQ(Keys(), kNeighbours);
    EXPECT_EQ(Tree(), before);
  }
}

TEST_F(EarlierInstallationTest, MissingBinFolderOrLogRaisesTheIoErrorAfterTheKeysAreGone) {
  MakeInstalledCopy(kLogEntries);
  ASSERT_TRUE(platform::RemoveFile(InInstall("Bin\\UnInstal.dat")));
  const Lines before = Tree();
  using platform::EInOutError;
  const struct {
    const char* what;
    std::string installPath;
    int code;
    const char* message;
  } cases[] = {
      {"no log", installDir, EInOutError::kFileNotFound, "File not found"},
      {"no Bin folder", InInstall("Doc"), EInOutError::kFileNotFound, "File not found"},
      {"no installation folder", PlatformPath("gone"), test_support::kMissingParentCode,
       test_support::kMissingParentMessage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store = std::make_shared<platform::MemoryRegistry>();
    MakeKeys(3);
    {
      platform::TRegistry r(store);
      r.SetRootKey(RegistryRoot::LocalMachine);
      ASSERT_TRUE(r.OpenKey(product::kProductKey, false));
      r.WriteString("InstallPath", c.installPath);
    }
    events.Clear();
    ExpectInOutError([&] { Check(3); }, c.code, c.message);
    EXPECT_EQ(events.Lines(), (Lines{"path " + c.installPath, kQuestion}));
    EXPECT_EQ(view.InstallPath(), c.installPath);
    EXPECT_EQ(Keys(), kNeighbours);
    EXPECT_EQ(Tree(), before);
    // The next check finds no earlier installation.
    EXPECT_EQ(Check(3), EarlierInstallation::None);
  }
}

TEST_F(EarlierInstallationTest, EntriesThatLeaveTheInstallationFolderAreSkipped) {
  // Files where the tampered entries lead when followed; none may go.
  const Lines sentinels = {"sentinel.txt", "Program Files\\x.txt", std::string(kInstall) + "\\srv\\s\\x"};
  for (const std::string& file : sentinels) MakeFile(PlatformPath(file));
  MakeInstalledCopy({
      "..\\..\\sentinel.txt",
      "Bin\\..\\..\\x.txt",
      "Bin/../../x.txt",
      "..\\ЛИРК 3.0\\readme.txt",   // climbs out and back in: still not a plain name
      "\\\\srv\\s\\x",
      "C:\\x",
      "CON",
      "Bin\\nul.txt",
      "Bin\\LIRK.exe::$DATA",       // the file's data stream on Windows
      ". \\readme.txt",             // Windows drops the trailing space and the dot
      "Bin\\LIRK.hlp",              // a plain entry after them still goes
  });
  MakeKeys(3);
  const Lines before = Tree();
  EXPECT_EQ(Check(3), EarlierInstallation::Removed);
  Lines gone = LogAndShortcuts();
  gone.push_back(std::string(kInstall) + "\\Bin\\LIRK.hlp");
  gone.push_back(std::string(kInstall) + "\\Projects\\");
  EXPECT_EQ(Tree(), Without(before, gone));
}

TEST_F(EarlierInstallationTest, LogNotNamingTheFolderThatHoldsItDeletesNoEntryFile) {
  // A copy elsewhere with the same files: a log naming it must not reach them.
  const std::string other = PlatformPath("Program Files\\Copy");
  for (const std::string& file : kInstalledFiles) MakeFile(other + "\\" + file);
  const struct {
    const char* what;
    std::string logInstallDir;
  } cases[] = {
      {"empty", ""},
      {"drive root", "C:\\"},
      {"drive", "C:"},
      {"root of the current drive", "\\"},
      {"share root", "\\\\server\\share"},
      {"share root with a backslash", "\\\\server\\share\\"},
      {"relative, naming the installation folder from Bin", ".."},
      {"relative, climbing", "..\\..\\Program Files\\ЛИРК 3.0"},
      {"the installation folder through Bin\\..", installDir + "\\Bin\\.."},
      {"another installation", other},
      {"a device path", "\\\\?\\" + installDir},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeInstalledCopy(kLogEntries, c.logInstallDir, PlatformPath(kGroup));
    store = std::make_shared<platform::MemoryRegistry>();
    MakeKeys(3);
    const Lines before = Tree();
    EXPECT_EQ(Check(3), EarlierInstallation::Removed);
    // Only the log and the shortcuts go; not even the empty Projects folder.
    EXPECT_EQ(Tree(), Without(before, LogAndShortcuts()));
    EXPECT_EQ(Keys(), kNeighbours);
  }
}

TEST_F(EarlierInstallationTest, RelativeInstallationFolderDeletesNoEntryFile) {
  // Taken from the folder above the installation, a relative path finds the log; entries below
  // it would then be looked for from the Bin folder, which the removal has entered.
  MakeInstalledCopy(kLogEntries, "ЛИРК 3.0", PlatformPath(kGroup));
  MakeFile(InInstall("Bin\\ЛИРК 3.0\\readme.txt"));
  MakeFile(InInstall("Bin\\ЛИРК 3.0\\Bin\\LIRK.exe"));
  MakeKeys(3);
  {
    platform::TRegistry r(store);
    r.SetRootKey(RegistryRoot::LocalMachine);
    ASSERT_TRUE(r.OpenKey(product::kProductKey, false));
    r.WriteString("InstallPath", "ЛИРК 3.0");
  }
  ASSERT_TRUE(platform::SetCurrentDir(PlatformPath("Program Files")));
  const Lines before = Tree();
  EXPECT_EQ(Check(3), EarlierInstallation::Removed);
  EXPECT_EQ(Tree(), Without(before, LogAndShortcuts()));
}

TEST_F(EarlierInstallationTest, InstallationFolderChosenWithATrailingBackslashIsRemoved) {
  MakeInstalledCopy(kLogEntries, installDir + "\\", PlatformPath(kGroup));
  MakeKeys(3);
  {
    platform::TRegistry r(store);
    r.SetRootKey(RegistryRoot::LocalMachine);
    ASSERT_TRUE(r.OpenKey(product::kProductKey, false));
    r.WriteString("InstallPath", installDir + "\\");
  }
  EXPECT_EQ(Check(3), EarlierInstallation::Removed);
  const std::string in = std::string(kInstall) + "\\";
  EXPECT_EQ(Tree(), (Lines{"Program Files\\", in, in + "Bin\\", "Главное меню\\",
                           "Главное меню\\Программы\\"}));
}

// A-Z as upper case letters, every other byte unchanged.
std::string UpperCaseLatin(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

TEST_F(EarlierInstallationTest, ShortcutsAreTouchedOnlyInsideAProgramsFolder) {
  const std::string programs = PlatformPath(kPrograms);
  const struct {
    const char* what;
    std::string groupDir;
    std::vector<std::string> programsFolders;
    bool removed;
  } cases[] = {
      {"inside", PlatformPath(kGroup), {programs}, true},
      {"inside the second folder", PlatformPath(kGroup), {PlatformPath("Other"), programs}, true},
      {"Latin case and trailing backslashes differ",
       PlatformPath(kGroup) + "\\",
       {UpperCaseLatin(programs) + "\\\\"},
       true},
      {"outside", PlatformPath("Elsewhere\\ЛИРК 3.0"), {programs}, false},

      {"a folder whose name starts the same", programs + "2\\ЛИРК 3.0", {programs}, false},
      {"climbing out", programs + "\\..\\..\\Elsewhere\\ЛИРК 3.0", {programs}, false},
      {"no programs folders", PlatformPath(kGroup), {}, false},
      {"an empty programs folder", PlatformPath("ЛИРК 3.0"), {""}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeInstalledCopy({}, installDir, c.groupDir);
    install::RemovalScope thisScope;
    thisScope.ProgramsFolders = c.programsFolders;
    install::RemoveLoggedFiles(InInstall("Bin"), thisScope);
    EXPECT_FALSE(platform::FileExists(InInstall("Bin\\UnInstal.dat")));
    for (const std::string& link : kShortcutFiles) {
      EXPECT_EQ(platform::FileExists(c.groupDir + "\\" + link), !c.removed) << link;
    }
    EXPECT_EQ(platform::DirectoryExists(c.groupDir), !c.removed);
  }
}

TEST_F(EarlierInstallationTest, ShortcutsStraightInAProgramsFolderGoButTheFolderStays) {
  // An empty program-folder name puts the shortcuts in the programs folder itself.
  const std::string programs = PlatformPath(kPrograms);
  for (const std::string& groupDir : {programs, programs + "\\", programs + "\\\\"}) {
    SCOPED_TRACE(groupDir);
    MakeInstalledCopy({}, installDir, groupDir);
    MakeFile(programs + "\\Другая программа.lnk");
    const install::RemovalReport report = install::RemoveLoggedFiles(InInstall("Bin"), scope);
    EXPECT_EQ(report.Left, Lines{});
    for (const std::string& link : kShortcutFiles)
      EXPECT_FALSE(platform::FileExists(programs + "\\" + link)) << link;
    EXPECT_TRUE(platform::FileExists(programs + "\\Другая программа.lnk"));
    EXPECT_TRUE(platform::DirectoryExists(programs));
  }
}

TEST_F(EarlierInstallationTest, RegistryKeysGoWholeWithOrWithoutTheUserKey) {
  MakeKeys(3);
  platform::TRegistry registry(store);
  install::RemoveRegistryKeys(registry);
  EXPECT_EQ(Keys(), kNeighbours);

  // Without the user's key the others go all the same.
  MakeKeys(3);
  {
    platform::TRegistry r(store);
    r.SetRootKey(RegistryRoot::CurrentUser);
    ASSERT_TRUE(r.DeleteKey(product::kProductKey));
  }
  install::RemoveRegistryKeys(registry);
  EXPECT_EQ(Keys(), kNeighbours);
}

TEST_F(EarlierInstallationTest, NothingIsDeletedThroughAJunctionOrLink) {
  // Outside the installation: files a planted link leads to, named as entries of the log.
  const std::string outside = "Системная папка\\";
  MakeFile(PlatformPath(outside + "x.dll"));
  MakeFile(PlatformPath(outside + "manual.doc"));
  MakeFile(PlatformPath(outside + "BMP\\open.bmp"));
  MakeInstalledCopy(
      {"\\Doc\\x.dll", "Doc\\manual.doc", "Bin\\LIRK.exe", "Pics\\BMP\\open.bmp", "readme.txt"});
  // Doc and a new folder Pics become links to the folder outside.
  ASSERT_TRUE(platform::RemoveFile(InInstall("Doc\\manual.doc")));
  ASSERT_TRUE(platform::RemoveDir(InInstall("Doc")));
  test_support::FolderLink doc(InInstall("Doc"), PlatformPath("Системная папка"));
  test_support::FolderLink pics(InInstall("Pics"), PlatformPath("Системная папка"));
  ASSERT_TRUE(doc.Made() && pics.Made());
  MakeKeys(3);
  scope.RemoveInstallFolder = true;

  const install::RemovalReport report = install::RemoveLoggedFiles(InInstall("Bin"), scope);
  // The entries behind the links are not deleted but reported as left, in the log's order.
  EXPECT_EQ(report.Left, (Lines{InInstall("Doc\\x.dll"), InInstall("Doc\\manual.doc"),
                                InInstall("Pics\\BMP\\open.bmp")}));
  for (const char* file : {"x.dll", "manual.doc", "BMP\\open.bmp"})
    EXPECT_TRUE(platform::FileExists(PlatformPath(outside + file))) << file;
  EXPECT_FALSE(platform::FileExists(InInstall("Bin\\LIRK.exe")));
  EXPECT_FALSE(platform::FileExists(InInstall("readme.txt")));
#ifndef _WIN32
  // The fixed folder Doc, a link, is unlinked, never entered (Windows removes a junction
  // itself too; Wine cannot show it, see FolderLink.h).
  EXPECT_FALSE(platform::IsReparsePoint(InInstall("Doc")));
#endif
  EXPECT_TRUE(platform::DirectoryExists(PlatformPath("Системная папка\\BMP")));
}

TEST_F(EarlierInstallationTest, FilesThatCannotBeDeletedAreReportedAndTheRestGoes) {
  MakeInstalledCopy(kLogEntries);
  MakeKeys(3);
  // LIRK.exe is running, say: held open without delete sharing.
  std::optional<platform::FileStream> running;
  running.emplace(InInstall("Bin\\LIRK.exe"), platform::FileStream::Mode::OpenReadDenyWrite);
  const install::RemovalReport report = install::RemoveLoggedFiles(InInstall("Bin"), scope);
  running.reset();
  EXPECT_EQ(report.InstallFolder, installDir);
  // Listed once though the log names another file twice (gone the second time: not left).
  EXPECT_EQ(report.Left, Lines{InInstall("Bin\\LIRK.exe")});
  EXPECT_TRUE(platform::FileExists(InInstall("Bin\\LIRK.exe")));
  for (const std::string& file : kInstalledFiles) {
    if (file != "Bin\\LIRK.exe") {
      EXPECT_FALSE(platform::FileExists(InInstall(file))) << file;
      // Each file that went is reported as removed, once.
      EXPECT_EQ(std::count(report.Removed.begin(), report.Removed.end(), InInstall(file)), 1)
          << file;
    }
  }
  EXPECT_FALSE(platform::FileExists(InInstall("Bin\\UnInstal.dat")));
}

// The report names the uninstall log by its full name, as it names every entry, whichever way the
// Bin folder was given.
TEST_F(EarlierInstallationTest, TheLogItselfIsReportedByItsFullName) {
  for (const std::string& bin : {InInstall("Bin"), InInstall("Bin\\")}) {
    SCOPED_TRACE(bin);
    MakeInstalledCopy(kLogEntries);
    const install::RemovalReport report = install::RemoveLoggedFiles(bin, scope);
    EXPECT_EQ(std::count(report.Removed.begin(), report.Removed.end(),
                         InInstall("Bin\\UnInstal.dat")),
              1);
    EXPECT_EQ(std::count(report.Removed.begin(), report.Removed.end(), "UnInstal.dat"), 0);
  }
}

// How the log may spell the folder that holds it, besides the way it was chosen.
TEST_F(EarlierInstallationTest, LogNamingItsFolderInAnotherSpellingIsTrusted) {
  std::string slashes = installDir;
  for (char& c : slashes)
    if (c == '\\') c = '/';
  const struct {
    const char* what;
    std::string logInstallDir;
  } cases[] = {
      {"doubled separators", PlatformPath("Program Files\\\\ЛИРК 3.0")},
      {"trailing separators", installDir + "\\\\"},
      {"forward slashes", slashes},
#ifdef _WIN32
      {"Cyrillic letters in the other case", PlatformPath("Program Files\\лирк 3.0")},
      {"a trailing dot", installDir + "."},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeInstalledCopy(kLogEntries, c.logInstallDir, PlatformPath(kGroup));
    scope.RefuseForeignLog = true;
    const install::RemovalReport report = install::RemoveLoggedFiles(InInstall("Bin"), scope);
    EXPECT_EQ(report.Left, Lines{});
    for (const std::string& file : kInstalledFiles)
      EXPECT_FALSE(platform::FileExists(InInstall(file))) << file;
  }
}

TEST_F(EarlierInstallationTest, UninstallerGivenAForeignLogDeletesNothingAndSaysWhy) {
  const std::string other = PlatformPath("Program Files\\Copy");
  for (const std::string& file : kInstalledFiles) MakeFile(other + "\\" + file);
  MakeInstalledCopy(kLogEntries, other, PlatformPath(kGroup));
  const Lines before = Tree();
  scope.RefuseForeignLog = true;
  scope.RemoveInstallFolder = true;
  ExpectError<install::RemovalRefused>(
      [&] { install::RemoveLoggedFiles(InInstall("Bin"), scope); },
      "Журнал удаления в папке «" + InInstall("Bin") + "» называет папкой установки «" + other +
          "», а не папку, в которой он лежит. Ничего не удалено.");
  EXPECT_EQ(Tree(), before);
}

TEST_F(EarlierInstallationTest, DeferredFileStaysUntilItsTurnThenBinAndTheFolderGo) {
  MakeInstalledCopy({"\\Bin\\UnInstal.exe", "Bin\\LIRK.exe", "readme.txt"});
  MakeFile(InInstall("Bin\\UnInstal.exe"));
  for (const std::string& file : kInstalledFiles) {
    if (file != "Bin\\LIRK.exe" && file != "readme.txt") platform::RemoveFile(InInstall(file));
  }
  for (const char* folder : {"Bin\\BMP", "Doc", "Demo\\Pumps", "Demo"}) platform::RemoveDir(InInstall(folder));
  scope.RemoveInstallFolder = true;
  scope.RefuseForeignLog = true;
  // Spelt otherwise than the log spells it, as the running program's name may be.
  scope.DeferredFile = installDir + "\\Bin\\\\UnInstal.exe";

  const install::RemovalReport report = install::RemoveLoggedFiles(InInstall("Bin"), scope);
  EXPECT_EQ(report.Left, Lines{});
  EXPECT_TRUE(platform::FileExists(InInstall("Bin\\UnInstal.exe")));
  EXPECT_FALSE(platform::FileExists(InInstall("Bin\\LIRK.exe")));
  EXPECT_TRUE(platform::DirectoryExists(installDir));

  EXPECT_TRUE(install::RemoveDeferred(report, scope));
  EXPECT_FALSE(platform::FileExists(InInstall("Bin\\UnInstal.exe")));
  EXPECT_FALSE(platform::DirectoryExists(InInstall("Bin")));
  EXPECT_FALSE(platform::DirectoryExists(installDir));
}

TEST_F(EarlierInstallationTest, UninstallerDeletesOnlyTheKeysOfItsOwnInstallation) {
  const struct {
    const char* what;
    std::optional<std::string> installPath;  // the product key's value; none: no value at all
    bool productKey;
    bool removed;
  } cases[] = {
      {"its own folder", installDir, true, true},
      {"its own folder with a trailing separator", installDir + "\\", true, true},
      {"its own folder through . and doubled separators",
       PlatformPath("Program Files\\\\.\\ЛИРК 3.0"), true, true},
      {"another installation's folder", PlatformPath("Program Files\\Copy"), true, false},
      {"a folder inside its own", InInstall("Bin"), true, false},
      {"no InstallPath", std::nullopt, true, true},
      {"no product key", std::nullopt, false, true},
  };
  MakeFile(InInstall("Bin\\UnInstal.exe"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store = std::make_shared<platform::MemoryRegistry>();
    MakeKeys(3);
    SetProductValue("InstallPath", c.installPath ? &*c.installPath : nullptr, nullptr);
    if (!c.productKey) {
      platform::TRegistry r(store);
      r.SetRootKey(RegistryRoot::LocalMachine);
      ASSERT_TRUE(r.DeleteKey(product::kProductKey));
    }
    const Lines before = Keys();
    platform::TRegistry registry(store);
    EXPECT_EQ(install::RemoveRegistryKeysOf(registry, installDir), c.removed);
    EXPECT_EQ(Keys(), c.removed ? kNeighbours : before);
  }
}

}  // namespace
