/*
 * Lists windows by passing a vector through the enumeration's LPARAM to one shared callback, and
 * reads names and texts into fixed, zeroed buffers that cut longer strings.
 */
#include "WindowList.h"

#include "platform/Utf16.h"

namespace e2e {

namespace {

BOOL CALLBACK Collect(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  // FALSE here would end the enumeration after the first window.
  return TRUE;
}

}  // namespace

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> windows;
  EnumWindows(Collect, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> windows;
  EnumChildWindows(parent, Collect, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::string ClassName(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return platform::Narrow(name);
}

std::string WindowText(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return platform::Narrow(text);
}

std::string AskedText(HWND window, DWORD timeoutMs) {
  wchar_t text[1024] = {};
  DWORD_PTR ignored = 0;
  // The system carries WM_GETTEXT's buffer across processes, so a local array works for another
  // program's window; at most 1023 characters arrive.
  SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                      timeoutMs, &ignored);
  return platform::Narrow(text);
}

}  // namespace e2e
