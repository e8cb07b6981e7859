#pragma once
// A check list, which Win32 lacks: an owner-drawn list box (LBS_OWNERDRAWFIXED, LBS_HASSTRINGS)
// whose items carry their check mark in their item data (1 = checked), so that another process
// can read texts and marks with LB_GETTEXT and LB_GETITEMDATA.
//
// A mouse press on an item's check box, or the space key on the focused item, toggles the mark
// and then tells the parent with WM_COMMAND, notification kClickCheck, as an OnClickCheck event.
//
// Screen readers follow the list through its accessible object (wizard/AccessibleControl.cpp),
// and through the events the list raises: EVENT_OBJECT_STATECHANGE for an item whose mark
// changes, whoever changes it, and EVENT_OBJECT_FOCUS for the item that takes the focus rectangle
// while the list has the keyboard focus (child id = index + 1).

#include <windows.h>

#include <string>

namespace wizard::checklist {

constexpr WORD kClickCheck = 0x4C43;

// Styles for CreateWindow of class "LISTBOX"; Attach afterwards.
constexpr DWORD kStyle = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                         WS_VSCROLL;

void Attach(HWND list, int itemHeight);
int AddItem(HWND list, const std::string& text, bool checked);
int Count(HWND list);
bool Checked(HWND list, int index);
// Sets an item's check mark, as a click would, without the click's notification.
void SetChecked(HWND list, int index, bool checked);
// Toggles an item's mark as the space key does (with the notification), once the list's thread
// is back at its messages: for an accessibility client's default action, which must not wait for
// the parent's handler (nor for a message box it may show).
void ToggleLater(HWND list, int index);
// Paints one item: the check box, then the text. Called for WM_DRAWITEM of the list.
void DrawItem(const DRAWITEMSTRUCT& item);

}  // namespace wizard::checklist
