#include "support/FolderLink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "platform/NativeFile.h"
#include "support/ScratchFolder.h"

#ifdef _WIN32
#include <windows.h>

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
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}

std::string UnixName(UnixNameFunction toUnix, const std::filesystem::path& path) {
  char* name = toUnix(std::filesystem::absolute(path).c_str());
  if (!name) return {};
  std::string text = name;
  HeapFree(GetProcessHeap(), 0, name);
  return text;
}

// `ln -s target link` run on the Unix side. A Wine process cannot wait for a Unix program it
// started, so the link is waited for instead.
bool LinkThroughWine(const std::filesystem::path& link, const std::filesystem::path& target) {
  const auto toUnix = WineExport<UnixNameFunction>("wine_get_unix_file_name");
  const auto toDos = WineExport<DosNameFunction>("wine_get_dos_file_name");
  if (!toUnix || !toDos) return false;
  const std::string unixLink = UnixName(toUnix, link);
  const std::string unixTarget = UnixName(toUnix, target);
  wchar_t* const ln = toDos("/bin/ln");
  if (unixLink.empty() || unixTarget.empty() || !ln) return false;
  const std::wstring program = ln;
  HeapFree(GetProcessHeap(), 0, ln);

  // The Unix names are UTF-8.
  const std::string command = "ln -s '" + unixTarget + "' '" + unixLink + "'";
  std::wstring wideCommand(command.size() + 1, L'\0');
  const int length = MultiByteToWideChar(CP_UTF8, 0, command.c_str(), -1, wideCommand.data(),
                                         static_cast<int>(wideCommand.size()));
  if (length == 0) return false;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), wideCommand.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  for (int waited = 0; waited < 10000; waited += 20) {
    if (IsReparsePoint(link)) return true;
    Sleep(20);
  }
  return false;
}

}  // namespace
#endif

namespace {
// The native name of an ANSI Windows-form name: on POSIX the platform layer's own mapping; on
// Windows the name in UTF-16, converted from the ANSI code page as the *A functions convert it.
std::filesystem::path NativeName(const std::string& ansi) {
#ifdef _WIN32
  std::wstring wide(ansi.size(), L'\0');
  wide.resize(static_cast<std::size_t>(MultiByteToWideChar(
      CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(),
      static_cast<int>(wide.size()))));
  return wide;
#else
  return platform::ToNativePath(ansi);
#endif
}
}  // namespace

bool MakeFolderLink(const std::string& ansiLink, const std::string& ansiTarget) {
  const std::filesystem::path link = NativeName(ansiLink);
  const std::filesystem::path target = NativeName(ansiTarget);
  std::error_code error;
  std::filesystem::create_directory_symlink(target, link, error);
#ifdef _WIN32
  // Wine answers success without making anything.
  if (!IsReparsePoint(link) && !LinkThroughWine(link, target)) {
    ADD_FAILURE() << "cannot make the folder link " << Utf8Text(link);
    return false;
  }
#else
  if (error) {
    ADD_FAILURE() << "cannot make the folder link " << Utf8Text(link) << ": " << error.message();
    return false;
  }
#endif
  return true;
}

}  // namespace test_support
