#include "UninstallerScenarios.h"

#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "Fixtures.h"
#include "HardwareInput.h"
#include "InstallScenarios.h"
#include "MessageSeen.h"
#include "Report.h"

namespace e2e {

namespace {

constexpr char kCaption[] = "Удаление ЛИРК 3.0";
constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LIRK";
constexpr char kProductKey[] = "Software\\LIRK";
constexpr DWORD kBoxTimeoutMs = 30000;
constexpr DWORD kEndTimeoutMs = 60000;

// What the user adds to the installation: a file in its Doc folder and a folder of their own.
const std::vector<std::string> kUserFiles = {"Doc\\мои заметки.txt", "Мои модели\\модель.lrk"};

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool MachineKeyExists(const std::string& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
    return false;
  RegCloseKey(opened);
  return true;
}

std::string Describe(const MessageSeen& seen) {
  return Quote(seen.Caption) + ": " + Quote(seen.Text) + " with " + ToString(seen.Icon) +
         " and " + ToString(seen.Buttons);
}

std::string ClassName(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// A message box of the uninstaller (of whichever of its processes), or none.
HWND FindUninstallerBox() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        char caption[64] = {};
        GetWindowTextA(window, caption, sizeof caption);
        if (IsWindowVisible(window) && ClassName(window) == "#32770" &&
            std::string(caption) == kCaption) {
          *reinterpret_cast<HWND*>(data) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// A process the scenario started or found, waited for with a bound.
class Process {
 public:
  explicit Process(HANDLE handle) : handle_(handle) {}
  ~Process() {
    if (handle_) CloseHandle(handle_);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool Ended() const { return WaitForSingleObject(handle_, 0) == WAIT_OBJECT_0; }
  // Waits until it ends and returns its exit code. A message box of the uninstaller that
  // comes up meanwhile fails the scenario when `noBox` is set.
  DWORD WaitForEnd(const std::string& what, bool noBox) const {
    const ULONGLONG deadline = GetTickCount64() + kEndTimeoutMs;
    while (WaitForSingleObject(handle_, 20) == WAIT_TIMEOUT) {
      if (noBox && FindUninstallerBox())
        throw ScenarioFailure(what + ": a message box came up: " +
                              Describe(ReadMessageBox(FindUninstallerBox())));
      if (GetTickCount64() > deadline) throw ScenarioFailure(what + " did not end");
    }
    DWORD code = 1;
    GetExitCodeProcess(handle_, &code);
    return code;
  }

 private:
  HANDLE handle_;
};

// Runs `command` as the system's list of programs does: the command line as it stands.
DWORD Run(const std::string& command, std::optional<Process>& process) {
  std::string line = command;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &info))
    throw ScenarioFailure("cannot run " + command + " (error " + std::to_string(GetLastError()) +
                          ")");
  CloseHandle(info.hThread);
  process.emplace(info.hProcess);
  Report("  ran " + command);
  return info.dwProcessId;
}

// The process that `parent` started (the uninstaller's copy): the system keeps a process's
// parent id after the parent has ended.
HANDLE ChildOf(DWORD parent) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) throw ScenarioFailure("cannot list the processes");
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  HANDLE child = nullptr;
  for (BOOL more = Process32First(snapshot, &entry); more && !child;
       more = Process32Next(snapshot, &entry))
    if (entry.th32ParentProcessID == parent)
      child = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                          entry.th32ProcessID);
  CloseHandle(snapshot);
  return child;
}

// The copy that the original uninstaller `id` starts, looked for from before the original ends
// (a copy that had ended as well would be listed no more).
HANDLE CopyStartedBy(DWORD id, const Process& original) {
  const ULONGLONG deadline = GetTickCount64() + kEndTimeoutMs;
  while (true) {
    const bool ended = original.Ended();
    if (const HANDLE child = ChildOf(id)) return child;
    if (ended) throw ScenarioFailure("UnInstal.exe ended without starting a copy of itself");
    if (GetTickCount64() > deadline)
      throw ScenarioFailure("UnInstal.exe started no copy of itself");
    Sleep(5);
  }
}

