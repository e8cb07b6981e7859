#include "UninstallerScenarios.h"

#include <tlhelp32.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "Fixtures.h"
#include "HardwareInput.h"
#include "InstallScenarios.h"
#include "LogFile.h"
#include "MessageSeen.h"
#include "Report.h"
#include "StartProcess.h"
#include "WindowList.h"
#include "platform/Utf16.h"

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
  return GetFileAttributesW(platform::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool MachineKeyExists(const std::string& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, platform::Wide(key).c_str(), 0, KEY_READ, &opened) !=
      ERROR_SUCCESS)
    return false;
  RegCloseKey(opened);
  return true;
}

std::string Describe(const MessageSeen& seen) {
  return Quote(seen.Caption) + ": " + Quote(seen.Text) + " with " + ToString(seen.Icon) +
         " and " + ToString(seen.Buttons);
}

// A message box of the uninstaller (of whichever of its processes), or none.
HWND FindUninstallerBox() {
  for (const HWND window : TopLevelWindows()) {
    if (IsWindowVisible(window) && ClassName(window) == "#32770" && WindowText(window) == kCaption)
      return window;
  }
  return nullptr;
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
  // The full name of the file it runs from. (Wine tells it only once the new process has come
  // up, a moment after it is listed.)
  std::string Image() const {
    const ULONGLONG deadline = GetTickCount64() + kEndTimeoutMs;
    while (true) {
      wchar_t name[32768];
      DWORD size = static_cast<DWORD>(std::size(name));
      if (QueryFullProcessImageNameW(handle_, 0, name, &size))
        return platform::Narrow(std::wstring_view(name, size));
      if (GetTickCount64() > deadline)
        throw ScenarioFailure("cannot tell the file a process runs from: error " +
                              std::to_string(GetLastError()));
      Sleep(5);
    }
  }
  // Ends it at once, as a person ends it in the task manager.
  void Kill() const { TerminateProcess(handle_, 99); }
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
  const PROCESS_INFORMATION info = StartProcess(command, "", command, 0, "");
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
      child = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE,
                          FALSE, entry.th32ProcessID);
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
  Report("  clicked " + Quote(WindowText(button)));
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

// Whether `name` is a copy of the uninstaller in a folder of its own in the temporary folder:
// "LIRK-" and 32 hexadecimal digits of the system's random numbers, then "UnInstal.exe".
bool IsCopyName(const std::string& name) {
  const std::string file = "\\UnInstal.exe";
  if (!name.ends_with(file)) return false;
  const std::string folder = name.substr(0, name.size() - file.size());
  const std::string folderName = folder.substr(folder.rfind('\\') + 1);
  return folderName.size() == 5 + 32 && folderName.starts_with("LIRK-") &&
         folderName.find_first_not_of("0123456789abcdef", 5) == std::string::npos;
}

// Windows' list of files to rename or delete when it starts next (PendingFileRenameOperations),
// as pairs of names: the file, then what it becomes (empty: deleted). Wine carries it out and
// empties it when its server starts again, so it is read within the scenario's one session.
using RestartList = std::vector<std::pair<std::string, std::string>>;
RestartList ReadRestartList() {
  std::vector<wchar_t> value(64 * 1024);
  DWORD size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  const LONG read = RegGetValueW(
      HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager",
      L"PendingFileRenameOperations", RRF_RT_REG_MULTI_SZ, nullptr, value.data(), &size);
  if (read == ERROR_FILE_NOT_FOUND) return {};
  if (read != ERROR_SUCCESS)
    throw ScenarioFailure("cannot read PendingFileRenameOperations: " + std::to_string(read));
  // An empty name is one zero character, so the list is read by its size.
  std::vector<std::string> names;
  const wchar_t* const end = value.data() + size / sizeof(wchar_t);
  for (const wchar_t* at = value.data(); at < end;) {
    const std::size_t length = wcsnlen(at, static_cast<std::size_t>(end - at));
    names.push_back(platform::Narrow(std::wstring_view(at, length)));
    at += length + 1;
  }
  // The value ends with an empty string of its own.
  while (!names.empty() && names.back().empty() && names.size() % 2 == 1) names.pop_back();
  RestartList list;
  for (std::size_t i = 0; i + 1 < names.size(); i += 2) list.emplace_back(names[i], names[i + 1]);
  return list;
}

