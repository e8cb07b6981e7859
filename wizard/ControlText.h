#pragma once
// Texts of the window's controls, given to and taken from the wide functions of the system in
// UTF-16 (platform/Utf16.h), whatever the system's code page.

#include <windows.h>

#include <string>

namespace wizard {

std::string Text(HWND control);
void SetText(HWND control, const std::string& text);
// Replaces the text of a rich-text box with `text` taken as plain text, never as RTF.
void SetPlainText(HWND richEdit, const std::string& text);

// A list box's items: one added at the end (its index), and the text of one.
int AddItemText(HWND list, const std::string& text);
std::string ItemText(HWND list, int index);

// The size of `text` drawn in the font the control `window` uses, and `text` drawn into `area`.
SIZE TextExtent(HWND window, const std::string& text);
// `text` as it fits `width` pixels in `window`'s font: whole when it fits, else its drive and
// first folder, "…", and as much of its end as fits (a file's path keeps its file's name).
std::string FittedPath(HWND window, const std::string& text, int width);
void DrawLine(HDC dc, const std::string& text, RECT& area, UINT format);

}  // namespace wizard
