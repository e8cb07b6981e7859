// The removal's plan as data: what an uninstall log, a scope and the facts of the disk make a
// removal do, before anything is deleted; and the apply step against the file layer.
#include "install/removal/RemovalPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "install/removal/ApplyRemoval.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/WinPath.h"
#include "product/ProductTexts.h"
#include "support/CurrentFolder.h"
#include "support/ExpectError.h"
#include "support/ScratchFolderTest.h"

namespace install {

// How a failing comparison shows an action.
void PrintTo(const RemovalAction& action, std::ostream* out) {
  // Indexed by the step's number, so the names have to stand in the order of RemovalStep's values;
  // a step added or moved there needs the same change here.
  constexpr const char* kSteps[] = {"delete", "left", "rmdir", "enter", "keep"};
  *out << kSteps[static_cast<int>(action.Step)] << ' ' << action.Path;
  if (!action.Reported.empty()) *out << " as " << action.Reported;
  if (action.Why != KeepReason::None) *out << " why " << static_cast<int>(action.Why);
}

}  // namespace install

namespace {

using install::KeepReason;
using install::RemovalAction;
using install::RemovalPlan;
using install::RemovalScope;
using install::RemovalStep;
using Actions = std::vector<RemovalAction>;
using Lines = std::vector<std::string>;

// An empty `reported` means that the report names the file by `path`; the second argument is for a
// file deleted by one name and reported by another, as the log is.
RemovalAction Delete(std::string path, std::string reported = {}) {
  return {RemovalStep::DeleteFile, std::move(path), std::move(reported)};
}
RemovalAction Left(std::string path) { return {RemovalStep::ReportLeft, std::move(path)}; }
RemovalAction Rmdir(std::string path) { return {RemovalStep::RemoveFolderIfEmpty, std::move(path)}; }
RemovalAction Enter(std::string path) { return {RemovalStep::EnterFolder, std::move(path)}; }
// The empty braces fill the reported name, which has to be passed over to reach the reason.
RemovalAction Keep(std::string path, KeepReason why) {
  return {RemovalStep::Keep, std::move(path), {}, why};
}
Actions operator+(Actions a, const Actions& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A path as the fake disk compares it: `/` as `\`, separators not doubled, none at the end,
// Latin letters in upper case.
std::string Normal(const std::string& path) {
  // For example, "c:/Program Files\\Bin\" becomes "C:\PROGRAM FILES\BIN". The slash is turned
  // before the doubling test, so "/\" also shrinks to one separator. Bytes outside a-z stay as
  // they are, so Cyrillic names still compare with case.
  std::string normal;
  for (char c : path) {
    if (c == '/') c = '\\';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '\\' && !normal.empty() && normal.back() == '\\') continue;
    normal += c;
  }
  while (!normal.empty() && normal.back() == '\\') normal.pop_back();
  return normal;
}

// A disk given as a table: the folders that are junctions or links.
class TableFacts : public install::RemovalFacts {
 public:
  explicit TableFacts(const Lines& links = {}) {
    for (const std::string& link : links) links_.insert(Normal(link));
  }
  bool IsLink(const std::string& path) const override { return links_.count(Normal(path)) != 0; }
  std::string FirstLinkBelow(const std::string& base, const std::string& relative) const override {
    // Grows the path one component at a time and gives the topmost link: for "Pics\BMP\open.bmp"
    // it tries Pics, then Pics\BMP, then the file. With a relative path that has no leading
    // separator, the base itself is not tried, so a link at the base goes unnoticed here.
    std::string path = base;
    std::size_t start = 0;
    while (start < relative.size()) {
      // With no separator left the search gives npos; the minimum turns that into the end of the
      // string, so the last component is tried too and the loop then stops.
      const std::size_t end = std::min(relative.find_first_of("\\/", start), relative.size());
      path.append(1, '\\').append(relative, start, end - start);
      if (IsLink(path)) return path;
      start = end + 1;
    }
    return {};
  }
  bool SamePath(const std::string& a, const std::string& b) const override {
    return Normal(a) == Normal(b);
  }

 private:
  std::set<std::string> links_;
};

const std::string kInstall = "C:\\Program Files\\ЛИРК 3.0";
const std::string kBin = kInstall + "\\Bin";
const std::string kPrograms = "C:\\ProgramData\\Главное меню\\Программы";
// Lies in the second of the two programs folders that Scope() lists, so the planner has to look
// past the first.
const std::string kGroup = kPrograms + "\\ЛИРК 3.0";

std::string In(const std::string& relative) { return kInstall + "\\" + relative; }

// The log's lines as archives write them: with and without the leading `\` of a folder part,
// and one file twice.
const Lines kLogEntries = {
    "\\Bin\\LIRK.exe", "Bin\\LIRK.hlp", "\\Bin\\BMP\\open.bmp", "\\Doc\\manual.doc",
    "Demo\\Pumps\\pump.lrk", "readme.txt", "Bin\\LIRK.hlp",
};

install::UninstallLogContents Log(const std::string& installDir, const std::string& groupDir,
                                  const Lines& entries = kLogEntries) {
  return {installDir, groupDir, entries};
}

RemovalScope Scope(bool removeInstallFolder, std::string deferred = {}) {
  // RefuseForeignLog is left at its default, under which a log naming another folder still gives a
  // plan; the test of the refusal turns it on itself.
  RemovalScope scope;
  scope.ProgramsFolders = {"C:\\Users\\u\\Главное меню\\Программы", kPrograms};
  scope.RemoveInstallFolder = removeInstallFolder;
  scope.DeferredFile = std::move(deferred);
  return scope;
}

// The log itself, and the four shortcuts of `group`, deleted.
Actions LogAndShortcuts(const std::string& group = kGroup) {
  // The log is deleted by its bare name, which resolves against the current folder, and reported
  // by its full one. It stands first, and the shortcuts test counts on that when it changes the
  // entries after it.
  Actions actions = {Delete("UnInstal.dat", kBin + "\\UnInstal.dat")};
  for (const product::ShortcutDef& shortcut : product::kShortcuts)
    actions.push_back(Delete(group + "\\" + shortcut.Name + ".lnk"));
  return actions;
}
// Planned even when no log entry lies in them, as the case with only the head lines shows. Bin is
// absent, because its removal depends on the scope.
const Actions kFixedFolders = {Rmdir(In("Bin\\BMP")), Rmdir(In("Doc")), Rmdir(In("Demo")),
                               Rmdir(In("Projects"))};
// The order matters: Windows does not remove a process's current folder, so the parent is entered
// first, and Bin has to go before the installation folder can be empty.
const Actions kInstallFolders = {Enter("C:\\Program Files\\"), Rmdir(In("Bin")), Rmdir(kInstall)};

TEST(RemovalPlan, TrustedLogDeletesEveryEntryThenTheLogShortcutsAndEmptyFolders) {
  // The spelling the plan is expected to use. The deferred case passes the same file as
  // "bin\\UnInstal.exe", in another case and with a doubled separator, and it still has to match.
  const std::string deferred = In("Bin\\UnInstal.exe");
  // A deleted entry is followed by the removal of the folder right above it, so Demo\Pumps is
  // tried there and Demo later, among the fixed folders. A file directly in the installation
  // folder brings no such step, nor does one in Bin when the scope keeps the folders. An entry
  // listed twice is planned twice.
  const struct {
    const char* what;
    RemovalScope scope;
    Lines entries;
    Actions expected;
  } cases[] = {
      {"the wizard keeps Bin",
       Scope(false),
       kLogEntries,
       Actions{Delete(In("Bin\\LIRK.exe")), Delete(In("Bin\\LIRK.hlp")),
               Delete(In("Bin\\BMP\\open.bmp")), Rmdir(In("Bin\\BMP")),
               Delete(In("Doc\\manual.doc")), Rmdir(In("Doc")),
               Delete(In("Demo\\Pumps\\pump.lrk")), Rmdir(In("Demo\\Pumps")),
               Delete(In("readme.txt")), Delete(In("Bin\\LIRK.hlp"))} +
           LogAndShortcuts() + Actions{Rmdir(kGroup)} + kFixedFolders},
      {"the uninstaller removes Bin and the installation folder too",
       Scope(true),
       {"\\Bin\\LIRK.exe", "Doc\\manual.doc", "readme.txt"},
       Actions{Delete(In("Bin\\LIRK.exe")), Rmdir(In("Bin")), Delete(In("Doc\\manual.doc")),
               Rmdir(In("Doc")), Delete(In("readme.txt"))} +
           LogAndShortcuts() + Actions{Rmdir(kGroup)} + kFixedFolders + kInstallFolders},
      {"a deferred file is kept, and Bin and the installation folder wait for it",
       Scope(true, kInstall + "\\bin\\\\UnInstal.exe"),
       {"\\Bin\\UnInstal.exe", "Bin\\LIRK.exe"},
       Actions{Keep(deferred, KeepReason::Deferred), Delete(In("Bin\\LIRK.exe")),
               Rmdir(In("Bin"))} +
           LogAndShortcuts() + Actions{Rmdir(kGroup)} + kFixedFolders},
      {"only the head lines", Scope(false), {},
       LogAndShortcuts() + Actions{Rmdir(kGroup)} + kFixedFolders},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RemovalPlan plan =
        install::PlanRemoval(Log(kInstall, kGroup, c.entries), kBin, c.scope, TableFacts());
    // The plan hands on the folder it accepted; PlanDeferredRemoval takes it later, and an empty
    // one makes it plan nothing.
    EXPECT_EQ(plan.InstallFolder, kInstall);
    EXPECT_EQ(plan.Actions, c.expected);
  }
}

TEST(RemovalPlan, EntriesThatAreNotPlainNamesBelowTheFolderAreKept) {
  const Lines tampered = {
      "..\\..\\sentinel.txt", "Bin\\..\\..\\x.txt", "Bin/../../x.txt",
      "..\\ЛИРК 3.0\\readme.txt",  // climbs out and back in: still not a plain name
      "\\\\srv\\s\\x", "C:\\x", "CON", "Bin\\nul.txt",
      "Bin\\LIRK.exe::$DATA",  // the file's data stream on Windows
      ". \\readme.txt",        // Windows drops the trailing space and the dot
      "Bin\\*.exe", "",
  };
  // The plain entry at the end proves that a refused line is passed over and does not stop the
  // plan.
  Lines entries = tampered;
  entries.push_back("Bin\\LIRK.hlp");  // a plain entry after them still goes
  const RemovalPlan plan =
      install::PlanRemoval(Log(kInstall, kGroup, entries), kBin, Scope(false), TableFacts());
  Actions expected;
  // A refused entry is kept under the text the log gave, not joined to the installation folder,
  // and in its place in the log's order.
  for (const std::string& entry : tampered) expected.push_back(Keep(entry, KeepReason::NotPlainName));
  expected.push_back(Delete(In("Bin\\LIRK.hlp")));
  expected = expected + LogAndShortcuts() + Actions{Rmdir(kGroup)} + kFixedFolders;
  EXPECT_EQ(plan.Actions, expected);
}

TEST(RemovalPlan, LogNotNamingTheFolderThatHoldsItDeletesOnlyTheLogAndShortcuts) {
  // Two rows would reach the right folder if resolved: ".." from Bin, and "Bin\.." below the
  // installation folder. They are refused all the same, since the name has to be a full path that
  // matches without resolving. In the last row the name matches, but Bin being a link is enough to
  // refuse the log.
  const struct {
    const char* what;
    std::string logInstallDir;
    Lines links;
  } cases[] = {
      {"empty", "", {}},
      {"drive root", "C:\\", {}},
      {"drive", "C:", {}},
      {"root of the current drive", "\\", {}},
      {"share root", "\\\\server\\share", {}},
      {"share root with a backslash", "\\\\server\\share\\", {}},
      {"relative, naming the installation folder from Bin", "..", {}},
      {"relative", "ЛИРК 3.0", {}},
      {"the installation folder through Bin\\..", kInstall + "\\Bin\\..", {}},
      {"another installation", "C:\\Program Files\\Copy", {}},
      {"a device path", "\\\\?\\" + kInstall, {}},
      {"its own folder, but Bin is a link", kInstall, {kBin}},
  };
  const Lines entries = {"Bin\\LIRK.exe", "readme.txt"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TableFacts facts(c.links);
    const RemovalPlan plan =
        install::PlanRemoval(Log(c.logInstallDir, kGroup, entries), kBin, Scope(true), facts);
    // The empty folder marks the log as not accepted. Although the scope asks for Bin and the
    // installation folder to go, no step for them is planned.
    EXPECT_EQ(plan.InstallFolder, "");
    // Not even the empty fixed folders go.
    EXPECT_EQ(plan.Actions, (Actions{Keep("Bin\\LIRK.exe", KeepReason::ForeignLog),
                                     Keep("readme.txt", KeepReason::ForeignLog)} +
                             LogAndShortcuts() + Actions{Rmdir(kGroup)}));

    // The uninstaller refuses such a log and plans nothing at all.
    RemovalScope refusing = Scope(true);
    // The same log under the stricter scope: an exception takes the place of the plan, so the log
    // and the shortcuts stay as well. Its text quotes the folder just as the log spells it, even
    // when that is empty.
    refusing.RefuseForeignLog = true;
    test_support::ExpectError<install::RemovalRefused>(
        [&] {
          install::PlanRemoval(Log(c.logInstallDir, kGroup, entries), kBin, refusing, facts);
        },
        "Журнал удаления в папке «" + kBin + "» называет папкой установки «" + c.logInstallDir +
            "», а не папку, в которой он лежит. Ничего не удалено.");
  }
}

TEST(RemovalPlan, LogNamingItsFolderInAnotherSpellingIsTrustedAsTheFolderWasFound) {
  // The fourth spelling, with each backslash turned into a slash.
  std::string slashes = kInstall;
  std::replace(slashes.begin(), slashes.end(), '\\', '/');
  for (const std::string& logInstallDir :
       {kInstall + "\\", kInstall + "\\\\", std::string("c:\\program files\\\\ЛИРК 3.0"), slashes}) {
    SCOPED_TRACE(logInstallDir);
    for (const std::string& bin : {kBin, kBin + "\\"}) {
      const RemovalPlan plan = install::PlanRemoval(Log(logInstallDir, kGroup, {"readme.txt"}),
                                                    bin, Scope(false), TableFacts());
      // The result has the spelling found through Bin, not the log's: "c:\program files\\ЛИРК 3.0"
      // still gives "C:\Program Files\ЛИРК 3.0", and the entry's path is built on that.
      EXPECT_EQ(plan.InstallFolder, kInstall);
      EXPECT_EQ(plan.Actions.front(), Delete(In("readme.txt")));
      // The log is reported by its full name, whichever way Bin was given.
      EXPECT_EQ(plan.Actions[1], Delete("UnInstal.dat", kBin + "\\UnInstal.dat"));
    }
  }
}

TEST(RemovalPlan, ShortcutsAreTouchedOnlyInsideAProgramsFolderOrInOneItself) {
  // Inside: the shortcuts go, and their folder too if empty. Itself: the shortcuts go, but the
  // programs folder stays. Elsewhere: the shortcuts are kept and no group folder is planned for
  // removal.
  enum Place { Inside, Itself, Elsewhere };
  const struct {
    const char* what;
    std::string groupDir;
    Lines programsFolders;
    Lines links;
    Place place;
  } cases[] = {
      {"inside", kGroup, {kPrograms}, {}, Inside},
      {"inside the second folder", kGroup, {"C:\\Other", kPrograms}, {}, Inside},
      {"Latin case and trailing backslashes differ", kGroup + "\\",
       {"c:\\programdata\\Главное меню\\Программы\\\\"}, {}, Inside},
      {"deeper inside", kPrograms + "\\Лирконика\\ЛИРК 3.0", {kPrograms}, {}, Inside},
      {"the programs folder itself", kPrograms, {kPrograms}, {}, Itself},
      {"the programs folder itself, with backslashes", kPrograms + "\\\\", {kPrograms}, {}, Itself},
      {"outside", "C:\\Elsewhere\\ЛИРК 3.0", {kPrograms}, {}, Elsewhere},
      {"a folder whose name starts the same", kPrograms + "2\\ЛИРК 3.0", {kPrograms}, {},
       Elsewhere},
      {"climbing out", kPrograms + "\\..\\..\\Elsewhere\\ЛИРК 3.0", {kPrograms}, {}, Elsewhere},
      {"a doubled separator below the programs folder", kPrograms + "\\\\ЛИРК 3.0", {kPrograms},
       {}, Elsewhere},
      {"reached through a link", kGroup, {kPrograms}, {kGroup}, Elsewhere},
      {"no programs folders", kGroup, {}, {}, Elsewhere},
      {"an empty programs folder", "ЛИРК 3.0", {""}, {}, Elsewhere},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built by hand to leave the other fields at their defaults, so the expected actions end with
    // the fixed folders.
    RemovalScope scope;
    scope.ProgramsFolders = c.programsFolders;
    const RemovalPlan plan =
        install::PlanRemoval(Log(kInstall, c.groupDir, {}), kBin, scope, TableFacts(c.links));
    // The plan's paths carry no trailing backslash, whatever the log had, while a doubled
    // separator in the middle stays. The loop needs a group folder that is not empty, which holds
    // in each row.
    std::string group = c.groupDir;
    while (group.back() == '\\') group.pop_back();
    Actions shortcuts = LogAndShortcuts(group);
    if (c.place == Elsewhere) {
      // Starts at 1 because entry 0 is the uninstall log, which is deleted wherever the shortcuts
      // lie.
      for (std::size_t i = 1; i < shortcuts.size(); ++i)
        shortcuts[i] = Keep(shortcuts[i].Path, KeepReason::OutsideProgramsFolders);
    }
    if (c.place == Inside) shortcuts.push_back(Rmdir(group));
    EXPECT_EQ(plan.Actions, shortcuts + kFixedFolders);
  }
}

TEST(RemovalPlan, NothingIsDeletedThroughAJunctionOrLink) {
  // In the first row the files behind Doc are only reported, while Doc itself still gets its step
  // among the fixed folders. In the second the link is two levels above the file, and Pics\BMP
  // gets no removal step. In the third a link at the installation folder does not hold back the
  // files below it; it changes just the last step, from removing that folder to keeping it.
  const struct {
    const char* what;
    Lines links;
    Actions expected;
  } cases[] = {
      {"a fixed folder is a link: its entries are left, it is unlinked when empty",
       {In("Doc")},
       Actions{Left(In("Doc\\x.dll")), Left(In("Doc\\manual.doc")), Delete(In("Bin\\LIRK.exe")),
               Rmdir(In("Bin")), Delete(In("Pics\\BMP\\open.bmp")), Rmdir(In("Pics\\BMP")),
               Delete(In("readme.txt"))} +
           LogAndShortcuts() + Actions{Rmdir(kGroup)} + kFixedFolders + kInstallFolders},
      {"a folder above an entry is a link",
       {In("Pics")},
       Actions{Delete(In("Doc\\x.dll")), Rmdir(In("Doc")), Delete(In("Doc\\manual.doc")),
               Rmdir(In("Doc")), Delete(In("Bin\\LIRK.exe")), Rmdir(In("Bin")),
               Left(In("Pics\\BMP\\open.bmp")), Delete(In("readme.txt"))} +
           LogAndShortcuts() + Actions{Rmdir(kGroup)} + kFixedFolders + kInstallFolders},
      {"the installation folder is a link: it stays",
       {kInstall},
       Actions{Delete(In("Doc\\x.dll")), Rmdir(In("Doc")), Delete(In("Doc\\manual.doc")),
               Rmdir(In("Doc")), Delete(In("Bin\\LIRK.exe")), Rmdir(In("Bin")),
               Delete(In("Pics\\BMP\\open.bmp")), Rmdir(In("Pics\\BMP")),
               Delete(In("readme.txt"))} +
           LogAndShortcuts() + Actions{Rmdir(kGroup)} + kFixedFolders +
           Actions{Enter("C:\\Program Files\\"), Rmdir(In("Bin")),
                   Keep(kInstall, KeepReason::BehindLink)}},
  };
  // Two entries share Doc, so its removal is planned after each: the first try finds manual.doc
  // still there, and the second can succeed.
  const Lines entries = {"\\Doc\\x.dll", "Doc\\manual.doc", "Bin\\LIRK.exe", "Pics\\BMP\\open.bmp",
                         "readme.txt"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RemovalPlan plan =
        install::PlanRemoval(Log(kInstall, kGroup, entries), kBin, Scope(true), TableFacts(c.links));
    EXPECT_EQ(plan.Actions, c.expected);
  }
}

TEST(RemovalPlan, DeferredFileGoesLastWithBinAndTheInstallationFolder) {
  const std::string deferred = In("Bin\\UnInstal.exe");
  // The file comes before its folders, which could not be empty while it is there. With nothing
  // deferred the plan is empty even for a scope that removes the folders, because PlanRemoval has
  // then already planned them.
  const struct {
    const char* what;
    std::string installFolder;
    RemovalScope scope;
    Actions expected;
  } cases[] = {
      {"the uninstaller", kInstall, Scope(true, deferred),
       Actions{Delete(deferred)} + kInstallFolders},
      {"a scope that keeps the folders", kInstall, Scope(false, deferred),
       Actions{Delete(deferred)}},
      {"nothing deferred", kInstall, Scope(true), Actions{}},
      {"a log that was not trusted", "", Scope(true, deferred), Actions{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(install::PlanDeferredRemoval(c.installFolder, c.scope, TableFacts()).Actions,
              c.expected);
  }
}

// The apply step on the disk: each step does what it says, and the report tells what it did.
class ApplyRemovalTest : public test_support::ScratchFolderTest {};

TEST_F(ApplyRemovalTest, EachStepActsOnTheDiskAndTheReportSaysWhatItDid) {
  // Each file holds its own relative name as its content; what counts afterwards is whether it
  // exists.
  for (const char* file : {"a\\gone.txt", "a\\held.txt", "kept.txt", "behind\\link.txt",
                           "full\\user.txt", "log.dat"})
    {
    ASSERT_TRUE(platform::ForceDirectories(platform::ExtractFilePath(PlatformPath(file))));
    test_support::WriteWholeFile(PlatformPath(file), file);
    }
    // The one folder here without a file, and so the one the plan can remove.
    ASSERT_TRUE(platform::ForceDirectories(PlatformPath("empty")));
    // The plan names log.dat without a folder, so it is found only while the scratch folder is
    // current.
    const test_support::CurrentFolderScope current(PlatformPath());
    std::optional<platform::FileStream> held;
    // The open stream makes the deletion of held.txt fail, which also keeps its folder from being
    // empty.
    held.emplace(PlatformPath("a\\held.txt"), platform::FileStream::Mode::OpenReadDenyWrite);

    RemovalPlan plan;
    plan.Actions = {
        Delete(PlatformPath("a\\gone.txt")),
        Delete(PlatformPath("a\\held.txt")),
        Delete(PlatformPath("a\\never there.txt")),
        Rmdir(PlatformPath("a")),
        Left(PlatformPath("behind\\link.txt")),
        Keep(PlatformPath("kept.txt"), KeepReason::Deferred),
        Rmdir(PlatformPath("full")),
        Rmdir(PlatformPath("empty")),
        Delete("log.dat", "the log by its full name"),
        Enter(PlatformPath("a")),
    };
    // The folder name is set beforehand to show that ApplyRemoval adds to the report it is given
    // and leaves this field alone.
    install::RemovalReport report{"folder"};
    install::ApplyRemoval(plan, report);
    // Closed before the checks, when the deletion has already been tried and refused.
    held.reset();

    EXPECT_EQ(report.InstallFolder, "folder");
    // Files only: the removed folder "empty" is not listed. The log appears under its reported
    // name, not as "log.dat".
    EXPECT_EQ(report.Removed, (Lines{PlatformPath("a\\gone.txt"), "the log by its full name"}));
    // Holds both the file whose deletion failed and the one the plan meant to leave. The file that
    // was never there is in neither list, and neither is the kept one.
    EXPECT_EQ(report.Left, (Lines{PlatformPath("a\\held.txt"), PlatformPath("behind\\link.txt")}));
    EXPECT_FALSE(platform::FileExists(PlatformPath("a\\gone.txt")));
    EXPECT_FALSE(platform::FileExists(PlatformPath("log.dat")));
    for (const char* file : {"a\\held.txt", "behind\\link.txt", "kept.txt", "full\\user.txt"})
      EXPECT_TRUE(platform::FileExists(PlatformPath(file))) << file;
    EXPECT_TRUE(platform::DirectoryExists(PlatformPath("a")));  // held.txt is still in it
    EXPECT_TRUE(platform::DirectoryExists(PlatformPath("full")));
    EXPECT_FALSE(platform::DirectoryExists(PlatformPath("empty")));
    // The Enter step changed the current folder of the process. It could, because "a" outlived its
    // own removal step.
    EXPECT_TRUE(platform::SamePath(platform::GetCurrentDir(), PlatformPath("a")));
}

}  // namespace
