#include "Wizard.h"

#include <commctrl.h>

#include <algorithm>

#include "StartProcess.h"
#include "WindowList.h"
#include "platform/Utf16.h"
#include "tests/e2e/probe/TextExtentProbe.h"

namespace e2e {

using namespace wizard;

namespace {

constexpr DWORD kSettleTimeoutMs = 30000;
constexpr DWORD kMessageTimeoutMs = 10000;
constexpr DWORD kWindowSystemPauseMs = 300;
constexpr DWORD kStartTimeoutMs = 60000;
constexpr DWORD kAskTimeoutMs = 5000;
constexpr char kWindowCaption[] = "Установка ЛИРК 3.0";

const char* const kPageNames[kPageCount] = {
    "terms", "installation path", "components", "program folder", "summary", "progress", "end",
};

struct ControlName {
  ControlId Control;
  const char* Name;
};
const ControlName kControlNames[] = {
    {ControlId::None, "the window"},
    {ControlId::Panel_SpdBtns, "Panel_SpdBtns"},
    {ControlId::SpdBtn_Prev, "SpdBtn_Prev"},
    {ControlId::SpdBtn_Next, "SpdBtn_Next"},
    {ControlId::SpdBtn_Exit, "SpdBtn_Exit"},
    {ControlId::Panel_Image, "Panel_Image"},
    {ControlId::Image_Logo, "Image_Logo"},
    {ControlId::Panel_Pages, "Panel_Pages"},
    {ControlId::Pages, "Pages"},
    {ControlId::Panel_Caption, "Panel_Caption"},
    {ControlId::TabSheet_Intro, "TabSheet_Intro"},
    {ControlId::RichEdit_Intro, "RichEdit_Intro"},
    {ControlId::CheckBox_Agree, "CheckBox_Agree"},
    {ControlId::TabSheet_Path, "TabSheet_Path"},
    {ControlId::StaticText_Path, "StaticText_Path"},
    {ControlId::Edit_Path, "Edit_Path"},
    {kBrowseButton, "the browse button"},
    {ControlId::TabSheet_Select, "TabSheet_Select"},
    {ControlId::StaticText_Select, "StaticText_Select"},
    {ControlId::CheckListBox_Select, "CheckListBox_Select"},
    {ControlId::StaticText_Need, "StaticText_Need"},
    {ControlId::StaticText_NeedSpace, "StaticText_NeedSpace"},
    {ControlId::StaticText_Free, "StaticText_Free"},
    {ControlId::StaticText_FreeSpace, "StaticText_FreeSpace"},
    {ControlId::TabSheet_Folder, "TabSheet_Folder"},
    {ControlId::StaticText_Folder, "StaticText_Folder"},
    {ControlId::Edit_Folder, "Edit_Folder"},
    {ControlId::ListBox_Folders, "ListBox_Folders"},
    {ControlId::TabSheet_Summary, "TabSheet_Summary"},
    {ControlId::Memo_Summary, "Memo_Summary"},
    {ControlId::TabSheet_Install, "TabSheet_Install"},
    {ControlId::FileNameStaticText, "FileNameStaticText"},
    {ControlId::TaskProgressBar, "TaskProgressBar"},
    {ControlId::TotalDoneStaticText, "TotalDoneStaticText"},
    {ControlId::TotalProgressBar, "TotalProgressBar"},
    {ControlId::TabSheet_Final, "TabSheet_Final"},
    {ControlId::StaticText1, "StaticText1"},
};

std::string KeyName(int virtualKey, bool shift) {
  std::string name;
  switch (virtualKey) {
    case VK_TAB: name = "Tab"; break;
    case VK_SPACE: name = "Space"; break;
    case VK_RETURN: name = "Enter"; break;
    case VK_ESCAPE: name = "Esc"; break;
    case VK_HOME: name = "Home"; break;
    case VK_END: name = "End"; break;
    case VK_UP: name = "Up"; break;
    case VK_DOWN: name = "Down"; break;
    case VK_DELETE: name = "Delete"; break;
    default: name = "key " + std::to_string(virtualKey); break;
  }
  return shift ? "Shift+" + name : name;
}

DWORD ProcessOf(HWND window) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  return id;
}

// The wizard's window: the top-level window of the process with the wizard's caption (message
// boxes carry the same caption, so dialogs do not count).
HWND FindWizardWindow(DWORD process) {
  for (const HWND window : TopLevelWindows()) {
    if (ProcessOf(window) == process && WindowText(window) == kWindowCaption &&
        ClassName(window) != "#32770")
      return window;
  }
  return nullptr;
}

// A message sent to `window` comes back once its thread has handled every message sent before
// and is waiting for messages again (in its message loop, or in the loop of a modal dialog).
bool RoundTrip(HWND window, DWORD timeoutMs) {
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &ignored) != 0;
}

