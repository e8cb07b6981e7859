#pragma once
// Texts of the window's controls, as the *A functions give and take them.

#include <windows.h>

#include <string>

namespace wizard {

std::string Text(HWND control);
void SetText(HWND control, const std::string& text);
// Replaces the text of a rich-text box with `text` taken as plain text, never as RTF.
void SetPlainText(HWND richEdit, const std::string& text);

}  // namespace wizard