std::string Listed(const RestartList& list) {
  std::string text;
  for (const auto& [file, becomes] : list)
    text += "\n    " + file + " -> " + (becomes.empty() ? "(deleted)" : becomes);
  return text.empty() ? " (none)" : text;
}

// The removal left Windows nothing to do at its next start: the list as it was before.
void ExpectNoRestartLeft(const RestartList& before) {
  const RestartList after = ReadRestartList();
  Check(after == before,
        "PendingFileRenameOperations is as before the removal" +
            (after == before ? "" : ":" + Listed(before) + "\n  now:" + Listed(after)));
}

// The copy that ran from `copy` left its folder, with the copy, for the next run to remove.
void ExpectCopyFolderLeft(const std::string& copy) {
  Check(IsCopyName(copy),
        "the copy ran as LIRK-<32 random hexadecimal digits>\\UnInstal.exe in "
        "the temporary folder: " +
            copy);
  const std::string folder = copy.substr(0, copy.rfind('\\'));
  const std::vector<std::string> tree = FolderTree(folder);
  Check(tree == std::vector<std::string>{"UnInstal.exe"},
        "its folder is left holding the copy alone, for the next run: " + folder);
}

// What the removal leaves of the demo installed as `d` with the user's files added.
void ExpectRemoved(const DemoInstallation& d) {
  Check(!Exists(d.InstallDir + "\\Bin\\UnInstal.exe"), "Bin\\UnInstal.exe is gone");
  std::vector<std::string> expected = {"Doc\\", "Мои модели\\"};
  expected.insert(expected.end(), kUserFiles.begin(), kUserFiles.end());
  std::sort(expected.begin(), expected.end());
  const std::vector<std::string> tree = FolderTree(d.InstallDir);
  std::string seen;
  for (const std::string& item : tree) seen += "\n    " + item;
  Check(tree == expected,
        "the installation folder holds only the user's files and their folders" +
            (tree == expected ? "" : "; seen:" + seen));
  Check(!Exists(d.GroupDir), "the program folder with the shortcuts is gone: " + d.GroupDir);
  Check(!MachineKeyExists(kProductKey), std::string("HKLM\\") + kProductKey + " is gone");
  Check(!MachineKeyExists(kUninstallKey), std::string("HKLM\\") + kUninstallKey + " is gone");
}

constexpr char kQuestionText[] = "Удалить ЛИРК 3.0 со всеми его компонентами?";

// `text` with its letters in lower case, as the system has them (Cyrillic too).
std::string LowerCase(const std::string& text) {
  std::wstring wide = platform::Wide(text);
  CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
  return platform::Narrow(wide);
}

// The log with its first line (the installation folder) replaced by `installDir`.
void RewriteLogInstallFolder(const std::string& log, const std::string& installDir) {
  const std::string text = UninstallLogText(ReadWholeFile(log));
  WriteTextFile(log, UninstallLogBytes(installDir + text.substr(text.find("\r\n"))));
}

// Everything an installation is known by: its files, its shortcuts and its keys.
std::string InstallationState(const DemoInstallation& d) {
  std::string state;
  for (const std::string& item : FolderTree(d.InstallDir)) state += item + "\n";
  for (const std::string& item : FolderTree(d.GroupDir)) state += "group " + item + "\n";
  state += MachineKeyExists(kProductKey) ? "product key\n" : "";
  state += MachineKeyExists(kUninstallKey) ? "uninstall entry\n" : "";
  return state;
}

}  // namespace