POINT CentreOf(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

std::string Join(const std::vector<std::string>& items) {
  std::string joined = "[";
  for (std::size_t i = 0; i < items.size(); ++i) joined += (i ? ", " : "") + Quote(items[i]);
  return joined + "]";
}

std::string DescribeItems(const std::vector<CheckItem>& items) {
  std::string joined = "[";
  for (std::size_t i = 0; i < items.size(); ++i)
    joined += (i ? ", " : "") + std::string(items[i].Checked ? "[x] " : "[ ] ") + items[i].Text;
  return joined + "]";
}

std::string DescribeMessage(const MessageSeen& seen) {
  return Quote(seen.Caption) + ": " + Quote(seen.Text) + " with " + ToString(seen.Icon) +
         " and " + ToString(seen.Buttons);
}

}  // namespace

std::string NameOf(ControlId control) {
  for (const ControlName& name : kControlNames)
    if (name.Control == control) return name.Name;
  return "control " + std::to_string(Number(control));
}

std::string ToString(Shown shown) {
  switch (shown) {
    case Shown::Hidden: return "hidden";
    case Shown::Disabled: return "disabled";
    case Shown::Enabled: return "enabled";
  }
  return "?";
}

// ---------------------------------------------------------------------------------------------
// The program

Wizard::Wizard(const std::string& setupExe, const std::string& folder, Pictures& pictures,
               const std::string& arguments)
    : pictures_(pictures) {
  process_ = StartProcess(setupExe, setupExe,
                          Quote(setupExe) + (arguments.empty() ? "" : " " + arguments), 0, folder);
  Report("started setup.exe in " + folder + (arguments.empty() ? "" : " with " + arguments));

  WaitUntilShown();
}

Wizard::~Wizard() {
  if (!Exited()) {
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, 5000);
  }
  input_.reset();
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

// Waits until the window is shown and its message loop runs, a message box is up (one that
// came while the window was made, or while it is destroyed), or the program has ended. The
// input is attached to the thread of the first window or box that shows.
void Wizard::WaitUntilShown() {
  const ULONGLONG deadline = GetTickCount64() + kStartTimeoutMs;
  for (;;) {
    if (Exited()) return;
    HWND shown = FindMessageBox();
    if (!shown) {
      const HWND found = FindWizardWindow(process_.dwProcessId);
      if (found && IsWindowVisible(found) && RoundTrip(found, 1000)) shown = window_ = found;
    }
    if (shown) {
      if (!input_) {
        guiThread_ = GetWindowThreadProcessId(shown, nullptr);
        input_ = std::make_unique<HardwareInput>(
            guiThread_, [this] { return Exited() || (window_ && !IsWindow(window_)); });
      }
      if (shown == window_) PictureIfNewPage();
      return;
    }
    if (GetTickCount64() > deadline) throw ScenarioFailure("the wizard's window did not show");
    Sleep(20);
  }
}

bool Wizard::Exited() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }

