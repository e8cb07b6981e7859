#pragma once
// A running setup.exe, driven as a person drives it: it is found by its caption, its controls
// by their numbers. Buttons, check boxes, list items, message box buttons and the title bar's
// close box are clicked with the mouse; keys are pressed on the keyboard, and go to the control
// that has the keyboard focus. Both reach the wizard through its own message queue
// (HardwareInput). Reading is what a person sees: the page shown, which buttons are visible
// and enabled, where the focus is, texts, list items and check marks, progress positions,
// message boxes with their icons and buttons.
//
// Every action is waited for until it has settled: the wizard has taken the input and its
// handler has returned, or the handler waits in a message box (or another modal dialog) for an
// answer, or the program has ended. The expectations fail with a ScenarioFailure that says what
// was expected and what was seen.

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HardwareInput.h"
#include "MessageSeen.h"
#include "OtherWindow.h"
#include "Pictures.h"
#include "Report.h"
#include "install/SetupExitCode.h"
#include "wizard/FormIds.h"

namespace e2e {

using wizard::ControlId;
using install::SetupExitCode;

// The browse button beside Edit_Path, addressed like the form's controls.
constexpr ControlId kBrowseButton = static_cast<ControlId>(wizard::kBrowseButtonId);

// The control's name in the form ("SpdBtn_Next"), for the account.
std::string NameOf(ControlId control);

enum class Shown { Hidden, Disabled, Enabled };
std::string ToString(Shown shown);

struct CheckItem {
  std::string Text;
  bool Checked = false;
  bool operator==(const CheckItem&) const = default;
};

// A text's size as a control shows it: its width and the height of one line of its font.
struct TextSize {
  LONG Width = 0;
  LONG LineHeight = 0;
};

class Wizard {
 public:
  // Starts `setupExe` with `folder` as its current folder and `arguments` after its name, and
  // waits until its window is shown or a message box has come up while the window is made.
  Wizard(const std::string& setupExe, const std::string& folder, Pictures& pictures,
         const std::string& arguments = {});
  ~Wizard();
  Wizard(const Wizard&) = delete;
  Wizard& operator=(const Wizard&) = delete;

  // What a person does with the mouse
  void Click(ControlId control);  // a button, the check box or the browse button
  void ToggleByMouse(int item);   // a click on the check box of a check list item
  void ToggleBySpace(int item);   // a click on the item's text, then the space key
  void ClickListItem(ControlId control, int item);
  void CloseWindow();             // the title bar's close box
  // Clicks a button (IDYES, IDNO, IDOK...) of the message box that is open.
  void Answer(int button);
  // The browse button of the folder field: opens the browse-for-folder dialog, and presses
  // its button `button` (IDOK or IDCANCEL).
  void BrowseAndPress(int button);
  // Fills a text field: a click into it, its text selected with the keyboard and typed over.
  void Type(ControlId control, const std::string& text);

  // What a person does with the keyboard; keys go to the window with the keyboard focus.
  void PressKey(int virtualKey, bool shift = false);
  // Types `text` (ANSI) into the control with the focus, character by character.
  void TypeKeys(const std::string& text);
  // Makes another window (one of the driver's) the active window, then the wizard again, as
  // Alt+Tab does.
  void SwitchAwayAndBack();
  // Moves the window so that its top-left corner is at `corner`, as the window manager moves it
  // when a person drags it by its title bar.
  void MoveTo(POINT corner);
  // Tells the window, as Windows does when it is moved to a monitor of another DPI, that its DPI
  // is now `dpi` (WM_DPICHANGED, sent from inside setup.exe by the probe module).
  void ChangeDpi(int dpi);

  // What a person sees
  int Page();
  Shown Button(ControlId control);
  // The control of the window with the keyboard focus (ControlId::None: the window itself);
  // nothing when the focus is outside the wizard's window.
  std::optional<ControlId> Focused();
  std::string Text(ControlId control);
  std::vector<std::string> Lines(ControlId control);
  bool Checked(ControlId control);
  std::vector<CheckItem> CheckList();
  std::vector<std::string> ListItems(ControlId control);
  int SelectedItem(ControlId list);  // -1 when no item is selected
  int FocusedItem(ControlId list);   // the item with the focus rectangle
  int ProgressPosition(ControlId control);
  // The size of the control's client area, in pixels.
  SIZE ClientSize(ControlId control);
  // The size of the control's text in the control's own font (WM_GETFONT), measured inside
  // setup.exe, where that font lives (tests/e2e/probe).
  TextSize TextSizeInOwnFont(ControlId control);
  // Where the control is on the screen (also while its page is hidden).
  RECT ScreenRect(ControlId control);
  // The control's window, for what reads it as other programs do (an accessibility client).
  HWND Window(ControlId control) { return Control(control); }
  // The message box that is open (waiting up to a few seconds for one to come up).
  MessageSeen WaitForMessage();
  bool MessageOpen();

  // Expectations, each reported as it holds
  void ExpectPage(int page);
  void ExpectButtons(Shown back, Shown next, Shown exit);
  void ExpectFocus(ControlId control);
  void ExpectText(ControlId control, const std::string& expected);
  void ExpectCheckList(const std::vector<CheckItem>& expected);
  void ExpectListItems(ControlId control, std::vector<std::string> expected, bool anyOrder);
  void ExpectLines(ControlId control, const std::vector<std::string>& expected);
  // Every control of the form (and the browse button) still exists.
  void ExpectEveryControl();
  // A message box with this caption, text, icon and buttons is open; it is pictured and
  // answered by a click on `answer`.
  void ExpectMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                     MessageButtons buttons, int answer);
  // The program ends, with no message box on the way, and with the exit code of how the run
  // ended: installed, cancelled, setup.dat refused...
  void ExpectExit(SetupExitCode expected);

  // The wizard's window, for what the driver measures on the screen itself.
  HWND WindowHandle() const { return window_; }

  // Prints the state of the page shown, as a person reads it.
  void Describe();
  // Saves a picture of the window (or of the open message box).
  void Picture(const std::string& what);
  // Saves a picture of the window itself, as the screen shows it with any box over it.
  void PictureWindow(const std::string& what);

 private:
  HWND FindControl(ControlId control);
  HWND Control(ControlId control);
  HWND FindMessageBox() const;
  void Settle();
  void WaitUntilShown();
  void RequireNoMessage(const std::string& doing);
  void RequireKeyboard(const std::string& doing);
  void ClickAt(HWND target, POINT point, const std::string& what);
  POINT CloseBoxPoint();
  LRESULT Ask(HWND target, UINT message, WPARAM wParam, LPARAM lParam);
  // Asks the probe module, loaded into setup.exe for the question, the registered message
  // `question` of `target` (TextExtentProbe.h).
  LRESULT AskProbe(HWND target, const char* question, WPARAM wParam);
  bool Exited() const;
  void PictureIfNewPage();

  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
  DWORD guiThread_ = 0;
  std::unique_ptr<HardwareInput> input_;
  std::unique_ptr<OtherWindow> otherWindow_;  // made at the first switch away
  Pictures& pictures_;
  int picturedPage_ = -1;
};

}  // namespace e2e
