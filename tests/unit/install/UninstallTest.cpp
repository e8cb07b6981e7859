// The uninstaller's removal over an installation in a scratch folder and an in-memory registry:
// the facts of each step reach the outcome, the log's lines, and what stays on disk and in the
// registry for each way the removal goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "install/UninstallLog.h"
#include "install/removal/Uninstall.h"
#include "platform/FileSystem.h"
#include "platform/MemoryRegistry.h"
#include "platform/Registry.h"
#include "product/ProductTexts.h"
#include "support/ScratchFolderTest.h"

namespace {

using install::SetupExitCode;
using Lines = std::vector<std::string>;
using Paths = std::vector<std::filesystem::path>;

constexpr char kInstall[] = "ЛИРК 3.0";
constexpr char kGroup[] = "Программы\\ЛИРК 3.0";
// The installed files, relative to the installation folder; the uninstaller's own among them.
const Lines kFiles = {"Bin\\UnInstal.exe", "Bin\\LIRK.exe", "Doc\\manual.doc"};
const std::string kShortcut = std::string(product::kProgramShortcut) + ".lnk";
// What a removal that went well leaves: the uninstaller, for the copy once the original has
// ended, and the folders that hold it; and the Start menu's own programs folder.
const Lines kLeftForLater = {"ЛИРК 3.0", "ЛИРК 3.0\\Bin", "ЛИРК 3.0\\Bin\\UnInstal.exe",
                             "Программы"};

class UninstallTest : public test_support::ScratchFolderTest {
 protected:
  void SetUp() override {
    savedFolder_ = platform::GetCurrentDir();
    MakeInstallation();
  }
  // The removal leaves the process outside the installation; step back before the scratch
  // folder goes.
  void TearDown() override { platform::SetCurrentDir(savedFolder_); }

  // The files, the shortcut, the log and the keys of the installation, in a folder and a
  // registry made empty first.
  void MakeInstallation() {
    platform::SetCurrentDir(savedFolder_);
    Clear();
    store_ = std::make_shared<platform::MemoryRegistry>();
    for (const std::string& file : kFiles) Write(Native(kInstall) / Native(file), "installed");
    Write(Native(std::string(kGroup) + "\\" + kShortcut), "link");
    WriteLog(installDir_);
    WriteKeys(installDir_);
  }