// The input has been taken out of the wizard's queue (HardwareInput waits for that); now its
// handler must return. The marker key after it is taken when the thread is back in a message
// loop: its own, once the handler has returned, or that of a dialog the handler waits in. A
// modal dialog disables its owner before it is made, and shows itself once its loop has nothing
// to do, so a disabled window means a dialog is about to show: that is waited for.
void Wizard::Settle() {
  if (Exited()) return;
  if (!window_ || !IsWindow(window_) || !input_->PassMarker()) {
    // At start, before the window shows, or once it is destroyed: what comes is the window, a
    // message box or the end of the program.
    WaitUntilShown();
    return;
  }
  if (!RoundTrip(window_, kSettleTimeoutMs)) {
    if (IsWindow(window_) && !Exited()) throw ScenarioFailure("the wizard does not answer");
    WaitUntilShown();
    return;
  }
  const ULONGLONG deadline = GetTickCount64() + kMessageTimeoutMs;
  while (IsWindow(window_) && !IsWindowEnabled(window_) && !FindMessageBox() && !Exited()) {
    if (GetTickCount64() > deadline)
      throw ScenarioFailure("the wizard's window is disabled, but no dialog shows");
    Sleep(5);
  }
  PictureIfNewPage();
}

HWND Wizard::FindMessageBox() const {
  for (const HWND window : TopLevelWindows())
    if (ProcessOf(window) == process_.dwProcessId && IsWindowVisible(window) &&
        ClassName(window) == "#32770")
      return window;
  return nullptr;
}

bool Wizard::MessageOpen() { return FindMessageBox() != nullptr; }

HWND Wizard::FindControl(ControlId control) {
  if (!window_) {
    // The window may have come up after a message box at the start was answered.
    window_ = FindWizardWindow(process_.dwProcessId);
  }
  if (!window_) return nullptr;
  if (control == kBrowseButton) {
    const HWND field = FindControl(ControlId::Edit_Path);
    if (!field) return nullptr;
    const HWND inside = GetDlgItem(field, kBrowseButtonId);
    return inside ? inside : GetDlgItem(GetParent(field), kBrowseButtonId);
  }
  for (const HWND child : ChildWindows(window_))
    if (GetDlgCtrlID(child) == Number(control)) return child;
  return nullptr;
}

HWND Wizard::Control(ControlId control) {
  const HWND found = FindControl(control);
  if (!found) throw ScenarioFailure("no " + NameOf(control) + " in the window");
  return found;
}

LRESULT Wizard::Ask(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(target, message, wParam, lParam, SMTO_NORMAL, kAskTimeoutMs, &result))
    throw ScenarioFailure("the wizard does not answer");
  return static_cast<LRESULT>(result);
}

void Wizard::RequireNoMessage(const std::string& doing) {
  if (const HWND box = FindMessageBox())
    throw ScenarioFailure(doing + ": a message box is open instead: " +
                          DescribeMessage(ReadMessageBox(box)));
  if (Exited()) throw ScenarioFailure(doing + ": setup.exe has ended");
}

// Keys go to the active window of the system: it must be the wizard's (its window or a
// message box of it), or they would go to another program.
void Wizard::RequireKeyboard(const std::string& doing) {
  if (Exited()) throw ScenarioFailure(doing + ": setup.exe has ended");
  const HWND active = GetForegroundWindow();
  if (!active || ProcessOf(active) != process_.dwProcessId) {
    throw ScenarioFailure(doing + ": the active window is not the wizard's but " +
                          (active ? Quote(WindowText(active)) : std::string("none")));
  }
}

void Wizard::PictureIfNewPage() {
  if (!window_ || !IsWindow(window_) || Exited() || FindMessageBox()) return;
  int page;
  try {
    page = Page();
  } catch (const ScenarioFailure&) {
    // The window is going (Exit): DestroyWindow hides it first, then takes its controls away
    // one by one while the handle still counts as a window.
    if (!IsWindow(window_) || !IsWindowVisible(window_) || Exited()) return;
    throw;
  }
  if (page == picturedPage_) return;
  picturedPage_ = page;
  Picture("page" + std::to_string(page));
}