DWORD UninstallQuietly(const std::string& command) {
  std::optional<Process> original;
  const DWORD id = Run(command, original);
  const Process copy(CopyStartedBy(id, *original));
  const DWORD code = original->WaitForEnd("UnInstal.exe", true);
  Check(copy.WaitForEnd("the copy", true) == code,
        "UnInstal.exe ended with its copy's exit code " + std::to_string(code));
  return code;
}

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
    Check(original->WaitForEnd("UnInstal.exe", true) == 2, "UnInstal.exe ended with exit code 2");
    const HANDLE child = ChildOf(id);
    if (child) CloseHandle(child);
    Check(!child, "no copy was started");
    Check(Exists(d.InstallDir + "\\Bin\\UnInstal.exe") &&
              Exists(d.InstallDir + "\\Bin\\UnInstal.dat") && MachineKeyExists(kUninstallKey) &&
              Exists(d.GroupDir),
          "the installation is still there");
  }

  // Yes: the copy removes the installation and says so; the program started ends after that,
  // with the copy's exit code.
  const RestartList before = ReadRestartList();
  std::optional<Process> original;
  const DWORD id = Run(command, original);
  AnswerBox(s, question, IDYES, "question");
  const Process copy(CopyStartedBy(id, *original));
  const std::string copyFile = copy.Image();
  AnswerBox(s, {kCaption, "ЛИРК 3.0 удалён.", MessageIcon::Information, MessageButtons::Ok}, IDOK,
            "removed");
  Check(original->WaitForEnd("UnInstal.exe", true) == 0, "UnInstal.exe ended with exit code 0");
  Check(copy.WaitForEnd("the copy", true) == 0, "the copy ended with exit code 0");
  ExpectRemoved(d);
  ExpectNoRestartLeft(before);
  ExpectCopyFolderLeft(copyFile);
}

void UninstallDemoSilently(Scenario& s) {
  const DemoInstallation d = InstallDemoAndCheck(s);
  AddUserFiles(d.InstallDir);
  const std::string command = MachineString(kUninstallKey, "QuietUninstallString");
  Check(command == MachineString(kUninstallKey, "UninstallString") + " /S",
        "QuietUninstallString is UninstallString with /S");
  // As a deployment tool does: run the command, wait for it, read its exit code, and find the
  // uninstall entry gone.
  const RestartList before = ReadRestartList();
  std::optional<Process> original;
  const DWORD id = Run(command, original);
  const Process copy(CopyStartedBy(id, *original));
  const std::string copyFile = copy.Image();
  Check(original->WaitForEnd("UnInstal.exe", true) == 0, "UnInstal.exe ended with exit code 0");
  // The copy reports only once the uninstaller's own file is out of the installation, with Bin.
  // It then ends on its own: until it has, it may still hold the installation folder, trying to
  // remove it, and a listing of the folder may be refused meanwhile.
  Report("  when UnInstal.exe has ended:");
  Check(!Exists(d.InstallDir + "\\Bin\\UnInstal.exe"), "Bin\\UnInstal.exe is gone");
  Check(!Exists(d.InstallDir + "\\Bin"), "Bin is gone");
  Check(copy.WaitForEnd("the copy", true) == 0, "the copy ended with exit code 0, showing nothing");
  ExpectRemoved(d);
  ExpectNoRestartLeft(before);
  ExpectCopyFolderLeft(copyFile);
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
    Check(original->WaitForEnd("UnInstal.exe", true) == 1,
          "UnInstal.exe ended with the copy's exit code 1, showing nothing");
    Check(copy.WaitForEnd("the copy", true) == 1, "the copy ended with exit code 1");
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
  Check(original->WaitForEnd("UnInstal.exe", true) == 1, "UnInstal.exe ended with exit code 1");
  Check(copy.WaitForEnd("the copy", true) == 1, "the copy ended with exit code 1");
  Check(Exists(uninstaller), "Bin\\UnInstal.exe stays");
}


