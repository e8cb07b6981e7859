#include "InstallScenarios.h"

#include <windows.h>

#include <algorithm>
#include <set>

#include "ArchiveEntry.h"
#include "DemoRegistry.h"
#include "DeploymentView.h"
#include "Fixtures.h"
#include "ShellLink.h"
#include "Steps.h"
#include "platform/Registry.h"
#include "platform/Utf16.h"
#include "support/RegistryDump.h"

namespace e2e {

namespace {

constexpr char kGroupName[] = "ЛИРК 3.0";
// The folders every installation makes, relative to the installation folder.
const std::vector<std::string> kMadeFolders = {"Bin\\", "Bin\\BMP\\", "Doc\\", "Demo\\", "Projects\\"};

// The source folders of the components of "standard", by list position, under --sources.
const std::vector<std::string> kStandardSources = {"files\\program", "files\\help", "files\\blocks",
                                                   "files\\docs", "files\\samples"};
// Likewise for the demo distribution.
const std::vector<std::string> kDemoSources = {"files\\program", "files\\help",
                                               "files\\blocks",  "files\\docs",
                                               "files\\samples", "files\\sources"};

bool Exists(const std::string& path) {
  return GetFileAttributesW(platform::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string JoinLines(const std::vector<std::string>& items) {
  std::string joined;
  for (const std::string& item : items) joined += "\n    " + item;
  return joined;
}

// What an installation should leave behind.
struct Expected {
  std::string InstallDir;
  std::string GroupDir;
  std::vector<int> Checked;          // list positions of the checked components
  std::vector<std::string> Sources;  // source folder of each component, by list position
  std::vector<std::string> Extra;    // files that were there before and stay, relative
  std::string Uninstaller;  // when set: packed after component 0's files as Bin\UnInstal.exe
};

std::vector<ArchiveEntry> EntriesOf(const Expected& e, const std::vector<int>& items) {
  std::vector<ArchiveEntry> entries;
  for (int item : items) {
    const std::vector<ArchiveEntry> more = ArchiveEntriesOf(e.Sources.at(item));
    entries.insert(entries.end(), more.begin(), more.end());
    if (item == 0 && !e.Uninstaller.empty())
      entries.push_back({"Bin\\", "UnInstal.exe", e.Uninstaller});
  }
  return entries;
}

// The extracted files of the components `items` are there, each byte for byte its source.
void ExpectExtracted(const Expected& e, const std::vector<int>& items) {
  std::vector<std::string> differing;
  const std::vector<ArchiveEntry> entries = EntriesOf(e, items);
  for (const ArchiveEntry& entry : entries) {
    const std::string installed = e.InstallDir + "\\" + entry.FilePath + entry.FileName;
    if (!Exists(installed) || ReadFileBytes(installed) != ReadFileBytes(entry.Source))
      differing.push_back(entry.FilePath + entry.FileName);
  }
  Check(differing.empty(), std::to_string(entries.size()) +
                               " extracted files are byte for byte their sources" +
                               (differing.empty() ? "" : "; missing or different:" + JoinLines(differing)));
}

struct ExpectedLink {
  std::string Name;
  std::string Target;  // relative to the installation folder
};

// UnInstal.dat: the two head lines, then one line per entry of the components `items`, then one
// per entry of `more` (those of a component that was not extracted whole).
void ExpectUninstallLog(const Expected& e, const std::vector<int>& items,
                        const std::vector<ArchiveEntry>& more = {}) {
  std::vector<ArchiveEntry> entries = EntriesOf(e, items);
  entries.insert(entries.end(), more.begin(), more.end());
  std::string uninstal = e.InstallDir + "\r\n" + e.GroupDir + "\r\n";
  for (const ArchiveEntry& entry : entries) uninstal += entry.FilePath + entry.FileName + "\r\n";
  const std::string uninstalFile = e.InstallDir + "\\Bin\\UnInstal.dat";
  const std::string seen = Exists(uninstalFile) ? ReadFileBytes(uninstalFile) : "(no file)";
  const bool same = seen == UninstallLogBytes(uninstal);
  Check(same,
        "Bin\\UnInstal.dat holds the two head lines and " + std::to_string(entries.size()) +
            " entry lines, each ending CR LF" +
            (same ? "" : "\n  expected:\n" + uninstal + "\n  seen:\n" + UninstallLogText(seen)));
}

void ExpectInstalled(const Expected& e) {
  const std::vector<ArchiveEntry> entries = EntriesOf(e, e.Checked);
  ExpectUninstallLog(e, e.Checked);

  // The tree: the made folders, the entries with their folders, UnInstal.dat and what was there.
  std::set<std::string> expectedTree(kMadeFolders.begin(), kMadeFolders.end());
  for (const ArchiveEntry& entry : entries) {
    expectedTree.insert(entry.FilePath + entry.FileName);
    for (std::size_t at = entry.FilePath.find('\\'); at != std::string::npos;
         at = entry.FilePath.find('\\', at + 1))
      expectedTree.insert(entry.FilePath.substr(0, at + 1));
  }
  expectedTree.insert("Bin\\UnInstal.dat");
  for (const std::string& extra : e.Extra) expectedTree.insert(extra);
  const std::vector<std::string> tree = FolderTree(e.InstallDir);
  const std::vector<std::string> expected(expectedTree.begin(), expectedTree.end());
  Check(tree == expected, "the installation folder holds exactly:" + JoinLines(expected) +
                              (tree == expected ? "" : "\n  seen:" + JoinLines(tree)));
  ExpectExtracted(e, e.Checked);

  // The shortcuts, in the program folder.
  std::vector<ExpectedLink> links;
  const auto checked = [&](int item) {
    return std::find(e.Checked.begin(), e.Checked.end(), item) != e.Checked.end();
  };
  if (checked(0)) links.push_back({"ЛИРК 3.0.lnk", "Bin\\LIRK.exe"});
  if (checked(1)) links.push_back({"Справка ЛИРК 3.0.lnk", "Bin\\LIRK.hlp"});
  if (checked(3)) links.push_back({"Документация ЛИРК 3.0.lnk", "Doc\\manual.doc"});
  links.push_back({"Удалить ЛИРК 3.0.lnk", "Bin\\UnInstal.exe"});
  std::vector<std::string> names;
  for (const ExpectedLink& link : links) names.push_back(link.Name);
  std::sort(names.begin(), names.end());
  const std::vector<std::string> inGroup = FolderTree(e.GroupDir);
  Check(inGroup == names, "the program folder " + e.GroupDir + " holds the shortcuts" +
                              JoinLines(names) + (inGroup == names ? "" : "\n  seen:" + JoinLines(inGroup)));
  const bool targetKept = ShellKeepsTargetLetters();
  if (!targetKept)
    Report(
        "  the shortcuts' targets are not compared: Wine's link object keeps their letters "
        "only under code page 1251");
  for (const ExpectedLink& link : links) {
    const ShellLink read = ReadShellLink(e.GroupDir + "\\" + link.Name);
    const std::string target = e.InstallDir + "\\" + link.Target;
    const std::string folder = target.substr(0, target.rfind('\\') + 1);
    const bool same = (!targetKept || read.Target == target) && read.WorkingFolder == folder &&
                      read.Description == "Лирконика" && read.IconLocation == target &&
                      read.IconIndex == 0 && read.Arguments.empty();
    Check(same, link.Name + ": target " + Quote(target) + ", working folder " + Quote(folder) +
                    ", description \"Лирконика\", icon " + Quote(target) + " 0, no arguments" +
                    (same ? ""
                          : " (seen " + Quote(read.Target) + ", " + Quote(read.WorkingFolder) +
                                ", " + Quote(read.Description) + ", " + Quote(read.IconLocation) +
                                " " + std::to_string(read.IconIndex) + ", " +
                                Quote(read.Arguments) + ")"));
  }
}

// The program folder as the installation makes it. A scenario's prefix is a copy of the base
// prefix, which may hold one from an earlier installation: that one is removed first.
std::string FreshGroupDir() {
  const std::string groupDir = ProgramsFolder() + "\\" + kGroupName;
  if (Exists(groupDir)) {
    RemoveTree(groupDir);
    Report("  removed the program folder of an earlier installation: " + groupDir);
  }
  return groupDir;
}

Expected StandardExpected(Scenario& s, const std::string& installDir, std::vector<int> checked) {
  Expected e{installDir, ProgramsFolder() + "\\" + kGroupName, std::move(checked), {}, {}, {}};
  for (const std::string& source : kStandardSources) e.Sources.push_back(s.Env().Sources + "\\" + source);
  return e;
}

// From page 0 to the summary with `path` as the installation path. The wizard must ask about a
// missing folder (confirmed with Yes) and must not about an existing one.
void ToSummary(Wizard& w, const std::string& path) {
  Agree(w);
  w.Type(ControlId::Edit_Path, path);
  const bool missing = !FolderExists(path);
  w.Click(ControlId::SpdBtn_Next);
  if (missing) ExpectFolderQuestion(w, IDYES);
  for (int page = 2; page <= 4; ++page) {
    w.ExpectPage(page);
    if (page < 4) w.Click(ControlId::SpdBtn_Next);
  }
}

// Next on the summary; the installation ends on the end page.
void InstallToEnd(Wizard& w) {
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(6);
  w.ExpectButtons(kHidden, kHidden, kEnabled);
}

void ExpectTotalFull(Wizard& w) {
  const int total = w.ProgressPosition(ControlId::TotalProgressBar);
  Check(total == 100, "TotalProgressBar ended at 100 (seen " + std::to_string(total) + ")");
}

// The overall bar of the "standard" fixture at the end: setup.dat's sizes are the package
// maker's figures, and this fixture declares 1,052,099 bytes for the few hundred bytes of its
// three checked components' files, so the bar ends at 0 % (and with nothing checked it was never
// moved). The scenario progress_between_components shows the bar between 0 and 100 %.
void ExpectStandardTotalAtZero(Wizard& w) {
  const int total = w.ProgressPosition(ControlId::TotalProgressBar);
  Check(total == 0, "TotalProgressBar ended at 0 (seen " + std::to_string(total) + ")");
}

// The tree below HKLM\`key` against the one expected, line by line. A "dword:{size}" line of the
// expected tree stands for any positive figure.
void ExpectMachineTree(const std::string& key, const std::string& expected) {
  std::string tree =
      test_support::DumpRegistry(platform::SystemRegistry(), platform::RegistryRoot::LocalMachine, key);
  const std::string sizeMark = "dword:{size}";
  const std::size_t mark = expected.find(sizeMark);
  if (mark != std::string::npos) {
    const std::size_t lineStart = expected.rfind('\n', mark) + 1;
    const std::string prefix = expected.substr(lineStart, mark - lineStart) + "dword:";
    const std::size_t at = tree.find(prefix);
    if (at != std::string::npos) {
      const std::size_t figure = at + prefix.size();
      const std::size_t end = tree.find('\n', figure);
      Check(std::stol(tree.substr(figure, end - figure)) > 0, prefix + " a positive figure");
      tree.replace(figure, end - figure, "{size}");
    }
  }
  if (tree == expected) {
    Report("  registry: HKLM\\" + key + " as expected");
    return;
  }
  Report("  registry: HKLM\\" + key + " holds:\n" + tree);
  Check(false, "HKLM\\" + key + " holds what the manifest and the block library say");
}

// What an installation of the demo with the components `checked` should leave in `d`.
Expected DemoExpected(Scenario& s, const DemoInstallation& d, std::vector<int> checked) {
  Expected e{d.InstallDir, d.GroupDir, std::move(checked), {}, {}, {}};
  for (const std::string& source : kDemoSources)
    e.Sources.push_back(s.Env().Sources + "\\" + source);
  e.Uninstaller = s.Env().Sources + "\\uninstaller\\UnInstal.exe";
  return e;
}

}  // namespace

const std::vector<int> kDemoDefaultComponents = {0, 1, 2, 3, 4};

DemoInstallation FreshDemoTarget() {
  const std::string groupDir = FreshGroupDir();
  const std::string defaultDir = ProgramFilesAsDeployed() + "\\ЛИРК 3.0";
  if (Exists(defaultDir)) {
    RemoveTree(defaultDir);
    Report("  removed the folder of an earlier installation: " + defaultDir);
  }
  return {defaultDir, groupDir};
}

void ExpectDemoInstalled(Scenario& s, const DemoInstallation& d, const std::vector<int>& checked) {
  ExpectInstalled(DemoExpected(s, d, checked));
  ExpectMachineTree("Software\\LIRK", DemoProductTree(d.InstallDir));
  ExpectMachineTree("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LIRK",
                    DemoUninstallTree(d.InstallDir));
  ExpectFoundAsDeployed(d.InstallDir);
}

std::vector<ArchiveEntry> DemoEntries(Scenario& s, const std::vector<int>& checked) {
  return EntriesOf(DemoExpected(s, {}, checked), checked);
}

// The demo distribution with the default choice, into the default path. The time from Next on
// the summary to the end page is reported, to set beside the unattended installation's.
DemoInstallation InstallDemoAndCheck(Scenario& s) {
  const DemoInstallation d = FreshDemoTarget();
  Wizard w = Start(s, s.Distribution("demo"));
  Agree(w);
  const std::string installDir = w.Text(ControlId::Edit_Path);
  Check(installDir == d.InstallDir && !Exists(installDir),
        "the default path " + d.InstallDir + " is new");
  w.Click(ControlId::SpdBtn_Next);
  ExpectFolderQuestion(w, IDYES);
  w.ExpectPage(2);
  w.Click(ControlId::SpdBtn_Next);
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(4);
  const ULONGLONG started = GetTickCount64();
  InstallToEnd(w);
  Report("  the installation took " + std::to_string(GetTickCount64() - started) +
         " ms, from Next on the summary to the end page");
  ExpectTotalFull(w);
  ExpectDemoInstalled(s, d, kDemoDefaultComponents);
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Installed);
  return d;
}

void InstallDemo(Scenario& s) { InstallDemoAndCheck(s); }

// setup.exe and the archives in one folder; setup.dat and setup.txt in the current folder.
void InstallSplitFolders(Scenario& s) {
  FreshGroupDir();
  const std::string program = s.Distribution("standard", "program");
  const std::string data = s.Folder("data");
  for (const char* file : {"setup.dat", "setup.txt"}) {
    if (!MoveFileW(platform::Wide(program + "\\" + file).c_str(),
                   platform::Wide(data + "\\" + file).c_str()))
      throw ScenarioFailure(std::string("cannot move ") + file);
  }
  const std::string installDir = s.Folder("target") + "\\ЛИРК 3.0";
  Wizard w(program + "\\setup.exe", data, s.PictureStore());
  w.ExpectLines(ControlId::RichEdit_Intro, {"Условия использования проверочного дистрибутива ЛИРК 3.0.",
                                            "Вторая строка условий.", "Третья строка условий."});
  ToSummary(w, installDir);
  InstallToEnd(w);
  const Expected e = StandardExpected(s, installDir, {0, 1, 3});
  ExpectInstalled(e);
  ExpectStandardTotalAtZero(w);
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Installed);
}

void InstallNothingChecked(Scenario& s) {
  FreshGroupDir();
  const std::string installDir = s.Folder("target") + "\\ЛИРК 3.0";
  Wizard w = Start(s, s.Distribution("standard"));
  Agree(w);
  w.Type(ControlId::Edit_Path, installDir);
  w.Click(ControlId::SpdBtn_Next);
  ExpectFolderQuestion(w, IDYES);
  for (int item : {0, 1, 3}) w.ToggleByMouse(item);
  w.ExpectText(ControlId::StaticText_NeedSpace, "0 Кбайт.");
  w.Click(ControlId::SpdBtn_Next);
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(4);
  InstallToEnd(w);
  const Expected e = StandardExpected(s, installDir, {});
  ExpectInstalled(e);
  ExpectStandardTotalAtZero(w);
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Installed);
}

