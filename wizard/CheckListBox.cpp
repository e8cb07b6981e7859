#include "wizard/CheckListBox.h"

#include <commctrl.h>

#include "wizard/ControlText.h"

namespace wizard::checklist {

namespace {

constexpr UINT_PTR kSubclassId = 1;
// Posted by ToggleLater: wParam is the item's index. From the range the system leaves to
// applications, which no list box message uses.
constexpr UINT kToggleMessage = WM_APP + 0x4C;

// The item's mark has changed: screen readers announce its new state.
void TellMarkChanged(HWND list, int index) {
  NotifyWinEvent(EVENT_OBJECT_STATECHANGE, list, OBJID_CLIENT, index + 1);
}

// The item with the focus rectangle, -1 when there is none.
int CaretIndex(HWND list) {
  const LRESULT caret = SendMessageW(list, LB_GETCARETINDEX, 0, 0);
  return caret >= 0 && caret < Count(list) ? static_cast<int>(caret) : -1;
}

// Screen readers follow the focus rectangle from item to item while the list has the focus.
void TellFocusedItem(HWND list) {
  const int caret = CaretIndex(list);
  if (caret >= 0 && GetFocus() == list)
    NotifyWinEvent(EVENT_OBJECT_FOCUS, list, OBJID_CLIENT, caret + 1);
}

// The check box, square, at the item's left, as tall as the item: the item's height is the form's
// for the window's DPI.
RECT CheckBoxRect(const RECT& item) {
  const int size = item.bottom - item.top;
  return {item.left + 1, item.top, item.left + 1 + size, item.top + size};
}

void Toggle(HWND list, int index) {
  const bool checked = Checked(list, index);
  SendMessageW(list, LB_SETITEMDATA, index, checked ? 0 : 1);
  RECT rect;
  if (SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect)) != LB_ERR)
    InvalidateRect(list, &rect, FALSE);
  TellMarkChanged(list, index);
  SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), kClickCheck),
               reinterpret_cast<LPARAM>(list));
}

// The list's own handling of a message that may move the focus rectangle, and then the focus
// event when it stands on another item.
LRESULT FollowingCaret(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  const int before = CaretIndex(list);
  const LRESULT result = DefSubclassProc(list, message, wParam, lParam);
  if (CaretIndex(list) != before) TellFocusedItem(list);
  return result;
}

LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The list selects the item as usual; a press inside its check box also toggles it.
      const LRESULT result = FollowingCaret(list, message, wParam, lParam);
      const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      const LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, lParam);
      const int index = LOWORD(hit);
      RECT item;
      if (HIWORD(hit) == 0 &&
          SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item)) != LB_ERR) {
        const RECT box = CheckBoxRect(item);
        if (point.x >= item.left && point.x < box.right + 1) Toggle(list, index);
      }
      return result;
    }
    case WM_SETFOCUS: {
      // The list takes the focus on an item: the first, when none is selected yet. One focus
      // event tells of that item, once the list has the focus.
      if (SendMessageW(list, LB_GETCURSEL, 0, 0) == LB_ERR && Count(list) > 0)
        DefSubclassProc(list, LB_SETCURSEL, 0, 0);
      const LRESULT result = DefSubclassProc(list, message, wParam, lParam);
      TellFocusedItem(list);
      return result;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) {
        const int focused = CaretIndex(list);
        if (focused >= 0) Toggle(list, focused);
        return 0;
      }
      return FollowingCaret(list, message, wParam, lParam);
    case WM_CHAR:
      // The space has toggled the mark already; the list must not search for an item with it.
      if (wParam == ' ') return 0;
      return FollowingCaret(list, message, wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case LB_SETCURSEL:
    case LB_SETCARETINDEX:
      return FollowingCaret(list, message, wParam, lParam);
    case kToggleMessage:
      if (wParam < static_cast<WPARAM>(Count(list))) Toggle(list, static_cast<int>(wParam));
      return 0;
    case WM_NCDESTROY:
      RemoveWindowSubclass(list, ListProc, kSubclassId);
      break;
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

}  // namespace

void Attach(HWND list, int itemHeight) {
  SendMessageW(list, LB_SETITEMHEIGHT, 0, itemHeight);
  SetWindowSubclass(list, ListProc, kSubclassId, 0);
}

int AddItem(HWND list, const std::string& text, bool checked) {
  const int index = AddItemText(list, text);
  SendMessageW(list, LB_SETITEMDATA, index, checked ? 1 : 0);
  return index;
}

int Count(HWND list) { return static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)); }

bool Checked(HWND list, int index) { return SendMessageW(list, LB_GETITEMDATA, index, 0) == 1; }

void SetChecked(HWND list, int index, bool checked) {
  const bool changed = Checked(list, index) != checked;
  SendMessageW(list, LB_SETITEMDATA, index, checked ? 1 : 0);
  RECT item{};
  if (SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item)) != LB_ERR)
    InvalidateRect(list, &item, FALSE);
  if (changed) TellMarkChanged(list, index);
}

void ToggleLater(HWND list, int index) {
  if (index >= 0) PostMessageW(list, kToggleMessage, static_cast<WPARAM>(index), 0);
}

void DrawItem(const DRAWITEMSTRUCT& item) {
  if (item.itemID == static_cast<UINT>(-1)) {
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
    return;
  }
  const HWND list = item.hwndItem;
  const int index = static_cast<int>(item.itemID);
  const bool selected = (item.itemState & ODS_SELECTED) != 0;

  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_WINDOW));
  RECT box = CheckBoxRect(item.rcItem);
  DrawFrameControl(item.hDC, &box, DFC_BUTTON,
                   DFCS_BUTTONCHECK | DFCS_FLAT | (Checked(list, index) ? DFCS_CHECKED : 0));

  RECT textRect = item.rcItem;
  textRect.left = box.right + 3;
  FillRect(item.hDC, &textRect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const std::string text = ItemText(list, index);
  RECT inner = textRect;
  inner.left += 2;
  DrawLine(item.hDC, text, inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &textRect);
}

}  // namespace wizard::checklist
