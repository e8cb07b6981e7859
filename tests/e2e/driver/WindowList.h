#pragma once
// The windows the window system lists, as vectors: the top-level windows of the desktop, and the
// child windows (at every depth) of one window, in the order EnumWindows and EnumChildWindows give
// them. The enumerations call back a function of the system's calling convention, which on i686
// no lambda converts to; the searches of the driver filter these vectors instead. And what
// names a window: its class and its text, read through the wide functions and converted as the
// program converts its own texts, so that they compare with the program's strings on a Windows
// of any code page.

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

std::vector<HWND> TopLevelWindows();
std::vector<HWND> ChildWindows(HWND parent);

std::string ClassName(HWND window);
// The window's text as the system keeps it (GetWindowText: a caption, a button's text).
std::string WindowText(HWND window);
// The text the window itself answers WM_GETTEXT with (an edit's or a label's), or empty when it
// does not answer within `timeoutMs`.
std::string AskedText(HWND window, DWORD timeoutMs);

}  // namespace e2e
