// The accessible objects of the wizard's controls, asked in-process as a screen reader asks
// (AccessibleObjectFromWindow, AccessibleChildren), over a check list and controls of a window
// of the test's own: names, roles, the items' marks and selection, places, navigation, the
// default action, the events the list raises, and the object once its window is gone.
#include <windows.h>
// (windows.h first)
#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/Utf16.h"
#include "wizard/AccessibleControl.h"
#include "wizard/CheckListBox.h"

namespace wizard {
namespace {

constexpr wchar_t kParentClass[] = L"LirkAccessibleTestParent";
constexpr int kListId = 7;

// The parent counts the check list's click notifications.
int clickChecks = 0;

// The notification code is in the high word of wParam. Counting does not consume the message: it
// still goes on to DefWindowProcW.
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == checklist::kClickCheck) ++clickChecks;
  return DefWindowProcW(window, message, wParam, lParam);
}

// One event as the hook received it. The comparison lets a test check the whole list at once, so
// an extra or repeated event fails as well as a missing one.
struct Event {
  DWORD Kind;
  LONG Child;
  bool operator==(const Event&) const = default;
};
// These stand at file scope because a WinEvent callback is given no pointer of the caller's. SetUp
// resets them for each test.
std::vector<Event> events;
HWND watched = nullptr;

// Called on the thread that set the hook, and only while that thread handles messages, so a test
// must run Pump before it looks at the events. Events of other windows and of other parts of the
// list, such as its scroll bar, are dropped.
void CALLBACK OnEvent(HWINEVENTHOOK, DWORD kind, HWND window, LONG object, LONG child, DWORD,
                      DWORD) {
  if (window == watched && object == OBJID_CLIENT) events.push_back({kind, child});
}