// The uninstaller's message box that comes up next, checked, pictured and answered with a
// click on `answer`, as a person gives it.
void AnswerBox(Scenario& s, const MessageSeen& expected, int answer, const std::string& what) {
  const ULONGLONG deadline = GetTickCount64() + kBoxTimeoutMs;
  HWND box;
  while (!(box = FindUninstallerBox())) {
    if (GetTickCount64() > deadline) throw ScenarioFailure(what + ": no message box came up");
    Sleep(20);
  }
  const MessageSeen seen = ReadMessageBox(box);
  const bool same = seen.Caption == expected.Caption && seen.Text == expected.Text &&
                    seen.Icon == expected.Icon && seen.Buttons == expected.Buttons;
  Check(same, what + ": message box " + Describe(expected) +
                  (same ? "" : ", seen " + Describe(seen)));
  s.PictureStore().Save(box, what);
  const HWND button = GetDlgItem(box, answer);
  if (!button) throw ScenarioFailure(what + ": the box has no button " + std::to_string(answer));
  RECT rect;
  GetWindowRect(button, &rect);
  const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  if (WindowFromPoint(centre) != button)
    throw ScenarioFailure(what + ": another window is over the button");
  {
    HardwareInput input(GetWindowThreadProcessId(box, nullptr), [box] { return !IsWindow(box); });
    input.Click(centre);
  }
  char label[64] = {};
  GetWindowTextA(button, label, sizeof label);
  Report("  clicked " + Quote(label));
  while (IsWindow(box) && IsWindowVisible(box)) {
    if (GetTickCount64() > deadline) throw ScenarioFailure(what + ": the box did not close");
    Sleep(10);
  }
}

void AddUserFiles(const std::string& installDir) {
  for (const std::string& file : kUserFiles) {
    MakeFolder(installDir + "\\" + file.substr(0, file.rfind('\\')));
    WriteTextFile(installDir + "\\" + file, "файл пользователя\r\n");
  }
}

// The copy in the temporary folder that the original `original` started is marked for deletion
// when Windows starts next.
void ExpectCopyMarkedForDeletion(DWORD original) {
  const std::string name = "\\LirkUnInstal-" + std::to_string(original) + "-";
  std::vector<char> value(64 * 1024);
  DWORD size = static_cast<DWORD>(value.size());
  const LONG read = RegGetValueA(HKEY_LOCAL_MACHINE,
                                 "SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                                 "PendingFileRenameOperations", RRF_RT_REG_MULTI_SZ, nullptr,
                                 value.data(), &size);
  // Pairs of names: the file, then what it becomes (empty: deleted). An empty name is one zero
  // byte, so the list is read by its size.
  std::vector<std::string> names;
  if (read == ERROR_SUCCESS)
    for (const char* at = value.data(); at < value.data() + size; at += names.back().size() + 1)
      names.emplace_back(at, strnlen(at, value.data() + size - at));
  bool marked = false;
  std::string listed;
  for (std::size_t i = 0; i + 1 < names.size(); i += 2) {
    listed += "\n    " + AnsiToUtf8(names[i]) + " -> " + AnsiToUtf8(names[i + 1]);
    if (names[i].find(name) != std::string::npos && names[i].ends_with(".exe") &&
        names[i + 1].empty())
      marked = true;
  }
  Check(marked, "the uninstaller's copy (" + name.substr(1) +
                    "N.exe) is deleted at the next start" +
                    (marked ? "" : "; PendingFileRenameOperations:" + listed));
}

// What the removal leaves of the demo installed as `d` with the user's files added.
void ExpectRemoved(const DemoInstallation& d) {
  Check(!Exists(d.InstallDir + "\\Bin\\UnInstal.exe"), "Bin\\UnInstal.exe is gone");
  std::vector<std::string> expected = {"Doc\\", "Мои модели\\"};
  expected.insert(expected.end(), kUserFiles.begin(), kUserFiles.end());
  std::sort(expected.begin(), expected.end());
  const std::vector<std::string> tree = FolderTree(d.InstallDir);
  std::string seen;
  for (const std::string& item : tree) seen += "\n    " + AnsiToUtf8(item);
  Check(tree == expected,
        "the installation folder holds only the user's files and their folders" +
            (tree == expected ? "" : "; seen:" + seen));
  Check(!Exists(d.GroupDir), "the program folder with the shortcuts is gone: " + d.GroupDir);
  Check(!MachineKeyExists(kProductKey), std::string("HKLM\\") + kProductKey + " is gone");
  Check(!MachineKeyExists(kUninstallKey), std::string("HKLM\\") + kUninstallKey + " is gone");
}

}  // namespace

