#include "Console.h"

#include "Terminal.h"

#ifdef _WIN32
#include "platform/Utf16.h"
#endif

namespace zlbtool {

std::string ArgumentToName(const std::string& argument) {
  // `/` turned into `\`, so that the folder rules of the platform layer apply; its POSIX
  // backend turns `\` back into `/`.
  std::string name = argument;
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  return name;
}

std::filesystem::path ArgumentToPath(const std::string& argument) {
#ifdef _WIN32
  // The standard library's narrow paths need not be UTF-8 on Windows; the wide form is exact.
  return std::filesystem::path(platform::Wide(argument));
#else
  return std::filesystem::path(argument);
#endif
}

bool StderrIsTerminal() { return toolconsole::StderrIsTerminal(); }

}  // namespace zlbtool
