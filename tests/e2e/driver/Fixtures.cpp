#include "Fixtures.h"

#include <aclapi.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "Report.h"
#include "platform/Utf16.h"

namespace e2e {

namespace {

std::string LastError() { return " (error " + std::to_string(GetLastError()) + ")"; }

// A file handle closed when it goes out of scope.
struct FileHandle {
  HANDLE Value;
  ~FileHandle() {
    if (Value != INVALID_HANDLE_VALUE) CloseHandle(Value);
  }
};

HKEY OpenMachineKey(const std::string& key, REGSAM access) {
  HKEY opened = nullptr;
  const LONG result =
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, platform::Wide(key).c_str(), 0, access, &opened);
  if (result != ERROR_SUCCESS)
    throw ScenarioFailure("cannot open HKLM\\" + key + " (error " + std::to_string(result) + ")");
  return opened;
}

void ListTree(const std::string& folder, const std::string& relative, std::vector<std::string>& out) {
  WIN32_FIND_DATAW found;
  const HANDLE find =
      FindFirstFileW(platform::Wide(folder + "\\" + relative + "*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = platform::Narrow(found.cFileName);
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      out.push_back(relative + name + "\\");
      ListTree(folder, relative + name + "\\", out);
    } else {
      out.push_back(relative + name);
    }
  } while (FindNextFileW(find, &found));
  FindClose(find);
}

}  // namespace

std::vector<std::string> FolderTree(const std::string& folder) {
  std::vector<std::string> tree;
  ListTree(folder, "", tree);
  std::sort(tree.begin(), tree.end());
  return tree;
}

