#pragma once
// What a program entry (setup.exe, UnInstal.exe) takes from the system before any window, and
// the one door through which it tells or asks the person who started it.

#include <string>
#include <vector>

#include "install/MessageIcon.h"

namespace install {

// The arguments after the program's name, split by the Windows rules (quotes, blanks and the
// backslashes before a quote), taken from the system in UTF-16: a name the system's ANSI code
// page cannot spell arrives whole.
std::vector<std::string> ProgramArguments();
// The whole command line the program was started with, for its log.
std::string ProgramCommandLine();

// How a program speaks to the person.
struct MessageDoor {
  const char* Caption;  // of every message box
  // A text goes to the console the program was started from, when there is one (setup.exe: a
  // command line's answer belongs where it was typed), else into a message box.
  bool ConsoleFirst;
  // The box comes to the front: a program with no window of its own (UnInstal.exe) has nothing
  // else there that would bring it.
  bool Foreground;
};

// A text for the person: to the console (as UTF-16, so that any console shows the Russian
// letters) when the door says so and there is one, else in a message box with one OK button.
void Tell(const MessageDoor& door, const std::string& text, MessageIcon icon);

// A question with Yes and No, always in a message box; true for Yes.
bool AskYesNo(const MessageDoor& door, const std::string& question);

}  // namespace install
