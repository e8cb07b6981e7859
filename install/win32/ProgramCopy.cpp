#include "install/win32/ProgramCopy.h"

#include <bcrypt.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "install/CommandLine.h"
#include "install/win32/RestartList.h"
#include "install/win32/SystemFolders.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/FolderAccess.h"
#include "platform/SystemError.h"
#include "platform/Utf16.h"
#include "platform/WinPath.h"
#include "product/UninstallTexts.h"

namespace install {

namespace {

// How long the copy waits for the original to end, and then for its file to be deletable.
constexpr DWORD kOriginalEndMs = 60000;
constexpr DWORD kFileFreeMs = 10000;

platform::Exception LastError(const std::string& doing) {
  return platform::Exception(doing + ": " + platform::SystemErrorTextOrCode(GetLastError()));
}

// The folder that holds `file`, without a trailing backslash.
std::string FolderOf(const std::string& file) {
  return platform::ExcludeTrailingBackslash(platform::ExtractFilePath(file));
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
  const Handle file(CreateFileW(platform::Wide(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string bytes;
  if (file.Get() == INVALID_HANDLE_VALUE || !ReadToEnd(file.Get(), bytes))
    throw LastError("Не удалось прочитать " + name);
  return bytes;
}

std::string TemporaryFolder() {
  wchar_t temp[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  if (length == 0 || length > MAX_PATH) throw LastError("GetTempPath");
  return platform::Narrow(std::wstring_view(temp, length));
}

std::uintptr_t HandleNumberOf(HANDLE handle) { return reinterpret_cast<std::uintptr_t>(handle); }
HANDLE HandleOf(std::uintptr_t number) { return reinterpret_cast<HANDLE>(number); }

// Whether `folder` exists and holds nothing.
bool IsEmptyFolder(const std::string& folder) {
  if (!platform::DirectoryExists(folder)) return false;
  for (const platform::FolderEntry& entry :
       platform::FindFiles(folder + "\\*", platform::faAnyFile))
    if (entry.Name != "." && entry.Name != "..") return false;
  return true;
}

// The removal's last step: Bin and the installation folder when empty. The system may hold the
// emptied folders a moment longer than the original's file (or the original may have stood in
// one), so the step is tried again while Bin, or the installation folder once Bin is gone, is
// there and empty.
void RemoveFoldersWhenFree(const RemovalReport& report, const RemovalScope& scope) {
  const std::string bin = FolderOf(scope.DeferredFile);
  const std::string installFolder = FolderOf(bin);
  const ULONGLONG deadline = GetTickCount64() + kFileFreeMs;
  while (true) {
    RemoveDeferred(report, scope);
    if (!(IsEmptyFolder(bin) || IsEmptyFolder(installFolder)) || GetTickCount64() > deadline)
      return;
    Sleep(50);
  }
}

// Tells the original the exit code; the original ends on it.
void SendExitCode(HANDLE pipe, DWORD exitCode) {
  DWORD written = 0;
  WriteFile(pipe, &exitCode, sizeof exitCode, &written, nullptr);
  CloseHandle(pipe);
}

// `path` without the "\\?\" prefix, a share's "\\?\UNC\server" as "\\server".
std::wstring WithoutPrefix(std::wstring path) {
  if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\" + path.substr(7);
  if (path.starts_with(L"\\\\?\\")) path.erase(0, 4);
  return path;
}

// The path the system resolves `handle` to, in the form WithoutPrefix gives; empty when it
// cannot tell.
std::wstring FinalPath(HANDLE handle) {
  const std::wstring path = platform::FinalPathOf(handle);
  return path.empty() ? path : WithoutPrefix(path);
}

// `name` in its long form, as a final path spells it.
std::wstring LongName(const std::wstring& name) {
  std::wstring full(MAX_PATH * 4, L'\0');
  const DWORD length = GetLongPathNameW(name.c_str(), full.data(), static_cast<DWORD>(full.size()));
  if (length == 0 || length >= full.size()) return WithoutPrefix(name);
  full.resize(length);
  return WithoutPrefix(full);
}

bool SameNameIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Whether the file `handle` (opened by `name` without following a reparse point) may go as a
// file of the installation goes: a plain file, not read-only (a read-only file of the log is
// left, and so is this one), and the file that `name` leads to (Wine opens a Unix symbolic
// link's target even so, and its final path then is the target's).
bool MayGo(HANDLE handle, const std::wstring& name) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information)) return false;
  if (information.dwFileAttributes &
      (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
    return false;
  const std::wstring final = FinalPath(handle);
  return !final.empty() && SameNameIgnoringCase(final, LongName(name));
}

// Renames the file `handle` (opened with DELETE) to the full name `target`, which must be free.
bool RenameByHandle(HANDLE handle, const std::string& target, DWORD& error) {
  // The system's own form of the full name: "\??\C:\..." or "\??\UNC\server\...".
  const std::wstring wide = platform::Wide(target);
  const std::wstring name =
      wide.starts_with(L"\\\\") ? L"\\??\\UNC\\" + wide.substr(2) : L"\\??\\" + wide;
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = FALSE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
  std::copy(name.begin(), name.end(), rename->FileName);
  if (SetFileInformationByHandle(handle, FileRenameInfo, rename, static_cast<DWORD>(buffer.size())))
    return true;
  error = GetLastError();
  return false;
}

}  // namespace

bool OriginalFile::TakeOut(const std::string& program, const std::string& copyFolder,
                           const std::string& installFolder) {
  const std::wstring name = platform::SystemPath(program);
  // Delete access proves the right to remove it. Only reading is shared, as the running image
  // needs: nobody else may change, rename or delete the file while it is held.
  file_.Reset(CreateFileW(name.c_str(), DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                          FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                          nullptr));
  if (file_.Get() == INVALID_HANDLE_VALUE || !MayGo(file_.Get(), name)) {
    file_.Close();
    return false;
  }
  // Into this copy's own folder; where that lies on another volume (a rename cannot cross
  // one), beside the installation's folders under a name of its own, deleted with them.
  DWORD error = 0;
  std::string target = copyFolder + "\\" + kTakenOutName;
  bool renamed = RenameByHandle(file_.Get(), target, error);
  if (!renamed && error == ERROR_NOT_SAME_DEVICE) {
    try {
      target = installFolder + "\\~" + RandomHex(8) + ".old";
      renamed = RenameByHandle(file_.Get(), target, error);
    } catch (const std::exception&) {
      // No random name: the file stays.
    }
  }
  if (!renamed) {
    file_.Close();
    return false;
  }
  name_ = target;
  inCopyFolder_ = target == copyFolder + "\\" + kTakenOutName;
  return true;
}

bool OriginalFile::DeleteWhenFree() {
  if (!TakenOut()) return false;
  const ULONGLONG deadline = GetTickCount64() + kFileFreeMs;
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  while (!SetFileInformationByHandle(file_.Get(), FileDispositionInfo, &disposition,
                                     sizeof disposition)) {
    if (GetTickCount64() > deadline) return false;
    Sleep(50);
  }
  file_.Close();  // the name goes with the handle
  name_.clear();
  return true;
}

std::string RandomHex(std::size_t count) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_RNG_ALGORITHM, nullptr, 0)))
    throw platform::Exception("BCryptOpenAlgorithmProvider");
  std::vector<unsigned char> bytes(count);
  const NTSTATUS status =
      BCryptGenRandom(algorithm, bytes.data(), static_cast<ULONG>(bytes.size()), 0);
  BCryptCloseAlgorithmProvider(algorithm, 0);
  if (!BCRYPT_SUCCESS(status)) throw platform::Exception("BCryptGenRandom");
  std::string text;
  for (const unsigned char byte : bytes) {
    text += "0123456789abcdef"[byte >> 4];
    text += "0123456789abcdef"[byte & 15];
  }
  return text;
}

