// The wizard as a screen reader sees it. The driver asks each control's accessible object
// (AccessibleObjectFromWindow, OBJID_CLIENT) from its own process, and follows the wizard's
// events with an out-of-context SetWinEventHook on a thread of its own that pumps messages, as a
// reader does. Keys and clicks go to the wizard through its message queue (Wizard).

#include "AccessibilityScenarios.h"

#include <windows.h>
// (windows.h first)
#include <objbase.h>
#include <oleacc.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "Steps.h"
#include "platform/Utf16.h"

namespace e2e {

namespace {

using C = ControlId;

// COM for the driver's thread, for the objects' proxies.
class ComApartment {
 public:
  ComApartment() : result_(CoInitialize(nullptr)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT result_;
};

// An accessible object held for the length of a scope.
class Object {
 public:
  explicit Object(HWND window, const std::string& what) {
    const HRESULT result = AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible,
                                                      reinterpret_cast<void**>(&object_));
    if (FAILED(result) || !object_)
      throw ScenarioFailure("no accessible object for " + what + " (" + Hex(result) + ")");
  }
  ~Object() {
    if (object_) object_->Release();
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  IAccessible* operator->() const { return object_; }
  IAccessible* get() const { return object_; }

  static std::string Hex(HRESULT result) {
    char text[16];
    wsprintfA(text, "0x%08lX", static_cast<unsigned long>(result));
    return text;
  }

 private:
  IAccessible* object_ = nullptr;
};

VARIANT Child(LONG id) {
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

std::string TakeText(BSTR text) {
  std::string narrow = platform::Narrow(text ? text : L"");
  SysFreeString(text);
  return narrow;
}

// The name, nothing when the object has none (S_FALSE or no text).
std::optional<std::string> AccessibleName(const Object& object, LONG child) {
  BSTR name = nullptr;
  const HRESULT result = object->get_accName(Child(child), &name);
  if (result != S_OK || !name) {
    SysFreeString(name);
    return std::nullopt;
  }
  return TakeText(name);
}

LONG RoleOf(const Object& object, LONG child) {
  VARIANT role;
  VariantInit(&role);
  const HRESULT result = object->get_accRole(Child(child), &role);
  const LONG value = result == S_OK && role.vt == VT_I4 ? role.lVal : -1;
  VariantClear(&role);
  return value;
}

LONG StateOf(const Object& object, LONG child) {
  VARIANT state;
  VariantInit(&state);
  const HRESULT result = object->get_accState(Child(child), &state);
  const LONG value = result == S_OK && state.vt == VT_I4 ? state.lVal : 0;
  VariantClear(&state);
  return value;
}

std::string DefaultActionOf(const Object& object, LONG child) {
  BSTR action = nullptr;
  if (object->get_accDefaultAction(Child(child), &action) != S_OK) return "(none)";
  return TakeText(action);
}

// The child id an answer names, -1 when it names none (VT_EMPTY, an object, an error).
LONG ChildIn(HRESULT result, VARIANT& answer) {
  const LONG id = result == S_OK && answer.vt == VT_I4 ? answer.lVal : -1;
  VariantClear(&answer);
  return id;
}

std::string RoleName(LONG role) {
  if (role < 0) return "no role";
  wchar_t text[128] = {};
  GetRoleTextW(static_cast<DWORD>(role), text, 128);
  return platform::Narrow(text) + " (" + std::to_string(role) + ")";
}

std::string Shown(const std::optional<std::string>& name) {
  return name ? Quote(*name) : std::string("no name");
}

// ---------------------------------------------------------------------------------------------
// The events a reader follows: a thread of the driver's with an out-of-context hook on the
// wizard's process and a message loop, through which the system calls the hook.

struct Event {
  DWORD Kind;
  HWND Window;
  LONG Object;
  LONG Child;
};

class EventWatch {
 public:
  explicit EventWatch(HWND window) : process_(ProcessOf(window)) {
    std::unique_lock lock(mutex_);
    thread_ = std::thread([this] { Run(); });
    changed_.wait(lock, [this] { return started_; });
    if (!hooked_) {
      lock.unlock();
      Stop();
      throw ScenarioFailure("SetWinEventHook refused the hook on the wizard's process");
    }
  }
  ~EventWatch() { Stop(); }
  EventWatch(const EventWatch&) = delete;
  EventWatch& operator=(const EventWatch&) = delete;

  // Forgets the events seen so far.
  void Clear() {
    std::lock_guard lock(mutex_);
    seen_.clear();
  }
  // Waits until `kind` has been raised for item `child` of the client object of `window`.
  bool WaitFor(DWORD kind, HWND window, LONG child, DWORD timeoutMs) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
      for (const Event& event : seen_)
        if (event.Kind == kind && event.Window == window && event.Object == OBJID_CLIENT &&
            event.Child == child)
          return true;
      return false;
    });
  }

