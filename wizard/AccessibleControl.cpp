#include "wizard/AccessibleControl.h"

#include <commctrl.h>
#include <oleacc.h>

#include <string>

#include "platform/DllSearch.h"
#include "platform/Utf16.h"
#include "wizard/CheckListBox.h"
#include "wizard/ControlText.h"
#include "wizard/FormDefinition.h"

namespace wizard::accessible {

namespace {

constexpr UINT_PTR kSubclassId = 0x4143;

// What answers once the window is gone.
constexpr HRESULT kGone = CO_E_OBJNOTCONNECTED;

// The two functions of oleacc.dll the objects need, looked up once. The DLL comes from the system
// folder by its full name: a setup program is often run from a download folder, where anyone may
// have put an oleacc.dll of their own.
struct Oleacc {
  LPFNCREATESTDACCESSIBLEOBJECT CreateStdAccessibleObject = nullptr;
  LPFNLRESULTFROMOBJECT LresultFromObject = nullptr;
};

const Oleacc& OleaccFunctions() {
  static const Oleacc functions = [] {
    Oleacc found;
    const HMODULE module = platform::LoadSystemLibrary(L"oleacc.dll");
    if (!module) return found;
    found.CreateStdAccessibleObject = reinterpret_cast<LPFNCREATESTDACCESSIBLEOBJECT>(
        reinterpret_cast<void*>(GetProcAddress(module, "CreateStdAccessibleObject")));
    found.LresultFromObject = reinterpret_cast<LPFNLRESULTFROMOBJECT>(
        reinterpret_cast<void*>(GetProcAddress(module, "LresultFromObject")));
    if (!found.CreateStdAccessibleObject || !found.LresultFromObject) found = Oleacc{};
    return found;
  }();
  return functions;
}

HRESULT GiveText(BSTR* out, const std::wstring& text) {
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT GiveNoText(BSTR* out) {
  *out = nullptr;
  return S_FALSE;
}

HRESULT GiveChild(VARIANT* out, LONG child) {
  out->vt = VT_I4;
  out->lVal = child;
  return S_OK;
}

HRESULT GiveNothing(VARIANT* out) {
  out->vt = VT_EMPTY;
  return S_FALSE;
}

// The standard object of a window with a few answers of the control's own. Every method asks
// the standard object unless a kind below answers for itself; once the window is gone every
// method answers kGone.
class ControlObject : public IAccessible, public IOleWindow {
 public:
  ControlObject(HWND window, IAccessible* standard) : window_(window), standard_(standard) {}
  virtual ~ControlObject() {
    if (standard_) standard_->Release();
  }
  ControlObject(const ControlObject&) = delete;
  ControlObject& operator=(const ControlObject&) = delete;

  // The window is going: the object lets go of it and of the standard object, and remote
  // holders are cut off; the object itself stays while anyone in the process holds it.
  void Disconnect() {
    window_ = nullptr;
    if (standard_) standard_->Release();
    standard_ = nullptr;
    CoDisconnectObject(static_cast<IAccessible*>(this), 0);
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
      *out = static_cast<IAccessible*>(this);
    } else if (iid == IID_IOleWindow) {
      *out = static_cast<IOleWindow*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IOleWindow: which window the object stands for (WindowFromAccessibleObject).
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
    if (!out) return E_POINTER;
    *out = window_;
    return window_ ? S_OK : kGone;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IDispatch: clients call IAccessible directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
    return standard_ ? standard_->get_accParent(out) : kGone;
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return standard_ ? standard_->get_accChildCount(count) : kGone;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return standard_ ? standard_->get_accChild(child, out) : kGone;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
    return standard_ ? standard_->get_accName(child, out) : kGone;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
    return standard_ ? standard_->get_accValue(child, out) : kGone;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
    return standard_ ? standard_->get_accDescription(child, out) : kGone;
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
    return standard_ ? standard_->get_accRole(child, out) : kGone;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
    return standard_ ? standard_->get_accState(child, out) : kGone;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
    return standard_ ? standard_->get_accHelp(child, out) : kGone;
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return standard_ ? standard_->get_accHelpTopic(file, child, topic) : kGone;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
    return standard_ ? standard_->get_accKeyboardShortcut(child, out) : kGone;
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
    return standard_ ? standard_->get_accFocus(out) : kGone;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
    return standard_ ? standard_->get_accSelection(out) : kGone;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
    return standard_ ? standard_->get_accDefaultAction(child, out) : kGone;
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return standard_ ? standard_->accSelect(flags, child) : kGone;
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return standard_ ? standard_->accLocation(left, top, width, height, child) : kGone;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* out) override {
    return standard_ ? standard_->accNavigate(direction, start, out) : kGone;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* out) override {
    return standard_ ? standard_->accHitTest(left, top, out) : kGone;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return standard_ ? standard_->accDoDefaultAction(child) : kGone;
  }
  // Names and values are the program's to set, not a client's.
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 protected:
  static bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
  }

  HWND window_;

 private:
  IAccessible* standard_;
  LONG references_ = 1;
};

// A control with the name its row gives it.
class NamedObject : public ControlObject {
 public:
  NamedObject(HWND window, IAccessible* standard, std::wstring name)
      : ControlObject(window, standard), name_(std::move(name)) {}

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
    if (!window_) return kGone;
    if (!out) return E_POINTER;
    return IsSelf(child) ? GiveText(out, name_) : ControlObject::get_accName(child, out);
  }

