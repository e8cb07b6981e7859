#include "support/FolderLink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "platform/NativeFile.h"
#include "support/ScratchFolder.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/Utf16.h"

#include <string>
#endif

namespace test_support {

#ifdef _WIN32
namespace {

bool IsReparsePoint(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Wine's own exports, absent on Windows.
using UnixNameFunction = char*(CDECL*)(const wchar_t*);
using DosNameFunction = wchar_t*(CDECL*)(const char*);

template <class Function>
Function WineExport(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

std::string UnixName(UnixNameFunction toUnix, const std::filesystem::path& path) {
  char* name = toUnix(std::filesystem::absolute(path).c_str());
  if (!name) return {};
  std::string text = name;
  HeapFree(GetProcessHeap(), 0, name);
  return text;
}

// Runs a Unix program with `arguments` (Unix names), and waits until `done` holds: a Wine
// process cannot wait for a Unix program it started. Wine splits the command line into the
// program's arguments as Windows programs split theirs: double quotes hold the blanks.
template <class Done>
bool RunUnix(const char* program, const std::string& arguments, Done&& done) {
  const auto toDos = WineExport<DosNameFunction>("wine_get_dos_file_name");
  wchar_t* const dosName = toDos ? toDos(program) : nullptr;
  if (!dosName) return false;
  const std::wstring dosProgram = dosName;
  HeapFree(GetProcessHeap(), 0, dosName);
  // The Unix names are UTF-8.
  const std::string command = std::string(program) + " " + arguments;
  std::wstring wideCommand(command.size() + 1, L'\0');
  if (MultiByteToWideChar(CP_UTF8, 0, command.c_str(), -1, wideCommand.data(),
                          static_cast<int>(wideCommand.size())) == 0)
    return false;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(dosProgram.c_str(), wideCommand.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  for (int waited = 0; waited < 10000; waited += 20) {
    if (done()) return true;
    Sleep(20);
  }
  return false;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

bool LinkThroughWine(const std::filesystem::path& link, const std::filesystem::path& target) {
  const auto toUnix = WineExport<UnixNameFunction>("wine_get_unix_file_name");
  if (!toUnix) return false;
  const std::string unixLink = UnixName(toUnix, link);
  const std::string unixTarget = UnixName(toUnix, target);
  if (unixLink.empty() || unixTarget.empty()) return false;
  return RunUnix("/bin/ln", "-s " + Quoted(unixTarget) + " " + Quoted(unixLink),
                 [&] { return IsReparsePoint(link); });
}

void UnlinkThroughWine(const std::filesystem::path& link) {
  const auto toUnix = WineExport<UnixNameFunction>("wine_get_unix_file_name");
  const std::string unixLink = toUnix ? UnixName(toUnix, link) : std::string();
  if (unixLink.empty()) return;
  RunUnix("/bin/rm", "-f " + Quoted(unixLink), [&] {
    return GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES;
  });
}

}  // namespace
#endif

namespace {
// The native name of an ANSI Windows-form name: on POSIX the platform layer's own mapping; on
// Windows the name in UTF-16, converted as the platform layer converts it.
std::filesystem::path NativeName(const std::string& ansi) {
#ifdef _WIN32
  return platform::Wide(ansi);
#else
  return platform::ToNativePath(ansi);
#endif
}
}  // namespace

FolderLink::FolderLink(const std::string& ansiLink, const std::string& ansiTarget)
    : link_(ansiLink) {
  const std::filesystem::path link = NativeName(ansiLink);
  std::error_code error;
  std::filesystem::create_directory_symlink(NativeName(ansiTarget), link, error);
#ifdef _WIN32
  // Wine answers success without making anything.
  made_ = IsReparsePoint(link) || LinkThroughWine(link, NativeName(ansiTarget));
#else
  made_ = !error;
#endif
  if (!made_)
    ADD_FAILURE() << "cannot make the folder link " << Utf8Text(link)
                  << (error ? ": " + error.message() : std::string());
}

FolderLink::~FolderLink() {
  if (!made_) return;
  const std::filesystem::path link = NativeName(link_);
#ifdef _WIN32
  if (!IsReparsePoint(link)) return;
  // Windows removes a directory link with RemoveDirectory; Wine would remove what it leads to.
  if (WineExport<UnixNameFunction>("wine_get_unix_file_name"))
    UnlinkThroughWine(link);
  else
    RemoveDirectoryW(link.c_str());
#else
  std::error_code ignored;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(link, ignored)))
    std::filesystem::remove(link, ignored);
#endif
}

}  // namespace test_support