ProgramCopy::ProgramCopy(const std::string& program, const std::string& tempFolder) {
  for (int attempt = 0; folder_.empty(); ++attempt) {
    const std::string folder = tempFolder + kCopyFolderPrefix + RandomHex(kCopyFolderRandomBytes);
    // Made new: a name that is taken (by a folder or link another program put there, say) is
    // never used, another random one is tried.
    if (platform::CreateDirWithAccess(folder, CopyFolderAccess())) {
      folder_ = folder;
    } else if (GetLastError() != ERROR_ALREADY_EXISTS || attempt == 10) {
      throw LastError("Не удалось создать папку " + folder);
    }
  }
  file_ = folder_ + "\\" + kCopyFileName;
  try {
    const std::string bytes = ReadWholeFile(program);
    Write(bytes);
    held_.Reset(CreateFileW(platform::Wide(file_).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (held_.Get() == INVALID_HANDLE_VALUE) throw LastError("Не удалось открыть " + file_);
    if (ReadHeld() != bytes)
      throw platform::Exception("Копия " + file_ + " изменена посторонней программой.");
  } catch (...) {
    Discard();
    throw;
  }
}

void ProgramCopy::Discard() {
  held_.Close();
  DeleteFileW(platform::Wide(file_).c_str());
  RemoveDirectoryW(platform::Wide(folder_).c_str());
}

void ProgramCopy::Write(const std::string& bytes) {
  const Handle out(CreateFileW(platform::Wide(file_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (out.Get() == INVALID_HANDLE_VALUE) throw LastError("Не удалось создать " + file_);
  DWORD written = 0;
  if (!WriteFile(out.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size())
    throw LastError("Не удалось записать " + file_);
}

std::string ProgramCopy::ReadHeld() const {
  std::string bytes;
  if (!ReadToEnd(held_.Get(), bytes)) throw LastError("Не удалось прочитать " + file_);
  return bytes;
}

DWORD RunCopy(const UninstallOptions& options) {
  const std::string program = ProgramFileName();
  const std::string temp = TemporaryFolder();
  try {
    RemoveLeftCopies(temp);
  } catch (const std::exception&) {
    // What earlier copies left stays for the run after; this run goes on.
  }
  ProgramCopy copy(program, temp);

  HANDLE self = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self,
                       SYNCHRONIZE, TRUE, 0)) {
    const platform::Exception failure = LastError("DuplicateHandle");
    copy.Discard();
    throw failure;
  }
  const Handle ownProcess(self);
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) {
    const platform::Exception failure = LastError("CreatePipe");
    copy.Discard();
    throw failure;
  }
  const Handle resultIn(readEnd);
  Handle resultOut(writeEnd);
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);  // only the copy's end goes over

  std::wstring commandLine = platform::Wide(CommandLineText(
      copy.File(), CopyArguments(options, HandleNumberOf(self), HandleNumberOf(writeEnd), program)));
  // The copy inherits these two handles and no other: not the caller's output pipe, say, which
  // would then stay open until the copy ends.
  HANDLE inheritedHandles[] = {self, writeEnd};
  SIZE_T listSize = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
  std::vector<unsigned char> listBytes(listSize);
  auto* const list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listBytes.data());
  if (!InitializeProcThreadAttributeList(list, 1, 0, &listSize)) {
    const platform::Exception failure = LastError("InitializeProcThreadAttributeList");
    copy.Discard();
    throw failure;
  }
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  // No standard handles: those of the original are not in the list.
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.lpAttributeList = list;
  PROCESS_INFORMATION process{};
  BOOL started =
      UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inheritedHandles,
                                sizeof inheritedHandles, nullptr, nullptr);
  if (started)
    started =
        CreateProcessW(platform::Wide(copy.File()).c_str(), commandLine.data(), nullptr, nullptr,
                       /*bInheritHandles=*/TRUE, EXTENDED_STARTUPINFO_PRESENT, nullptr,
                       platform::Wide(copy.Folder()).c_str(), &startup.StartupInfo, &process);
  const DWORD error = GetLastError();
  DeleteProcThreadAttributeList(list);
  if (!started) {
    copy.Discard();
    throw platform::Exception("Не удалось запустить " + copy.File() + ": " +
                              platform::SystemErrorTextOrCode(error));
  }
  copy.Release();
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // With this end closed here, the pipe breaks if the copy ends without a word.
  resultOut.Close();

  DWORD exitCode = static_cast<DWORD>(SetupExitCode::Refused);
  DWORD got = 0;
  if (!ReadFile(resultIn.Get(), &exitCode, sizeof exitCode, &got, nullptr) ||
      got != sizeof exitCode)
    throw CopyGone(product::kCopyGoneMessage);
  return exitCode;
}