// A log that names another installation folder deletes nothing: the files, the log, the
// shortcuts and the keys stay for another try, and the uninstaller says why and fails. A log
// that names its own folder in another spelling (letter case of Cyrillic names, `/`, doubled
// separators) removes the installation.
void UninstallRefusedLog(Scenario& s) {
  const DemoInstallation d = InstallDemoAndCheck(s);
  const std::string log = d.InstallDir + "\\Bin\\UnInstal.dat";
  const std::string other = d.InstallDir + " (другая)";
  RewriteLogInstallFolder(log, other);
  const std::string before = InstallationState(d);
  Check(UninstallQuietly(MachineString(kUninstallKey, "QuietUninstallString")) == 1,
        "a log naming another folder: exit code 1");
  Check(InstallationState(d) == before, "nothing was deleted: files, log, shortcuts and keys stay");

  std::optional<Process> original;
  Run(MachineString(kUninstallKey, "UninstallString"), original);
  AnswerBox(s, {kCaption, kQuestionText, MessageIcon::Question, MessageButtons::YesNo}, IDYES,
            "question");
  AnswerBox(s,
            {kCaption,
             "Журнал удаления в папке «" + d.InstallDir + "\\Bin» называет папкой установки «" +
                 other + "», а не папку, в которой он лежит. Ничего не удалено.",
             MessageIcon::Error, MessageButtons::Ok},
            IDOK, "refused");
  Check(original->WaitForEnd("UnInstal.exe", true) == 1, "UnInstal.exe ended with exit code 1");
  Check(InstallationState(d) == before, "nothing was deleted the second time either");

  // "C:\Program Files\ЛИРК 3.0" as "c:/program files//лирк 3.0".
  std::string respelt = LowerCase(d.InstallDir);
  for (char& c : respelt)
    if (c == '\\') c = '/';
  respelt.insert(respelt.rfind('/'), "/");
  RewriteLogInstallFolder(log, respelt);
  Check(UninstallQuietly(MachineString(kUninstallKey, "QuietUninstallString")) == 0,
        "the log naming its folder as " + Quote(respelt) + ": exit code 0");
  Check(!Exists(d.InstallDir), "the installation folder is gone");
  Check(!Exists(d.GroupDir) && !MachineKeyExists(kProductKey) && !MachineKeyExists(kUninstallKey),
        "the shortcuts and the keys are gone");
}

// A leftover uninstaller of an earlier copy in another folder removes its own copy and leaves
// the keys of the installation that the registry names.
void UninstallOtherFolder(Scenario& s) {
  const DemoInstallation d = InstallDemoAndCheck(s);
  const std::string leftover = d.InstallDir + " старая";
  MakeFolder(leftover + "\\Bin");
  CopyFileW(platform::Wide(d.InstallDir + "\\Bin\\UnInstal.exe").c_str(),
            platform::Wide(leftover + "\\Bin\\UnInstal.exe").c_str(), FALSE);
  WriteTextFile(leftover + "\\Bin\\old.txt", "старый файл\r\n");
  WriteTextFile(leftover + "\\Bin\\UnInstal.dat",
                UninstallLogBytes(leftover + "\r\n" + d.GroupDir + " старая\r\n" +
                                  "\\Bin\\UnInstal.exe\r\n\\Bin\\old.txt\r\n"));
  const std::string before = InstallationState(d);
  Check(UninstallQuietly(Quote(leftover + "\\Bin\\UnInstal.exe") + " /S") == 0,
        "the leftover uninstaller: exit code 0");
  Check(!Exists(leftover), "the leftover installation is gone");
  Check(InstallationState(d) == before,
        "the installation the registry names keeps its files, shortcuts, product key and entry");
}

