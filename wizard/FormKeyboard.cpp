// The wizard's keyboard: the order in which Tab walks the controls, Enter and Esc, and where the
// focus goes when a page changes. The window sees each key before the message loop hands it to
// the controls, so no control's own habit (a multi-line edit closing its parent on Esc, a rich
// edit swallowing Tab) can take it over.

#include <algorithm>

#include "wizard/DirectoryEdit.h"
#include "wizard/FormDefinition.h"
#include "wizard/MainSetupUnit.h"

namespace wizard {

namespace {

bool CanTakeFocus(HWND control) {
  return control && IsWindowVisible(control) && IsWindowEnabled(control);
}

bool IsPushButton(HWND control) {
  wchar_t name[16] = {};
  GetClassNameW(control, name, 16);
  if (lstrcmpiW(name, L"Button") != 0) return false;
  const auto type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

}  // namespace

// The tab stops of the page shown, in the order of the form table, then the buttons at the
// bottom; the folder field's browse button follows the field. Hidden and disabled ones are left
// out.
std::vector<HWND> TSetupForm::TabOrder() const {
  const HWND sheet = this->*kPages[static_cast<int>(activePage_)].Sheet;
  std::vector<HWND> onPage;
  std::vector<HWND> buttons;
  for (int i = 0; i < kControlCount; ++i) {
    const ControlDef& def = kControls[i];
    if (!(def.Options & kTabStop)) continue;
    const HWND control = this->*def.Control;
    const HWND parent = GetParent(control);
    if (parent != sheet && parent != Panel_SpdBtns) continue;  // on another page
    std::vector<HWND>& list = parent == sheet ? onPage : buttons;
    if (CanTakeFocus(control)) list.push_back(control);
    if (def.Kind == ControlKind::DirectoryEdit) {
      const HWND browse = diredit::BrowseButton(control);
      if (CanTakeFocus(browse)) list.push_back(browse);
    }
  }
  onPage.insert(onPage.end(), buttons.begin(), buttons.end());
  return onPage;
}

void TSetupForm::MoveFocus(bool backwards) {
  const std::vector<HWND> order = TabOrder();
  if (order.empty()) return;
  const HWND focused = GetFocus();
  std::size_t at = order.size();
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i] == focused) at = i;
  std::size_t next;
  if (at == order.size())
    next = backwards ? order.size() - 1 : 0;
  else
    next = (at + (backwards ? order.size() - 1 : 1)) % order.size();
  SetFocus(order[next]);
  // As in any dialog, an edit reached by Tab has its whole text selected for typing over.
  if ((SendMessageW(order[next], WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) &&
      !(GetWindowLongPtrW(order[next], GWL_STYLE) & ES_READONLY))
    SendMessageW(order[next], EM_SETSEL, 0, -1);
}

// When the control with the focus is no longer one Tab reaches (its page was left, a button was
// hidden or disabled, and the system handed the focus to a container), the first control of the
// page shown takes the focus; with none, the window keeps it so that keys still reach the wizard.
void TSetupForm::FocusFirstIfLost() {
  const std::vector<HWND> order = TabOrder();
  if (std::find(order.begin(), order.end(), GetFocus()) != order.end()) return;
  SetFocus(order.empty() ? handle_ : order.front());
}

// Enter on a push button presses that button, as in any dialog.
bool TSetupForm::PressFocusedButton() {
  const HWND focused = GetFocus();
  if (!focused || !IsChild(handle_, focused) || !IsPushButton(focused)) return false;
  SendMessageW(focused, BM_CLICK, 0, 0);
  return true;
}

bool TSetupForm::TranslateKey(const MSG& message) {
  if (message.message != WM_KEYDOWN || !handle_ || !IsChild(handle_, message.hwnd)) return false;
  if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
  switch (message.wParam) {
    case VK_TAB:
      MoveFocus(GetKeyState(VK_SHIFT) < 0);
      return true;
    case VK_RETURN:
      if (!PressFocusedButton() && CanTakeFocus(SpdBtn_Next))
        HandleCommand(Number(ControlId::SpdBtn_Next), BN_CLICKED);
      return true;
    case VK_ESCAPE:
      // A wizard that may be installing has no Cancel on Esc; the key does nothing.
      return true;
    default:
      return false;
  }
}

void TSetupForm::RunMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (handle_ && TranslateKey(message)) continue;
    // The arrow keys, Space and the mnemonics reach the controls as in any dialog.
    if (handle_ && IsDialogMessageW(handle_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace wizard
