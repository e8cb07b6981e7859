// The program entry of setup.exe: the application with COM for the GUI thread, the wizard window
// as the main window, and the message loop until that window closes.
#include <windows.h>

#include <objbase.h>

#include "wizard/MainSetupUnit.h"

namespace {

constexpr char kApplicationTitle[] = "Установка ЛИРК 3.0";

void RunMessageLoop(HWND mainWindow) {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // Tab and the arrow keys move between the window's controls.
    if (mainWindow && IsWindow(mainWindow) && IsDialogMessageA(mainWindow, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // First of all: system DLLs come from the system folder only, never from the folder of
  // setup.exe, where a download may have put a DLL of the same name.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);

  // The application object's part: COM in a single-threaded apartment for the GUI thread.
  const HRESULT com = CoInitialize(nullptr);
  {
    wizard::TSetupForm form(instance, kApplicationTitle);
    if (form.Create()) RunMessageLoop(form.Handle());
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return 0;
}