  static std::filesystem::path Native(const std::string& name) {
    std::string utf8 = name;
    for (char& c : utf8)
      if (c == '\\') c = '/';
    return test_support::Utf8Path(utf8);
  }
  void WriteLog(const std::string& logInstallDir) {
    install::UninstallLogWriter log(PlatformPath(std::string(kInstall) + "\\Bin\\UnInstal.dat"),
                                    logInstallDir, PlatformPath(kGroup));
    Lines entries;
    for (const std::string& file : kFiles) entries.push_back("\\" + file);
    log.WriteLines(entries);
    log.Close();
  }
  void WriteKeys(const std::string& installPath) {
    platform::TRegistry r(store_);
    r.SetRootKey(platform::RegistryRoot::LocalMachine);
    ASSERT_TRUE(r.OpenKey(product::kProductKey, true));
    r.WriteString(product::kInstallPathValue, installPath);
    ASSERT_TRUE(r.OpenKey(product::kUninstallKey, true));
    r.WriteString("DisplayName", "ЛИРК 3.0");
  }
  // How many of the product key and the uninstall entry are there.
  int KeysThere() const {
    platform::TRegistry r(store_);
    r.SetRootKey(platform::RegistryRoot::LocalMachine);
    return r.KeyExists(product::kProductKey) + r.KeyExists(product::kUninstallKey);
  }
  // Every file and folder below the scratch folder, relative to it, sorted.
  Paths Tree() const {
    Paths tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(NativeRoot()))
      tree.push_back(entry.path().lexically_relative(NativeRoot()));
    std::sort(tree.begin(), tree.end());
    return tree;
  }
  // The native paths of ANSI names relative to the scratch folder, sorted as Tree's.
  static Paths PathsOf(const Lines& names) {
    Paths paths;
    for (const std::string& name : names) paths.push_back(Native(name));
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  // The lines of the log `file` (of InstallLog, CR LF after each).
  static Lines LinesOf(const std::string& file) {
    const std::string text = test_support::ReadWholeFile(file);
    Lines lines;
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }

  install::Uninstallation Remove(install::InstallLog* log = nullptr) {
    platform::TRegistry registry(store_);
    return install::RemoveInstallation(scope_, registry, log);
  }

  const std::string installDir_ = PlatformPath(kInstall);
  const std::string uninstaller_ = PlatformPath(std::string(kInstall) + "\\Bin\\UnInstal.exe");
  std::shared_ptr<platform::MemoryRegistry> store_ = std::make_shared<platform::MemoryRegistry>();
  const install::RemovalScope scope_ =
      install::UninstallScope(uninstaller_, {PlatformPath("Программы")});

 private:
  std::string savedFolder_;
};

TEST_F(UninstallTest, TheScopeIsTheUninstallersOwnInstallation) {
  EXPECT_EQ(scope_.ProgramsFolders, Lines{PlatformPath("Программы")});
  EXPECT_TRUE(scope_.RemoveInstallFolder);
  EXPECT_TRUE(scope_.RefuseForeignLog);
  EXPECT_EQ(scope_.DeferredFile, uninstaller_);
  EXPECT_EQ(install::UninstallInstallFolder(uninstaller_), installDir_);
  EXPECT_EQ(install::UninstallInstallFolder("C:\\Program Files\\ЛИРК 3.0\\Bin\\UnInstal.exe"),
            "C:\\Program Files\\ЛИРК 3.0");
}

TEST_F(UninstallTest, AWholeRemovalLeavesOnlyTheUninstallerForLater) {
  const install::Uninstallation removal = Remove();
  EXPECT_EQ(removal.Outcome.ExitCode, SetupExitCode::Installed);
  EXPECT_EQ(removal.Outcome.Message, "ЛИРК 3.0 удалён.");
  EXPECT_EQ(removal.Report.InstallFolder, installDir_);
  EXPECT_EQ(removal.Report.Left, Lines{});
  EXPECT_EQ(Tree(), PathsOf(kLeftForLater));
  EXPECT_EQ(KeysThere(), 0);
  // What the original's end lets the copy delete.
  EXPECT_TRUE(install::RemoveDeferred(removal.Report, scope_));
  EXPECT_EQ(Tree(), PathsOf({"Программы"}));
}

TEST_F(UninstallTest, EachWayTheRemovalGoesKeepsWhatItMust) {
  const Paths installed = Tree();
  const std::string other = installDir_ + " (другая)";
  const struct {
    const char* name;
    std::function<void()> arrange;
    SetupExitCode code;
    std::string message;
    bool trusted;  // the report names the installation folder, so the copy may delete later
    bool filesGone, keysGone;
  } cases[] = {
      {"a log that names another folder: nothing at all goes",
       [&] { WriteLog(other); }, SetupExitCode::Refused,
       "Журнал удаления в папке «" + installDir_ + "\\Bin» называет папкой установки «" + other +
           "», а не папку, в которой он лежит. Ничего не удалено.",
       false, false, false},
      {"no log: the files stay, the keys go",
       [&] { ASSERT_TRUE(platform::RemoveFile(installDir_ + "\\Bin\\UnInstal.dat")); },
       SetupExitCode::Refused, "File not found", false, false, true},
      {"keys of another installation stay",
       [&] { WriteKeys(other); }, SetupExitCode::Installed,
       "ЛИРК 3.0 удалён.\r\nПараметры ЛИРК 3.0 в реестре относятся к установке в другой папке и "
       "оставлены.",
       true, true, false},
      {"keys that cannot be read: removed in part",
       [&] {
         platform::TRegistry r(store_);
         r.SetRootKey(platform::RegistryRoot::LocalMachine);
         ASSERT_TRUE(r.OpenKey(product::kProductKey, false));
         r.WriteInteger(product::kInstallPathValue, 1);
       },
       SetupExitCode::Failed, "ЛИРК 3.0 удалён.\r\nInvalid data type for 'InstallPath'", true,
       true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeInstallation();
    ASSERT_EQ(Tree(), installed);
    c.arrange();
    const Paths before = Tree();
    const install::Uninstallation removal = Remove();
    EXPECT_EQ(removal.Outcome.ExitCode, c.code);
    EXPECT_EQ(removal.Outcome.Message, c.message);
    EXPECT_EQ(removal.Report.InstallFolder.empty(), !c.trusted);
    EXPECT_EQ(Tree(), c.filesGone ? PathsOf(kLeftForLater) : before);
    EXPECT_EQ(KeysThere(), c.keysGone ? 0 : 2);
  }
}

#ifndef _WIN32
// The log is trusted only in an installation folder and a Bin that no group of users may write
// (the world's write bit is Everyone's write, as Wine reports it too): in one that others may
// write, nothing is deleted and the keys stay, as for a log that names another folder.
TEST_F(UninstallTest, AFolderThatOthersMayWriteIsNotTrusted) {
  const struct {
    const char* Folder;  // relative to the scratch folder
    std::filesystem::perms Mode;
    bool Refused;
  } cases[] = {
      {"ЛИРК 3.0", std::filesystem::perms::all, true},
      {"ЛИРК 3.0/Bin", std::filesystem::perms::all, true},
      {"ЛИРК 3.0/Bin",
       std::filesystem::perms::owner_all | std::filesystem::perms::others_read |
           std::filesystem::perms::others_exec,
       false},
      {"ЛИРК 3.0/Doc", std::filesystem::perms::all, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Folder);
    MakeInstallation();
    std::filesystem::permissions(*this / test_support::Utf8Path(c.Folder), c.Mode);
    const Paths before = Tree();
    const install::Uninstallation removal = Remove();
    if (!c.Refused) {
      EXPECT_EQ(removal.Outcome.ExitCode, SetupExitCode::Installed);
      EXPECT_EQ(KeysThere(), 0);
      continue;
    }
    std::string folder = PlatformPath(c.Folder);
    std::replace(folder.begin(), folder.end(), '/', '\\');
    EXPECT_EQ(removal.Outcome.ExitCode, SetupExitCode::Refused);
    EXPECT_EQ(removal.Outcome.Message,
              "В папку '" + folder +
                  "' может записывать не только администратор: право записи есть у группы "
                  "\"Все\". Журналу удаления в такой папке нельзя доверять: ничего не удалено. "
                  "Оставьте право записи в папку только администраторам и повторите удаление.");
    EXPECT_TRUE(removal.Report.InstallFolder.empty());
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(KeysThere(), 2);
  }
}
#endif

// The log of /LOG as one run writes it: the program started makes it and writes its command
// line, the copy adds its own, each file removed and the outcome, and the program started adds
// its last lines when the copy ended without reporting; nothing written before is lost.
TEST_F(UninstallTest, TheLogSaysWhatWasRemovedAndHowItEnded) {
  const std::string file = PlatformPath("журнал.log");
  test_support::WriteWholeFile(file, "a log of an earlier run\r\n");
  const auto clock = [] { return std::string("T"); };
  using Opening = install::InstallLog::Opening;
  ASSERT_NE(install::OpenUninstallLog(file, "\"C:\\ЛИРК 3.0\\Bin\\UnInstal.exe\" /LOG=x",
                                      Opening::Replace, clock),
            nullptr);
  {
    const std::unique_ptr<install::InstallLog> log = install::OpenUninstallLog(
        file, "\"C:\\Temp\\UnInstal.exe\" /ORIGINAL=4", Opening::Append, clock);
    ASSERT_NE(log, nullptr);
    const install::Uninstallation removal = Remove(log.get());
    install::LogOutcome(log.get(), removal.Outcome);
  }
  {
    const std::unique_ptr<install::InstallLog> log =
        install::OpenUninstallLog(file, "", Opening::Append, clock);
    ASSERT_NE(log, nullptr);
    install::LogOutcome(log.get(),
                        install::UninstallOutcomeOf({.Stage = install::UninstallStage::CopyGone,
                                                     .Reason = "Копия завершилась."}));
  }
  const Lines expected = {
      "T UnInstal.exe \"C:\\ЛИРК 3.0\\Bin\\UnInstal.exe\" /LOG=x",
      "T UnInstal.exe \"C:\\Temp\\UnInstal.exe\" /ORIGINAL=4",
      "T removed: " + installDir_ + "\\Bin\\LIRK.exe",
      "T removed: " + installDir_ + "\\Doc\\manual.doc",
      "T removed: " + installDir_ + "\\Bin\\UnInstal.dat",
      "T removed: " + PlatformPath(kGroup) + "\\" + kShortcut,
      "T ЛИРК 3.0 удалён.",
      "T result: exit code 0",
      "T Копия завершилась.",
      "T Неизвестно, что удалено: смотрите журнал удаления (параметр /LOG).",
      "T result: exit code 7",
  };
  EXPECT_EQ(LinesOf(file), expected);
}

// Each file's line is in the log as soon as that file is gone, before the next one goes: the log
// of a copy killed part way says what it had removed. The clock, called for every line, looks at
// the disk as the line is written.
TEST_F(UninstallTest, EachFileIsLoggedAsItIsRemoved) {
  const std::string file = PlatformPath("журнал.log");
  std::vector<std::vector<bool>> there;  // per line: which of kFiles are still there
  const auto clock = [&] {
    std::vector<bool> now;
    for (const std::string& installed : kFiles)
      now.push_back(platform::FileExists(installDir_ + "\\" + installed));
    there.push_back(now);
    return std::string("T");
  };
  {
    const auto log =
        install::OpenUninstallLog(file, "x", install::InstallLog::Opening::Replace, clock);
    ASSERT_NE(log, nullptr);
    Remove(log.get());
  }
  const Lines lines = LinesOf(file);
  ASSERT_EQ(lines.size(), there.size());
  // kFiles[1] and kFiles[2] are removed in the log's order; kFiles[0], the uninstaller, stays.
  const struct {
    std::string line;
    std::vector<bool> there;
  } expected[] = {
      {"T removed: " + installDir_ + "\\Bin\\LIRK.exe", {true, false, true}},
      {"T removed: " + installDir_ + "\\Doc\\manual.doc", {true, false, false}},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.line);
    const auto at = std::find(lines.begin(), lines.end(), e.line);
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(there[static_cast<std::size_t>(at - lines.begin())], e.there);
  }
}

// The uninstaller's own file, taken out of the installation before the outcome is told: then it is
// removed with Bin and the installation folder, and the removal is whole; when it cannot be taken
// out (read-only, say), it stays with its Bin, and the outcome is a partial removal naming it.
// Nothing is taken out of an installation whose log was not trusted.
TEST_F(UninstallTest, TheUninstallersOwnFileIsTakenOutBeforeTheOutcome) {
  const struct {
    const char* name;
    bool trusted, canTakeOut;
    SetupExitCode code;
    std::string message;
    std::string line;  // of the uninstaller's file in the log
    Lines tree;
  } cases[] = {
      {"taken out",
       true,
       true,
       SetupExitCode::Installed,
       "ЛИРК 3.0 удалён.",
       "removed: " + uninstaller_,
       {"aside.exe", "Программы"}},
      {"cannot be taken out", true, false, SetupExitCode::Failed,
       "ЛИРК 3.0 удалён не полностью: не удалось удалить файлов — 1.\r\n" + uninstaller_,
       "left in place: " + uninstaller_, kLeftForLater},
      {"a log naming another folder", false, true, SetupExitCode::Refused, "", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeInstallation();
    if (!c.trusted) WriteLog(installDir_ + " (другая)");
    const Paths before = Tree();
    const std::string file = PlatformPath("журнал.log");
    std::vector<std::string> asked;
    install::Uninstallation removal;
    {
      const auto log = install::OpenUninstallLog(file, "x", install::InstallLog::Opening::Replace,
                                                 [] { return std::string("T"); });
      platform::TRegistry registry(store_);
      removal = install::RemoveInstallation(scope_, registry, log.get(), [&](const std::string& f) {
        asked.push_back(f);
        if (!c.canTakeOut) return false;
        std::error_code error;
        std::filesystem::rename(
            NativeRoot() / Native(std::string(kInstall) + "\\Bin\\UnInstal.exe"),
            NativeRoot() / "aside.exe", error);
        return !error;
      });
    }
    EXPECT_EQ(asked, c.trusted ? Lines{uninstaller_} : Lines{});
    EXPECT_EQ(removal.Outcome.ExitCode, c.code);
    const Lines lines = LinesOf(file);
    std::filesystem::remove(NativeRoot() / test_support::Utf8Path("журнал.log"));
    if (!c.trusted) {
      EXPECT_EQ(Tree(), before);
      continue;
    }
    EXPECT_EQ(removal.Outcome.Message, c.message);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "T " + c.line), lines.end()) << c.line;
    EXPECT_EQ(Tree(), PathsOf(c.tree));
    std::filesystem::remove(NativeRoot() / "aside.exe");
  }
}

