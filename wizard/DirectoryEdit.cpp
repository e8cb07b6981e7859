#include "wizard/DirectoryEdit.h"

#include <commctrl.h>
#include <shlobj.h>

#include <string>

#include "platform/FileSystem.h"
#include "platform/Utf16.h"
#include "wizard/ControlText.h"

namespace wizard::diredit {

namespace {

constexpr UINT_PTR kSubclassId = 1;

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

void PlaceButton(HWND edit) {
  const HWND button = GetWindow(edit, GW_CHILD);
  if (!button) return;
  RECT client;
  GetClientRect(edit, &client);
  const int size = client.bottom - client.top;
  SetWindowPos(button, nullptr, client.right - size, 0, size, size, SWP_NOZORDER);
  SendMessageW(edit, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, size + 1));
}

LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) {
        Browse(edit);
        return 0;
      }
      break;
    case WM_SIZE:
    case WM_SETFONT: {
      const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
      PlaceButton(edit);
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(edit, EditProc, kSubclassId);
      break;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

void Attach(HWND edit, int buttonId) {
  const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(edit, GWLP_HINSTANCE));
  const HWND button =
      CreateWindowExW(0, L"BUTTON", L"...", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 0, 0, edit,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(buttonId)), instance, nullptr);
  SendMessageW(button, WM_SETFONT, SendMessageW(edit, WM_GETFONT, 0, 0), FALSE);
  SetWindowSubclass(edit, EditProc, kSubclassId, 0);
  PlaceButton(edit);
}

}  // namespace wizard::diredit