void FinishCopy(const UninstallOptions& options, const RemovalReport& report,
                const RemovalScope& scope, SetupExitCode exitCode, OriginalFile& original) {
  SendExitCode(HandleOf(*options.ResultPipe), static_cast<DWORD>(exitCode));
  const HANDLE process = HandleOf(*options.Original);
  WaitForSingleObject(process, kOriginalEndMs);
  CloseHandle(process);
  // Only the file the removal took out is deleted now; Bin and the installation folder go with
  // it when they could not go before (the caller's current folder, say).
  if (original.TakenOut()) {
    // Still in use (another run of the same file still runs it): in this copy's folder it goes
    // with the folder at the next run; beside the installation's folders (the copy's folder on
    // another volume) nothing else would ever delete it, so it goes at the next start of Windows.
    // The exit code is told already: the outcome cannot say so.
    if (!original.DeleteWhenFree() && !original.InCopyFolder()) DeleteAtRestart(original.Name());
    RemoveFoldersWhenFree(report, scope);
  }
  // This copy's own file and folder stay for the next run (RemoveLeftCopies).
}

void RemoveLeftUninstallerCopies() {
  try {
    RemoveLeftCopies(TemporaryFolder());
  } catch (const std::exception&) {
    // No temporary folder: nothing can have been left there.
  }
}

}  // namespace install
