#include "install/win32/ProgramEntry.h"

#include <windows.h>

#include <stdlib.h>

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
  return MessageBoxA(nullptr, text.c_str(), door.Caption,
                     flags | (door.Foreground ? MB_SETFOREGROUND : 0));
}

// Writes `text` as a line to the console the program was started from; false when there is none.
bool TellConsole(const std::string& text) {
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const std::string line = text + "\r\n";
  DWORD written = 0;
  if (GetFileType(out) == FILE_TYPE_CHAR) {
    std::wstring wide(line.size(), L'\0');
    const int length = MultiByteToWideChar(CP_ACP, 0, line.data(), static_cast<int>(line.size()),
                                           wide.data(), static_cast<int>(wide.size()));
    WriteConsoleW(out, wide.data(), static_cast<DWORD>(length), &written, nullptr);
  } else {
    WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
  FreeConsole();
  return true;
}

}  // namespace

std::vector<std::string> ProgramArguments() {
  std::vector<std::string> arguments;
  for (int i = 1; i < __argc; ++i) arguments.emplace_back(__argv[i]);
  return arguments;
}

void Tell(const MessageDoor& door, const std::string& text, MessageIcon icon) {
  if (door.ConsoleFirst && TellConsole(text)) return;
  Box(door, text, MB_OK | IconFlag(icon));
}

bool AskYesNo(const MessageDoor& door, const std::string& question) {
  return Box(door, question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace install