// A log that can no longer be written (the disk full) is given up as the removal goes: the
// removal goes on and ends as it would without a log. (A device that takes no byte: ENOSPC on
// Linux; Wine sees the Linux file system as drive Z:.)
TEST_F(UninstallTest, ALogThatFailsPartWayDoesNotStopTheRemoval) {
#ifdef _WIN32
  const std::string full = "Z:\\dev\\full";
#else
  const std::string full = "\\dev\\full";
#endif
  const auto log = install::OpenUninstallLog(full, "", install::InstallLog::Opening::Replace);
  ASSERT_NE(log, nullptr);
  const install::Uninstallation removal = Remove(log.get());
  EXPECT_EQ(removal.Outcome.ExitCode, SetupExitCode::Installed);
  EXPECT_EQ(Tree(), PathsOf(kLeftForLater));
}

TEST_F(UninstallTest, WithoutAWritableLogTheRemovalGoesOnUnlogged) {
  for (const auto opening :
       {install::InstallLog::Opening::Replace, install::InstallLog::Opening::Append}) {
    EXPECT_EQ(install::OpenUninstallLog(std::nullopt, "x", opening), nullptr);
    EXPECT_EQ(install::OpenUninstallLog(PlatformPath("Нет такой папки\\журнал.log"), "x", opening),
              nullptr);
  }
}

}  // namespace
