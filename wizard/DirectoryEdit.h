#pragma once
// The folder field: a one-line edit with a browse button beside its right end. The button opens
// the system's browse-for-folder dialog, starting at the folder that the field names (the root of
// the current drive when the field is empty or names no existing folder); a folder chosen there
// replaces the field's text. The program itself only reads and sets the text.
//
// The button is the edit's sibling, next after it in the tab order: a child of the edit would be
// painted over by it.

#include <windows.h>

namespace wizard::diredit {

// Styles for CreateWindow of class "EDIT"; Attach afterwards.
constexpr DWORD kStyle = ES_AUTOHSCROLL;

// Adds the browse button (control number `buttonId`, in the edit's parent) beside the edit.
void Attach(HWND edit, int buttonId);
// The edit's browse button.
HWND BrowseButton(HWND edit);
// Lays the field out in `box` (in its parent's client coordinates): the button square, as tall
// as the box, at its right end, `gap` pixels after the edit; the button takes the edit's font.
void Place(HWND edit, const RECT& box, int gap);
// What a press of the browse button does: the dialog, and the folder chosen into the field.
void Browse(HWND edit);

}  // namespace wizard::diredit
