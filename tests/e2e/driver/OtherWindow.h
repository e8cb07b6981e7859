#pragma once
// A window of another program, as far as the wizard can tell: a small top-level window of the
// driver's, in the screen's corner away from the wizard, which the driver makes the active
// window to switch away from the wizard. It lives as long as the Wizard that uses it: a window
// that goes while the wizard is active may take the activation with it under Wine on X.

#include <windows.h>

namespace e2e {

class OtherWindow {
 public:
  OtherWindow();
  ~OtherWindow();
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;

  HWND Handle() const { return handle_; }

 private:
  HWND handle_ = nullptr;
};

}  // namespace e2e