// The second checked component's archive is missing until the disk message has been answered
// once.
void InstallMissingArchive(Scenario& s) {
  FreshGroupDir();
  const std::string folder = s.Distribution("standard");
  const std::string archive = folder + "\\help.zlb";
  const std::string spare = s.Folder("spare") + "\\help.zlb";
  if (!MoveFileW(platform::Wide(archive).c_str(), platform::Wide(spare).c_str()))
    throw ScenarioFailure("cannot move help.zlb away");
  const std::string installDir = s.Folder("target") + "\\ЛИРК 3.0";
  Wizard w = Start(s, folder);
  ToSummary(w, installDir);
  const MessageSeen disk{kTitle, "Вставьте диск с help.zlb", MessageIcon::None, MessageButtons::Ok};
  const auto expectDisk = [&](const std::string& when) {
    const MessageSeen seen = w.WaitForMessage();
    w.Picture("disk-message");
    const bool same = seen.Caption == disk.Caption && seen.Text == disk.Text &&
                      seen.Icon == disk.Icon && seen.Buttons == disk.Buttons;
    Check(same, when + ": message box " + Quote(disk.Caption) + ": " + Quote(disk.Text) +
                    " with no icon and OK" +
                    (same ? "" : " (seen " + Quote(seen.Caption) + ": " + Quote(seen.Text) + " with " +
                                     ToString(seen.Icon) + " and " + ToString(seen.Buttons) + ")"));
  };
  w.Click(ControlId::SpdBtn_Next);
  expectDisk("Next on the summary");
  Check(w.Page() == 5, "the progress page is shown behind the message");
  w.PictureWindow("progress-behind-disk-message");
  w.Answer(IDOK);
  expectDisk("OK without the archive");
  if (!MoveFileW(platform::Wide(spare).c_str(), platform::Wide(archive).c_str()))
    throw ScenarioFailure("cannot put help.zlb back");
  Report("  help.zlb is back beside setup.exe");
  w.Answer(IDOK);
  w.ExpectPage(6);
  const Expected e = StandardExpected(s, installDir, {0, 1, 3});
  ExpectInstalled(e);
  ExpectStandardTotalAtZero(w);
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Installed);
}

