#pragma once
// The windows the window system lists, as vectors: the top-level windows of the desktop, and the
// child windows (at every depth) of one window, in the order EnumWindows and EnumChildWindows give
// them. The enumerations call back a function of the system's calling convention, which on i686
// no lambda converts to; the searches of the driver filter these vectors instead.

#include <windows.h>

#include <vector>

namespace e2e {

std::vector<HWND> TopLevelWindows();
std::vector<HWND> ChildWindows(HWND parent);

}  // namespace e2e