// A file that cannot be deleted (held open by a running program) stays; the rest goes, and the
// uninstaller names what stayed and fails.
void UninstallFileInUse(Scenario& s) {
  const DemoInstallation d = InstallDemoAndCheck(s);
  const std::string program = d.InstallDir + "\\Bin\\LIRK.exe";
  const HANDLE running = CreateFileW(platform::Wide(program).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  if (running == INVALID_HANDLE_VALUE) throw ScenarioFailure("cannot open " + program);
  std::optional<Process> original;
  const DWORD id = Run(MachineString(kUninstallKey, "UninstallString"), original);
  AnswerBox(s, {kCaption, kQuestionText, MessageIcon::Question, MessageButtons::YesNo}, IDYES,
            "question");
  const Process copy(CopyStartedBy(id, *original));
  AnswerBox(s,
            {kCaption,
             "ЛИРК 3.0 удалён не полностью: не удалось удалить файлов — 1.\r\n" + program,
             MessageIcon::Warning, MessageButtons::Ok},
            IDOK, "left");
  const DWORD code = original->WaitForEnd("UnInstal.exe", true);
  Check(copy.WaitForEnd("the copy", true) == code, "the copy ended with the same exit code");
  CloseHandle(running);
  Check(code == 5, "UnInstal.exe ended with exit code 5");
  const std::vector<std::string> tree = FolderTree(d.InstallDir);
  Check(tree == std::vector<std::string>{"Bin\\", "Bin\\LIRK.exe"},
        "only the file in use stays, in its Bin folder");
  Check(!Exists(d.GroupDir) && !MachineKeyExists(kProductKey) && !MachineKeyExists(kUninstallKey),
        "the shortcuts and the keys are gone");
}

namespace {

// The lines of the log that name the files of `files` as removed.
std::vector<std::string> RemovedOf(const std::vector<std::string>& log,
                                   const std::vector<std::string>& files) {
  std::vector<std::string> removed;
  for (const std::string& line : log)
    if (line.starts_with("removed: ") &&
        std::find(files.begin(), files.end(), line.substr(9)) != files.end())
      removed.push_back(line.substr(9));
  return removed;
}

// The bytes of `file` as they stand, while another process writes it.
std::string ReadSharedFile(const std::string& file) {
  const HANDLE h = CreateFileW(platform::Wide(file).c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char block[64 * 1024];
  DWORD got = 0;
  while (ReadFile(h, block, sizeof block, &got, nullptr) && got > 0) bytes.append(block, got);
  CloseHandle(h);
  return bytes;
}

// How many files the killed copy's installation gets besides the demo's: enough that their
// removal lasts far longer than the scenario takes to see the first of them logged.
constexpr int kManyFiles = 3000;

}  // namespace

void UninstallReadOnlyUninstaller(Scenario& s) {
  const DemoInstallation d = InstallDemoAndCheck(s);
  const std::string uninstaller = d.InstallDir + "\\Bin\\UnInstal.exe";
  if (!SetFileAttributesW(platform::Wide(uninstaller).c_str(), FILE_ATTRIBUTE_READONLY))
    throw ScenarioFailure("cannot make " + uninstaller + " read-only");
  const std::string log = s.Folder("logs") + "\\uninstall.log";
  const DWORD code = UninstallQuietly(MachineString(kUninstallKey, "QuietUninstallString") +
                                      " \"/LOG=" + log + "\"");
  Check(code == 5, "UnInstal.exe ended with exit code 5 (seen " + std::to_string(code) + ")");
  const std::vector<std::string> tree = FolderTree(d.InstallDir);
  Check(tree == std::vector<std::string>{"Bin\\", "Bin\\UnInstal.exe"},
        "only the read-only uninstaller stays, in its Bin folder");
  Check(!Exists(d.GroupDir) && !MachineKeyExists(kProductKey) && !MachineKeyExists(kUninstallKey),
        "the shortcuts and the keys are gone");
  const std::vector<std::string> lines = ReadLog(log);
  Check(std::find(lines.begin(), lines.end(), "left in place: " + uninstaller) != lines.end(),
        "the log says the uninstaller was left in place");
  const std::vector<std::string> outcome = {
      "ЛИРК 3.0 удалён не полностью: не удалось удалить файлов — 1.", uninstaller,
      "result: exit code 5"};
  Check(lines.size() >= 3 && std::equal(outcome.begin(), outcome.end(), lines.end() - 3),
        "the log ends with the partial removal naming the uninstaller and exit code 5");
  SetFileAttributesW(platform::Wide(uninstaller).c_str(), FILE_ATTRIBUTE_NORMAL);
}

void UninstallCopyKilled(Scenario& s) {
  const DemoInstallation d = InstallDemoAndCheck(s);
  // Many files, listed first in the log, so that the copy is still at them when it is killed.
  const std::string many = "Много файлов";
  MakeFolder(d.InstallDir + "\\" + many);
  std::vector<std::string> files;
  std::string entries;
  for (int i = 0; i < kManyFiles; ++i) {
    const std::string name = many + "\\файл " + std::to_string(i) + ".txt";
    WriteTextFile(d.InstallDir + "\\" + name, "x");
    files.push_back(d.InstallDir + "\\" + name);
    entries += "\\" + name + "\r\n";
  }
  const std::string uninstallLog = d.InstallDir + "\\Bin\\UnInstal.dat";
  const std::string text = UninstallLogText(ReadWholeFile(uninstallLog));
  const std::size_t head = text.find("\r\n", text.find("\r\n") + 2) + 2;  // the two head lines
  WriteTextFile(uninstallLog,
                UninstallLogBytes(text.substr(0, head) + entries + text.substr(head)));

  const std::string log = s.Folder("logs") + "\\uninstall.log";
  WriteTextFile(log, "a log of an earlier run\r\n");
  const std::string uninstaller = d.InstallDir + "\\Bin\\UnInstal.exe";
  std::optional<Process> original;
  const DWORD id = Run(Quote(uninstaller) + " /quiet \"/LOG=" + log + "\"", original);
  const Process copy(CopyStartedBy(id, *original));
  // Killed as soon as its log names the first file removed.
  const std::string first = "removed: " + files.front() + "\r\n";
  const ULONGLONG deadline = GetTickCount64() + kEndTimeoutMs;
  while (ReadSharedFile(log).find(first) == std::string::npos) {
    if (copy.Ended()) throw ScenarioFailure("the copy ended before its log named a file removed");
    if (GetTickCount64() > deadline) throw ScenarioFailure("the copy's log named no file removed");
    Sleep(1);
  }
  copy.Kill();
  Report("  killed the copy once its log said " + Quote(first.substr(0, first.size() - 2)));
  const DWORD code = original->WaitForEnd("UnInstal.exe", true);
  Check(code == 7, "UnInstal.exe ended with exit code 7, the outcome not known (seen " +
                       std::to_string(code) + ")");

  std::vector<std::string> gone;
  for (const std::string& file : files)
    if (!Exists(file)) gone.push_back(file);
  Check(!gone.empty() && gone.size() < files.size(),
        "the copy was killed part way: " + std::to_string(gone.size()) + " of " +
            std::to_string(files.size()) + " files removed");
  const std::vector<std::string> lines = ReadLog(log);
  Check(lines.front().starts_with("UnInstal.exe \"" + uninstaller + "\""),
        "the log begins with the command line of the program started (not re-created after it)");
  Check(lines.size() > 1 && lines[1].starts_with("UnInstal.exe ") &&
            lines[1].find("/ORIGINAL=") != std::string::npos,
        "then the copy's command line");
  // Each file is logged right after it is gone: the one being removed when the copy was killed
  // may lack its line.
  const std::vector<std::string> removed = RemovedOf(lines, files);
  bool allGone = true;
  for (const std::string& file : removed) allGone = allGone && !Exists(file);
  Check(allGone && (removed.size() == gone.size() || removed.size() + 1 == gone.size()),
        "the log names as removed each file gone (" + std::to_string(removed.size()) + " lines, " +
            std::to_string(gone.size()) + " gone), and only those");
  const std::vector<std::string> outcome = {
      "Копия программы удаления завершилась, не сообщив результата.",
      "Неизвестно, что удалено: смотрите журнал удаления (параметр /LOG).", "result: exit code 7"};
  Check(lines.size() >= 3 && std::equal(outcome.begin(), outcome.end(), lines.end() - 3),
        "the log ends with the program started's lines: the outcome not known, exit code 7");
}

void UninstallOutputPipe(Scenario& s) {
  const DemoInstallation d = InstallDemoAndCheck(s);
  // Bin held open without delete sharing: the copy keeps trying to remove it for a while after
  // the program started has ended.
  const std::string bin = d.InstallDir + "\\Bin";
  const HANDLE held = CreateFileW(platform::Wide(bin).c_str(), FILE_LIST_DIRECTORY,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (held == INVALID_HANDLE_VALUE) throw ScenarioFailure("cannot hold " + bin);
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) throw ScenarioFailure("no pipe");
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  // As a caller that captures the output starts it: the pipe as standard output and error.
  const std::string command = MachineString(kUninstallKey, "QuietUninstallString");
  std::wstring line = platform::Wide(command);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &info))
    throw ScenarioFailure("cannot start " + command);
  CloseHandle(writeEnd);
  CloseHandle(info.hThread);
  Report("  ran " + command + " with an inheritable pipe as its output");
  const Process original(info.hProcess);
  const Process copy(CopyStartedBy(info.dwProcessId, original));
  Check(original.WaitForEnd("UnInstal.exe", true) == 0, "UnInstal.exe ended with exit code 0");

  // The pipe ends when its last writing end is closed.
  bool ended = false, copyRan = false;
  for (const ULONGLONG until = GetTickCount64() + 5000; !ended && GetTickCount64() < until;) {
    DWORD available = 0;
    copyRan = !copy.Ended();
    ended = !PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) &&
            GetLastError() == ERROR_BROKEN_PIPE;
    if (!ended) Sleep(20);
  }
  Check(ended && copyRan,
        std::string("reading the output ends when UnInstal.exe ends, while its copy still runs") +
            (ended ? copyRan ? "" : " (the copy had ended too)" : " (the pipe is still open)"));
  CloseHandle(readEnd);
  CloseHandle(held);
  Check(copy.WaitForEnd("the copy", true) == 0, "the copy ended with exit code 0");
  Check(!Exists(d.InstallDir), "once Bin is let go, the installation folder is gone");
}

