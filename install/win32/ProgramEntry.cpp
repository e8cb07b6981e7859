/*
 * Reads the process's command line and passes messages and questions to the person who started it.
 * The strings given and returned are UTF-8 and are converted at the Windows calls that want
 * UTF-16. A message goes to the parent's console when the door asks for that and attaching
 * succeeds, otherwise into a message box; a question skips the console because it needs an answer.
 */
#include "install/win32/ProgramEntry.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/Utf16.h"

namespace install {

namespace {

UINT IconFlag(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return MB_ICONINFORMATION;
    case MessageIcon::Warning:
      return MB_ICONWARNING;
    case MessageIcon::Error:
      break;
  }
  return MB_ICONERROR;
}

// Every message box of a program entry.
int Box(const MessageDoor& door, const std::string& text, UINT flags) {
  return MessageBoxW(nullptr, platform::Wide(text).c_str(), platform::Wide(door.Caption).c_str(),
                     flags | (door.Foreground ? MB_SETFOREGROUND : 0));
}

// Writes `text` as a line to the console the program was started from; false when there is none.
bool TellConsole(const std::string& text) {
  // Attaching also fails when the process already has a console; Tell then falls back to the box.
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const std::string line = text + "\r\n";
  DWORD written = 0;
  // A console gets UTF-16 characters, while output redirected to a file or pipe gets the UTF-8
  // bytes as they are.
  if (GetFileType(out) == FILE_TYPE_CHAR) {
    const std::wstring wide = platform::Wide(line);
    WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
  FreeConsole();
  return true;
}

}  // namespace

std::vector<std::string> ProgramArguments() {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** const argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!argv) return arguments;
  // Index 0 is the program's name, so a start without arguments gives an empty list.
  for (int i = 1; i < count; ++i) arguments.push_back(platform::Narrow(argv[i]));
  // The array and its strings are one block, freed by this single call after the copies are made.
  LocalFree(argv);
  return arguments;
}

std::string ProgramCommandLine() { return platform::Narrow(GetCommandLineW()); }

void Tell(const MessageDoor& door, const std::string& text, MessageIcon icon) {
  if (door.ConsoleFirst && TellConsole(text)) return;
  Box(door, text, MB_OK | IconFlag(icon));
}

bool AskYesNo(const MessageDoor& door, const std::string& question) {
  return Box(door, question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace install
