#include "UnattendedScenarios.h"

#include <windows.h>
// (after windows.h)
#include <aclapi.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <thread>
#include <vector>

#include "Fixtures.h"
#include "InstallScenarios.h"
#include "LogFile.h"
#include "MessageSeen.h"
#include "ShellLink.h"
#include "StartProcess.h"
#include "Steps.h"
#include "UninstallerScenarios.h"
#include "WindowList.h"
#include "platform/Registry.h"
#include "platform/Utf16.h"
#include "support/RegistryDump.h"
#include "tests/blocklibs/SlowLoading.h"

namespace e2e {

namespace {

constexpr char kProductKey[] = "Software\\LIRK";
constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LIRK";
constexpr DWORD kRunTimeoutMs = 60000;

// The demo's components by list position (examples/demo/demo.toml).
const std::vector<std::string> kDemoComponentNames = {
    "Программа ЛИРК 3.0", "Справочная система", "Библиотеки блоков",
    "Документация",       "Примеры проектов",   "Исходные тексты блоков",
};

bool Exists(const std::string& path) {
  return GetFileAttributesW(platform::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool MachineKeyExists(const std::string& key) {
  platform::TRegistry registry;
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  return registry.KeyExists("\\" + key);
}

std::string MachineTree(const std::string& key) {
  return test_support::DumpRegistry(platform::SystemRegistry(),
                                    platform::RegistryRoot::LocalMachine, key);
}

std::string Caption(HWND window) { return WindowText(window); }

std::string Joined(const std::vector<std::string>& items) {
  std::string joined;
  for (const std::string& item : items) joined += "\n    " + item;
  return joined;
}

// ---------------------------------------------------------------------------------------------
// A run watched from its start to its end

std::vector<HWND> TopLevelWindowsOf(DWORD process) {
  std::vector<HWND> found;
  for (const HWND window : TopLevelWindows()) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == process) found.push_back(window);
  }
  return found;
}

HWND ChildWithId(HWND window, ControlId control) {
  for (const HWND child : ChildWindows(window))
    if (GetDlgCtrlID(child) == wizard::Number(control)) return child;
  return nullptr;
}

// The wizard's page a person sees in `window`: the page sheet that is visible on the screen
// (itself and every window it lies in); -1 when `window` is not the wizard's or shows no page.
int PageSeen(HWND window) {
  if (ClassName(window) == "#32770" || Caption(window) != kTitle) return -1;
  for (int page = 0; page < wizard::kPageCount; ++page) {
    const HWND sheet = ChildWithId(window, wizard::kPageSheets[page]);
    if (sheet && IsWindowVisible(sheet)) return page;
  }
  return -1;
}

std::string DescribeWindow(HWND window) {
  return "class " + ClassName(window) + " " + Quote(Caption(window)) +
         (IsWindowVisible(window) ? ", visible" : ", hidden");
}

// What was seen of a run of setup.exe.
struct RunSeen {
  std::string CommandLine;
  DWORD ExitCode = 0;
  // Each top-level window of the process, once, as it was when first seen.
  std::vector<std::string> Windows;
  // The wizard's page each time the page seen changed.
  std::vector<int> Pages;
};

// Starts `setupExe` with `arguments` and `folder` as its current folder, as a deployment tool
// starts it, and watches it, giving it no input, until it has ended by itself: the top-level
// windows of its process are listed (EnumWindows) from before its first instruction runs, and
// the page the wizard's window shows is read from the page sheets' visibility. A message box
// ends the run at once: nobody would be there to answer it. Reports how long the process ran,
// by the system's own record of its start and end.
RunSeen RunWatched(const std::string& setupExe, const std::string& arguments,
                   const std::string& folder) {
  RunSeen seen;
  seen.CommandLine = Quote(setupExe) + " " + arguments;
  PROCESS_INFORMATION process =
      StartProcess(setupExe, setupExe, seen.CommandLine, CREATE_SUSPENDED, folder);
  Report("ran " + seen.CommandLine + " in " + folder);
  struct Handles {
    PROCESS_INFORMATION& Process;
    ~Handles() {
      if (WaitForSingleObject(Process.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(Process.hProcess, 1);
        WaitForSingleObject(Process.hProcess, 5000);
      }
      CloseHandle(Process.hThread);
      CloseHandle(Process.hProcess);
    }
  } handles{process};
  ResumeThread(process.hThread);

  std::set<HWND> known;
  const ULONGLONG deadline = GetTickCount64() + kRunTimeoutMs;
  for (bool ended = false; !ended;) {
    ended = WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0;
    for (const HWND window : TopLevelWindowsOf(process.dwProcessId)) {
      if (known.insert(window).second) seen.Windows.push_back(DescribeWindow(window));
      if (ClassName(window) == "#32770" && IsWindowVisible(window)) {
        const MessageSeen box = ReadMessageBox(window);
        throw ScenarioFailure("a message box came up, with nobody to answer it: " +
                              Quote(box.Caption) + ": " + Quote(box.Text));
      }
      const int page = PageSeen(window);
      if (page >= 0 && (seen.Pages.empty() || seen.Pages.back() != page))
        seen.Pages.push_back(page);
    }
    if (!ended && GetTickCount64() > deadline)
      throw ScenarioFailure("setup.exe did not end by itself");
  }
  GetExitCodeProcess(process.hProcess, &seen.ExitCode);
  FILETIME created, exited, kernel, user;
  if (GetProcessTimes(process.hProcess, &created, &exited, &kernel, &user)) {
    const auto ticks = [](const FILETIME& t) {
      return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", (ticks(exited) - ticks(created)) / 1e7);
    Report("  setup.exe ended by itself with exit code " + std::to_string(seen.ExitCode) +
           ", " + seconds + " s after it started");
  }
  return seen;
}

void ExpectExitCode(const RunSeen& run, SetupExitCode expected) {
  const DWORD wanted = static_cast<DWORD>(expected);
  Check(run.ExitCode == wanted, "setup.exe ended with exit code " + std::to_string(wanted) +
                                    (run.ExitCode == wanted
                                         ? ""
                                         : " (seen " + std::to_string(run.ExitCode) + ")"));
}

void ExpectNoWindow(const RunSeen& run) {
  Check(run.Windows.empty(), "no window of setup.exe's process existed while it ran" +
                                 (run.Windows.empty() ? "" : "; seen:" + Joined(run.Windows)));
}

// ---------------------------------------------------------------------------------------------
// The log

void ExpectLastLine(const std::vector<std::string>& log, const std::string& expected) {
  const std::string seen = log.back() == expected ? "" : " (seen " + Quote(log.back()) + ")";
  Check(log.back() == expected, "the log ends with " + Quote(expected) + seen);
}

// `log` holds `expected` in this order, with other lines between them.
void ExpectInOrder(const std::vector<std::string>& log, const std::vector<std::string>& expected,
                   const std::string& what) {
  auto at = log.begin();
  for (const std::string& line : expected) {
    const auto found = std::find(at, log.end(), line);
    if (found == log.end())
      throw ScenarioFailure("the log has " + what + ", but not " + Quote(line) +
                            (at == log.begin() ? "" : " after " + Quote(*(at - 1))) +
                            "; the log:" + Joined(log));
    at = found + 1;
  }
  Report("  ok: the log has " + what + " (" + std::to_string(expected.size()) +
         " lines in order)");
}

// The lines of `log` that begin with `prefix` are exactly `expected`.
void ExpectLinesOf(const std::vector<std::string>& log, const std::string& prefix,
                   const std::vector<std::string>& expected) {
  std::vector<std::string> seen;
  for (const std::string& line : log)
    if (line.starts_with(prefix)) seen.push_back(line);
  Check(seen == expected, "the log's " + Quote(prefix) + " lines are exactly:" + Joined(expected) +
                              (seen == expected ? "" : "\n  seen:" + Joined(seen)));
}

bool Has(const std::vector<int>& items, int item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// The log of an installation of the demo with the components `checked` into `d`, run as
// `commandLine`: the command line, setup.dat, the folders, the uninstall log, each file with
// its size, the program folder and the shortcuts, the product key, the block library, the
// uninstall entry, in this order, and the outcome last.
void ExpectDemoLog(Scenario& s, const std::vector<std::string>& log, const std::string& commandLine,
                   const DemoInstallation& d, const std::vector<int>& checked) {
  const std::string& dir = d.InstallDir;
  std::vector<std::string> folders;
  for (const char* folder : {"", "\\Bin", "\\Bin\\BMP", "\\Doc", "\\Demo", "\\Projects"})
    folders.push_back("folder made: " + dir + folder);
  std::vector<std::string> files;
  for (const ArchiveEntry& entry : DemoEntries(s, checked))
    files.push_back("file written: " + dir + "\\" + entry.FilePath + entry.FileName + " (" +
                    std::to_string(ReadFileBytes(entry.Source).size()) + " bytes)");
  std::vector<std::string> links;
  const auto link = [&](const std::string& name, const std::string& target) {
    links.push_back("shortcut made: " + d.GroupDir + "\\" + name + " -> " + dir + target);
  };
  link("ЛИРК 3.0.lnk", "\\Bin\\LIRK.exe");
  if (Has(checked, 1)) link("Справка ЛИРК 3.0.lnk", "\\Bin\\LIRK.hlp");
  if (Has(checked, 3)) link("Документация ЛИРК 3.0.lnk", "\\Doc\\manual.doc");
  link("Удалить ЛИРК 3.0.lnk", "\\Bin\\UnInstal.exe");

  std::vector<std::string> steps = {"setup.exe " + commandLine,
                                    "setup.dat read: version 30001, components to install:"};
  for (int item : checked)
    steps.push_back("    " + std::to_string(item) + " " + kDemoComponentNames.at(item));
  steps.push_back("installation folder: " + dir);
  steps.push_back("program folder: " + d.GroupDir);
  steps.insert(steps.end(), folders.begin(), folders.end());
  steps.push_back("uninstall log: " + dir + "\\Bin\\UnInstal.dat");
  steps.insert(steps.end(), files.begin(), files.end());
  steps.push_back("folder made: " + d.GroupDir);
  steps.insert(steps.end(), links.begin(), links.end());
  const std::string product = "registry value HKEY_LOCAL_MACHINE\\Software\\LIRK ";
  const std::string entry =
      "registry value HKEY_LOCAL_MACHINE\\" + std::string(kUninstallKey) + " ";
  const std::string uninstaller = dir + "\\Bin\\UnInstal.exe";
  steps.insert(steps.end(), {
      "phase: Сохранение настроек",
      product + "[InstallPath] = \"" + dir + "\"",
      product + "[Modification] = 30001",
      "phase: Установка библиотек",
      "block library loaded: lirkdemo.dll (3 blocks, 1 functions)",
      entry + "[DisplayName] = \"Лирконика\"",
      entry + "[UninstallString] = \"\"" + uninstaller + "\"\"",
      entry + "[DisplayIcon] = \"" + uninstaller + "\"",
      entry + "[InstallLocation] = \"" + dir + "\"",
      entry + "[DisplayVersion] = \"30001\"",
      entry + "[Publisher] = \"Лирконика\"",
      entry + "[NoModify] = 1",
      entry + "[NoRepair] = 1",
      entry + "[QuietUninstallString] = \"\"" + uninstaller + "\" /S\"",
  });
  Check(log.front() == steps.front(), "the log begins with the command line");
  ExpectInOrder(log, steps,
                "the steps: setup.dat, folders, uninstall log, files with their sizes, shortcuts, "
                "the product key, the block library, the uninstall entry");
  folders.push_back("folder made: " + d.GroupDir);
  ExpectLinesOf(log, "folder made: ", folders);
  ExpectLinesOf(log, "file written: ", files);
  ExpectLinesOf(log, "shortcut made: ", links);
  ExpectLastLine(log, "result: installed (exit code 0)");
}

// ---------------------------------------------------------------------------------------------
// Set-ups

std::string SetupOf(const std::string& distribution) { return distribution + "\\setup.exe"; }

// A current folder away from the distribution, holding a setup.dat no installation could use:
// an unattended run must read the distribution beside setup.exe, not this one.
std::string Elsewhere(Scenario& s) {
  const std::string folder = s.Folder("elsewhere");
  WriteTextFile(folder + "\\setup.dat", "not a setup.dat");
  WriteTextFile(folder + "\\setup.txt", Cp1251Bytes("чужие условия"));
  return folder;
}

// A copy of the demo distribution that a scenario may spoil.
std::string DemoCopy(Scenario& s) {
  const std::string folder = s.Folder("dist");
  CopyFolderFiles(s.Distribution("demo"), folder);
  return folder;
}

std::string Quoted(const std::string& option, const std::string& value) {
  return option + "=\"" + value + "\"";
}

// The demo installed into `d` by `mode` (/quiet or /passive) /ACCEPTTERMS /DIR=... /LOG=...
// from another current folder, as a deployment tool installs it: exit code 0, the installation
// as install_demo leaves it, and the log of its steps. Answers the run for the mode's own checks.
RunSeen InstallDemoUnattended(Scenario& s, const std::string& mode, const DemoInstallation& d) {
  const std::string log = s.Folder("logs") + "\\setup.log";
  const RunSeen run = RunWatched(
      SetupOf(s.Distribution("demo")),
      mode + " /ACCEPTTERMS " + Quoted("/DIR", d.InstallDir) + " " + Quoted("/LOG", log),
      Elsewhere(s));
  ExpectExitCode(run, SetupExitCode::Installed);
  ExpectDemoInstalled(s, d, kDemoDefaultComponents);
  ExpectDemoLog(s, ReadLog(log), run.CommandLine, d, kDemoDefaultComponents);
  return run;
}

// The quiet installation of the demo: no window at any time.
DemoInstallation QuietInstallDemo(Scenario& s) {
  const DemoInstallation d = FreshDemoTarget();
  ExpectNoWindow(InstallDemoUnattended(s, "/quiet", d));
  return d;
}

// Nothing of an installation: no installation folder, no program folder, no keys.
void ExpectNothingInstalled(const DemoInstallation& d) {
  Check(!Exists(d.InstallDir) && !Exists(d.GroupDir),
        "nothing installed: neither the installation folder nor the program folder exists");
  Check(!MachineKeyExists(kProductKey) && !MachineKeyExists(kUninstallKey),
        "nothing installed: neither the product key nor the uninstall entry exists");
}

// Everything an installation is known by: its files byte for byte, its shortcuts as the shell
// reads them back, and its keys.
std::string InstallationState(const DemoInstallation& d) {
  std::string state;
  for (const std::string& item : FolderTree(d.InstallDir)) {
    state += item + "\n";
    if (!item.ends_with("\\")) state += ReadFileBytes(d.InstallDir + "\\" + item) + "\n";
  }
  for (const std::string& item : FolderTree(d.GroupDir)) {
    const ShellLink link = ReadShellLink(d.GroupDir + "\\" + item);
    state += "shortcut " + item + ": " + link.Target + " | " + link.WorkingFolder + " | " +
             link.Description + " | " + link.IconLocation + " " + std::to_string(link.IconIndex) +
             " | " + link.Arguments + "\n";
  }
  return state + MachineTree(kProductKey) + MachineTree(kUninstallKey);
}

// Takes away the installation `d` by hand, so that the prefix holds nothing of it, as a fresh
// one: its folder, its program folder and its keys.
void ClearInstallation(const DemoInstallation& d) {
  RemoveTree(d.InstallDir);
  RemoveTree(d.GroupDir);
  platform::TRegistry registry;
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  registry.DeleteKey(std::string("\\") + kProductKey);
  registry.DeleteKey(std::string("\\") + kUninstallKey);
  ExpectNothingInstalled(d);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void QuietInstall(Scenario& s) { QuietInstallDemo(s); }

// The passive installation of the demo: only the progress page is ever shown.
void PassiveInstall(Scenario& s) {
  const RunSeen run = InstallDemoUnattended(s, "/passive", FreshDemoTarget());
  std::string pages;
  for (int page : run.Pages) pages += " " + std::to_string(page);
  Check(run.Pages == std::vector<int>{5},
        "the one page ever seen is the progress page, page 5 (seen:" + pages + ")");
}

void ExitBadOptionQuiet(Scenario& s) {
  const std::string answers = s.Folder("answers") + "\\нет такого.inf";
  const std::string log = s.Folder("logs") + "\\setup.log";
  const std::string unknownLog = s.Folder("logs") + "\\unknown.log";
  const struct {
    const char* What;
    std::string Arguments;
  } cases[] = {
      {"an unknown option", "/quiet /ACCEPTTERMS /NOSUCH " + Quoted("/LOG", unknownLog)},
      {"a folder that is not a full path", "/S /ACCEPTTERMS /DIR=Программы\\ЛИРК"},
      // Judged as Windows reads the folder, before anything is made.
      {"a drive's root once read", "/S /ACCEPTTERMS /DIR=C:\\lirk-e2e\\.."},
      {"a drive's root spelled with a dot", "/S /ACCEPTTERMS /DIR=C:\\."},
      {"a device's name", "/S /ACCEPTTERMS /DIR=C:\\lirk-e2e\\NUL"},
      {"a device's name with an extension", "/S /ACCEPTTERMS /DIR=C:\\CON.txt"},
      {"a folder too long for the package's names",
       "/S /ACCEPTTERMS /DIR=C:\\lirk-e2e\\" + std::string(240, 'a')},
      {"a program folder out of the Programs folder", "/S /ACCEPTTERMS /GROUP=..\\..\\lirk-e2e"},
      {"a program folder on a drive", "/S /ACCEPTTERMS /GROUP=C:\\lirk-e2e"},
      {"/quiet with /passive", "/quiet /passive /ACCEPTTERMS"},
      {"/ALLUSERS with /CURRENTUSER", "/quiet /ACCEPTTERMS /ALLUSERS /CURRENTUSER"},
      {"an answers file that cannot be read",
       "/quiet /ACCEPTTERMS " + Quoted("/LOG", log) + " " + Quoted("/LOADINF", answers)},
  };
  const DemoInstallation d = FreshDemoTarget();
  for (const auto& c : cases) {
    Report(std::string("case: ") + c.What);
    const RunSeen run = RunWatched(SetupOf(s.Distribution("demo")), c.Arguments, Elsewhere(s));
    ExpectExitCode(run, SetupExitCode::Refused);
    ExpectNoWindow(run);
    ExpectNothingInstalled(d);
    Check(!Exists("C:\\lirk-e2e") && !Exists("C:\\Bin"), "nothing made on drive C:");
  }
  // The log is opened before the rest of the command line is judged: a refusal is in it.
  const std::vector<std::string> unknown = ReadLog(unknownLog);
  Check(unknown.size() >= 2 && unknown[1].starts_with("refused: ") &&
            unknown[1].find("/NOSUCH") != std::string::npos,
        "the log of a command line refused says why" +
            (unknown.size() >= 2 ? " (seen " + Quote(unknown[1]) + ")" : std::string()));
  ExpectLastLine(unknown, "result: refused (exit code 1)");
  // The answers file that cannot be read: the reason names the file.
  const std::vector<std::string> lines = ReadLog(log);
  Check(lines.size() >= 2 && lines[1].starts_with("refused: ") &&
            lines[1].find(answers) != std::string::npos,
        "the log says why, naming the answers file" +
            (lines.size() >= 2 ? " (seen " + Quote(lines[1]) + ")" : std::string()));
  ExpectLastLine(lines, "result: refused (exit code 1)");
}

void ExitBadOptionWindow(Scenario& s) {
  const DemoInstallation d = FreshDemoTarget();
  const std::string folder = s.Distribution("demo");
  const struct {
    const char* Arguments;
    const char* Message;
  } cases[] = {
      {"/NOSUCH", "Неизвестный параметр командной строки «/NOSUCH»."},
      // The wizard's program folder is always the person's own: a choice it would not follow
      // is refused.
      {"/ALLUSERS",
       "Параметр «/ALLUSERS» действует только вместе с /quiet или /passive: мастер создает "
       "ярлыки в папке «Программы» того, кто его запустил."},
  };
  for (const auto& c : cases) {
    Report(std::string("case: ") + c.Arguments);
    Wizard w(SetupOf(folder), folder, s.PictureStore(), c.Arguments);
    w.ExpectMessage(kTitle, c.Message, MessageIcon::Error, MessageButtons::Ok, IDOK);
    w.ExpectExit(SetupExitCode::Refused);
    ExpectNothingInstalled(d);
  }
}

void ExitTermsNotAccepted(Scenario& s) {
  const DemoInstallation d = FreshDemoTarget();
  for (const char* mode : {"/quiet", "/passive"}) {
    Report(std::string("case: ") + mode + " without /ACCEPTTERMS");
    const std::string log = s.Folder("logs") + "\\setup" + (mode + 1) + ".log";
    const RunSeen run = RunWatched(
        SetupOf(s.Distribution("demo")),
        std::string(mode) + " " + Quoted("/DIR", d.InstallDir) + " " + Quoted("/LOG", log),
        Elsewhere(s));
    ExpectExitCode(run, SetupExitCode::Cancelled);
    if (std::string(mode) == "/quiet") ExpectNoWindow(run);
    ExpectNothingInstalled(d);
    const std::vector<std::string> lines = ReadLog(log);
    ExpectInOrder(lines, {"the terms were not accepted (/ACCEPTTERMS): nothing is installed"},
                  "the reason");
    ExpectLastLine(lines, "result: cancelled (exit code 2)");
  }
}

void ExitNewerVersion(Scenario& s) {
  const DemoInstallation d = FreshDemoTarget();
  {
    platform::TRegistry registry;
    registry.SetRootKey(platform::RegistryRoot::LocalMachine);
    if (!registry.OpenKey(std::string("\\") + kProductKey, true))
      throw ScenarioFailure("cannot make the product key");
    registry.WriteInteger("Modification", 30002);
  }
  const std::string before = MachineTree(kProductKey);
  Report("  registry: HKLM\\Software\\LIRK Modification = 30002 (the demo's setup.dat: 30001)");
  const std::string log = s.Folder("logs") + "\\setup.log";
  const RunSeen run = RunWatched(
      SetupOf(s.Distribution("demo")),
      "/quiet /ACCEPTTERMS " + Quoted("/DIR", d.InstallDir) + " " + Quoted("/LOG", log),
      Elsewhere(s));
  ExpectExitCode(run, SetupExitCode::NewerVersionInstalled);
  ExpectNoWindow(run);
  Check(!Exists(d.InstallDir) && !Exists(d.GroupDir) && !MachineKeyExists(kUninstallKey),
        "nothing installed: no installation folder, no program folder, no uninstall entry");
  Check(MachineTree(kProductKey) == before, "the product key is as it was");
  const std::vector<std::string> lines = ReadLog(log);
  ExpectInOrder(lines,
                {"Вы пытаетесь установить старую версию ПК ЛИРК. У вас уже установлена более "
                 "новая."},
                "the reason");
  ExpectLastLine(lines, "result: a newer version is installed (exit code 3)");
}

void ExitEarlierKept(Scenario& s) {
  const DemoInstallation d = QuietInstallDemo(s);
  const std::string before = InstallationState(d);
  const std::string other = s.Folder("target") + "\\ЛИРК 3.0";
  const std::string log = s.Folder("logs") + "\\again.log";
  const RunSeen run = RunWatched(SetupOf(s.Distribution("demo")),
                                 "/quiet /ACCEPTTERMS /NOREMOVE " + Quoted("/DIR", other) + " " +
                                     Quoted("/LOG", log),
                                 Elsewhere(s));
  ExpectExitCode(run, SetupExitCode::EarlierKept);
  ExpectNoWindow(run);
  Check(InstallationState(d) == before,
        "the earlier installation is untouched: files, shortcuts, product key, uninstall entry");
  Check(!Exists(other), "nothing was installed into " + other);
  const std::vector<std::string> lines = ReadLog(log);
  ExpectInOrder(lines,
                {"earlier installation found in " + d.InstallDir,
                 "the earlier installation is kept (/NOREMOVE)"},
                "what was found and kept");
  ExpectLastLine(lines, "result: the earlier installation is kept (exit code 4)");
}

void ExitMissingArchive(Scenario& s) {
  const std::string folder = DemoCopy(s);
  RemoveFile(folder + "\\help.zlb");
  const DemoInstallation d = FreshDemoTarget();
  const std::string log = s.Folder("logs") + "\\setup.log";
  const RunSeen run = RunWatched(
      SetupOf(folder),
      "/quiet /ACCEPTTERMS " + Quoted("/DIR", d.InstallDir) + " " + Quoted("/LOG", log),
      Elsewhere(s));
  ExpectExitCode(run, SetupExitCode::Failed);
  ExpectNoWindow(run);
  Check(Exists(d.InstallDir + "\\Bin\\LIRK.exe"),
        "the first component's files, extracted before, stay");
  Check(!MachineKeyExists(kUninstallKey), "no uninstall entry was written");
  const std::vector<std::string> lines = ReadLog(log);
  ExpectInOrder(lines, {"error: Вставьте диск с help.zlb"}, "the missing archive's name");
  ExpectLastLine(lines, "result: the installation failed (exit code 5)");
}

void ExitDamagedArchive(Scenario& s) {
  const std::string folder = DemoCopy(s);
  const std::string archive = folder + "\\docs.zlb";
  WriteByte(archive, 8, static_cast<std::uint8_t>(~ReadFileBytes(archive).at(8)));
  const DemoInstallation d = FreshDemoTarget();
  const std::string log = s.Folder("logs") + "\\setup.log";
  const RunSeen run = RunWatched(
      SetupOf(folder),
      "/quiet /ACCEPTTERMS " + Quoted("/DIR", d.InstallDir) + " " + Quoted("/LOG", log),
      Elsewhere(s));
  ExpectExitCode(run, SetupExitCode::Failed);
  ExpectNoWindow(run);
  Check(!MachineKeyExists(kUninstallKey), "no uninstall entry was written");
  const std::vector<std::string> lines = ReadLog(log);
  ExpectInOrder(lines, {"error: Файл архива поврежден"}, "the archive's fault");
  ExpectLastLine(lines, "result: the installation failed (exit code 5)");
}

// A quiet run that fails in its second archive leaves an installation that its own
// Bin\UnInstal.exe removes whole: the log names every file the run wrote, the one it was writing
// when the fault showed too. The second archive is damaged as a whole (nothing of it is
// written), or its entry fails its check (its file is written, then found wrong).
void UninstallFailedRun(Scenario& s) {
  struct Case {
    const char* What;
    bool WholeArchive;  // else the entry of help.zlb fails its check
  };
  const Case cases[] = {{"help.zlb damaged", true},
                        {"the entry of help.zlb failing its check", false}};
  int n = 0;
  for (const Case& c : cases) {
    Report(std::string("case: ") + c.What);
    const std::string folder = s.Folder("dist-" + std::to_string(++n));
    CopyFolderFiles(s.Distribution("demo"), folder);
    const std::string archive = folder + "\\help.zlb";
    if (c.WholeArchive)
      WriteByte(archive, 8, static_cast<std::uint8_t>(~ReadFileBytes(archive).at(8)));
    else
      SpoilEntryCrc(archive, 0);
    const DemoInstallation d = FreshDemoTarget();
    const std::string log = s.Folder("logs") + "\\setup-" + std::to_string(n) + ".log";
    const RunSeen run = RunWatched(
        SetupOf(folder),
        "/quiet /ACCEPTTERMS " + Quoted("/DIR", d.InstallDir) + " " + Quoted("/LOG", log),
        Elsewhere(s));
    ExpectExitCode(run, SetupExitCode::Failed);
    Check(!MachineKeyExists(kUninstallKey), "no uninstall entry was written");

    std::vector<ArchiveEntry> written = DemoEntries(s, {0});
    if (!c.WholeArchive) written.push_back(DemoEntries(s, {1}).at(0));
    std::string lines = d.InstallDir + "\r\n" + d.GroupDir + "\r\n";
    std::vector<std::string> files = {"Bin\\UnInstal.dat"};
    for (const ArchiveEntry& entry : written) {
      lines += entry.FilePath + entry.FileName + "\r\n";
      files.push_back(entry.FilePath + entry.FileName);
    }
    const std::string seenLog = ReadFileBytes(d.InstallDir + "\\Bin\\UnInstal.dat");
    Check(seenLog == UninstallLogBytes(lines),
          "UnInstal.dat names the " + std::to_string(written.size()) + " files written" +
              (seenLog == UninstallLogBytes(lines)
                   ? ""
                   : "\n  expected:\n" + lines + "\n  seen:\n" + UninstallLogText(seenLog)));
    std::vector<std::string> seenFiles;
    for (const std::string& item : FolderTree(d.InstallDir))
      if (!item.ends_with("\\")) seenFiles.push_back(item);
    std::sort(files.begin(), files.end());
    Check(seenFiles == files, "the installation folder holds those files and the log" +
                                  (seenFiles == files ? "" : "; seen:" + Joined(seenFiles)));

    const DWORD code = UninstallQuietly(Quote(d.InstallDir + "\\Bin\\UnInstal.exe") + " /S");
    Check(code == 0,
          "Bin\\UnInstal.exe /S ended with exit code 0 (seen " + std::to_string(code) + ")");
    const bool gone = !Exists(d.InstallDir);
    Check(gone, "nothing of the failed run is left: the installation folder is gone" +
                    (gone ? "" : "; seen:" + Joined(FolderTree(d.InstallDir))));
  }
}

// Gives Everyone full control of `folder`, as a folder that anyone may write is. (Wine keeps no
// list: it makes the folder's Unix mode 0777 from it, which it reads back as Everyone: write.)
void OpenToEveryone(const std::string& folder) {
  BYTE everyone[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof everyone;
  if (!CreateWellKnownSid(WinWorldSid, nullptr, everyone, &size))
    throw ScenarioFailure("cannot make the SID of Everyone");
  EXPLICIT_ACCESSW access{};
  access.grfAccessPermissions = GENERIC_ALL;
  access.grfAccessMode = SET_ACCESS;
  access.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
  access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  access.Trustee.ptstrName = reinterpret_cast<LPWSTR>(everyone);
  PACL acl = nullptr;
  if (SetEntriesInAclW(1, &access, nullptr, &acl) != ERROR_SUCCESS)
    throw ScenarioFailure("cannot make an access list for Everyone");
  std::wstring name = platform::Wide(folder);
  const DWORD result = SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                             nullptr, nullptr, acl, nullptr);
  LocalFree(acl);
  if (result != ERROR_SUCCESS)
    throw ScenarioFailure("cannot let Everyone write " + folder + ": error " +
                          std::to_string(result));
  Report("  Everyone may write " + folder);
}

// An installation folder that anyone may write, outside Program Files, is refused before anything
// is changed: the quiet run ends with exit code 1 and the log's reason, the earlier installation
// is not removed, and the wizard says so on the path page, which stays.
void ExitFolderOthersMayWrite(Scenario& s) {
  const DemoInstallation earlier = QuietInstallDemo(s);
  const std::string before = InstallationState(earlier);
  const std::string folder = s.Folder("open") + "\\ЛИРК 3.0";
  MakeFolder(folder);
  OpenToEveryone(folder);
  const std::string reason =
      "В папку '" + folder +
      "' может записывать не только администратор: право записи есть у группы \"Все\". "
      "Устанавливать программу в такую папку небезопасно: выберите другую папку или оставьте "
      "право записи в неё только администраторам.";

  const std::string log = s.Folder("logs") + "\\setup.log";
  const RunSeen run = RunWatched(
      SetupOf(s.Distribution("demo")),
      "/quiet /ACCEPTTERMS " + Quoted("/DIR", folder) + " " + Quoted("/LOG", log), Elsewhere(s));
  ExpectExitCode(run, SetupExitCode::Refused);
  ExpectNoWindow(run);
  Check(FolderTree(folder).empty(), "nothing was made or written in " + folder);
  Check(InstallationState(earlier) == before,
        "the earlier installation is untouched: files, shortcuts, product key, uninstall entry");
  const std::vector<std::string> lines = ReadLog(log);
  ExpectInOrder(lines, {"refused: " + reason}, "the reason");
  ExpectLastLine(lines, "result: refused (exit code 1)");

  // The wizard, with the earlier installation taken away first.
  ClearInstallation(earlier);
  const std::string distribution = s.Distribution("demo");
  Wizard again(SetupOf(distribution), distribution, s.PictureStore());
  Agree(again);
  again.Type(ControlId::Edit_Path, folder);
  again.Click(ControlId::SpdBtn_Next);
  ExpectError(again, reason);
  again.ExpectPage(1);
  Check(FolderTree(folder).empty(), "nothing was made or written in " + folder);
  again.Click(ControlId::SpdBtn_Exit);
  again.ExpectExit(SetupExitCode::Cancelled);
}

// The uninstaller trusts its log only where no one but the administrators may write: an
// installation outside Program Files whose Bin anyone may write is left whole by the quiet
// uninstall command, exit code 1, and its /LOG says why.
void UninstallFolderOthersMayWrite(Scenario& s) {
  DemoInstallation d = FreshDemoTarget();
  d.InstallDir = s.Folder("target") + "\\ЛИРК 3.0";
  ExpectNoWindow(InstallDemoUnattended(s, "/quiet", d));
  const std::string bin = d.InstallDir + "\\Bin";
  OpenToEveryone(bin);
  const std::string before = InstallationState(d);
  const std::string log = s.Folder("logs") + "\\uninstall.log";
  const DWORD code = UninstallQuietly(MachineString(kUninstallKey, "QuietUninstallString") + " " +
                                      Quoted("/LOG", log));
  Check(code == 1,
        "the quiet uninstall command ended with exit code 1 (seen " + std::to_string(code) + ")");
  Check(InstallationState(d) == before, "nothing was deleted: files, log, shortcuts and keys stay");
  const std::vector<std::string> lines = ReadLog(log);
  ExpectInOrder(lines,
                {"В папку '" + bin +
                 "' может записывать не только администратор: право записи есть у группы "
                 "\"Все\". Журналу удаления в такой папке нельзя доверять: ничего не удалено. "
                 "Оставьте право записи в папку только администраторам и повторите удаление."},
                "the reason");
  ExpectLastLine(lines, "result: exit code 1");
}

// A block library planted in Bin between its extraction and the settings phase never runs: the
// first library listed (slowblocks.dll) holds the installer inside its DllMain while the second
// one (testblocks.dll), extracted with it, is replaced by a module whose DllMain would leave a
// marker file. The quiet run refuses it, naming it, with exit code 5, and the marker never
// appears.
void PlantedLibraryNeverRuns(Scenario& s) {
  const std::string folder = s.Distribution("planted");
  const std::string installDir = s.Folder("target") + "\\ЛИРК 3.0";
  const std::string library = installDir + "\\Bin\\testblocks.dll";
  const std::string marker = library + ".ran";
  const std::string log = s.Folder("logs") + "\\setup.log";
  const HANDLE loading = CreateEventA(nullptr, TRUE, FALSE, blocklibs::kLoadingEvent);
  const HANDLE go = CreateEventA(nullptr, TRUE, FALSE, blocklibs::kGoEvent);
  if (!loading || !go) throw ScenarioFailure("cannot make the slow library's events");
  struct Events {
    HANDLE A, B;
    ~Events() {
      CloseHandle(A);
      CloseHandle(B);
    }
  } events{loading, go};

  bool extracted = false;
  bool planted = false;
  std::thread planter([&] {
    if (WaitForSingleObject(loading, kRunTimeoutMs) == WAIT_OBJECT_0) {
      // The installer waits inside the first library's DllMain: the second lies extracted.
      extracted = Exists(library);
      planted = CopyFileW(platform::Wide(LIRK_E2E_PLANTED_LIBRARY).c_str(),
                          platform::Wide(library).c_str(), FALSE) != 0;
    }
    SetEvent(go);
  });
  RunSeen run;
  try {
    run =
        RunWatched(SetupOf(folder),
                   "/quiet /ACCEPTTERMS " + Quoted("/DIR", installDir) + " " + Quoted("/LOG", log),
                   Elsewhere(s));
  } catch (...) {
    SetEvent(go);
    planter.join();
    throw;
  }
  planter.join();
  Check(extracted, "testblocks.dll was extracted when the first library began to load");
  Check(planted, "the planted library was put in its place while the first one loaded");
  Check(!Exists(marker), "the planted library's DllMain never ran (no " + marker + ")");
  ExpectExitCode(run, SetupExitCode::Failed);
  ExpectNoWindow(run);
  const std::vector<std::string> lines = ReadLog(log);
  ExpectInOrder(lines,
                {"error: Библиотека блоков '" + installDir +
                 "\\bin\\testblocks.dll' не загружена: файл изменён после установки."},
                "the library refused, by name");
  ExpectLastLine(lines, "result: the installation failed (exit code 5)");
}

// The wizard, told to save its answers, is given a folder of the person's, a component fewer
// and a program folder of its own name; the answers file then replays that installation with no
// one there. The driver runs in one prefix: between the two installations the first one is
// taken away by hand (folder, program folder, keys), so the second starts from a prefix that
// holds nothing of it.
void AnswersReplayed(Scenario& s) {
  const std::string groupName = "Моделирование ЛИРК e2e";
  // The installation makes the last folder of the path only: the one above it is there.
  const DemoInstallation d{s.Folder("Моделирование") + "\\ЛИРК 3.0",
                           ProgramsFolder() + "\\" + groupName};
  RemoveTree(d.GroupDir);
  const std::vector<int> checked = {0, 2, 3, 4};  // the help unchecked
  const std::string answers = s.Folder("answers") + "\\lirk.inf";
  const std::string folder = s.Distribution("demo");
  {
    Wizard w(SetupOf(folder), folder, s.PictureStore(), Quoted("/SAVEINF", answers));
    Agree(w);
    w.Type(ControlId::Edit_Path, d.InstallDir);
    w.Click(ControlId::SpdBtn_Next);
    ExpectFolderQuestion(w, IDYES);
    w.ExpectPage(2);
    w.ToggleByMouse(1);
    w.Click(ControlId::SpdBtn_Next);
    w.ExpectPage(3);
    w.Type(ControlId::Edit_Folder, groupName);
    w.Click(ControlId::SpdBtn_Next);
    w.ExpectPage(4);
    std::vector<std::string> names;
    for (int item : checked) names.push_back(kDemoComponentNames.at(item));
    w.ExpectLines(ControlId::Memo_Summary, Summary(d.InstallDir, names, groupName));
    w.Click(ControlId::SpdBtn_Next);
    w.ExpectPage(6);
    w.Click(ControlId::SpdBtn_Exit);
    w.ExpectExit(SetupExitCode::Installed);
  }
  const std::string saved = ReadWholeFile(answers);
  const std::string expected = "\xEF\xBB\xBF[LIRK Setup]\r\nDir=" + d.InstallDir +
                               "\r\nComponents=0,2,3,4\r\nGroup=" + groupName + "\r\n";
  Check(saved == expected,
        "the answers file holds the folder, the components and the program "
        "folder" +
            (saved == expected ? "" : "; seen:\n" + saved));
  ExpectDemoInstalled(s, d, checked);
  const std::string first = InstallationState(d);

  ClearInstallation(d);
  const std::string log = s.Folder("logs") + "\\replay.log";
  const RunSeen run = RunWatched(
      SetupOf(folder),
      "/quiet /ACCEPTTERMS " + Quoted("/LOADINF", answers) + " " + Quoted("/LOG", log),
      Elsewhere(s));
  ExpectExitCode(run, SetupExitCode::Installed);
  ExpectNoWindow(run);
  ExpectDemoInstalled(s, d, checked);
  Check(InstallationState(d) == first,
        "the replayed installation is the wizard's: the same files byte for byte, shortcuts and "
        "registry");
  ExpectDemoLog(s, ReadLog(log), run.CommandLine, d, checked);
}

// /DIR spelled with `.`, `..` and a doubled separator installs into the folder it names and is
// recorded under that name, so its own uninstaller removes it.
void DirMadeCanonical(Scenario& s) {
  const DemoInstallation d = FreshDemoTarget();
  const std::size_t leafStart = d.InstallDir.rfind('\\');
  // No separator at the end: before the closing quote the C run time would read `\"` as a quote.
  const std::string spelled = d.InstallDir.substr(0, leafStart) + "\\Windows\\..\\\\" +
                              d.InstallDir.substr(leafStart + 1) + "\\.";
  const std::string log = s.Folder("logs") + "\\setup.log";
  const RunSeen run = RunWatched(
      SetupOf(s.Distribution("demo")),
      "/quiet /ACCEPTTERMS " + Quoted("/DIR", spelled) + " " + Quoted("/LOG", log), Elsewhere(s));
  ExpectExitCode(run, SetupExitCode::Installed);
  ExpectNoWindow(run);
  ExpectDemoInstalled(s, d, kDemoDefaultComponents);
  Check(MachineString(kProductKey, "InstallPath") == d.InstallDir,
        "the product key names the folder as Windows reads it: " + d.InstallDir);
  ExpectInOrder(ReadLog(log), {"installation folder: " + d.InstallDir}, "the folder in the log");
  const DWORD code = UninstallQuietly(MachineString(kUninstallKey, "QuietUninstallString"));
  Check(code == 0,
        "its own uninstaller accepts it: exit code 0 (seen " + std::to_string(code) + ")");
  Check(!Exists(d.InstallDir), "the installation folder is gone: " + d.InstallDir);
  Check(!MachineKeyExists(kProductKey) && !MachineKeyExists(kUninstallKey),
        "the product key and the uninstall entry are gone");
}

// A deployment tool runs setup.exe as LocalSystem, whose own Start menu nobody sees; Wine has no
// such token, so the choice is made here by /ALLUSERS (the default by account is a unit test's).
// The installation is install_demo's but for the program folder, which is in the common Programs
// folder, and the account's own has none; the uninstall entry's quiet command removes it.
void AllUsersShortcuts(Scenario& s) {
  DemoInstallation d = FreshDemoTarget();
  const std::string own = d.GroupDir;
  const std::string common = CommonProgramsFolder();
  Check(common != ProgramsFolder(),
        "the common Programs folder " + common + " is not the account's own " + ProgramsFolder());
  d.GroupDir = common + "\\ЛИРК 3.0";
  RemoveTree(d.GroupDir);
  const std::string log = s.Folder("logs") + "\\setup.log";
  const RunSeen run = RunWatched(
      SetupOf(s.Distribution("demo")),
      "/quiet /ACCEPTTERMS /ALLUSERS " + Quoted("/DIR", d.InstallDir) + " " + Quoted("/LOG", log),
      Elsewhere(s));
  ExpectExitCode(run, SetupExitCode::Installed);
  ExpectNoWindow(run);
  ExpectDemoInstalled(s, d, kDemoDefaultComponents);
  const std::vector<std::string> lines = ReadLog(log);
  ExpectDemoLog(s, lines, run.CommandLine, d, kDemoDefaultComponents);
  ExpectInOrder(lines, {"programs folder: " + common + " (all users: /ALLUSERS)"},
                "which Programs folder was taken, and why");
  Check(!Exists(own), "the account's own Programs folder has no program folder: " + own);

  const DWORD code = UninstallQuietly(MachineString(kUninstallKey, "QuietUninstallString"));
  Check(code == 0,
        "the quiet uninstall command ended with exit code 0 (seen " + std::to_string(code) + ")");
  Check(!Exists(d.GroupDir), "the program folder with the shortcuts is gone: " + d.GroupDir);
  Check(Exists(common), "the common Programs folder itself stays: " + common);
  Check(!Exists(d.InstallDir), "the installation folder is gone: " + d.InstallDir);
  Check(!MachineKeyExists(kProductKey) && !MachineKeyExists(kUninstallKey),
        "the product key and the uninstall entry are gone");
}

void QuietUninstall(Scenario& s) {
  const DemoInstallation d = QuietInstallDemo(s);
  std::vector<std::string> installed;
  for (const std::string& item : FolderTree(d.InstallDir))
    if (!item.ends_with("\\")) installed.push_back(d.InstallDir + "\\" + item);
  for (const std::string& item : FolderTree(d.GroupDir))
    installed.push_back(d.GroupDir + "\\" + item);

  // Given in the folder of the logs, a relative /LOG names a file there, not in the folder of
  // the uninstaller's copy.
  const std::string log = s.Folder("logs") + "\\uninstall.log";
  const std::string command =
      MachineString(kUninstallKey, "QuietUninstallString") + " /LOG=uninstall.log";
  wchar_t before[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, before);
  SetCurrentDirectoryW(platform::Wide(s.Folder("logs")).c_str());
  const DWORD code = UninstallQuietly(command);
  SetCurrentDirectoryW(before);
  Check(code == 0, "the quiet uninstall command ended with exit code 0");
  Check(!Exists(d.InstallDir), "the installation folder is gone: " + d.InstallDir);
  Check(!Exists(d.GroupDir), "the program folder with the shortcuts is gone: " + d.GroupDir);
  Check(!MachineKeyExists(kProductKey) && !MachineKeyExists(kUninstallKey),
        "the product key and the uninstall entry are gone");

  const std::vector<std::string> lines = ReadLog(log);
  std::vector<std::string> unlisted;
  for (const std::string& file : installed)
    if (std::find(lines.begin(), lines.end(), "removed: " + file) == lines.end() &&
        file != d.InstallDir + "\\Bin\\UnInstal.exe")
      unlisted.push_back(file);
  Check(unlisted.empty(), "the log lists as removed each installed file and shortcut (but the "
                          "uninstaller's own file, deleted once its program has ended)" +
                              (unlisted.empty() ? "" : "; not listed:" + Joined(unlisted)));
  ExpectLastLine(lines, "result: exit code 0");
}

}  // namespace e2e
