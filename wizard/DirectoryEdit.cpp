#include "wizard/DirectoryEdit.h"

#include <shlobj.h>

#include <string>

#include "platform/FileSystem.h"
#include "platform/Utf16.h"
#include "wizard/ControlText.h"

namespace wizard::diredit {

namespace {

// Where the dialog starts: the folder the field names, else the root of the current drive.
std::string StartFolder(HWND edit) {
  const std::string text = Text(edit);
  if (!text.empty() && platform::DirectoryExists(text)) return text;
  const std::string current = platform::GetCurrentDir();
  return current.size() >= 2 && current[1] == ':' ? current.substr(0, 2) + "\\" : "\\";
}

int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, data);
  return 0;
}

}  // namespace

void Browse(HWND edit) {
  const std::wstring start = platform::Wide(StartFolder(edit));
  wchar_t display[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.hwndOwner = GetAncestor(edit, GA_ROOT);
  info.pszDisplayName = display;
  // A new folder may be made from the dialog.
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  info.lpfn = BrowseCallback;
  info.lParam = reinterpret_cast<LPARAM>(start.c_str());
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (!chosen) return;
  wchar_t path[MAX_PATH] = {};
  if (SHGetPathFromIDListW(chosen, path)) SetWindowTextW(edit, path);
  CoTaskMemFree(chosen);
}

void Attach(HWND edit, int buttonId) {
  const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(edit, GWLP_HINSTANCE));
  const HWND button = CreateWindowExW(
      0, L"BUTTON", L"...", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0,
      GetParent(edit), reinterpret_cast<HMENU>(static_cast<INT_PTR>(buttonId)), instance, nullptr);
  // Right after the edit among its siblings, as in the tab order.
  SetWindowPos(button, edit, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowLongPtrW(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(button));
}

HWND BrowseButton(HWND edit) {
  return reinterpret_cast<HWND>(GetWindowLongPtrW(edit, GWLP_USERDATA));
}

void Place(HWND edit, const RECT& box, int gap) {
  const HWND button = BrowseButton(edit);
  const int size = box.bottom - box.top;
  const int editRight = button ? box.right - size - gap : box.right;
  SetWindowPos(edit, nullptr, box.left, box.top, editRight - box.left, size,
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (!button) return;
  SendMessageW(button, WM_SETFONT, SendMessageW(edit, WM_GETFONT, 0, 0), FALSE);
  SetWindowPos(button, nullptr, box.right - size, box.top, size, size,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace wizard::diredit