void UninstallDemo(Scenario& s) {
  const DemoInstallation d = InstallDemoAndCheck(s);
  AddUserFiles(d.InstallDir);
  const std::string command = MachineString(kUninstallKey, "UninstallString");
  const MessageSeen question{kCaption, "Удалить ЛИРК 3.0 со всеми его компонентами?",
                             MessageIcon::Question, MessageButtons::YesNo};

  // No: the program ends, nothing is removed and no copy is started.
  {
    std::optional<Process> original;
    const DWORD id = Run(command, original);
    AnswerBox(s, question, IDNO, "question");
    Check(original->WaitForEnd("UnInstal.exe", true) == 0, "UnInstal.exe ended with exit code 0");
    const HANDLE child = ChildOf(id);
    if (child) CloseHandle(child);
    Check(!child, "no copy was started");
    Check(Exists(d.InstallDir + "\\Bin\\UnInstal.exe") &&
              Exists(d.InstallDir + "\\Bin\\UnInstal.dat") && MachineKeyExists(kUninstallKey) &&
              Exists(d.GroupDir),
          "the installation is still there");
  }

  // Yes: the copy removes the installation and says so.
  std::optional<Process> original;
  const DWORD id = Run(command, original);
  AnswerBox(s, question, IDYES, "question");
  const Process copy(CopyStartedBy(id, *original));
  Check(original->WaitForEnd("UnInstal.exe", false) == 0, "UnInstal.exe ended with exit code 0");
  AnswerBox(s, {kCaption, "ЛИРК 3.0 удалён.", MessageIcon::Information, MessageButtons::Ok}, IDOK,
            "removed");
  Check(copy.WaitForEnd("the copy", true) == 0, "the copy ended with exit code 0");
  ExpectRemoved(d);
  ExpectCopyMarkedForDeletion(id);
}

void UninstallDemoSilently(Scenario& s) {
  const DemoInstallation d = InstallDemoAndCheck(s);
  AddUserFiles(d.InstallDir);
  const std::string command = MachineString(kUninstallKey, "QuietUninstallString");
  Check(command == MachineString(kUninstallKey, "UninstallString") + " /S",
        "QuietUninstallString is UninstallString with /S");
  std::optional<Process> original;
  const DWORD id = Run(command, original);
  const Process copy(CopyStartedBy(id, *original));
  Check(original->WaitForEnd("UnInstal.exe", true) == 0, "UnInstal.exe ended with exit code 0");
  Check(copy.WaitForEnd("the copy", true) == 0, "the copy ended with exit code 0, showing nothing");
  ExpectRemoved(d);
  ExpectCopyMarkedForDeletion(id);
}

// Without its log the files cannot be told: they stay, the keys go all the same (an entry whose
// uninstaller can never succeed would stay in the list of programs for good), and the failure
// is the copy's exit code with /S, an error message without it.
void UninstallWithoutLog(Scenario& s) {
  const DemoInstallation d = InstallDemoAndCheck(s);
  RemoveFile(d.InstallDir + "\\Bin\\UnInstal.dat");
  const std::string uninstaller = d.InstallDir + "\\Bin\\UnInstal.exe";
  {
    std::optional<Process> original;
    const DWORD id = Run(MachineString(kUninstallKey, "QuietUninstallString"), original);
    const Process copy(CopyStartedBy(id, *original));
    Check(original->WaitForEnd("UnInstal.exe", true) == 0, "UnInstal.exe ended with exit code 0");
    Check(copy.WaitForEnd("the copy", true) == 1,
          "the copy ended with exit code 1, showing nothing");
    Check(Exists(uninstaller) && Exists(d.InstallDir + "\\Bin\\LIRK.exe") && Exists(d.GroupDir),
          "the installed files and the shortcuts stay");
    Check(!MachineKeyExists(kProductKey) && !MachineKeyExists(kUninstallKey),
          "the product key and the uninstall entry are gone");
  }
  std::optional<Process> original;
  const DWORD id = Run(Quote(uninstaller), original);
  AnswerBox(s,
            {kCaption, "Удалить ЛИРК 3.0 со всеми его компонентами?", MessageIcon::Question,
             MessageButtons::YesNo},
            IDYES, "question");
  const Process copy(CopyStartedBy(id, *original));
  AnswerBox(s, {kCaption, "File not found", MessageIcon::Error, MessageButtons::Ok}, IDOK, "error");
  Check(copy.WaitForEnd("the copy", true) == 1, "the copy ended with exit code 1");
  Check(Exists(uninstaller), "Bin\\UnInstal.exe stays");
}

}  // namespace e2e
