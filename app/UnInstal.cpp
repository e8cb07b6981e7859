// The program entry of UnInstal.exe, the uninstaller in the installation's Bin folder: it removes
// the files its uninstall log lists, the shortcuts, the folders left empty and the registry keys.
//
//   UnInstal.exe [/S]        asks first (nothing is asked or shown with /S)
//
// A running program cannot delete its own file, and this one is listed in its own log. So the
// program started from Bin copies itself to a fresh name in the temporary folder, starts that
// copy and ends at once. The copy waits until the original has ended, does the removal (Bin's
// UnInstal.exe goes with the other files now that no process runs it), and has its own file
// deleted when Windows starts next.
//
// The copy is started as
//
//   "<copy>" /after HANDLE "<Bin>\UnInstal.exe" [/S]
//
// where HANDLE is an inherited handle of the original process: waiting on a handle, rather than
// on a process id that may be reused once the original has ended, cannot wait for another
// program. With /S the copy's exit code says how the removal went: 0 when everything went, 1
// when something failed.
#include <windows.h>

#include <shlobj.h>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "install/EarlierInstallation.h"
#include "platform/DllSearch.h"
#include "platform/Registry.h"
#include "platform/SystemError.h"

namespace {

constexpr char kCaption[] = "Удаление ЛИРК 3.0";
constexpr char kQuestion[] = "Удалить ЛИРК 3.0 со всеми его компонентами?";
constexpr char kRemoved[] = "ЛИРК 3.0 удалён.";
constexpr char kSilentOption[] = "/S";
constexpr char kAfterOption[] = "/after";
// How long the copy waits for the original to end, and then for its file to be free.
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
  HANDLE Original = nullptr;    // set in the copy: the original process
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

Options ReadOptions(const std::vector<std::string>& arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (lstrcmpiA(arguments[i].c_str(), kSilentOption) == 0) {
      options.Silent = true;
    } else if (arguments[i] == kAfterOption && i + 2 < arguments.size()) {
      options.Original = HandleNumber(arguments[i + 1]);
      options.OriginalProgram = arguments[i + 2];
      i += 2;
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

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A copy of this program under a name of its own in the temporary folder. CopyFile refuses to
// overwrite, so a name that is there already (another copy's, or someone's planted file) is
// never used.
std::string CopyToTemporaryFolder(const std::string& program, const std::string& tempFolder) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string copy = tempFolder + "LirkUnInstal-" + std::to_string(GetCurrentProcessId()) +
                             "-" + std::to_string(attempt) + ".exe";
    if (CopyFileA(program.c_str(), copy.c_str(), TRUE)) return copy;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
      throw Failure("Не удалось скопировать " + program + " в " + copy + ": " + SystemText(error));
  }
  throw Failure("Не удалось скопировать " + program + " в " + tempFolder + ".");
}

// The original's part: starts the copy and hands the removal over to it.
void StartCopy(bool silent) {
  const std::string program = ModuleFileName();
  char temp[MAX_PATH + 1] = {};
  const DWORD tempLength = GetTempPathA(sizeof temp, temp);
  if (tempLength == 0 || tempLength >= sizeof temp) throw LastError("GetTempPath");
  const std::string tempFolder(temp, tempLength);
  const std::string copy = CopyToTemporaryFolder(program, tempFolder);

  HANDLE self = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self,
                       SYNCHRONIZE, TRUE, 0)) {
    const Failure failure = LastError("DuplicateHandle");
    DeleteFileA(copy.c_str());
    throw failure;
  }
  std::string commandLine = Quoted(copy) + " " + kAfterOption + " " +
                            std::to_string(reinterpret_cast<std::uintptr_t>(self)) + " " +
                            Quoted(program) + (silent ? std::string(" ") + kSilentOption : "");
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessA(copy.c_str(), commandLine.data(), nullptr, nullptr,
                                      /*bInheritHandles=*/TRUE, 0, nullptr, tempFolder.c_str(),
                                      &startup, &process);
  const DWORD error = GetLastError();
  CloseHandle(self);
  if (!started) {
    DeleteFileA(copy.c_str());
    throw Failure("Не удалось запустить " + copy + ": " + SystemText(error));
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

// Waits until no process runs `program` any more: a program's file stays mapped, and so cannot
// be opened for writing, for a moment after its process has been signalled as ended.
void WaitUntilFree(const std::string& program) {
  const ULONGLONG deadline = GetTickCount64() + kFileFreeMs;
  while (true) {
    const HANDLE file = CreateFileA(program.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) return;  // gone, or other
    if (GetTickCount64() > deadline) return;
    Sleep(50);
  }
}

std::string SpecialFolder(int folder) {
  char path[MAX_PATH + 1] = {};
  if (FAILED(SHGetFolderPathA(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
  return path;
}

// The copy's part: the removal itself. Returns the errors met, one a line; empty when none.
std::string Remove(const Options& options) {
  WaitForSingleObject(options.Original, kOriginalEndMs);
  CloseHandle(options.Original);
  WaitUntilFree(options.OriginalProgram);

  std::string errors;
  install::RemovalScope scope;
  for (const int folder : {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS}) {
    const std::string path = SpecialFolder(folder);
    if (!path.empty()) scope.ProgramsFolders.push_back(path);
  }
  scope.RemoveInstallFolder = true;
  try {
    install::RemoveLoggedFiles(FolderOf(options.OriginalProgram), scope);
  } catch (const std::exception& e) {
    errors = e.what();
  }
  // The keys go even when the log could not be read: an entry in the system's list of programs
  // whose uninstaller can never succeed would stay there for good.
  try {
    platform::TRegistry registry;
    install::RemoveRegistryKeys(registry);
  } catch (const std::exception& e) {
    errors += (errors.empty() ? "" : "\r\n") + std::string(e.what());
  }
  return errors;
}

// This copy's own file, deleted when Windows starts next (MoveFileEx needs administrator
// rights for that, which the uninstaller's manifest asks for).
void DeleteSelfAtRestart() {
  try {
    MoveFileExA(ModuleFileName().c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  } catch (const std::exception&) {
    // Left in the temporary folder: harmless.
  }
}

void Show(const std::string& text, UINT icon) {
  MessageBoxA(nullptr, text.c_str(), kCaption, MB_OK | icon | MB_SETFOREGROUND);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The copy runs from the temporary folder, where anyone's download may lie.
  platform::RestrictDllSearch();
  const Options options = ReadOptions(Arguments(GetCommandLineA()));

  if (options.Original) {
    const std::string errors = Remove(options);
    DeleteSelfAtRestart();
    if (!options.Silent)
      Show(errors.empty() ? kRemoved : errors, errors.empty() ? MB_ICONINFORMATION : MB_ICONERROR);
    return errors.empty() ? 0 : 1;
  }

  if (!options.Silent && MessageBoxA(nullptr, kQuestion, kCaption,
                                     MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND) != IDYES)
    return 0;
  try {
    StartCopy(options.Silent);
  } catch (const std::exception& e) {
    if (!options.Silent) Show(e.what(), MB_ICONERROR);
    return 1;
  }
  return 0;
}