// Wraps a child id as the IAccessible methods expect it. CHILDID_SELF, which is 0, means the
// object itself; the items count from 1, so list index 1 is child 2.
VARIANT Child(LONG id) {
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

// Handles what is waiting in the thread's queue: posted messages and the events' calls.
void Pump() {
  MSG message;
  // Out-of-context events arrive some time after their cause. One pass could find the queue empty
  // too early, so it is emptied three times with a short wait after each.
  for (int round = 0; round < 3; ++round) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
}

// Gives each test a hidden parent with a check list of three items, marked, unmarked and marked,
// together with the list's accessible object and a hook on state changes.
class AccessibleControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // S_FALSE, for a thread that has COM initialised already, counts as success too; either way
    // TearDown owes one CoUninitialize.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ParentProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kParentClass;
    // The result is not checked: when an earlier test in the same process has registered the
    // class, this call fails and the existing class serves.
    RegisterClassExW(&windowClass);
    parent_ = CreateWindowExW(0, kParentClass, L"test", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
    // For a child window the menu argument carries the control's id.
    list_ = CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | checklist::kStyle, 10, 20,
                            200, 100, parent_, reinterpret_cast<HMENU>(kListId),
                            GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(list_, nullptr);
    checklist::Attach(list_, 13);
    accessible::AttachCheckList(list_, "Компоненты");
    checklist::AddItem(list_, "Программа", true);
    checklist::AddItem(list_, "Справка", false);
    checklist::AddItem(list_, "Примеры", true);
    object_ = ObjectOf(list_);
    ASSERT_NE(object_, nullptr);
    // Counting and watching begin only after the list is filled, so that what happens while the
    // items are added does not show up in a test.
    clickChecks = 0;
    events.clear();
    watched = list_;
    // Equal first and last events restrict the hook to state changes of this process. Out of
    // context, the callback needs no module to be loaded elsewhere.
    hook_ = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE, nullptr, OnEvent,
                            GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook_, nullptr);
  }
  void TearDown() override {
    // Google Test runs TearDown even when an ASSERT in SetUp failed, hence the checks. The hook
    // goes first, so the destruction is not recorded. Destroying the parent destroys its child
    // windows too, and COM is closed last, after the object is released and the queue emptied.
    if (hook_) UnhookWinEvent(hook_);
    if (object_) object_->Release();
    if (parent_) DestroyWindow(parent_);
    Pump();
    CoUninitialize();
  }

  // Returns a reference that the caller has to release, or null when the window gives no object.
  static IAccessible* ObjectOf(HWND window) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible,
                                          reinterpret_cast<void**>(&object))))
      return nullptr;
    return object;
  }
  // The name, "(none)" when there is none.
  static std::string Name(IAccessible* object, LONG child) {
    BSTR name = nullptr;
    const HRESULT result = object->get_accName(Child(child), &name);
    // S_OK with a null string counts as no name too, so Narrow never sees a null pointer.
    if (result != S_OK || !name) return "(none)";
    std::string text = platform::Narrow(name);
    SysFreeString(name);
    return text;
  }
  static LONG Role(IAccessible* object, LONG child) {
    VARIANT role;
    VariantInit(&role);
    // A role may also be given as a text; only the numeric form is accepted here, and the rest
    // gives -1.
    if (object->get_accRole(Child(child), &role) != S_OK || role.vt != VT_I4) return -1;
    return role.lVal;
  }
  LONG State(LONG child) {
    VARIANT state;
    VariantInit(&state);
    // The answer is a mask of STATE_SYSTEM bits. The failure value -1 has all bits set, so a test
    // for one set bit would pass on it.
    if (object_->get_accState(Child(child), &state) != S_OK || state.vt != VT_I4) return -1;
    return state.lVal;
  }
  std::string DefaultAction(LONG child) {
    BSTR action = nullptr;
    if (object_->get_accDefaultAction(Child(child), &action) != S_OK || !action) return "(none)";
    std::string text = platform::Narrow(action);
    SysFreeString(action);
    return text;
  }
  // The child id a VARIANT answer names; -1 for none.
  static LONG ChildIn(HRESULT result, const VARIANT& answer) {
    // The answer is taken by reference because callers make the call and pass its VARIANT in one
    // expression: it is read here, after the call has filled it. A copy could be taken before.
    // CHILDID_SELF is 0 and so stays distinct from -1.
    return result == S_OK && answer.vt == VT_I4 ? answer.lVal : -1;
  }

  HWND parent_ = nullptr;
  HWND list_ = nullptr;
  IAccessible* object_ = nullptr;
  HWINEVENTHOOK hook_ = nullptr;
};

TEST_F(AccessibleControlTest, TheListHasItsNameAndRoleAndItsItemsAsChildren) {
  EXPECT_EQ(Name(object_, CHILDID_SELF), "Компоненты");
  EXPECT_EQ(Role(object_, CHILDID_SELF), ROLE_SYSTEM_LIST);
  LONG count = 0;
  ASSERT_EQ(object_->get_accChildCount(&count), S_OK);
  ASSERT_EQ(count, 3);

  VARIANT children[3];
  LONG obtained = 0;
  // The array holds exactly three entries, so the child count is asserted before it is filled.
  ASSERT_TRUE(SUCCEEDED(AccessibleChildren(object_, 0, 3, children, &obtained)));
  ASSERT_EQ(obtained, 3);
  struct Item {
    std::string Name;
    bool Checked;
  };
  const Item expected[] = {{"Программа", true}, {"Справка", false}, {"Примеры", true}};
  for (LONG i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Simple elements: child ids, not objects of their own.
    ASSERT_EQ(children[i].vt, VT_I4);
    const LONG id = children[i].lVal;
    EXPECT_EQ(id, i + 1);
    EXPECT_EQ(Name(object_, id), expected[i].Name);
    EXPECT_EQ(Role(object_, id), ROLE_SYSTEM_CHECKBUTTON);
    const LONG state = State(id);
    EXPECT_EQ((state & STATE_SYSTEM_CHECKED) != 0, expected[i].Checked);
    EXPECT_EQ(state & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE),
              STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE);
    // The action names what it would do next, so a marked item offers to clear its mark and an
    // unmarked one to set it.
    EXPECT_EQ(DefaultAction(id), expected[i].Checked ? "Снять отметку" : "Отметить");
    // The pointer starts as a non-null dummy, so the check shows that the method itself writes
    // null beside S_FALSE.
    IDispatch* itself = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(object_->get_accChild(Child(id), &itself), S_FALSE);
    EXPECT_EQ(itself, nullptr);
  }
  // Child ids that name no item.
  for (const LONG id : {4L, -1L}) {
    BSTR name = nullptr;
    // With three items, 4 lies just past the last one and -1 before the first.
    EXPECT_EQ(object_->get_accName(Child(id), &name), E_INVALIDARG) << id;
  }
}

