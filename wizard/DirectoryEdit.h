#pragma once
// The folder field: a one-line edit with a browse button at its right end. The button opens the
// system's browse-for-folder dialog, starting at the folder that the field names (the root of the
// current drive when the field is empty or names no existing folder); a folder chosen there
// replaces the field's text. The program itself only reads and sets the text.

#include <windows.h>

namespace wizard::diredit {

// Styles for CreateWindow of class "EDIT"; Attach afterwards.
constexpr DWORD kStyle = ES_AUTOHSCROLL | WS_CLIPCHILDREN;

// Adds the browse button (control number `buttonId`, a child of the edit) and its behaviour.
void Attach(HWND edit, int buttonId);

}  // namespace wizard::diredit