 private:
  std::wstring name_;
};

// The logo: a picture that says nothing, which screen readers pass over. It is a graphic (not
// the "client" a static with a bitmap may read as) and has no name at all: readers announce a
// graphic by its name, and skip one without.
class DecorationObject : public ControlObject {
 public:
  using ControlObject::ControlObject;

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
    if (!window_) return kGone;
    if (!out) return E_POINTER;
    return IsSelf(child) ? GiveNoText(out) : ControlObject::get_accName(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
    if (!window_) return kGone;
    if (!out) return E_POINTER;
    return IsSelf(child) ? GiveChild(out, ROLE_SYSTEM_GRAPHIC)
                         : ControlObject::get_accRole(child, out);
  }
};

// The check list: a list whose items are its children, simple elements with child ids 1 to
// the number of items. Each item is a check box (ROLE_SYSTEM_CHECKBUTTON): for a check box
// screen readers say "checked" and "not checked" both, where for a list item they announce a
// mark only when it is set. The list itself, and what is not about items, is the standard
// object's.
class CheckListObject : public ControlObject {
 public:
  CheckListObject(HWND window, IAccessible* standard, std::wstring name)
      : ControlObject(window, standard), name_(std::move(name)) {}

  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (!window_) return kGone;
    if (!count) return E_POINTER;
    *count = checklist::Count(window_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (!window_) return kGone;
    if (!out) return E_POINTER;
    *out = nullptr;
    return ItemOf(child) >= 0 ? S_FALSE : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
    if (!window_) return kGone;
    if (!out) return E_POINTER;
    if (IsSelf(child)) return GiveText(out, name_);
    const int item = ItemOf(child);
    if (item < 0) return E_INVALIDARG;
    return GiveText(out, platform::Wide(ItemText(window_, item)));
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
    if (!window_) return kGone;
    if (IsSelf(child)) return ControlObject::get_accValue(child, out);
    return NoItemText(child, out, DISP_E_MEMBERNOTFOUND);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
    if (!window_) return kGone;
    if (IsSelf(child)) return ControlObject::get_accDescription(child, out);
    return NoItemText(child, out, S_FALSE);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
    if (!window_) return kGone;
    if (IsSelf(child)) return ControlObject::get_accHelp(child, out);
    return NoItemText(child, out, S_FALSE);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
    if (!window_) return kGone;
    if (IsSelf(child)) return ControlObject::get_accKeyboardShortcut(child, out);
    return NoItemText(child, out, S_FALSE);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    if (!window_) return kGone;
    if (IsSelf(child)) return ControlObject::get_accHelpTopic(file, child, topic);
    if (!file || !topic) return E_POINTER;
    *file = nullptr;
    *topic = 0;
    return ItemOf(child) >= 0 ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
    if (!window_) return kGone;
    if (!out) return E_POINTER;
    if (IsSelf(child)) return GiveChild(out, ROLE_SYSTEM_LIST);
    if (ItemOf(child) < 0) return E_INVALIDARG;
    return GiveChild(out, ROLE_SYSTEM_CHECKBUTTON);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
    if (!window_) return kGone;
    if (IsSelf(child)) return ControlObject::get_accState(child, out);
    if (!out) return E_POINTER;
    const int item = ItemOf(child);
    if (item < 0) return E_INVALIDARG;
    return GiveChild(out, ItemState(item));
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
    if (!window_) return kGone;
    if (!out) return E_POINTER;
    if (GetFocus() != window_) return GiveNothing(out);
    return GiveChild(out, Caret() + 1);  // the list itself when no item has the focus rectangle
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
    if (!window_) return kGone;
    if (!out) return E_POINTER;
    const int selected = Selected();
    return selected >= 0 ? GiveChild(out, selected + 1) : GiveNothing(out);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
    if (!window_) return kGone;
    if (IsSelf(child)) return ControlObject::get_accDefaultAction(child, out);
    if (!out) return E_POINTER;
    const int item = ItemOf(child);
    if (item < 0) return E_INVALIDARG;
    return GiveText(
        out, platform::Wide(checklist::Checked(window_, item) ? kUncheckAction : kCheckAction));
  }
  // An item takes the focus and the selection together, as a click on its text gives them (the
  // list selects one item at a time).
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    if (!window_) return kGone;
    if (IsSelf(child)) return ControlObject::accSelect(flags, child);
    const int item = ItemOf(child);
    if (item < 0) return E_INVALIDARG;
    if (flags & ~(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION)) return E_INVALIDARG;
    if (flags & SELFLAG_TAKEFOCUS) SetFocus(window_);
    if (flags) SendMessageW(window_, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    if (!window_) return kGone;
    if (IsSelf(child)) return ControlObject::accLocation(left, top, width, height, child);
    if (!left || !top || !width || !height) return E_POINTER;
    RECT rect{};
    const int item = ItemOf(child);
    if (item < 0 || !ItemRect(item, rect)) return E_INVALIDARG;
    *left = rect.left;
    *top = rect.top;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* out) override {
    if (!window_) return kGone;
    if (!out) return E_POINTER;
    const LONG count = checklist::Count(window_);
    if (IsSelf(start)) {
      if (direction == NAVDIR_FIRSTCHILD) return count > 0 ? GiveChild(out, 1) : GiveNothing(out);
      if (direction == NAVDIR_LASTCHILD)
        return count > 0 ? GiveChild(out, count) : GiveNothing(out);
      return ControlObject::accNavigate(direction, start, out);  // the list among its siblings
    }
    const int item = ItemOf(start);
    if (item < 0) return E_INVALIDARG;
    switch (direction) {
      case NAVDIR_NEXT:
      case NAVDIR_DOWN:
        return item + 1 < count ? GiveChild(out, item + 2) : GiveNothing(out);
      case NAVDIR_PREVIOUS:
      case NAVDIR_UP:
        return item > 0 ? GiveChild(out, item) : GiveNothing(out);
      case NAVDIR_LEFT:
      case NAVDIR_RIGHT:
        return GiveNothing(out);
      default:  // an item has no children
        out->vt = VT_EMPTY;
        return E_INVALIDARG;
    }
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* out) override {
    if (!window_) return kGone;
    if (!out) return E_POINTER;
    POINT point{left, top};
    ScreenToClient(window_, &point);
    RECT client;
    GetClientRect(window_, &client);
    // Outside the items' area (a scroll bar, the border) the standard object knows.
    if (!PtInRect(&client, point)) return ControlObject::accHitTest(left, top, out);
    const LRESULT hit = SendMessageW(window_, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    return GiveChild(out, HIWORD(hit) == 0 ? static_cast<LONG>(LOWORD(hit)) + 1 : CHILDID_SELF);
  }
  // Toggles the item's mark as the space key does; the list does it once the client's call has
  // returned.
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!window_) return kGone;
    if (IsSelf(child)) return ControlObject::accDoDefaultAction(child);
    const int item = ItemOf(child);
    if (item < 0) return E_INVALIDARG;
    checklist::ToggleLater(window_, item);
    return S_OK;
  }

