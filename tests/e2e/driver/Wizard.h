#pragma once
// A running setup.exe, driven as a person would drive it: it is found by its caption, its
// controls by their numbers; buttons are clicked, fields typed into, check marks toggled by a
// mouse press on the check box or the space key, list items clicked, message boxes read and
// answered. Reading is what a person sees: the page shown, which buttons are visible and
// enabled, texts, list items and check marks, progress positions.
//
// Every action is sent to the wizard and then waited for: it has settled when the wizard's
// handler has returned, or when the handler waits in a message box for an answer. The
// expectations fail with a ScenarioFailure that says what was expected and what was seen.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "wizard/FormIds.h"

namespace e2e {

using wizard::ControlId;

class Pictures;

struct ScenarioFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One line of the scenario's account (texts in the ANSI code page of the program).
void Report(const std::string& line);
// Raises ScenarioFailure with `what` when `ok` is false; reports it otherwise.
void Check(bool ok, const std::string& what);

enum class Shown { Hidden, Disabled, Enabled };
std::string ToString(Shown shown);

struct CheckItem {
  std::string text;
  bool checked = false;
  bool operator==(const CheckItem&) const = default;
};

struct MessageSeen {
  std::string caption;
  std::string text;
};

class Wizard {
 public:
  // Starts `setupExe` with `folder` as its current folder and waits until its window is shown
  // or a message box has come up while the window is made.
  Wizard(const std::string& setupExe, const std::string& folder, Pictures& pictures);
  ~Wizard();
  Wizard(const Wizard&) = delete;
  Wizard& operator=(const Wizard&) = delete;

  // What a person does
  void Click(ControlId control);
  void Type(ControlId control, const std::string& text);
  void ToggleByMouse(int item);   // a press on the item's check box
  void ToggleBySpace(int item);   // a click on the item's text, then the space key
  void ClickListItem(ControlId control, int item);
  void CloseWindow();             // the title bar's close box
  // Presses a button (IDYES, IDNO, IDOK...) of the message box that is open.
  void Answer(int button);
  // The browse button of the folder field: opens the browse-for-folder dialog, and presses
  // its button `button` (IDOK or IDCANCEL).
  void BrowseAndPress(int button);

  // What a person sees
  int Page();
  Shown Button(ControlId control);
  std::string Text(ControlId control);
  std::vector<std::string> Lines(ControlId control);
  bool Checked(ControlId control);
  std::vector<CheckItem> CheckList();
  std::vector<std::string> ListItems(ControlId control);
  int ProgressPosition(ControlId control);
  // The message box that is open (waiting up to a few seconds for one to come up).
  MessageSeen WaitForMessage();
  bool MessageOpen();

  // Expectations, each reported as it holds
  void ExpectPage(int page);
  void ExpectButtons(Shown back, Shown next, Shown exit);
  void ExpectText(ControlId control, const std::string& expected);
  void ExpectCheckList(const std::vector<CheckItem>& expected);
  void ExpectListItems(ControlId control, std::vector<std::string> expected, bool anyOrder);
  void ExpectLines(ControlId control, const std::vector<std::string>& expected);
  // A message box with this caption and text is open; it is pictured and answered.
  void ExpectMessage(const std::string& caption, const std::string& text, int answer);
  // The program ends, with no message box on the way, and with exit code 0.
  void ExpectExit();

  // Prints the state of the page shown, as a person reads it.
  void Describe();
  // Saves a picture of the window (or of the open message box).
  void Picture(const std::string& what);


 private:
  struct Pending;
  HWND Control(ControlId control);
  HWND FindMessageBox() const;
  void Send(HWND target, UINT message, WPARAM wParam, LPARAM lParam);
  void Settle();
  void WaitUntilShown();
  LRESULT Ask(HWND target, UINT message, WPARAM wParam, LPARAM lParam);
  void RequireNoMessage(const std::string& doing);
  bool Exited() const;
  void PictureIfNewPage();

  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
  Pictures& pictures_;
  std::unique_ptr<Pending> pending_;
  int picturedPage_ = -1;
};

// Where the pictures go: `folder` + "\" + prefix + "-NN-what.png", numbered in order.
class Pictures {
 public:
  Pictures(std::string folder, std::string prefix);
  void Save(HWND window, const std::string& what);

 private:
  std::string folder_;
  std::string prefix_;
  int count_ = 0;
};

// Text conversions for the account printed on the Linux side.
std::string AnsiToUtf8(const std::string& ansi);

}  // namespace e2e