 private:
  static DWORD ProcessOf(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
  }

  static void CALLBACK OnEvent(HWINEVENTHOOK, DWORD kind, HWND window, LONG object, LONG child,
                               DWORD, DWORD) {
    EventWatch* watch = running_;
    if (!watch) return;
    std::lock_guard lock(watch->mutex_);
    watch->seen_.push_back({kind, window, object, child});
    watch->changed_.notify_all();
  }

  void Run() {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, for WM_QUIT
    running_ = this;
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_STATECHANGE, nullptr, OnEvent, process_, 0,
                        WINEVENT_OUTOFCONTEXT);
    {
      std::lock_guard lock(mutex_);
      threadId_ = GetCurrentThreadId();
      hooked_ = hook != nullptr;
      started_ = true;
    }
    changed_.notify_all();
    if (hook) {
      while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
      UnhookWinEvent(hook);
    }
    running_ = nullptr;
  }

  void Stop() {
    if (!thread_.joinable()) return;
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }

  static inline EventWatch* running_ = nullptr;
  DWORD process_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false;
  bool hooked_ = false;
  DWORD threadId_ = 0;
  std::vector<Event> seen_;
  std::thread thread_;
};

constexpr DWORD kEventTimeoutMs = 5000;

// ---------------------------------------------------------------------------------------------

// What a reader says for each control, page by page. The progress page and the end page are
// read while hidden (the scenario installs nothing); the rest on the page shown.
struct NameExpected {
  int Page;
  ControlId Control;
  const char* Name;
};

const NameExpected kNames[] = {
    {0, C::RichEdit_Intro, "Лицензионное соглашение"},
    {0, C::CheckBox_Agree, "Я согласен"},
    {0, C::SpdBtn_Next, "Дальше >"},
    {0, C::SpdBtn_Exit, "Выход"},
    {1, C::StaticText_Path, "Выберите путь для установки ПК ЛИРК"},
    {1, C::Edit_Path, "Выберите путь для установки ПК ЛИРК"},
    {1, kBrowseButton, "Обзор"},
    {1, C::SpdBtn_Prev, "< Назад"},
    {2, C::StaticText_Select, "Выберите необходимые компоненты"},
    {2, C::CheckListBox_Select, "Выберите необходимые компоненты"},
    {2, C::StaticText_Need, "Для установки необходимо :"},
    {2, C::StaticText_Free, "На диске доступно :"},
    {3, C::StaticText_Folder, "Выберите папку для установки ПК ЛИРК"},
    {3, C::Edit_Folder, "Выберите папку для установки ПК ЛИРК"},
    {3, C::ListBox_Folders, "Папки меню «Пуск»"},
    {4, C::Memo_Summary, "Параметры установки"},
    {4, C::TaskProgressBar, "Распаковка текущего файла"},
    {4, C::TotalProgressBar, "Ход установки"},
    {4, C::StaticText1, "Поздравляем с установкой ПК ЛИРК"},
};

// Every control of the table for `page` has its name; all that differ are listed together.
void ExpectNames(Wizard& w, int page) {
  std::string wrong;
  int count = 0;
  for (const NameExpected& expected : kNames) {
    if (expected.Page != page) continue;
    ++count;
    const Object object(w.Window(expected.Control), NameOf(expected.Control));
    const std::optional<std::string> name = AccessibleName(object, CHILDID_SELF);
    if (name != expected.Name)
      wrong +=
          "; " + NameOf(expected.Control) + " is " + Shown(name) + ", not " + Quote(expected.Name);
  }
  Check(wrong.empty(), "page " + std::to_string(page) + ": the " + std::to_string(count) +
                           " controls have their accessible names" + wrong);
}

void ExpectLogoIsDecoration(Wizard& w) {
  const Object logo(w.Window(C::Image_Logo), "the logo");
  const LONG role = RoleOf(logo, CHILDID_SELF);
  const std::optional<std::string> name = AccessibleName(logo, CHILDID_SELF);
  Check(role == ROLE_SYSTEM_GRAPHIC && (!name || name->empty()),
        "the logo is a graphic without a name (seen: " + RoleName(role) + ", " + Shown(name) + ")");
}