 private:
  // The item's index a child id names; -1 for the list itself and for no item at all.
  int ItemOf(const VARIANT& child) const {
    if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > checklist::Count(window_)) return -1;
    return static_cast<int>(child.lVal - 1);
  }
  int Caret() const {
    const LRESULT caret = SendMessageW(window_, LB_GETCARETINDEX, 0, 0);
    return caret >= 0 && caret < checklist::Count(window_) ? static_cast<int>(caret) : -1;
  }
  int Selected() const {
    const LRESULT selected = SendMessageW(window_, LB_GETCURSEL, 0, 0);
    return selected == LB_ERR ? -1 : static_cast<int>(selected);
  }
  // The item's place on the screen.
  bool ItemRect(int item, RECT& rect) const {
    if (SendMessageW(window_, LB_GETITEMRECT, static_cast<WPARAM>(item),
                     reinterpret_cast<LPARAM>(&rect)) == LB_ERR)
      return false;
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return true;
  }
  LONG ItemState(int item) const {
    LONG state = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    if (checklist::Checked(window_, item)) state |= STATE_SYSTEM_CHECKED;
    if (item == Selected()) state |= STATE_SYSTEM_SELECTED;
    if (item == Caret() && GetFocus() == window_) state |= STATE_SYSTEM_FOCUSED;
    if (!IsWindowEnabled(window_)) state |= STATE_SYSTEM_UNAVAILABLE;
    if (!IsWindowVisible(window_)) {
      state |= STATE_SYSTEM_INVISIBLE;
    } else {
      RECT itemRect{}, client{}, shown{};
      SendMessageW(window_, LB_GETITEMRECT, static_cast<WPARAM>(item),
                   reinterpret_cast<LPARAM>(&itemRect));
      GetClientRect(window_, &client);
      if (!IntersectRect(&shown, &itemRect, &client)) state |= STATE_SYSTEM_OFFSCREEN;
    }
    return state;
  }
  // A text an item does not have: `none` (S_FALSE, or DISP_E_MEMBERNOTFOUND for a property
  // items lack) for an item, E_INVALIDARG for a child id that names none.
  HRESULT NoItemText(const VARIANT& child, BSTR* out, HRESULT none) const {
    if (!out) return E_POINTER;
    *out = nullptr;
    return ItemOf(child) >= 0 ? none : E_INVALIDARG;
  }

  std::wstring name_;
};

