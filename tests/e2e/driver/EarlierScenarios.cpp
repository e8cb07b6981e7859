#include "EarlierScenarios.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "ArchiveEntry.h"
#include "Fixtures.h"
#include "LogFile.h"
#include "Report.h"
#include "Steps.h"
#include "platform/Registry.h"
#include "platform/Utf16.h"
#include "platform/WinPath.h"

namespace e2e {

namespace {

constexpr char kProductKey[] = "Software\\LIRK";
constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LIRK";
constexpr char kNewerMessage[] =
    "Вы пытаетесь установить старую версию ПК ЛИРК. У вас уже установлена более новая.";
constexpr char kRemoveQuestion[] = "Найдена предыдущая версия ПК ЛИРК. Удалить ее?";
constexpr char kRemoveCaption[] = "Удаление версии";

bool Exists(const std::string& path) {
  return GetFileAttributesW(platform::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool MachineKeyExists(const std::string& key) {
  platform::TRegistry registry;
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  return registry.KeyExists("\\" + key);
}

void SetInstalledModification(std::int32_t modification) {
  platform::TRegistry registry;
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  if (!registry.OpenKey(std::string("\\") + kProductKey, false))
    throw ScenarioFailure("the product key of the first installation is missing");
  registry.WriteInteger("Modification", modification);
  Report("  registry: HKLM\\" + std::string(kProductKey) + " Modification = " +
         std::to_string(modification) + " (this setup.dat: 30001)");
}

// The "standard" fixture installed with its defaults into `installDir`, the wizard left.
void InstallStandard(Scenario& s, const std::string& installDir) {
  MakeFolder(installDir);
  Wizard w = Start(s, s.Distribution("standard", "first"));
  GoTo(w, 4, installDir);
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(6);
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Installed);
  Check(MachineKeyExists(kProductKey) && MachineKeyExists(kUninstallKey),
        "the first installation wrote its keys");
}

// The wizard started again, on a fresh copy of the same distribution.
Wizard StartAgain(Scenario& s) { return Start(s, s.Distribution("standard", "second")); }

void LeaveTermsPage(Wizard& w) {
  w.ExpectPage(0);
  w.Click(ControlId::CheckBox_Agree);
  w.Click(ControlId::SpdBtn_Next);
}

std::string GroupDir() { return ProgramsFolder() + "\\ЛИРК 3.0"; }

void ExpectUntouched(const std::string& installDir, const std::vector<std::string>& tree,
                     const std::vector<std::string>& group) {
  Check(FolderTree(installDir) == tree, "the installation's files and folders are all there");
  Check(FolderTree(GroupDir()) == group, "its shortcuts are all there");
  Check(MachineKeyExists(kProductKey) && MachineKeyExists(kUninstallKey),
        "the product key and the uninstall entry are there");
}

void ExpectKeysGone() {
  Check(!MachineKeyExists(kProductKey), "HKLM\\Software\\LIRK is gone");
  Check(!MachineKeyExists(kUninstallKey), "the uninstall entry is gone");
}

}  // namespace

// A newer version installed: the message, the window closes, nothing deleted. The same version:
// the question, and No closes the window, nothing deleted.
void EarlierKept(Scenario& s) {
  const std::string installDir = s.Folder("target") + "\\ЛИРК 3.0";
  InstallStandard(s, installDir);
  const std::vector<std::string> tree = FolderTree(installDir);
  const std::vector<std::string> group = FolderTree(GroupDir());

  SetInstalledModification(30002);
  {
    // The message stands in the middle of the screen, as the start-up messages do, wherever the
    // window has been moved.
    Wizard w = StartAgain(s);
    w.MoveTo({0, 0});
    LeaveTermsPage(w);
    const RECT box = w.WaitForMessage().Frame;
    const POINT middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    const POINT screen{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
    Check(std::abs(middle.x - screen.x) <= 1 && std::abs(middle.y - screen.y) <= 1,
          "the newer-version message is centred on the screen (its middle at " +
              std::to_string(middle.x) + ", " + std::to_string(middle.y) + "; the screen's at " +
              std::to_string(screen.x) + ", " + std::to_string(screen.y) + ")");
    w.ExpectMessage(kTitle, kNewerMessage, MessageIcon::None, MessageButtons::Ok, IDOK);
    w.ExpectExit(SetupExitCode::NewerVersionInstalled);
  }
  ExpectUntouched(installDir, tree, group);

  SetInstalledModification(30001);  // equal is not newer
  {
    Wizard w = StartAgain(s);
    LeaveTermsPage(w);
    w.ExpectMessage(kRemoveCaption, kRemoveQuestion, MessageIcon::Question,
                    MessageButtons::YesNo, IDNO);
    w.ExpectExit(SetupExitCode::EarlierKept);
  }
  ExpectUntouched(installDir, tree, group);
}

// An older version (-1 counts as older): Yes removes it. What the log lists goes, with the
// shortcuts, the program folder and the empty folders; "Bin" stays, and so does the user's own
// file and its folder. The path field holds the earlier folder, on page 1. The wizard, started
// with /LOG, logs the removal as the unattended run does: the earlier installation found, the
// answer, and each registry key it deleted.
void EarlierRemoved(Scenario& s) {
  const std::string installDir = s.Folder("target") + "\\ЛИРК 3.0";
  InstallStandard(s, installDir);
  WriteTextFile(installDir + "\\Doc\\мои заметки.txt", "заметки пользователя\r\n");
  SetInstalledModification(-1);

  const std::string log = s.Folder("logs") + "\\setup.log";
  const std::string second = s.Distribution("standard", "second");
  Wizard w(second + "\\setup.exe", second, s.PictureStore(), "/LOG=\"" + log + "\"");
  LeaveTermsPage(w);
  w.ExpectMessage(kRemoveCaption, kRemoveQuestion, MessageIcon::Question, MessageButtons::YesNo,
                  IDYES);
  w.ExpectPage(1);
  w.ExpectText(ControlId::Edit_Path, installDir);
  const std::vector<std::string> left = {"Bin\\", "Doc\\", "Doc\\мои заметки.txt"};
  const std::vector<std::string> seen = FolderTree(installDir);
  Check(seen == left, "the installation folder keeps Bin and the user's file alone");
  Check(!Exists(GroupDir()), "the program folder and its shortcuts are gone");
  ExpectKeysGone();
  // Nothing is left to find: Back and Next again go straight on.
  w.Click(ControlId::SpdBtn_Prev);
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(1);
  w.CloseWindow();
  w.ExpectExit(SetupExitCode::Cancelled);

  const std::vector<std::string> lines = ReadLog(log);
  const std::string keyDeleted = "registry key deleted HKEY_LOCAL_MACHINE\\";
  for (const std::string& expected :
       {"earlier installation found in " + installDir,
        std::string("the earlier installation is removed"), keyDeleted + kProductKey,
        keyDeleted + kUninstallKey})
    Check(std::find(lines.begin(), lines.end(), expected) != lines.end(),
          "the log has the line " + Quote(expected));
}

// The log lies where users can write: entries that leave the installation folder are skipped,
// and an installation folder of a drive root deletes no entry at all.
void EarlierLogUntrusted(Scenario& s) {
  const std::string installDir = s.Folder("target") + "\\ЛИРК 3.0";
  const std::string outside = s.Folder("target") + "\\чужой.txt";
  const std::string atRoot = "C:\\lirk-e2e-root\\Bin\\LIRK.exe";
  struct Case {
    const char* name;
    std::string firstLine;  // L1 as the tampered log has it
    std::vector<std::string> entries;
    std::string sentinel;
  };
  const Case cases[] = {
      {"entries leaving the folder", installDir, {"..\\чужой.txt", outside, "Bin\\..\\..\\чужой.txt"},
       outside},
      {"a drive root as the folder", "C:\\", {"lirk-e2e-root\\Bin\\LIRK.exe"}, atRoot},
  };
  for (const Case& c : cases) {
    Report(std::string("case: ") + c.name);
    InstallStandard(s, installDir);
    MakeFolder(platform::ExtractFilePath(c.sentinel));
    WriteTextFile(c.sentinel, "не трогать\r\n");
    std::string log = c.firstLine + "\r\n" + GroupDir() + "\r\n";
    for (const std::string& entry : c.entries) log += entry + "\r\n";
    WriteTextFile(installDir + "\\Bin\\UnInstal.dat", UninstallLogBytes(log));
    SetInstalledModification(30000);

    Wizard w = StartAgain(s);
    LeaveTermsPage(w);
    w.ExpectMessage(kRemoveCaption, kRemoveQuestion, MessageIcon::Question,
                    MessageButtons::YesNo, IDYES);
    w.ExpectPage(1);
    Check(Exists(c.sentinel), "the file outside the installation stays: " + c.sentinel);
    Check(!Exists(installDir + "\\Bin\\UnInstal.dat"), "the log itself is gone");
    ExpectKeysGone();
    w.CloseWindow();
    w.ExpectExit(SetupExitCode::Cancelled);
    RemoveFile(c.sentinel);
  }
}

// The earlier installation's "bin" folder is gone: Yes ends in the I/O error, shown after the
// keys were deleted; the wizard stays on page 0, and the next Next goes on to page 1.
void EarlierMissingBin(Scenario& s) {
  const std::string installDir = s.Folder("target") + "\\ЛИРК 3.0";
  InstallStandard(s, installDir);
  if (!MoveFileW(platform::Wide(installDir + "\\Bin").c_str(),
                 platform::Wide(installDir + "\\Bin.moved").c_str()))
    throw ScenarioFailure("cannot move the Bin folder away");
  SetInstalledModification(30000);

  Wizard w = StartAgain(s);
  LeaveTermsPage(w);
  w.ExpectMessage(kRemoveCaption, kRemoveQuestion, MessageIcon::Question, MessageButtons::YesNo,
                  IDYES);
  ExpectError(w, "File not found");
  w.ExpectPage(0);
  w.ExpectText(ControlId::Edit_Path, installDir);
  ExpectKeysGone();
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(1);
  w.CloseWindow();
  w.ExpectExit(SetupExitCode::Cancelled);
}

}  // namespace e2e