// A damaged archive, then an archive whose entry fails its check, both of the last checked
// component: the error, page 5 with Exit as the only button, the earlier components' files
// stay; Exit and the close box both end the run as failed. The log holds its head, the lines of
// the components extracted whole and those of the last one's entries whose files were made, the
// failing entry's too (each line is written as its file is made); the program folder, the
// shortcuts and the settings phase come after the archives, so there is no program folder and
// nothing in the registry.
void InstallDamaged(Scenario& s) {
  struct Case {
    const char* What;
    void (*Spoil)(const std::string& archive);
    const char* Message;
    std::vector<int> Extracted;  // of the docs component's entries, those extracted before
    int Logged;                  // how many of the docs component's entries have a line
    bool LeaveByExit;             // else by the close box
  };
  const Case cases[] = {
      {"damaged archive",
       [](const std::string& archive) {
         const std::string bytes = ReadFileBytes(archive);
         WriteByte(archive, 8, static_cast<std::uint8_t>(~bytes.at(8)));
       },
       "Файл архива поврежден",
       {},
       0,
       true},
      // Entries of docs.zlb: readme.txt, Doc\blocks.doc, Doc\manual.doc.
      {"entry failing its CRC",
       [](const std::string& archive) { SpoilEntryCrc(archive, 1); },
       "Файл (1) поврежден",
       {0},
       2,
       false},
  };
  FreshGroupDir();
  for (const Case& c : cases) {
    Report(std::string("case: ") + c.What);
    const std::string folder = s.Distribution("standard");
    c.Spoil(folder + "\\docs.zlb");
    const std::string installDir = s.Folder(std::string("target-") + (c.Extracted.empty() ? "a" : "b"));
    Wizard w = Start(s, folder);
    ToSummary(w, installDir);
    w.Click(ControlId::SpdBtn_Next);
    ExpectError(w, c.Message);
    w.ExpectPage(5);
    w.ExpectButtons(kHidden, kHidden, kEnabled);
    w.Describe();
    Expected e = StandardExpected(s, installDir, {0, 1, 3});
    ExpectExtracted(e, {0, 1});
    const std::vector<ArchiveEntry> docs = ArchiveEntriesOf(e.Sources[3]);
    for (int index : c.Extracted) {
      const std::string file = installDir + "\\" + docs[index].FilePath + docs[index].FileName;
      Check(Exists(file) && ReadFileBytes(file) == ReadFileBytes(docs[index].Source),
            "the entry before the failing one was extracted: " + docs[index].FileName);
    }
    ExpectUninstallLog(e, {0, 1}, std::vector<ArchiveEntry>(docs.begin(), docs.begin() + c.Logged));
    Check(!Exists(e.GroupDir), "no program folder was made: " + e.GroupDir);
    ExpectMachineTree("Software\\LIRK", "");
    ExpectMachineTree("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LIRK", "");
    if (c.LeaveByExit)
      w.Click(ControlId::SpdBtn_Exit);
    else
      w.CloseWindow();
    w.ExpectExit(SetupExitCode::Failed);
  }
}