void UninstallOtherVolume(Scenario& s) {
  // The demo installed on drive D:, another file system than the temporary folder's, which other
  // runs of the scenarios share: in a folder of its own.
  const DemoInstallation d{"D:\\ЛИРК 3.0 " + std::to_string(GetCurrentProcessId()) + "-" +
                               std::to_string(GetTickCount64()),
                           FreshDemoTarget().GroupDir};
  RemoveTree(d.InstallDir);
  const std::string setup = s.Distribution("demo") + "\\setup.exe";
  const PROCESS_INFORMATION installing = StartProcess(
      setup, setup, Quote(setup) + " /quiet /ACCEPTTERMS \"/DIR=" + d.InstallDir + "\"", 0, "");
  CloseHandle(installing.hThread);
  const Process setupRun(installing.hProcess);
  Check(setupRun.WaitForEnd("setup.exe", false) == 0, "setup.exe installed into " + d.InstallDir);

  std::optional<Process> original;
  const DWORD id = Run(MachineString(kUninstallKey, "QuietUninstallString"), original);
  const Process copy(CopyStartedBy(id, *original));
  Check(original->WaitForEnd("UnInstal.exe", true) == 0, "UnInstal.exe ended with exit code 0");
  // Windows cannot rename a file from one volume to another: the uninstaller's file is then
  // taken out beside the installation's folders, under a name of its own (Wine moves it to the
  // copy's folder all the same, copying it).
  std::vector<std::string> tree = FolderTree(d.InstallDir);
  std::erase_if(tree, [](const std::string& item) {
    return item.starts_with("~") && item.ends_with(".old");
  });
  std::string seen;
  for (const std::string& item : tree) seen += "\n    " + item;
  Check(tree.empty(), "when UnInstal.exe has ended, its own file and Bin are out of it" +
                          (tree.empty() ? std::string() : "; seen:" + seen));
  Check(copy.WaitForEnd("the copy", true) == 0, "the copy ended with exit code 0");
  std::string left;
  for (const std::string& item : FolderTree(d.InstallDir)) left += "\n    " + item;
  Check(!Exists(d.InstallDir), "the copy has deleted it and the installation folder" +
                                   (left.empty() ? "" : "; left:" + left));
  Check(!Exists(d.GroupDir) && !MachineKeyExists(kProductKey) && !MachineKeyExists(kUninstallKey),
        "the shortcuts and the keys are gone");
}