void Wizard::Picture(const std::string& what) {
  HWND target = FindMessageBox();
  if (!target) target = window_;
  if (!target) return;
  // Let the wizard paint what has changed before the screen is read.
  RedrawWindow(target, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(60);
  pictures_.Save(target, what);
}

void Wizard::PictureWindow(const std::string& what) {
  if (!window_) return;
  RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(60);
  pictures_.Save(window_, what);
}

// ---------------------------------------------------------------------------------------------
// What a person does with the mouse

// Clicks `point` (screen coordinates), which must be on `target` and not on anything covering
// it. The wizard has taken the click; its handler may still run.
void Wizard::ClickAt(HWND target, POINT point, const std::string& what) {
  if (WindowFromPoint(point) != target)
    throw ScenarioFailure("cannot click " + what + ": another window is over it");
  input_->Click(point);
  Report("  clicked " + what);
}

void Wizard::Click(ControlId control) {
  RequireNoMessage("click");
  const HWND target = Control(control);
  const Shown shown = Button(control);
  if (shown != Shown::Enabled || !IsWindowVisible(target))
    throw ScenarioFailure("cannot click " + NameOf(control) + ": it is " + ToString(shown));
  ClickAt(target, CentreOf(target), NameOf(control));
  Settle();
}

void Wizard::Type(ControlId control, const std::string& text) {
  RequireNoMessage("type");
  const HWND field = Control(control);
  if (!IsWindowVisible(field)) throw ScenarioFailure("cannot type into a field that is not shown");
  // Near the left end of the field: the browse button takes its right end.
  RECT rect;
  GetWindowRect(field, &rect);
  ClickAt(field, {rect.left + 8, (rect.top + rect.bottom) / 2}, NameOf(control));
  Settle();
  RequireKeyboard("type");
  input_->PressKey(VK_HOME, false);
  input_->PressKey(VK_END, true);
  if (text.empty()) input_->PressKey(VK_DELETE, false);
  TypeKeys(text);
}

namespace {
// The point inside item `item` of a list, `x` pixels from its left, on the screen.
POINT ItemPoint(HWND list, int item, int x, LRESULT height, LRESULT top) {
  POINT point{x, (item - static_cast<int>(top)) * static_cast<int>(height) +
                     static_cast<int>(height) / 2};
  ClientToScreen(list, &point);
  return point;
}
}  // namespace

void Wizard::ClickListItem(ControlId control, int item) {
  RequireNoMessage("click a list item");
  const HWND list = Control(control);
  if (!IsWindowVisible(list)) throw ScenarioFailure("cannot click a list that is not shown");
  // On the item's text, to the right of where a check box would be.
  const POINT point = ItemPoint(list, item, 60, Ask(list, LB_GETITEMHEIGHT, 0, 0),
                                Ask(list, LB_GETTOPINDEX, 0, 0));
  ClickAt(list, point, "item " + std::to_string(item) + " of " + NameOf(control));
  Settle();
}

void Wizard::ToggleByMouse(int item) {
  RequireNoMessage("toggle a check mark");
  const HWND list = Control(ControlId::CheckListBox_Select);
  if (!IsWindowVisible(list)) throw ScenarioFailure("the check list is not shown");
  // The middle of the item's check box.
  const POINT point = ItemPoint(list, item, 7, Ask(list, LB_GETITEMHEIGHT, 0, 0),
                                Ask(list, LB_GETTOPINDEX, 0, 0));
  ClickAt(list, point, "the check box of item " + std::to_string(item));
  Settle();
}

void Wizard::ToggleBySpace(int item) {
  ClickListItem(ControlId::CheckListBox_Select, item);
  PressKey(VK_SPACE);
}

void Wizard::CloseWindow() {
  RequireNoMessage("close the window");
  ClickAt(window_, CloseBoxPoint(), "the close box");
  Settle();
}

// The middle of the close box: the run of points along the middle of the title bar that the
// window itself finds to be its close box (WM_NCHITTEST).
POINT Wizard::CloseBoxPoint() {
  RECT frame;
  GetWindowRect(window_, &frame);
  POINT client{0, 0};
  ClientToScreen(window_, &client);
  const int y = (frame.top + client.y) / 2;
  int right = -1;
  for (int x = frame.right - 1; x > frame.left; --x) {
    const bool onCloseBox = Ask(window_, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE;
    if (onCloseBox && right < 0) right = x;
    if (!onCloseBox && right >= 0) return {(x + 1 + right) / 2, y};
  }
  throw ScenarioFailure("the window has no close box");
}

void Wizard::Answer(int button) {
  const HWND box = FindMessageBox();
  if (!box) throw ScenarioFailure("no message box to answer");
  const HWND pressed = GetDlgItem(box, button);
  if (!pressed || !IsWindowVisible(pressed))
    throw ScenarioFailure("the message box has no button " + std::to_string(button));
  ClickAt(pressed, CentreOf(pressed), Quote(WindowText(pressed)));
  // The box goes as soon as its loop has handled the click.
  const ULONGLONG deadline = GetTickCount64() + kMessageTimeoutMs;
  while (IsWindow(box) && IsWindowVisible(box) && !Exited()) {
    if (GetTickCount64() > deadline) throw ScenarioFailure("the message box did not close");
    Sleep(5);
  }
  Settle();
}

void Wizard::BrowseAndPress(int button) {
  Click(kBrowseButton);
  const HWND dialog = FindMessageBox();
  if (!dialog) throw ScenarioFailure("the browse dialog did not open");
  // The dialog fills its folder tree while it starts; once it answers, it has.
  RoundTrip(dialog, kAskTimeoutMs);
  Picture("browse");
  Answer(button);
}

// ---------------------------------------------------------------------------------------------
// What a person does with the keyboard

void Wizard::PressKey(int virtualKey, bool shift) {
  const std::string name = KeyName(virtualKey, shift);
  RequireKeyboard("press " + name);
  input_->PressKey(virtualKey, shift);
  Report("  pressed " + name);
  Settle();
}

void Wizard::TypeKeys(const std::string& text) {
  RequireKeyboard("type");
  for (wchar_t character : platform::Wide(text)) input_->TypeCharacter(character);
  Report("  typed " + Quote(text));
  Settle();
}

// The system tells the wizard about its deactivation and activation with messages sent to its
// thread, before the driver's own round trip: once that has come back, the wizard has handled
// them. Under X the focus also moves with events that reach each program on their own, later: a
// focus-out event that reaches the wizard only after it has been activated again makes Wine hand
// the activation to the desktop. A person pauses between two switches far longer than those
// events take; the driver pauses as long as kWindowSystemPauseMs after each switch.
void Wizard::SwitchAwayAndBack() {
  RequireNoMessage("switch to another window");
  if (!otherWindow_) otherWindow_ = std::make_unique<OtherWindow>();
  const HWND other = otherWindow_->Handle();
  SetForegroundWindow(other);
  Sleep(kWindowSystemPauseMs);
  RoundTrip(window_, kSettleTimeoutMs);
  Check(GetForegroundWindow() == other, "another window is the active one");
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(guiThread_, &info);
  Check(info.hwndActive == nullptr, "the wizard's window is no longer active");
  SetForegroundWindow(window_);
  Sleep(kWindowSystemPauseMs);
  RoundTrip(window_, kSettleTimeoutMs);
  Check(GetForegroundWindow() == window_, "the wizard's window is the active one again");
  Settle();
}

// ---------------------------------------------------------------------------------------------
// What a person sees

int Wizard::Page() {
  int shown = -1;
  for (int i = 0; i < kPageCount; ++i) {
    if (GetWindowLongPtrA(Control(kPageSheets[i]), GWL_STYLE) & WS_VISIBLE) {
      if (shown >= 0) throw ScenarioFailure("two pages are shown at once");
      shown = i;
    }
  }
  return shown;
}

Shown Wizard::Button(ControlId control) {
  const HWND button = Control(control);
  if (!(GetWindowLongPtrA(button, GWL_STYLE) & WS_VISIBLE)) return Shown::Hidden;
  return IsWindowEnabled(button) ? Shown::Enabled : Shown::Disabled;
}

std::optional<ControlId> Wizard::Focused() {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(guiThread_, &info) || !info.hwndFocus) return std::nullopt;
  if (info.hwndFocus == window_) return ControlId::None;
  if (!IsChild(window_, info.hwndFocus)) return std::nullopt;
  if (info.hwndFocus == FindControl(kBrowseButton)) return kBrowseButton;
  return static_cast<ControlId>(GetDlgCtrlID(info.hwndFocus));
}

std::string Wizard::Text(ControlId control) {
  const HWND window = Control(control);
  const auto length = static_cast<int>(Ask(window, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const auto got =
      static_cast<int>(Ask(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data())));
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return platform::Narrow(text);
}

std::vector<std::string> Wizard::Lines(ControlId control) {
  std::vector<std::string> lines;
  std::string text = Text(control);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

bool Wizard::Checked(ControlId control) { return Ask(Control(control), BM_GETCHECK, 0, 0) == BST_CHECKED; }

std::vector<std::string> Wizard::ListItems(ControlId control) {
  const HWND list = Control(control);
  std::vector<std::string> items;
  const auto count = static_cast<int>(Ask(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const auto length = static_cast<int>(Ask(list, LB_GETTEXTLEN, i, 0));
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto got =
        static_cast<std::size_t>(Ask(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data())));
    text.resize(std::min<std::size_t>(got, text.size() - 1));
    items.push_back(platform::Narrow(text));
  }
  return items;
}

std::vector<CheckItem> Wizard::CheckList() {
  const HWND list = Control(ControlId::CheckListBox_Select);
  std::vector<CheckItem> items;
  const std::vector<std::string> texts = ListItems(ControlId::CheckListBox_Select);
  for (std::size_t i = 0; i < texts.size(); ++i)
    items.push_back({texts[i], Ask(list, LB_GETITEMDATA, i, 0) == 1});
  return items;
}

int Wizard::SelectedItem(ControlId list) {
  return static_cast<int>(Ask(Control(list), LB_GETCURSEL, 0, 0));
}

int Wizard::FocusedItem(ControlId list) {
  return static_cast<int>(Ask(Control(list), LB_GETCARETINDEX, 0, 0));
}

int Wizard::ProgressPosition(ControlId control) {
  return static_cast<int>(Ask(Control(control), PBM_GETPOS, 0, 0));
}

void Wizard::MoveTo(POINT corner) {
  RequireNoMessage("move the window");
  if (!window_ || !SetWindowPos(window_, nullptr, corner.x, corner.y, 0, 0,
                                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE))
    throw ScenarioFailure("cannot move the window");
  Settle();
  RECT frame{};
  GetWindowRect(window_, &frame);
  if (frame.left != corner.x || frame.top != corner.y)
    throw ScenarioFailure("the window did not move to " + std::to_string(corner.x) + ", " +
                          std::to_string(corner.y));
}

RECT Wizard::ScreenRect(ControlId control) {
  RECT rect{};
  GetWindowRect(Control(control), &rect);
  return rect;
}

SIZE Wizard::ClientSize(ControlId control) {
  RECT rect{};
  GetClientRect(Control(control), &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

// The probe's hook is set on setup.exe's window thread for one question: Windows loads the probe
// into setup.exe to call it, and the probe answers the question there.
TextSize Wizard::TextSizeInOwnFont(ControlId control) {
  const HWND target = Control(control);
  static const HMODULE probe = LoadLibraryA(LIRK_E2E_TEXT_PROBE);
  const auto hook = probe ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(
                                GetProcAddress(probe, e2e_probe::kHookProcedure)))
                          : nullptr;
  if (!hook) throw ScenarioFailure("the probe module " LIRK_E2E_TEXT_PROBE " cannot be used");
  const HHOOK hooked = SetWindowsHookExA(WH_CALLWNDPROC, hook, probe, guiThread_);
  if (!hooked) throw ScenarioFailure("cannot hook the wizard's window thread");
  LRESULT answer = e2e_probe::kNoAnswer;
  try {
    answer = Ask(target, RegisterWindowMessageA(e2e_probe::kMeasureTextMessage), 0, 0);
  } catch (...) {
    UnhookWindowsHookEx(hooked);
    throw;
  }
  UnhookWindowsHookEx(hooked);
  if (answer == e2e_probe::kMissingLetters)
    throw ScenarioFailure("the font of " + NameOf(control) + " has no glyph for a letter of " +
                          Quote(Text(control)));
  if (answer == e2e_probe::kNoAnswer || answer == 0)
    throw ScenarioFailure("the probe did not measure the text of " + NameOf(control));
  return {e2e_probe::WidthOf(answer), e2e_probe::LineHeightOf(answer)};
}

MessageSeen Wizard::WaitForMessage() {
  const ULONGLONG deadline = GetTickCount64() + kMessageTimeoutMs;
  HWND box;
  while (!(box = FindMessageBox())) {
    if (Exited()) throw ScenarioFailure("setup.exe ended; no message box came up");
    if (GetTickCount64() > deadline) throw ScenarioFailure("no message box came up");
    Sleep(10);
  }
  return ReadMessageBox(box);
}

// ---------------------------------------------------------------------------------------------
// Expectations

void Wizard::ExpectPage(int page) {
  RequireNoMessage("expected page " + std::to_string(page));
  const int shown = Page();
  Check(shown == page, "page " + std::to_string(page) + " (" + kPageNames[page] + ") is shown" +
                           (shown == page ? "" : ", not page " + std::to_string(shown)));
}

void Wizard::ExpectButtons(Shown back, Shown next, Shown exit) {
  RequireNoMessage("expected buttons");
  const Shown seen[3] = {Button(ControlId::SpdBtn_Prev), Button(ControlId::SpdBtn_Next),
                         Button(ControlId::SpdBtn_Exit)};
  const auto line = [](Shown b, Shown n, Shown e) {
    return "Back " + ToString(b) + ", Next " + ToString(n) + ", Exit " + ToString(e);
  };
  const bool same = seen[0] == back && seen[1] == next && seen[2] == exit;
  Check(same, line(back, next, exit) + (same ? "" : " (seen: " + line(seen[0], seen[1], seen[2]) + ")"));
}

void Wizard::ExpectFocus(ControlId control) {
  RequireNoMessage("expected the focus");
  const std::optional<ControlId> seen = Focused();
  Check(seen == control, "the focus is on " + NameOf(control) +
                             (seen == control ? ""
                              : seen          ? ", not on " + NameOf(*seen)
                                              : ", but it is outside the wizard's window"));
}

void Wizard::ExpectText(ControlId control, const std::string& expected) {
  RequireNoMessage("expected a text");
  const std::string seen = Text(control);
  Check(seen == expected, "text " + Quote(expected) + (seen == expected ? "" : ", seen " + Quote(seen)));
}

void Wizard::ExpectCheckList(const std::vector<CheckItem>& expected) {
  RequireNoMessage("expected the check list");
  const std::vector<CheckItem> seen = CheckList();
  Check(seen == expected, "check list " + DescribeItems(expected) +
                              (seen == expected ? "" : ", seen " + DescribeItems(seen)));
}

void Wizard::ExpectListItems(ControlId control, std::vector<std::string> expected, bool anyOrder) {
  RequireNoMessage("expected list items");
  std::vector<std::string> seen = ListItems(control);
  if (anyOrder) {
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
  }
  Check(seen == expected, "list items " + Join(expected) + (seen == expected ? "" : ", seen " + Join(seen)));
}

void Wizard::ExpectLines(ControlId control, const std::vector<std::string>& expected) {
  RequireNoMessage("expected lines");
  const std::vector<std::string> seen = Lines(control);
  Check(seen == expected, "lines " + Join(expected) + (seen == expected ? "" : ", seen " + Join(seen)));
}

void Wizard::ExpectEveryControl() {
  RequireNoMessage("expected every control");
  std::vector<std::string> gone;
  // The form numbers its controls one after another.
  for (int number = Number(ControlId::Panel_SpdBtns); number <= Number(ControlId::StaticText1);
       ++number) {
    const auto control = static_cast<ControlId>(number);
    if (!IsWindow(FindControl(control))) gone.push_back(NameOf(control));
  }
  if (!IsWindow(FindControl(kBrowseButton))) gone.push_back(NameOf(kBrowseButton));
  Check(gone.empty() && IsWindowVisible(window_),
        "the window and every control of the form are there" +
            (gone.empty() ? std::string() : "; gone: " + Join(gone)));
}

void Wizard::ExpectMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                           MessageButtons buttons, int answer) {
  const MessageSeen seen = WaitForMessage();
  const bool same = seen.Caption == caption && seen.Text == text && seen.Icon == icon &&
                    seen.Buttons == buttons;
  Check(same, "message box " + DescribeMessage(MessageSeen{caption, text, icon, buttons}) +
                  (same ? "" : ", seen " + DescribeMessage(seen)));
  Picture("message");
  Answer(answer);
}

void Wizard::ExpectExit(SetupExitCode expected) {
  const ULONGLONG deadline = GetTickCount64() + kMessageTimeoutMs;
  while (!Exited()) {
    if (FindMessageBox())
      throw ScenarioFailure("expected the program to end; a message box is open: " +
                            DescribeMessage(WaitForMessage()));
    if (GetTickCount64() > deadline) throw ScenarioFailure("the program did not end");
    Sleep(10);
  }
  DWORD code = 1;
  GetExitCodeProcess(process_.hProcess, &code);
  const DWORD wanted = static_cast<DWORD>(expected);
  const std::string seen = code == wanted ? "" : " (seen " + std::to_string(code) + ")";
  Check(code == wanted, "setup.exe ended with exit code " + std::to_string(wanted) + seen);
}

void Wizard::Describe() {
  if (FindMessageBox()) {
    Report("message box " + DescribeMessage(WaitForMessage()));
    return;
  }
  const int page = Page();
  if (page < 0) throw ScenarioFailure("no page is shown to describe");
  Report("page " + std::to_string(page) + " (" + kPageNames[page] + "): Back " +
         ToString(Button(ControlId::SpdBtn_Prev)) + ", Next " + ToString(Button(ControlId::SpdBtn_Next)) +
         ", Exit " + ToString(Button(ControlId::SpdBtn_Exit)));
  switch (page) {
    case 0: {
      const std::vector<std::string> terms = Lines(ControlId::RichEdit_Intro);
      Report("  terms: " + (terms.empty() ? std::string("(empty)") : Quote(terms.front())) +
             " and " + std::to_string(terms.empty() ? 0 : terms.size() - 1) + " more lines");
      Report(std::string("  agreement: ") + (Checked(ControlId::CheckBox_Agree) ? "checked" : "not checked"));
      break;
    }
    case 1:
      Report("  path: " + Quote(Text(ControlId::Edit_Path)));
      break;
    case 2:
      for (const CheckItem& item : CheckList())
        Report(std::string("  ") + (item.Checked ? "[x] " : "[ ] ") + item.Text);
      Report("  " + Text(ControlId::StaticText_Need) + " " + Text(ControlId::StaticText_NeedSpace));
      Report("  " + Text(ControlId::StaticText_Free) + " " + Text(ControlId::StaticText_FreeSpace));
      break;
    case 3:
      Report("  folder: " + Quote(Text(ControlId::Edit_Folder)));
      Report("  existing folders: " + Join(ListItems(ControlId::ListBox_Folders)));
      break;
    case 4:
      for (const std::string& line : Lines(ControlId::Memo_Summary)) Report("  | " + line);
      break;
    case 5:
      Report("  " + Quote(Text(ControlId::FileNameStaticText)) + ", file " +
             std::to_string(ProgressPosition(ControlId::TaskProgressBar)) + "%, " +
             Quote(Text(ControlId::TotalDoneStaticText)) + ", total " +
             std::to_string(ProgressPosition(ControlId::TotalProgressBar)) + "%");
      break;
    case 6:
      Report("  " + Text(ControlId::StaticText1));
      break;
    default:
      break;
  }
}

}  // namespace e2e