TEST_F(AccessibleControlTest, TheSelectedItemIsSelectedAndTheSelection) {
  VARIANT selection;
  VariantInit(&selection);
  EXPECT_EQ(object_->get_accSelection(&selection), S_FALSE);
  // The message counts from 0 and the child ids from 1, so selecting index 1 must make child 2 the
  // selection.
  SendMessageW(list_, LB_SETCURSEL, 1, 0);
  EXPECT_EQ(ChildIn(object_->get_accSelection(&selection), selection), 2);
  EXPECT_NE(State(2) & STATE_SYSTEM_SELECTED, 0);
  EXPECT_EQ(State(1) & STATE_SYSTEM_SELECTED, 0);
  EXPECT_EQ(State(3) & STATE_SYSTEM_SELECTED, 0);
}

TEST_F(AccessibleControlTest, TheDefaultActionTogglesAsSpaceDoesOnceTheCallHasReturned) {
  // Child 2 is list index 1, which starts unmarked. The toggle may happen only after the call has
  // returned, so it has to wait in the queue until Pump runs.
  ASSERT_EQ(object_->accDoDefaultAction(Child(2)), S_OK);
  EXPECT_FALSE(checklist::Checked(list_, 1)) << "toggled inside the client's call";
  Pump();
  EXPECT_TRUE(checklist::Checked(list_, 1));
  EXPECT_NE(State(2) & STATE_SYSTEM_CHECKED, 0);
  EXPECT_EQ(DefaultAction(2), "Снять отметку");
  EXPECT_EQ(clickChecks, 1) << "the parent is told as for a space";
  // Exactly one event: the list must not raise the state change twice for one toggle.
  EXPECT_EQ(events, (std::vector<Event>{{EVENT_OBJECT_STATECHANGE, 2}}));

  // The same action on a marked item clears the mark, which makes it the second click the parent
  // hears of.
  ASSERT_EQ(object_->accDoDefaultAction(Child(1)), S_OK);
  Pump();
  EXPECT_FALSE(checklist::Checked(list_, 0));
  EXPECT_EQ(clickChecks, 2);
  EXPECT_EQ(object_->accDoDefaultAction(Child(4)), E_INVALIDARG);
}

TEST_F(AccessibleControlTest, MarksSetByTheProgramRaiseTheStateChangeOnlyWhenTheyChange) {
  struct Case {
    int Index;
    bool Checked;
    bool Raised;
  };
  // The cases build on each other and on the marks from SetUp. Index 0 starts marked, so marking
  // it again raises nothing and clearing it does; index 1 starts unmarked, so only the first
  // marking raises; index 2 starts marked and is cleared.
  const Case cases[] = {
      {0, true, false}, {0, false, true}, {1, true, true}, {1, true, false}, {2, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Index);
    // Each case is judged by its own events alone.
    events.clear();
    checklist::SetChecked(list_, c.Index, c.Checked);
    Pump();
    EXPECT_EQ((State(c.Index + 1) & STATE_SYSTEM_CHECKED) != 0, c.Checked);
    const std::vector<Event> expected =
        c.Raised ? std::vector<Event>{{EVENT_OBJECT_STATECHANGE, c.Index + 1}}
                 : std::vector<Event>{};
    EXPECT_EQ(events, expected);
  }
  EXPECT_EQ(clickChecks, 0) << "the program's marks are not clicks";
}

