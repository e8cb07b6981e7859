// The program entry of UnInstal.exe, the uninstaller in the installation's Bin folder: it removes
// the files its uninstall log lists, the shortcuts, the folders left empty and the registry keys.
//
//   UnInstal.exe [/S] [/LOG=file]   asks first (nothing is asked or shown with /S); /LOG writes
//                                   what was removed and left, as setup.exe's log does
//
// Exit codes (of the program the caller started, which ends only when the removal is done), from
// setup.exe's table (install/SetupExitCode.h):
//   0  removed (the person's own files stay, with the folders that hold them)
//   1  nothing was removed: the log names another installation folder than its own (the log,
//      the shortcuts and the keys stay for another try), the log is missing or unreadable (the
//      files stay; the keys of this installation go, so that no entry is left in the list of
//      programs that can never succeed), or the uninstaller could not run its copy
//   2  the question was answered No: nothing was done
//   5  removed in part: files that could not be deleted (in use, no right to) or that lie
//      behind a junction or link stay, and the message names them
//
// A running program cannot delete its own file, and this one is listed in its own log. So the
// program started from Bin (the original) copies itself into a new folder of its own, with an
// unguessable name, in the temporary folder, starts that copy and waits for its result. The
// copy removes everything but the original's file, reports its exit code to the original through
// a pipe, waits until the original has ended, deletes the original's file and the emptied Bin
// and installation folders, and has its own file and folder deleted when Windows starts next.
// So the caller (a deployment tool waiting for the process) learns the real outcome, and only
// the last deletions happen after the program it started has ended.
//
// The copy is started as
//
//   "<copy>" /after PROCESS PIPE "<Bin>\UnInstal.exe" [/S] [/LOG=file]
//
// where PROCESS is an inherited handle of the original process (waiting on a handle, rather than
// on a process id that may be reused once the original has ended, cannot wait for another
// program) and PIPE the inherited writing end of the pipe that carries the exit code.
#include <windows.h>

#include <bcrypt.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "install/EarlierInstallation.h"
#include "install/InstallLog.h"
#include "install/LoggedView.h"
#include "install/SetupExitCode.h"
#include "install/win32/SystemFolders.h"
#include "platform/DllSearch.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/SystemError.h"
#include "platform/WinPath.h"
#include "product/Layout.h"