void InstallOverExisting(Scenario& s) {
  FreshGroupDir();
  const std::string installDir = s.Folder("target") + "\\ЛИРК 3.0";
  for (const std::string& sub : kMadeFolders) MakeFolder(installDir + "\\" + sub);
  WriteTextFile(installDir + "\\Bin\\UnInstal.dat",
                UninstallLogBytes("C:\\старая папка\r\nC:\\старая группа\r\nBin\\старый.exe\r\n"
                                  "Doc\\старый.doc\r\n"));
  const std::string extra = "Projects\\мой проект.prj";
  const std::string extraText = "проект пользователя\r\n";
  WriteTextFile(installDir + "\\" + extra, extraText);
  Wizard w = Start(s, s.Distribution("standard"));
  ToSummary(w, installDir);
  InstallToEnd(w);
  Expected e = StandardExpected(s, installDir, {0, 1, 3});
  e.Extra = {extra};
  ExpectInstalled(e);
  Check(ReadFileBytes(installDir + "\\" + extra) == extraText, "the user's file is unchanged");
  ExpectStandardTotalAtZero(w);
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Installed);
}

// setup.dat missing, cut short, refused: Next on the summary shows the start-up error again.
void InstallNeedsSetupDat(Scenario& s) {
  struct Case {
    const char* What;
    void (*Spoil)(const std::string& setupDat);
    const char* Message;
    const char* AtExit;  // the error shown at Exit too, or nothing
  };
  const Case cases[] = {
      {"missing", [](const std::string& f) { RemoveFile(f); }, "File not found", "I/O error 103"},
      {"cut inside a record", [](const std::string& f) { CutFile(f, 5 + 60 * 2 + 30); },
       "Read beyond end of file", nullptr},
      {"refused", [](const std::string& f) { WriteByte(f, 4, 11); },
       "Файл setup.dat повреждён: в нём 11 компонентов, а программа установки поддерживает не "
       "более 10.",
       nullptr},
  };
  const std::string groupDir = FreshGroupDir();
  for (const Case& c : cases) {
    Report(std::string("case: setup.dat ") + c.What);
    const std::string folder = s.Distribution("standard");
    c.Spoil(folder + "\\setup.dat");
    const std::string installDir = s.Folder("target") + "\\ЛИРК 3.0";
    Wizard w = Start(s, folder);
    ExpectError(w, c.Message);
    ToSummary(w, installDir);
    w.Click(ControlId::SpdBtn_Next);
    ExpectError(w, c.Message);
    w.ExpectPage(4);
    w.ExpectButtons(kEnabled, kEnabled, kEnabled);
    Check(!Exists(installDir), "nothing installed: the installation folder does not exist");
    Check(!Exists(groupDir), "nothing installed: the program folder does not exist");
    w.Click(ControlId::SpdBtn_Exit);
    if (c.AtExit) ExpectError(w, c.AtExit);
    w.ExpectExit(SetupExitCode::Refused);
  }
}

// The free and need figures each fit on one line of their labels, with the most negative need
// figure and the free space of the build's drive.
void SpaceFiguresOnOneLine(Scenario& s) {
  Wizard w = Start(s, s.Distribution("bignumbers"));
  GoTo(w, 2, s.Folder("target"));
  w.ExpectText(ControlId::StaticText_NeedSpace, "-2097152 Кбайт.");
  // Measured in the font each label was given, as the label draws its text.
  for (ControlId label : {ControlId::StaticText_FreeSpace, ControlId::StaticText_NeedSpace}) {
    const std::string text = w.Text(label);
    const TextSize extent = w.TextSizeInOwnFont(label);
    const SIZE client = w.ClientSize(label);
    Check(client.cx >= extent.Width && client.cy >= extent.LineHeight &&
              client.cy < 2 * extent.LineHeight,
          NameOf(label) + " shows " + Quote(text) + " on one line: " + std::to_string(client.cx) +
              "x" + std::to_string(client.cy) + " pixels for a text of " +
              std::to_string(extent.Width) + "x" + std::to_string(extent.LineHeight));
  }
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Cancelled);
}

}  // namespace e2e