TEST_F(AccessibleControlTest, ItemsAreWhereTheListDrawsThem) {
  RECT item{};
  ASSERT_NE(SendMessageW(list_, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)), LB_ERR);
  // The list gives the rectangle in its client coordinates, while accLocation answers in screen
  // coordinates. The RECT is mapped as two points, its corners.
  MapWindowPoints(list_, nullptr, reinterpret_cast<POINT*>(&item), 2);
  LONG left = 0, top = 0, width = 0, height = 0;
  ASSERT_EQ(object_->accLocation(&left, &top, &width, &height, Child(2)), S_OK);
  EXPECT_EQ(left, item.left);
  EXPECT_EQ(top, item.top);
  // accLocation gives a width and a height, not the right and bottom edges.
  EXPECT_EQ(width, item.right - item.left);
  EXPECT_EQ(height, item.bottom - item.top);

  VARIANT hit;
  VariantInit(&hit);
  EXPECT_EQ(ChildIn(object_->accHitTest(left + width / 2, top + height / 2, &hit), hit), 2);
  // Below the last item, inside the list: the list itself.
  RECT last{};
  SendMessageW(list_, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&last));
  // Five pixels under the last item no item is hit, but the point still has to lie inside the list
  // for the answer to be the list itself.
  POINT below{last.left + 5, last.bottom + 5};
  ClientToScreen(list_, &below);
  EXPECT_EQ(ChildIn(object_->accHitTest(below.x, below.y, &hit), hit), CHILDID_SELF);
}

TEST_F(AccessibleControlTest, NavigationGoesFromItemToItem) {
  struct Case {
    LONG Direction;
    LONG Start;
    LONG Expected;  // -1: none
  };
  // Next and down are the same step, as are previous and up, because the items form one column; a
  // step to the right leads nowhere. Navigation does not wrap around: there is none after child 3
  // and none before child 1.
  const Case cases[] = {
      {NAVDIR_FIRSTCHILD, CHILDID_SELF, 1},
      {NAVDIR_LASTCHILD, CHILDID_SELF, 3},
      {NAVDIR_NEXT, 1, 2},
      {NAVDIR_DOWN, 2, 3},
      {NAVDIR_NEXT, 3, -1},
      {NAVDIR_PREVIOUS, 3, 2},
      {NAVDIR_UP, 2, 1},
      {NAVDIR_PREVIOUS, 1, -1},
      {NAVDIR_RIGHT, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Direction) + " from " + std::to_string(c.Start));
    VARIANT end;
    VariantInit(&end);
    EXPECT_EQ(ChildIn(object_->accNavigate(c.Direction, Child(c.Start), &end), end), c.Expected);
  }
}