namespace {

constexpr DWORD kAllRemoved = static_cast<DWORD>(install::SetupExitCode::Installed);
constexpr DWORD kNothingRemoved = static_cast<DWORD>(install::SetupExitCode::Refused);
constexpr DWORD kNotAsked = static_cast<DWORD>(install::SetupExitCode::Cancelled);
constexpr DWORD kPartlyRemoved = static_cast<DWORD>(install::SetupExitCode::Failed);
// The icon of the final message, by exit code.
UINT MessageIcon(DWORD exitCode) {
  if (exitCode == kAllRemoved) return MB_ICONINFORMATION;
  return exitCode == kPartlyRemoved ? MB_ICONWARNING : MB_ICONERROR;
}
constexpr char kLogOption[] = "/LOG=";

constexpr char kCaption[] = "Удаление ЛИРК 3.0";
constexpr char kQuestion[] = "Удалить ЛИРК 3.0 со всеми его компонентами?";
constexpr char kRemovedMessage[] = "ЛИРК 3.0 удалён.";
constexpr char kOtherInstallationKeys[] =
    "Параметры ЛИРК 3.0 в реестре относятся к установке в другой папке и оставлены.";
constexpr char kCopyGone[] = "Копия программы удаления завершилась, не сообщив результата.";
constexpr char kAfterOption[] = "/after";
constexpr char kCopyFolderPrefix[] = "LIRK-";
// How many of the files that stayed the message names.
constexpr std::size_t kNamesShown = 5;
// How long the copy waits for the original to end, and then for its file to be deletable.
constexpr DWORD kOriginalEndMs = 60000;
constexpr DWORD kFileFreeMs = 10000;

// A failure of this program, with the system's wording of the error when there is one.
class Failure : public std::exception {
 public:
  explicit Failure(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// The system's wording of a Win32 error, or its number when the system has none.
std::string SystemText(DWORD code) {
  const std::string text = platform::SystemErrorText(code);
  return text.empty() ? "код ошибки " + std::to_string(code) : text;
}

Failure LastError(const std::string& doing) {
  return Failure(doing + ": " + SystemText(GetLastError()));
}

// A handle closed when it goes out of scope.
class Handle {
 public:
  explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE Get() const { return handle_; }
  void Reset(HANDLE handle) {
    Close();
    handle_ = handle;
  }
  void Close() {
    if (handle_ && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_;
};

// The arguments after the program's name. An argument is a run of characters up to a space,
// or the text between double quotes (which no Windows path can hold).
std::vector<std::string> Arguments(const char* commandLine) {
  std::vector<std::string> arguments;
  const std::string text = commandLine;
  std::size_t at = 0;
  bool first = true;
  while (true) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    if (at >= text.size()) break;
    std::string argument;
    while (at < text.size() && text[at] != ' ' && text[at] != '\t') {
      if (text[at] == '"') {
        const std::size_t end = text.find('"', at + 1);
        const std::size_t length = end == std::string::npos ? std::string::npos : end - at - 1;
        argument += text.substr(at + 1, length);
        at = end == std::string::npos ? text.size() : end + 1;
      } else {
        argument += text[at++];
      }
    }
    if (!first) arguments.push_back(argument);
    first = false;
  }
  return arguments;
}

struct Options {
  bool Silent = false;
  std::string LogFile;          // /LOG=file: the log of the removal; empty for none
  HANDLE Original = nullptr;    // set in the copy: the original process
  HANDLE ResultPipe = nullptr;  // set in the copy: where its exit code goes
  std::string OriginalProgram;  // set in the copy: the original's full file name
};

// A handle's number, in decimal; nothing when the text is not one.
HANDLE HandleNumber(const std::string& text) {
  if (text.empty() || text.size() > 19) return nullptr;
  std::uintptr_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return nullptr;
    number = number * 10 + static_cast<std::uintptr_t>(c - '0');
  }
  return reinterpret_cast<HANDLE>(number);
}

std::string HandleText(HANDLE handle) {
  return std::to_string(reinterpret_cast<std::uintptr_t>(handle));
}

Options ReadOptions(const std::vector<std::string>& arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const std::size_t prefix = sizeof kLogOption - 1;
    if (lstrcmpiA(argument.c_str(), product::kSilentSwitch) == 0) {
      options.Silent = true;
    } else if (argument.size() > prefix &&
               platform::SameTextLatin(argument.substr(0, prefix), kLogOption)) {
      options.LogFile = argument.substr(prefix);
    } else if (arguments[i] == kAfterOption && i + 3 < arguments.size()) {
      options.Original = HandleNumber(arguments[i + 1]);
      options.ResultPipe = HandleNumber(arguments[i + 2]);
      options.OriginalProgram = arguments[i + 3];
      i += 3;
    }
  }
  return options;
}

std::string ModuleFileName() {
  char name[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(nullptr, name, sizeof name);
  if (length == 0 || length >= sizeof name) throw LastError("GetModuleFileName");
  return std::string(name, length);
}

std::string FolderOf(const std::string& file) {
  const std::size_t slash = file.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

std::string NameOf(const std::string& file) { return file.substr(FolderOf(file).size() + 1); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// ---------------------------------------------------------------------------------------------
// The original's part.

// `count` bytes from the system's random number generator, as hexadecimal digits.
std::string RandomHex(std::size_t count) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_RNG_ALGORITHM, nullptr, 0)))
    throw Failure("BCryptOpenAlgorithmProvider");
  std::vector<unsigned char> bytes(count);
  const NTSTATUS status =
      BCryptGenRandom(algorithm, bytes.data(), static_cast<ULONG>(bytes.size()), 0);
  BCryptCloseAlgorithmProvider(algorithm, 0);
  if (!BCRYPT_SUCCESS(status)) throw Failure("BCryptGenRandom");
  std::string text;
  for (const unsigned char byte : bytes) {
    text += "0123456789abcdef"[byte >> 4];
    text += "0123456789abcdef"[byte & 15];
  }
  return text;
}

// Everything `file` holds from where it stands.
bool ReadToEnd(HANDLE file, std::string& bytes) {
  char block[64 * 1024];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, block, sizeof block, &got, nullptr)) return false;
    if (got == 0) return true;
    bytes.append(block, got);
  }
}