// The check list's items as a reader reads them: children 1..n, each a check box with the
// item's text, checked as marked.
void ExpectItems(const Object& list, const std::vector<CheckItem>& expected) {
  LONG count = 0;
  const HRESULT counted = list->get_accChildCount(&count);
  std::vector<VARIANT> children(static_cast<std::size_t>(count > 0 ? count : 0));
  LONG obtained = 0;
  if (SUCCEEDED(counted) && count > 0)
    AccessibleChildren(list.get(), 0, count, children.data(), &obtained);
  std::vector<CheckItem> seen;
  std::string wrong;
  for (LONG i = 0; i < obtained; ++i) {
    VARIANT& child = children[static_cast<std::size_t>(i)];
    if (child.vt != VT_I4) {
      wrong += "; child " + std::to_string(i + 1) + " is not a simple element";
      VariantClear(&child);
      continue;
    }
    const LONG id = child.lVal;
    seen.push_back({AccessibleName(list, id).value_or("(no name)"),
                    (StateOf(list, id) & STATE_SYSTEM_CHECKED) != 0});
    if (const LONG role = RoleOf(list, id); role != ROLE_SYSTEM_CHECKBUTTON)
      wrong += "; item " + std::to_string(id) + " is " + RoleName(role);
  }
  std::string described;
  for (const CheckItem& item : seen)
    described +=
        std::string(described.empty() ? "" : ", ") + (item.Checked ? "[x] " : "[ ] ") + item.Text;
  Check(seen == expected && wrong.empty(),
        "the check list's " + std::to_string(expected.size()) +
            " accessible children are check boxes with the items' texts and marks (seen " +
            std::to_string(obtained) + ": " + described + ")" + wrong);
}

// Where a reader puts the item: the row the list draws it in, on the screen.
void ExpectItemPlace(Wizard& w, const Object& list, int item) {
  const HWND window = w.Window(C::CheckListBox_Select);
  DWORD_PTR height = 0, top = 0;
  SendMessageTimeoutW(window, LB_GETITEMHEIGHT, 0, 0, SMTO_NORMAL, 5000, &height);
  SendMessageTimeoutW(window, LB_GETTOPINDEX, 0, 0, SMTO_NORMAL, 5000, &top);
  RECT client;
  GetClientRect(window, &client);
  POINT origin{0, (item - static_cast<int>(top)) * static_cast<int>(height)};
  ClientToScreen(window, &origin);
  LONG left = 0, upper = 0, width = 0, rowHeight = 0;
  const HRESULT located = list->accLocation(&left, &upper, &width, &rowHeight, Child(item + 1));
  Check(located == S_OK && left == origin.x && upper == origin.y && width == client.right &&
            rowHeight == static_cast<LONG>(height),
        "item " + std::to_string(item) + " is at (" + std::to_string(origin.x) + ", " +
            std::to_string(origin.y) + "), " + std::to_string(client.right) + " x " +
            std::to_string(height) + " (seen (" + std::to_string(left) + ", " +
            std::to_string(upper) + "), " + std::to_string(width) + " x " +
            std::to_string(rowHeight) + ")");
  VARIANT hit;
  VariantInit(&hit);
  const LONG found = ChildIn(list->accHitTest(left + width / 2, upper + rowHeight / 2, &hit), hit);
  Check(found == item + 1, "a hit test in the middle of item " + std::to_string(item) +
                               " finds child " + std::to_string(item + 1) + " (seen " +
                               std::to_string(found) + ")");
}

void ExpectFocusOn(const Object& list, int item) {
  VARIANT focus;
  VariantInit(&focus);
  const LONG focused = ChildIn(list->get_accFocus(&focus), focus);
  const LONG state = StateOf(list, item + 1);
  const LONG both = STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED;
  Check(focused == item + 1 && (state & both) == both,
        "the focus is on child " + std::to_string(item + 1) +
            ", focused and selected (seen focus " + std::to_string(focused) + ", state 0x" +
            Object::Hex(state).substr(2) + ")");
}