void CopyFolderFiles(const std::string& from, const std::string& to) {
  MakeFolder(to);
  WIN32_FIND_DATAW found;
  const HANDLE find = FindFirstFileW(platform::Wide(from + "\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) throw ScenarioFailure("no folder " + from);
  int copied = 0;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::string name = platform::Narrow(found.cFileName);
    if (!CopyFileW(platform::Wide(from + "\\" + name).c_str(),
                   platform::Wide(to + "\\" + name).c_str(), FALSE))
      throw ScenarioFailure("cannot copy " + name + " to " + to + LastError());
    ++copied;
  } while (FindNextFileW(find, &found));
  FindClose(find);
  if (copied == 0) throw ScenarioFailure("no files in " + from);
}

void RemoveFile(const std::string& file) {
  if (!DeleteFileW(platform::Wide(file).c_str()))
    throw ScenarioFailure("cannot delete " + file + LastError());
}

void CutFile(const std::string& file, std::int64_t size) {
  FileHandle f{CreateFileW(platform::Wide(file).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           0, nullptr)};
  LARGE_INTEGER at;
  at.QuadPart = size;
  if (f.Value == INVALID_HANDLE_VALUE || !SetFilePointerEx(f.Value, at, nullptr, FILE_BEGIN) ||
      !SetEndOfFile(f.Value))
    throw ScenarioFailure("cannot cut " + file + LastError());
}

void WriteByte(const std::string& file, std::int64_t offset, std::uint8_t value) {
  FileHandle f{CreateFileW(platform::Wide(file).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           0, nullptr)};
  LARGE_INTEGER at;
  at.QuadPart = offset;
  DWORD written = 0;
  if (f.Value == INVALID_HANDLE_VALUE || !SetFilePointerEx(f.Value, at, nullptr, FILE_BEGIN) ||
      !::WriteFile(f.Value, &value, 1, &written, nullptr) || written != 1)
    throw ScenarioFailure("cannot patch " + file + LastError());
}

std::string ReadWholeFile(const std::string& file) {
  FileHandle f{CreateFileW(platform::Wide(file).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr)};
  if (f.Value == INVALID_HANDLE_VALUE) throw ScenarioFailure("cannot read " + file + LastError());
  std::string bytes;
  char block[4096];
  DWORD got = 0;
  while (ReadFile(f.Value, block, sizeof block, &got, nullptr) && got > 0) bytes.append(block, got);
  return bytes;
}

void WriteTextFile(const std::string& file, const std::string& text) {
  FileHandle f{CreateFileW(platform::Wide(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           0, nullptr)};
  DWORD written = 0;
  if (f.Value == INVALID_HANDLE_VALUE ||
      !::WriteFile(f.Value, text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
    throw ScenarioFailure("cannot write " + file + LastError());
}

void MakeFolder(const std::string& folder, DWORD attributes) {
  const int result = SHCreateDirectoryExW(nullptr, platform::Wide(folder).c_str(), nullptr);
  if (result != ERROR_SUCCESS && result != ERROR_ALREADY_EXISTS)
    throw ScenarioFailure("cannot make the folder " + folder + " (error " + std::to_string(result) + ")");
  if (attributes &&
      !SetFileAttributesW(platform::Wide(folder).c_str(), attributes | FILE_ATTRIBUTE_DIRECTORY))
    throw ScenarioFailure("cannot set the attributes of " + folder + LastError());
  if (attributes && (GetFileAttributesW(platform::Wide(folder).c_str()) & attributes) != attributes)
    throw ScenarioFailure("the file system does not keep the attributes of " + folder);
}

void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAW found;
  const HANDLE find = FindFirstFileW(platform::Wide(folder + "\\*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = platform::Narrow(found.cFileName);
      if (name == "." || name == "..") continue;
      const std::string path = folder + "\\" + name;
      SetFileAttributesW(platform::Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(path);
      else
        DeleteFileW(platform::Wide(path).c_str());
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  SetFileAttributesW(platform::Wide(folder).c_str(), FILE_ATTRIBUTE_DIRECTORY);
  RemoveDirectoryW(platform::Wide(folder).c_str());
}

std::string CurrentFolder() {
  wchar_t folder[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, folder);
  return platform::Narrow(folder);
}

bool FolderExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(platform::Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void WriteFillerFile(const std::string& file, int megabytes) {
  FileHandle f{CreateFileW(platform::Wide(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           0, nullptr)};
  if (f.Value == INVALID_HANDLE_VALUE) throw ScenarioFailure("cannot make " + file + LastError());
  const std::vector<char> block(1024 * 1024, 'f');
  for (int i = 0; i < megabytes; ++i) {
    DWORD written = 0;
    if (!::WriteFile(f.Value, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) ||
        written != block.size())
      throw ScenarioFailure("cannot write " + file + LastError());
  }
}

std::string ProgramsFolder() {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PROGRAMS, nullptr, 0, path)))
    throw ScenarioFailure("no Programs folder");
  return platform::Narrow(path);
}

std::string CommonProgramsFolder() {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, 0, path)))
    throw ScenarioFailure("no common Programs folder");
  return platform::Narrow(path);
}

std::int64_t FreeBytes(const std::string& folder) {
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceExW(platform::Wide(folder).c_str(), &available, nullptr, nullptr))
    throw ScenarioFailure("no free-space figure for " + folder + LastError());
  return static_cast<std::int64_t>(available.QuadPart);
}

std::int64_t KilobytesIn(const std::string& text) {
  const std::string unit = " Кбайт.";
  if (text.size() <= unit.size() || text.compare(text.size() - unit.size(), unit.size(), unit) != 0)
    throw ScenarioFailure("not a kilobyte text: \"" + text + "\"");
  const std::string digits = text.substr(0, text.size() - unit.size());
  if (digits.find_first_not_of("-0123456789") != std::string::npos)
    throw ScenarioFailure("not a kilobyte text: \"" + text + "\"");
  return std::stoll(digits);
}

void SetMachineString(const std::string& key, const std::string& name, const std::string& value) {
  const HKEY opened = OpenMachineKey(key, KEY_SET_VALUE);
  const std::wstring wide = platform::Wide(value);
  const LONG result = RegSetValueExW(opened, platform::Wide(name).c_str(), 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(wide.c_str()),
                                     static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(opened);
  if (result != ERROR_SUCCESS) throw ScenarioFailure("cannot set " + name);
  Report("  registry: HKLM\\" + key + " " + name + " = \"" + value + "\"");
}

std::string MachineString(const std::string& key, const std::string& name) {
  wchar_t value[1024] = {};
  DWORD size = sizeof value - sizeof(wchar_t);
  if (RegGetValueW(HKEY_LOCAL_MACHINE, platform::Wide(key).c_str(), platform::Wide(name).c_str(),
                   RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
    throw ScenarioFailure("cannot read HKLM\\" + key + " " + name);
  return platform::Narrow(value);
}

void DeleteMachineValue(const std::string& key, const std::string& name) {
  const HKEY opened = OpenMachineKey(key, KEY_SET_VALUE);
  const LONG result = RegDeleteValueW(opened, platform::Wide(name).c_str());
  RegCloseKey(opened);
  if (result != ERROR_SUCCESS) throw ScenarioFailure("cannot delete the value " + name);
  Report("  registry: HKLM\\" + key + " " + name + " deleted");
}

void MakeMachineKeyReadOnly(const std::string& key) {
  // A DACL with one entry: Everyone may read.
  PSID everyone = nullptr;
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone))
    throw ScenarioFailure("no SID for everyone");
  EXPLICIT_ACCESSA access{};
  access.grfAccessPermissions = KEY_READ;
  access.grfAccessMode = SET_ACCESS;
  access.grfInheritance = NO_INHERITANCE;
  access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
  access.Trustee.ptstrName = static_cast<LPSTR>(everyone);
  PACL acl = nullptr;
  DWORD result = SetEntriesInAclA(1, &access, nullptr, &acl);
  if (result == ERROR_SUCCESS) {
    const HKEY opened = OpenMachineKey(key, WRITE_DAC);
    result = SetSecurityInfo(opened, SE_REGISTRY_KEY,
                             DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                             nullptr, nullptr, acl, nullptr);
    RegCloseKey(opened);
    LocalFree(acl);
  }
  FreeSid(everyone);
  if (result != ERROR_SUCCESS)
    throw ScenarioFailure("cannot make HKLM\\" + key + " read-only (error " +
                          std::to_string(result) + ")");
  Report("  registry: HKLM\\" + key + " may only be read");
}

bool MachineKeyOpensForFullAccess(const std::string& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, platform::Wide(key).c_str(), 0, KEY_ALL_ACCESS, &opened) !=
      ERROR_SUCCESS)
    return false;
  RegCloseKey(opened);
  return true;
}

}  // namespace e2e
