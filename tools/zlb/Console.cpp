#include "Console.h"

#include <cstdio>

#include "Terminal.h"
#include "platform/CodePage.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace zlbtool {

namespace {
// `/` turned into `\`, so that the folder rules of the platform layer apply; its POSIX backend
// turns `\` back into `/`.
std::string WindowsForm(std::string name) {
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  return name;
}
}  // namespace

#ifdef _WIN32
std::string ToConsole(const std::string& ansi) { return ansi; }

std::string ArgumentToAnsi(const std::string& argument) { return WindowsForm(argument); }

std::filesystem::path ArgumentToPath(const std::string& argument) {
  // The arguments arrive in the system's ANSI code page; the standard library's narrow paths
  // need not use it, so the name is widened here.
  const int n = static_cast<int>(argument.size());
  std::wstring wide(MultiByteToWideChar(CP_ACP, 0, argument.data(), n, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_ACP, 0, argument.data(), n, wide.data(), static_cast<int>(wide.size()));
  return std::filesystem::path(wide);
}
#else
std::string ToConsole(const std::string& ansi) { return platform::AnsiToUtf8(ansi); }

std::string ArgumentToAnsi(const std::string& argument) {
  const std::optional<std::string> ansi = platform::Utf8ToAnsi(argument);
  if (!ansi)
    throw ToolError("'" + argument + "' cannot be written in code page " +
                    std::to_string(platform::AnsiCodePage()));
  return WindowsForm(*ansi);
}

std::filesystem::path ArgumentToPath(const std::string& argument) {
  return std::filesystem::path(argument);
}
#endif

bool StderrIsTerminal() { return toolconsole::StderrIsTerminal(); }

}  // namespace zlbtool
