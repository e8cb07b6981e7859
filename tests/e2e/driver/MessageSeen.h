#pragma once
// A message box of setup.exe (or another of its dialogs of class #32770) as a person sees it:
// caption, text, icon and buttons.

#include <windows.h>

#include <string>

namespace e2e {

// The icon beside the text: one of the standard icons of message boxes, or none.
enum class MessageIcon { None, Question, Error, Warning, Information, Other };
// The set of buttons, named after the message box types that make them.
enum class MessageButtons {
  Ok,
  OkCancel,
  YesNo,
  YesNoCancel,
  RetryCancel,
  AbortRetryIgnore,
  Other,
};

struct MessageSeen {
  std::string Caption;
  std::string Text;
  MessageIcon Icon = MessageIcon::None;
  MessageButtons Buttons = MessageButtons::Other;
  RECT Frame{};  // where the box stands on the screen
};

// Reads the box `box`, which is shown. The icon is recognised by its pixels on the screen, so
// the box must not be covered.
MessageSeen ReadMessageBox(HWND box);

std::string ToString(MessageIcon icon);
std::string ToString(MessageButtons buttons);

}  // namespace e2e