void ExpectMark(const Object& list, int item, bool checked) {
  const bool seen = (StateOf(list, item + 1) & STATE_SYSTEM_CHECKED) != 0;
  const std::string action = DefaultActionOf(list, item + 1);
  const std::string expectedAction = checked ? "Снять отметку" : "Отметить";
  Check(seen == checked && action == expectedAction,
        "item " + std::to_string(item) + " is " + (checked ? "checked" : "not checked") +
            " with the default action " + Quote(expectedAction) + " (seen " +
            (seen ? "checked" : "not checked") + ", " + Quote(action) + ")");
}

void ExpectEvent(EventWatch& events, DWORD kind, HWND list, int item, const std::string& what) {
  Check(events.WaitFor(kind, list, item + 1, kEventTimeoutMs),
        "the hook saw " + what + " for child " + std::to_string(item + 1));
}

// The need figure follows a mark toggled by the default action (posted by the wizard, so it
// may come a moment after the call).
void ExpectNeedEventually(Wizard& w, const std::string& expected) {
  const ULONGLONG deadline = GetTickCount64() + kEventTimeoutMs;
  while (w.Text(C::StaticText_NeedSpace) != expected && GetTickCount64() < deadline) Sleep(20);
  w.ExpectText(C::StaticText_NeedSpace, expected);
}

}  // namespace

void AccessibleNames(Scenario& s) {
  ComApartment com;
  Wizard w = Start(s, s.Distribution("standard"));
  w.ExpectPage(0);
  ExpectNames(w, 0);
  ExpectLogoIsDecoration(w);
  Agree(w);
  ExpectNames(w, 1);
  w.Type(C::Edit_Path, s.Folder("target"));
  for (int page = 2; page <= 4; ++page) {
    w.Click(C::SpdBtn_Next);
    w.ExpectPage(page);
    ExpectNames(w, page);
  }
  w.Click(C::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Cancelled);
}

void AccessibleCheckList(Scenario& s) {
  ComApartment com;
  Wizard w = Start(s, s.Distribution("standard"));
  GoTo(w, 2, s.Folder("target"));

  // The check list: a list of check boxes, marked as setup.dat gives them.
  const HWND window = w.Window(C::CheckListBox_Select);
  const Object list(window, "the check list");
  ExpectItems(list, kStandardMarks);
  const LONG role = RoleOf(list, CHILDID_SELF);
  Check(role == ROLE_SYSTEM_LIST, "the check list is a list (seen " + RoleName(role) + ")");
  ExpectItemPlace(w, list, 1);
  VARIANT end;
  VariantInit(&end);
  Check(ChildIn(list->accNavigate(NAVDIR_FIRSTCHILD, Child(CHILDID_SELF), &end), end) == 1 &&
            ChildIn(list->accNavigate(NAVDIR_NEXT, Child(1), &end), end) == 2 &&
            ChildIn(list->accNavigate(NAVDIR_NEXT, Child(5), &end), end) == -1,
        "navigation: the first child is 1, 2 comes after 1, nothing after 5");

  // A click on item 2's text gives it the focus: the reader is told and follows.
  EventWatch events(window);
  w.ClickListItem(C::CheckListBox_Select, 2);
  ExpectEvent(events, EVENT_OBJECT_FOCUS, window, 2, "the focus event");
  ExpectFocusOn(list, 2);
  ExpectMark(list, 2, false);

  // Space marks it: the state change is raised and read.
  events.Clear();
  w.PressKey(VK_SPACE);
  ExpectEvent(events, EVENT_OBJECT_STATECHANGE, window, 2, "the state change");
  ExpectMark(list, 2, true);
  w.ExpectText(C::StaticText_NeedSpace, "1028 Кбайт.");
  std::vector<CheckItem> marks = kStandardMarks;
  marks[2].Checked = true;
  ExpectItems(list, marks);

  // The default action toggles it back, as Space does.
  events.Clear();
  Check(list->accDoDefaultAction(Child(3)) == S_OK, "the default action of child 3 is done");
  ExpectEvent(events, EVENT_OBJECT_STATECHANGE, window, 2, "the state change");
  ExpectNeedEventually(w, "1027 Кбайт.");
  ExpectMark(list, 2, false);
  ExpectItems(list, kStandardMarks);

  // Down moves the focus on to item 3.
  events.Clear();
  w.PressKey(VK_DOWN);
  ExpectEvent(events, EVENT_OBJECT_FOCUS, window, 3, "the focus event");
  ExpectFocusOn(list, 3);

  w.Click(C::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Cancelled);
}

}  // namespace e2e