enum class Kind { Named, Decoration, CheckList };

// What a control's subclass keeps: the kind and name of its object, and the object once made.
struct Attachment {
  Kind ObjectKind;
  std::wstring Name;
  ControlObject* Object = nullptr;  // one reference, the window's
};

// Set once an object has been made: from then on calls may come in.
bool objectsHandedOut = false;

ControlObject* MakeObject(HWND window, const Attachment& attachment) {
  const Oleacc& oleacc = OleaccFunctions();
  if (!oleacc.CreateStdAccessibleObject) return nullptr;
  void* standard = nullptr;
  if (FAILED(oleacc.CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible, &standard)) ||
      !standard)
    return nullptr;
  auto* accessible = static_cast<IAccessible*>(standard);
  objectsHandedOut = true;
  switch (attachment.ObjectKind) {
    case Kind::Named:
      return new NamedObject(window, accessible, attachment.Name);
    case Kind::Decoration:
      return new DecorationObject(window, accessible);
    case Kind::CheckList:
      return new CheckListObject(window, accessible, attachment.Name);
  }
  accessible->Release();
  return nullptr;
}

LRESULT CALLBACK AccessibleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR data) {
  auto* attachment = reinterpret_cast<Attachment*>(data);
  switch (message) {
    case WM_GETOBJECT:
      // Only the client object is the control's own; the window's frame and the rest stay the
      // system's.
      if (static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT) {
        if (!attachment->Object) attachment->Object = MakeObject(window, *attachment);
        if (attachment->Object)
          return OleaccFunctions().LresultFromObject(IID_IAccessible, wParam,
                                                     static_cast<IAccessible*>(attachment->Object));
      }
      break;
    case WM_NCDESTROY:
      if (attachment->Object) {
        attachment->Object->Disconnect();
        attachment->Object->Release();
      }
      RemoveWindowSubclass(window, AccessibleProc, kSubclassId);
      delete attachment;
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

void AttachObject(HWND control, Kind kind, const char* name) {
  auto* attachment = new Attachment{kind, name ? platform::Wide(name) : std::wstring()};
  if (!SetWindowSubclass(control, AccessibleProc, kSubclassId,
                         reinterpret_cast<DWORD_PTR>(attachment)))
    delete attachment;
}

}  // namespace

void AnswerWaitingCalls() {
  if (!objectsHandedOut) return;
  // The apartment's window: a message-only window of this thread, of the class COM gives it.
  const DWORD thread = GetCurrentThreadId();
  for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, L"OleMainThreadWndClass", nullptr);
       window; window = FindWindowExW(HWND_MESSAGE, window, L"OleMainThreadWndClass", nullptr)) {
    if (GetWindowThreadProcessId(window, nullptr) != thread) continue;
    MSG message;
    while (PeekMessageW(&message, window, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
}

void AttachName(HWND control, const char* name) { AttachObject(control, Kind::Named, name); }

void AttachDecoration(HWND control) { AttachObject(control, Kind::Decoration, nullptr); }

void AttachCheckList(HWND list, const char* name) { AttachObject(list, Kind::CheckList, name); }

void Attach(HWND control, const ControlDef& def) {
  if (def.Kind == ControlKind::CheckListBox)
    AttachCheckList(control, def.AccessibleName);
  else if (def.Kind == ControlKind::Image)
    AttachDecoration(control);
  else if (def.AccessibleName)
    AttachName(control, def.AccessibleName);
}

}  // namespace wizard::accessible
