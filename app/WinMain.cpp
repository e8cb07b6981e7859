// The program entry of setup.exe: the application with COM for the GUI thread, the wizard window
// as the main window, and the message loop until that window closes.
#include <windows.h>

#include <objbase.h>

#include "product/ProductTexts.h"
#include "wizard/MainSetupUnit.h"

namespace {

// System DLLs come from the system folder only, never from the folder of setup.exe, where a
// download may have put a DLL of the same name. SetDefaultDllDirectories is looked up at run
// time: a Windows 7 without its DLL-search update lacks it, and a static import would keep the
// program from starting there at all. Without it, the current folder at least leaves the search.
void RestrictDllSearch() {
  using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
  const HMODULE kernel = GetModuleHandleA("kernel32.dll");
  const auto setDefaultDllDirectories = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (setDefaultDllDirectories && setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
  SetDllDirectoryA("");
}

void RunMessageLoop(wizard::TSetupForm& form) {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    const HWND window = form.Handle();
    if (window && form.TranslateKey(message)) continue;
    // The arrow keys, Space and the mnemonics reach the controls as in any dialog.
    if (window && IsDialogMessageA(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  RestrictDllSearch();

  // The application object's part: COM in a single-threaded apartment for the GUI thread.
  const HRESULT com = CoInitialize(nullptr);
  {
    wizard::TSetupForm form(instance, product::kApplicationTitle);
    if (form.Create()) RunMessageLoop(form);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return 0;
}