void UninstallNoRestartLeft(Scenario& s) {
  const DemoInstallation d = InstallDemoAndCheck(s);
  const RestartList before = ReadRestartList();
  // What a copy that ended leaves, the original's file taken out and not yet deleted with it.
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  const std::string earlier = platform::Narrow(temp) + "LIRK-0123456789abcdef0123456789abcdef";
  MakeFolder(earlier);
  CopyFileW(platform::Wide(d.InstallDir + "\\Bin\\UnInstal.exe").c_str(),
            platform::Wide(earlier + "\\UnInstal.exe").c_str(), FALSE);
  WriteTextFile(earlier + "\\original.old", "the original's file");

  std::optional<Process> original;
  const DWORD id = Run(MachineString(kUninstallKey, "QuietUninstallString"), original);
  const Process copy(CopyStartedBy(id, *original));
  const std::string copyFile = copy.Image();
  Check(original->WaitForEnd("UnInstal.exe", true) == 0, "UnInstal.exe ended with exit code 0");
  Check(copy.WaitForEnd("the copy", true) == 0, "the copy ended with exit code 0");
  Check(!Exists(d.InstallDir), "the installation folder is gone");
  ExpectNoRestartLeft(before);
  Check(!Exists(earlier), "UnInstal.exe removed the folder an earlier copy left: " + earlier);
  ExpectCopyFolderLeft(copyFile);

  // The next run of setup.exe removes the folder this copy left.
  const std::string setup = s.Distribution("demo") + "\\setup.exe";
  const PROCESS_INFORMATION installing =
      StartProcess(setup, setup, Quote(setup) + " /quiet /ACCEPTTERMS", 0, "");
  CloseHandle(installing.hThread);
  const Process setupRun(installing.hProcess);
  Report("  ran " + Quote(setup) + " /quiet /ACCEPTTERMS");
  Check(setupRun.WaitForEnd("setup.exe", false) == 0, "setup.exe installed again: exit code 0");
  const std::string copyFolder = copyFile.substr(0, copyFile.rfind('\\'));
  Check(!Exists(copyFolder), "setup.exe removed the folder the copy left: " + copyFolder);
  ExpectNoRestartLeft(before);
}

