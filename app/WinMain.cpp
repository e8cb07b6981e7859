// The program entry of setup.exe: the application with COM for the GUI thread, the wizard window
// as the main window, and the message loop until that window closes.
#include <windows.h>

#include <objbase.h>

#include "platform/DllSearch.h"
#include "product/ProductTexts.h"
#include "wizard/MainSetupUnit.h"

namespace {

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
  platform::RestrictDllSearch();

  // The application object's part: COM in a single-threaded apartment for the GUI thread.
  const HRESULT com = CoInitialize(nullptr);
  {
    wizard::TSetupForm form(instance, product::kApplicationTitle);
    if (form.Create()) RunMessageLoop(form);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return 0;
}