TEST_F(AccessibleControlTest, TheObjectOutlivesItsWindowAndThenAnswersNotConnected) {
  // The extra reference belongs to held and is given back at the end of the test; the one in
  // object_ is released by TearDown.
  object_->AddRef();
  IAccessible* held = object_;
  // From here on the object has no window to ask. Each call must fail with the same error instead
  // of using the destroyed handle.
  DestroyWindow(list_);
  list_ = nullptr;
  LONG count = 0;
  EXPECT_EQ(held->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
  BSTR name = nullptr;
  EXPECT_EQ(held->get_accName(Child(CHILDID_SELF), &name), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(held->accDoDefaultAction(Child(1)), CO_E_OBJNOTCONNECTED);
  VARIANT state;
  VariantInit(&state);
  EXPECT_EQ(held->get_accState(Child(CHILDID_SELF), &state), CO_E_OBJNOTCONNECTED);
  held->Release();
}

TEST_F(AccessibleControlTest, ANamedControlAndTheDecoration) {
  const HWND edit = CreateWindowExW(0, L"EDIT", L"C:\\Программы", WS_CHILD | WS_VISIBLE, 10, 130,
                                    200, 21, parent_, nullptr, GetModuleHandleW(nullptr), nullptr);
  const HWND logo = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, 220, 20,
                                    40, 40, parent_, nullptr, GetModuleHandleW(nullptr), nullptr);
  // Both controls are children of the parent window, so TearDown destroys them with it.
  accessible::AttachName(edit, "Путь для установки");
  accessible::AttachDecoration(logo);

  IAccessible* field = ObjectOf(edit);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(Name(field, CHILDID_SELF), "Путь для установки");
  // The rest is the standard object's: the text is the edit's value.
  BSTR value = nullptr;
  ASSERT_EQ(field->get_accValue(Child(CHILDID_SELF), &value), S_OK);
  // An empty value may come as a null BSTR, which is replaced by an empty text before the
  // conversion.
  EXPECT_EQ(platform::Narrow(value ? value : L""), "C:\\Программы");
  SysFreeString(value);
  field->Release();

  IAccessible* picture = ObjectOf(logo);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(Role(picture, CHILDID_SELF), ROLE_SYSTEM_GRAPHIC);
  // As with the children above, a non-null dummy shows that the call itself sets the name to null:
  // the decoration has a role but no name.
  BSTR name = reinterpret_cast<BSTR>(1);
  EXPECT_EQ(picture->get_accName(Child(CHILDID_SELF), &name), S_FALSE);
  EXPECT_EQ(name, nullptr);
  picture->Release();
}

// A reader on another thread (another apartment, as another process is) asks a progress bar's
// name while the window's thread works as the installation does: it only repaints, looks at its
// queue without taking posted messages, and answers waiting calls. The reader has its answer
// while that goes on, not once it has ended.
TEST_F(AccessibleControlTest, ReadersAreAnsweredWhileTheThreadOnlyRepaints) {
  // The progress bar's window class must be registered before a bar can be created.
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&classes);
  const HWND bar = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 10, 130, 200, 16,
                                   parent_, nullptr, GetModuleHandleW(nullptr), nullptr);
  accessible::AttachName(bar, "Ход установки");

  // The flag is shared between the threads and so is atomic. The name is a plain string: the
  // reader writes it before it ends, and it is read only after the join.
  std::atomic<bool> answered = false;
  std::string name;
  // The reader initialises COM for its own thread, so the object it gets belongs to another
  // apartment and its calls need the window's thread to answer them.
  std::thread reader([&] {
    CoInitialize(nullptr);
    if (IAccessible* object = ObjectOf(bar)) {
      name = Name(object, CHILDID_SELF);
      object->Release();
    }
    answered = true;
    CoUninitialize();
  });
  // The deadline keeps a reader that gets no answer from holding the loop for ever.
  const ULONGLONG end = GetTickCount64() + 5000;
  while (!answered && GetTickCount64() < end) {
    MSG message;
    // The filter lets only WM_PAINT through; posted messages stay in the queue.
    while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
      DispatchMessageW(&message);
    // Looking at the queue without removing anything still delivers messages sent from other
    // threads, such as the request for the accessible object.
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    accessible::AnswerWaitingCalls();
    Sleep(20);
  }
  // Taken before the fallback below, because Pump handles all messages and could let a late reader
  // finish; such an answer must not count.
  const bool answeredMeanwhile = answered;
  while (!answered) Pump();  // the reader must end before the test does
  reader.join();
  EXPECT_TRUE(answeredMeanwhile);
  EXPECT_EQ(name, "Ход установки");
}

}  // namespace
}  // namespace wizard