void UninstallBadOption(Scenario& s) {
  const DemoInstallation d = InstallDemoAndCheck(s);
  const std::string uninstaller = d.InstallDir + "\\Bin\\UnInstal.exe";
  const std::string before = InstallationState(d);
  const std::string log = s.Folder("logs") + "\\uninstall.log";
  // Unattended: nothing shown, the reason in the log.
  const std::string quiet = Quote(uninstaller) + " /quiet /NOSUCH \"/LOG=" + log + "\"";
  std::optional<Process> original;
  Run(quiet, original);
  Check(original->WaitForEnd("UnInstal.exe", true) == 1, "UnInstal.exe ended with exit code 1");
  const std::vector<std::string> lines = ReadLog(log);
  const std::vector<std::string> expected = {"UnInstal.exe " + quiet,
                                             "Неизвестный параметр командной строки «/NOSUCH».",
                                             "result: exit code 1"};
  Check(lines == expected, "the log holds the command line, the reason and exit code 1");
  // With a person: the reason in a message box.
  Run(Quote(uninstaller) + " /NOSUCH", original);
  AnswerBox(s,
            {kCaption, "Неизвестный параметр командной строки «/NOSUCH».", MessageIcon::Error,
             MessageButtons::Ok},
            IDOK, "refused");
  Check(original->WaitForEnd("UnInstal.exe", true) == 1, "UnInstal.exe ended with exit code 1");
  Check(InstallationState(d) == before, "nothing was removed");
}

}  // namespace e2e
