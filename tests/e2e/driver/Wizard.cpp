#include "Wizard.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "Png.h"
#include "wizard/FormIds.h"

namespace e2e {

using namespace wizard;

namespace {

constexpr DWORD kSettleTimeoutMs = 30000;
constexpr DWORD kMessageTimeoutMs = 10000;
constexpr DWORD kStartTimeoutMs = 60000;
constexpr char kWindowCaption[] = "Установка ЛИРК 3.0";

const char* const kPageNames[kPageCount] = {
    "terms", "installation path", "components", "program folder", "summary", "progress", "end",
};

std::string ClassName(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

DWORD ProcessOf(HWND window) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  return id;
}

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// The wizard's window: the top-level window of the process with the wizard's caption (message
// boxes carry the same caption, so dialogs do not count).
HWND FindWizardWindow(DWORD process) {
  struct Search {
    DWORD process;
    HWND found;
  } search{process, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        char caption[64] = {};
        GetWindowTextA(window, caption, sizeof caption);
        if (ProcessOf(window) == s.process && std::string(caption) == kWindowCaption &&
            ClassName(window) != "#32770") {
          s.found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string Join(const std::vector<std::string>& items) {
  std::string joined = "[";
  for (std::size_t i = 0; i < items.size(); ++i) joined += (i ? ", " : "") + Quote(items[i]);
  return joined + "]";
}

std::string Describe(const std::vector<CheckItem>& items) {
  std::string joined = "[";
  for (std::size_t i = 0; i < items.size(); ++i)
    joined += (i ? ", " : "") + std::string(items[i].checked ? "[x] " : "[ ] ") + items[i].text;
  return joined + "]";
}

void Write(const std::string& utf8) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(out, &mode)) {
    // A console takes wide characters; anything else gets the UTF-8 bytes.
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(
        CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
        static_cast<int>(wide.size()))));
    DWORD written = 0;
    WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    DWORD written = 0;
    WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  }
}

}  // namespace

std::string AnsiToUtf8(const std::string& ansi) {
  std::wstring wide(ansi.size(), L'\0');
  wide.resize(static_cast<std::size_t>(MultiByteToWideChar(
      CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(),
      static_cast<int>(wide.size()))));
  std::string utf8(wide.size() * 4, '\0');
  utf8.resize(static_cast<std::size_t>(WideCharToMultiByte(
      CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
      static_cast<int>(utf8.size()), nullptr, nullptr)));
  return utf8;
}

void Report(const std::string& line) { Write(AnsiToUtf8(line) + "\n"); }

void Check(bool ok, const std::string& what) {
  if (!ok) throw ScenarioFailure(what);
  Report("  ok: " + what);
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
// An action sent to the wizard: SendMessage on a thread of its own, so that the driver can see
// a message box come up while the wizard's handler waits in it.

struct Wizard::Pending {
  std::atomic<bool> done{false};
  std::thread thread;
};

Wizard::Wizard(const std::string& setupExe, const std::string& folder, Pictures& pictures)
    : pictures_(pictures) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  std::string commandLine = Quote(setupExe);
  if (!CreateProcessA(setupExe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &process_))
    throw ScenarioFailure("cannot start " + setupExe + " (error " +
                          std::to_string(GetLastError()) + ")");
  Report("started setup.exe in " + folder);

  WaitUntilShown();
}

// Waits until the window is shown and its message loop runs, a message box is up (one that
// came while the window was made, or while it is destroyed), or the program has ended.
void Wizard::WaitUntilShown() {
  const ULONGLONG deadline = GetTickCount64() + kStartTimeoutMs;
  for (;;) {
    if (FindMessageBox() || Exited()) return;
    const HWND found = FindWizardWindow(process_.dwProcessId);
    if (found && IsWindowVisible(found)) {
      DWORD_PTR ignored = 0;
      if (SendMessageTimeoutA(found, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &ignored)) {
        window_ = found;
        PictureIfNewPage();
        return;
      }
    }
    if (GetTickCount64() > deadline) throw ScenarioFailure("the wizard's window did not show");
    Sleep(20);
  }
}

Wizard::~Wizard() {
  if (!Exited()) {
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, 5000);
  }
  if (pending_ && pending_->thread.joinable()) pending_->thread.join();
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

bool Wizard::Exited() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }

HWND Wizard::FindMessageBox() const {
  struct Search {
    DWORD process;
    HWND found;
  } search{process_.dwProcessId, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        if (ProcessOf(window) == s.process && IsWindowVisible(window) &&
            ClassName(window) == "#32770") {
          s.found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool Wizard::MessageOpen() { return FindMessageBox() != nullptr; }

HWND Wizard::Control(ControlId control) {
  if (!window_) {
    // The window may have come up after a message box at the start was answered.
    window_ = FindWizardWindow(process_.dwProcessId);
  }
  struct Search {
    int id;
    HWND found;
  } search{Number(control), nullptr};
  if (window_)
    EnumChildWindows(
        window_,
        [](HWND child, LPARAM data) -> BOOL {
          auto& s = *reinterpret_cast<Search*>(data);
          if (GetDlgCtrlID(child) == s.id) {
            s.found = child;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
  if (!search.found) throw ScenarioFailure("no control number " + std::to_string(Number(control)));
  return search.found;
}

void Wizard::Send(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  if (pending_) throw ScenarioFailure("the wizard is still busy with the previous action");
  pending_ = std::make_unique<Pending>();
  Pending* pending = pending_.get();
  pending->thread = std::thread([=] {
    SendMessageA(target, message, wParam, lParam);
    pending->done = true;
  });
  Settle();
}

// Waits until the last action has returned, a message box waits for an answer, or the program
// has ended.
void Wizard::Settle() {
  const ULONGLONG deadline = GetTickCount64() + kSettleTimeoutMs;
  while (pending_) {
    if (pending_->done) {
      pending_->thread.join();
      pending_.reset();
      break;
    }
    if (FindMessageBox() || Exited()) return;
    if (GetTickCount64() > deadline) throw ScenarioFailure("the wizard does not answer");
    Sleep(5);
  }
  PictureIfNewPage();
}

LRESULT Wizard::Ask(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(target, message, wParam, lParam, SMTO_NORMAL, 5000, &result))
    throw ScenarioFailure("the wizard does not answer");
  return static_cast<LRESULT>(result);
}

void Wizard::RequireNoMessage(const std::string& doing) {
  if (const HWND box = FindMessageBox()) {
    char text[512] = {};
    EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
          char* out = reinterpret_cast<char*>(data);
          if (ClassName(child) == "Static" && GetWindowTextLengthA(child) > 0) {
            GetWindowTextA(child, out, 511);
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(text));
    throw ScenarioFailure(doing + ": a message box is open instead: \"" + text + "\"");
  }
  if (Exited()) throw ScenarioFailure(doing + ": setup.exe has ended");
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

// ---------------------------------------------------------------------------------------------
// What a person does

void Wizard::Click(ControlId control) {
  RequireNoMessage("click");
  const HWND button = Control(control);
  const Shown shown = Button(control);
  if (shown != Shown::Enabled || !IsWindowVisible(button))
    throw ScenarioFailure("cannot click control " + std::to_string(Number(control)) + ": it is " +
                          ToString(shown));
  Send(button, BM_CLICK, 0, 0);
}

void Wizard::Type(ControlId control, const std::string& text) {
  RequireNoMessage("type");
  const HWND field = Control(control);
  if (!IsWindowVisible(field)) throw ScenarioFailure("cannot type into a field that is not shown");
  Ask(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  Report("  typed " + Quote(text));
}

namespace {
// The point inside item `item` of a list at `x`, counted from the first item shown.
LPARAM ItemPoint(HWND list, int item, int x, LRESULT (*ask)(HWND, UINT)) {
  const auto height = static_cast<int>(ask(list, LB_GETITEMHEIGHT));
  const auto top = static_cast<int>(ask(list, LB_GETTOPINDEX));
  return MAKELPARAM(x, (item - top) * height + height / 2);
}
LRESULT AskNoArgs(HWND window, UINT message) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(window, message, 0, 0, SMTO_NORMAL, 5000, &result);
  return static_cast<LRESULT>(result);
}
}  // namespace

void Wizard::ClickListItem(ControlId control, int item) {
  RequireNoMessage("click a list item");
  const HWND list = Control(control);
  if (!IsWindowVisible(list)) throw ScenarioFailure("cannot click a list that is not shown");
  // On the item's text, to the right of where a check box would be.
  const LPARAM point = ItemPoint(list, item, 60, AskNoArgs);
  Send(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
  Send(list, WM_LBUTTONUP, 0, point);
}

void Wizard::ToggleByMouse(int item) {
  RequireNoMessage("toggle a check mark");
  const HWND list = Control(ControlId::CheckListBox_Select);
  if (!IsWindowVisible(list)) throw ScenarioFailure("the check list is not shown");
  const LPARAM point = ItemPoint(list, item, 7, AskNoArgs);  // the middle of the check box
  Send(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
  Send(list, WM_LBUTTONUP, 0, point);
  Report("  pressed the check box of item " + std::to_string(item));
}

void Wizard::ToggleBySpace(int item) {
  ClickListItem(ControlId::CheckListBox_Select, item);
  const HWND list = Control(ControlId::CheckListBox_Select);
  const LPARAM keyData = 1 | (MapVirtualKeyA(VK_SPACE, MAPVK_VK_TO_VSC) << 16);
  Send(list, WM_KEYDOWN, VK_SPACE, keyData);
  Send(list, WM_KEYUP, VK_SPACE, keyData | 0xC0000000);
  Report("  selected item " + std::to_string(item) + " and pressed space");
}

void Wizard::CloseWindow() {
  RequireNoMessage("close the window");
  Send(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void Wizard::Answer(int button) {
  const HWND box = FindMessageBox();
  if (!box) throw ScenarioFailure("no message box to answer");
  const HWND pressed = GetDlgItem(box, button);
  if (!pressed || !IsWindowVisible(pressed))
    throw ScenarioFailure("the message box has no button " + std::to_string(button));
  char caption[64] = {};
  GetWindowTextA(pressed, caption, sizeof caption);
  Report(std::string("  pressed \"") + caption + "\"");
  Ask(pressed, BM_CLICK, 0, 0);
  const ULONGLONG deadline = GetTickCount64() + kMessageTimeoutMs;
  while (IsWindow(box) && IsWindowVisible(box) && !Exited()) {
    if (GetTickCount64() > deadline) throw ScenarioFailure("the message box did not close");
    Sleep(5);
  }
  // A box that no action of the driver brought up came while the window was made or went.
  if (!pending_ && !(window_ && IsWindow(window_) && IsWindowVisible(window_))) {
    WaitUntilShown();
    return;
  }
  Settle();
}

void Wizard::BrowseAndPress(int button) {
  RequireNoMessage("browse");
  const HWND field = Control(ControlId::Edit_Path);
  const HWND browse = GetDlgItem(field, kBrowseButtonId);
  if (!browse || !IsWindowVisible(browse)) throw ScenarioFailure("no browse button");
  Send(browse, BM_CLICK, 0, 0);
  const ULONGLONG deadline = GetTickCount64() + kMessageTimeoutMs;
  while (!FindMessageBox()) {
    if (GetTickCount64() > deadline) throw ScenarioFailure("the browse dialog did not open");
    Sleep(10);
  }
  Sleep(300);  // the dialog fills its folder tree after it is shown
  Picture("browse");
  Answer(button);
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

std::string Wizard::Text(ControlId control) {
  const HWND window = Control(control);
  const auto length = static_cast<int>(Ask(window, WM_GETTEXTLENGTH, 0, 0));
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const auto got =
      static_cast<int>(Ask(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data())));
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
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
  // The wide form: Wine garbles the ANSI texts of an owner-drawn list sent across processes.
  for (int i = 0; i < count; ++i) {
    const auto length = static_cast<int>(Ask(list, LB_GETTEXTLEN, i, 0));
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()),
                             SMTO_NORMAL, 5000, &got))
      throw ScenarioFailure("the wizard does not answer");
    text.resize(std::min<std::size_t>(got, text.size() - 1));
    std::string ansi(text.size() * 2 + 1, '\0');
    ansi.resize(static_cast<std::size_t>(WideCharToMultiByte(
        CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(),
        static_cast<int>(ansi.size()), nullptr, nullptr)));
    items.push_back(ansi);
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

int Wizard::ProgressPosition(ControlId control) {
  return static_cast<int>(Ask(Control(control), PBM_GETPOS, 0, 0));
}

MessageSeen Wizard::WaitForMessage() {
  const ULONGLONG deadline = GetTickCount64() + kMessageTimeoutMs;
  HWND box;
  while (!(box = FindMessageBox())) {
    if (Exited()) throw ScenarioFailure("setup.exe ended; no message box came up");
    if (GetTickCount64() > deadline) throw ScenarioFailure("no message box came up");
    Sleep(10);
  }
  Sleep(50);
  MessageSeen seen;
  char caption[256] = {};
  GetWindowTextA(box, caption, sizeof caption);
  seen.caption = caption;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM data) -> BOOL {
        auto& out = *reinterpret_cast<MessageSeen*>(data);
        if (ClassName(child) != "Static" || (GetWindowLongPtrA(child, GWL_STYLE) & SS_ICON))
          return TRUE;
        char text[1024] = {};
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                            SMTO_NORMAL, 2000, &ignored);
        if (text[0]) {
          out.text = text;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&seen));
  return seen;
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
  const Shown seen[3] = {Button(ControlId::SpdBtn_Prev), Button(ControlId::SpdBtn_Next), Button(ControlId::SpdBtn_Exit)};
  const auto line = [](Shown b, Shown n, Shown e) {
    return "Back " + ToString(b) + ", Next " + ToString(n) + ", Exit " + ToString(e);
  };
  Check(seen[0] == back && seen[1] == next && seen[2] == exit,
        line(back, next, exit) +
            (seen[0] == back && seen[1] == next && seen[2] == exit
                 ? ""
                 : " (seen: " + line(seen[0], seen[1], seen[2]) + ")"));
}

void Wizard::ExpectText(ControlId control, const std::string& expected) {
  RequireNoMessage("expected a text");
  const std::string seen = Text(control);
  Check(seen == expected, "text " + Quote(expected) + (seen == expected ? "" : ", seen " + Quote(seen)));
}

void Wizard::ExpectCheckList(const std::vector<CheckItem>& expected) {
  RequireNoMessage("expected the check list");
  const std::vector<CheckItem> seen = CheckList();
  Check(seen == expected, "check list " + e2e::Describe(expected) +
                              (seen == expected ? "" : ", seen " + e2e::Describe(seen)));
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

void Wizard::ExpectMessage(const std::string& caption, const std::string& text, int answer) {
  const MessageSeen seen = WaitForMessage();
  Check(seen.caption == caption && seen.text == text,
        "message box " + Quote(caption) + ": " + Quote(text) +
            (seen.caption == caption && seen.text == text
                 ? ""
                 : ", seen " + Quote(seen.caption) + ": " + Quote(seen.text)));
  Picture("message");
  Answer(answer);
}

void Wizard::ExpectExit() {
  const ULONGLONG deadline = GetTickCount64() + kMessageTimeoutMs;
  while (!Exited()) {
    if (FindMessageBox()) {
      const MessageSeen seen = WaitForMessage();
      throw ScenarioFailure("expected the program to end; a message box is open: " +
                            Quote(seen.caption) + ": " + Quote(seen.text));
    }
    if (GetTickCount64() > deadline) throw ScenarioFailure("the program did not end");
    Sleep(10);
  }
  DWORD code = 1;
  GetExitCodeProcess(process_.hProcess, &code);
  Check(code == 0, "setup.exe ended with exit code 0" +
                       (code == 0 ? std::string() : " (seen " + std::to_string(code) + ")"));
}

void Wizard::Describe() {
  if (const HWND box = FindMessageBox()) {
    (void)box;
    const MessageSeen seen = WaitForMessage();
    Report("message box " + Quote(seen.caption) + ": " + Quote(seen.text));
    return;
  }
  const int page = Page();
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
        Report(std::string("  ") + (item.checked ? "[x] " : "[ ] ") + item.text);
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

// ---------------------------------------------------------------------------------------------
// Pictures

Pictures::Pictures(std::string folder, std::string prefix)
    : folder_(std::move(folder)), prefix_(std::move(prefix)) {}

void Pictures::Save(HWND window, const std::string& what) {
  // The client area: under Xvfb there is no window manager, so nobody draws the frame.
  RECT rect;
  if (!GetClientRect(window, &rect)) return;
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  GdiFlush();
  const auto* pixels = static_cast<const std::uint8_t*>(bits);
  const std::vector<std::uint8_t> bgra(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);

  char number[8];
  std::snprintf(number, sizeof number, "%02d", ++count_);
  const std::string name = folder_ + "\\" + prefix_ + "-" + number + "-" + what + ".png";
  if (WritePng(name, width, height, bgra)) Report("  picture: " + name);
}

}  // namespace e2e