std::string ReadWholeFile(const std::string& name) {
  const Handle file(CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string bytes;
  if (file.Get() == INVALID_HANDLE_VALUE || !ReadToEnd(file.Get(), bytes))
    throw LastError("Не удалось прочитать " + name);
  return bytes;
}

// The copy of this program, in a folder of its own, held open so that nobody may change, rename
// or delete it until it has been started. Any process of the same user may write in the
// temporary folder, so the name alone protects nothing: the file is written, opened again
// without write or delete sharing, and only then compared with this program's bytes; from then
// on it is the file that runs.
class ProgramCopy {
 public:
  ProgramCopy(const std::string& program, const std::string& tempFolder) {
    for (int attempt = 0; folder_.empty(); ++attempt) {
      const std::string folder = tempFolder + kCopyFolderPrefix + RandomHex(16);
      if (CreateDirectoryA(folder.c_str(), nullptr)) {
        folder_ = folder;
      } else if (GetLastError() != ERROR_ALREADY_EXISTS || attempt == 10) {
        throw LastError("Не удалось создать папку " + folder);
      }
    }
    file_ = folder_ + "\\" + NameOf(program);
    try {
      const std::string bytes = ReadWholeFile(program);
      Write(bytes);
      held_.Reset(CreateFileA(file_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
      if (held_.Get() == INVALID_HANDLE_VALUE) throw LastError("Не удалось открыть " + file_);
      if (ReadHeld() != bytes) throw Failure("Копия " + file_ + " изменена посторонней программой.");
    } catch (...) {
      Discard();
      throw;
    }
  }
  ~ProgramCopy() { held_.Close(); }
  ProgramCopy(const ProgramCopy&) = delete;
  ProgramCopy& operator=(const ProgramCopy&) = delete;

  const std::string& File() const { return file_; }
  const std::string& Folder() const { return folder_; }
  // Lets go of the file once its process has started (and so holds it as its image).
  void Release() { held_.Close(); }
  // Deletes the copy and its folder; for when it could not be started.
  void Discard() {
    held_.Close();
    DeleteFileA(file_.c_str());
    RemoveDirectoryA(folder_.c_str());
  }

 private:
  void Write(const std::string& bytes) {
    const Handle out(CreateFileA(file_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (out.Get() == INVALID_HANDLE_VALUE) throw LastError("Не удалось создать " + file_);
    DWORD written = 0;
    if (!WriteFile(out.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size())
      throw LastError("Не удалось записать " + file_);
  }
  std::string ReadHeld() const {
    std::string bytes;
    if (!ReadToEnd(held_.Get(), bytes)) throw LastError("Не удалось прочитать " + file_);
    return bytes;
  }

  std::string folder_;
  std::string file_;
  Handle held_;
};

std::string TemporaryFolder() {
  char temp[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathA(sizeof temp, temp);
  if (length == 0 || length >= sizeof temp) throw LastError("GetTempPath");
  return std::string(temp, length);
}

// Starts the copy, which does the removal, and returns its exit code once it has reported it.
DWORD RunCopy(const Options& options) {
  const std::string program = ModuleFileName();
  ProgramCopy copy(program, TemporaryFolder());

  HANDLE self = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self,
                       SYNCHRONIZE, TRUE, 0)) {
    const Failure failure = LastError("DuplicateHandle");
    copy.Discard();
    throw failure;
  }
  const Handle ownProcess(self);
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) {
    const Failure failure = LastError("CreatePipe");
    copy.Discard();
    throw failure;
  }
  const Handle resultIn(readEnd);
  Handle resultOut(writeEnd);
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);  // only the copy's end goes over

  std::string commandLine = Quoted(copy.File()) + " " + kAfterOption + " " + HandleText(self) +
                            " " + HandleText(writeEnd) + " " + Quoted(program) +
                            (options.Silent ? std::string(" ") + product::kSilentSwitch : "") +
                            (options.LogFile.empty()
                                 ? std::string()
                                 : " " + Quoted(kLogOption + options.LogFile));
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessA(copy.File().c_str(), commandLine.data(), nullptr, nullptr,
                                      /*bInheritHandles=*/TRUE, 0, nullptr,
                                      copy.Folder().c_str(), &startup, &process);
  const DWORD error = GetLastError();
  if (!started) {
    copy.Discard();
    throw Failure("Не удалось запустить " + copy.File() + ": " + SystemText(error));
  }
  copy.Release();
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // With this end closed here, the pipe breaks if the copy ends without a word.
  resultOut.Close();

  DWORD exitCode = kNothingRemoved;
  DWORD got = 0;
  if (!ReadFile(resultIn.Get(), &exitCode, sizeof exitCode, &got, nullptr) ||
      got != sizeof exitCode)
    throw Failure(kCopyGone);
  return exitCode;
}

// ---------------------------------------------------------------------------------------------
// The copy's part.

// Deletes `program` once no process runs it any more, and waits until it has left its folder:
// a program's file stays mapped for a moment after its process has been signalled as ended,
// and while it is, the system refuses the delete or only marks the file for deletion, which
// keeps its folder from being removed.
void DeleteWhenFree(const std::string& program) {
  const ULONGLONG deadline = GetTickCount64() + kFileFreeMs;
  while (true) {
    DeleteFileA(program.c_str());
    if (GetFileAttributesA(program.c_str()) == INVALID_FILE_ATTRIBUTES) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return;
    }
    if (GetTickCount64() > deadline) return;
    Sleep(50);
  }
}

// Whether `folder` exists and holds nothing.
bool IsEmptyFolder(const std::string& folder) {
  if (!platform::DirectoryExists(folder)) return false;
  for (const platform::FolderEntry& entry : platform::FindFiles(folder + "\\*", platform::faAnyFile))
    if (entry.Name != "." && entry.Name != "..") return false;
  return true;
}

// The removal's last step: Bin and the installation folder when empty. The system may hold the
// emptied Bin a moment longer than the original's file, so the step is tried again while Bin
// is there and empty.
void RemoveFoldersWhenFree(const install::RemovalReport& report,
                           const install::RemovalScope& scope) {
  const std::string bin = FolderOf(scope.DeferredFile);
  const ULONGLONG deadline = GetTickCount64() + kFileFreeMs;
  while (true) {
    install::RemoveDeferred(report, scope);
    if (!IsEmptyFolder(bin) || GetTickCount64() > deadline) return;
    Sleep(50);
  }
}

// What the removal came to: the exit code and what to tell the person.
struct Outcome {
  DWORD ExitCode = kAllRemoved;
  std::string Message = kRemovedMessage;
};

std::string LeftMessage(const std::vector<std::string>& left) {
  std::string message = "ЛИРК 3.0 удалён не полностью: не удалось удалить файлов — " +
                        std::to_string(left.size()) + ".";
  for (std::size_t i = 0; i < left.size() && i < kNamesShown; ++i) message += "\r\n" + left[i];
  if (left.size() > kNamesShown) message += "\r\n…";
  return message;
}

// Removes the installation this copy's original belongs to, all but the original's own file
// and the folders holding it (RemoveDeferred does those once the original has ended).
Outcome Remove(const install::RemovalScope& scope, install::RemovalReport& report,
               const std::string& installFolder, install::InstallLog* log) {
  Outcome outcome;
  try {
    report = install::RemoveLoggedFiles(FolderOf(scope.DeferredFile), scope);
    install::LogRemoval(log, report);
  } catch (const install::RemovalRefused& refused) {
    // Nothing was deleted: the log, the shortcuts and the keys stay for another try.
    return {kNothingRemoved, refused.what()};
  } catch (const std::exception& e) {
    // The log could not be read, so the files cannot be told; the keys go all the same (below).
    outcome = {kNothingRemoved, e.what()};
  }
  if (!report.Left.empty()) outcome = {kPartlyRemoved, LeftMessage(report.Left)};
  try {
    platform::TRegistry registry(install::LoggedSystemRegistry(log));
    if (!install::RemoveRegistryKeysOf(registry, installFolder) && outcome.ExitCode == kAllRemoved)
      outcome.Message += std::string("\r\n") + kOtherInstallationKeys;
  } catch (const std::exception& e) {
    if (outcome.ExitCode == kAllRemoved) outcome = {kPartlyRemoved, kRemovedMessage};
    outcome.Message += "\r\n" + std::string(e.what());
  }
  return outcome;
}

// The log of /LOG, when it can be written; a removal does not stop for want of its log.
void OpenLog(const Options& options, std::optional<install::InstallLog>& log) {
  if (options.LogFile.empty()) return;
  try {
    log.emplace(options.LogFile);
    log->Line(std::string("UnInstal.exe ") + GetCommandLineA());
  } catch (const std::exception&) {
    log.reset();
  }
}

void EndLog(std::optional<install::InstallLog>& log, const Outcome& outcome) {
  if (!log) return;
  log->Line(outcome.Message);
  log->Line("result: exit code " + std::to_string(outcome.ExitCode));
}

void Show(const std::string& text, UINT icon) {
  MessageBoxA(nullptr, text.c_str(), kCaption, MB_OK | icon | MB_SETFOREGROUND);
}

// Tells the original the exit code; the original ends on it.
void SendExitCode(HANDLE pipe, DWORD exitCode) {
  DWORD written = 0;
  WriteFile(pipe, &exitCode, sizeof exitCode, &written, nullptr);
  CloseHandle(pipe);
}

// This copy's own file and folder, deleted when Windows starts next (MoveFileEx needs
// administrator rights for that, which the uninstaller's manifest asks for), the file first.
void DeleteSelfAtRestart() {
  try {
    const std::string self = ModuleFileName();
    MoveFileExA(self.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    MoveFileExA(FolderOf(self).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  } catch (const std::exception&) {
    // Left in the temporary folder: harmless.
  }
}

int RunAsCopy(const Options& options) {
  install::RemovalScope scope;
  scope.ProgramsFolders = install::RemovalProgramsFolders();
  scope.RemoveInstallFolder = true;
  scope.RefuseForeignLog = true;
  scope.DeferredFile = options.OriginalProgram;
  const std::string installFolder = FolderOf(FolderOf(options.OriginalProgram));

  std::optional<install::InstallLog> log;
  OpenLog(options, log);
  install::RemovalReport report;
  const Outcome outcome = Remove(scope, report, installFolder, log ? &*log : nullptr);
  EndLog(log, outcome);
  if (!options.Silent) Show(outcome.Message, MessageIcon(outcome.ExitCode));
  SendExitCode(options.ResultPipe, outcome.ExitCode);

  WaitForSingleObject(options.Original, kOriginalEndMs);
  CloseHandle(options.Original);
  // Only a removal that trusted the log deletes the original's file (with the rest of it).
  if (!report.InstallFolder.empty()) {
    DeleteWhenFree(options.OriginalProgram);
    RemoveFoldersWhenFree(report, scope);
  }
  DeleteSelfAtRestart();
  return static_cast<int>(outcome.ExitCode);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The copy runs from the temporary folder, where anyone's download may lie.
  platform::RestrictDllSearch();
  const Options options = ReadOptions(Arguments(GetCommandLineA()));
  if (options.Original) return RunAsCopy(options);

  // The copy writes the log of a removal; the original only of one that never came to it.
  if (!options.Silent && MessageBoxA(nullptr, kQuestion, kCaption,
                                     MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND) != IDYES) {
    std::optional<install::InstallLog> log;
    OpenLog(options, log);
    EndLog(log, {kNotAsked, "the removal was not confirmed"});
    return static_cast<int>(kNotAsked);
  }
  try {
    return static_cast<int>(RunCopy(options));
  } catch (const std::exception& e) {
    std::optional<install::InstallLog> log;
    OpenLog(options, log);
    EndLog(log, {kNothingRemoved, e.what()});
    if (!options.Silent) Show(e.what(), MB_ICONERROR);
    return static_cast<int>(kNothingRemoved);
  }
}
