#pragma once
// A window of another program, as far as the wizard can tell: a small top-level window in the
// screen's corner away from the wizard, which the driver makes the active window to switch away
// from the wizard. Like any program's window it has a thread of its own that keeps taking its
// messages, so the window system's focus events reach it when they come, not whenever the
// driver next looks at its queue (a late one would take the activation back from the wizard).
// It lives as long as the Wizard that uses it: a window that goes while the wizard is active
// may take the activation with it under Wine on X.

#include <windows.h>

#include <thread>

namespace e2e {

class OtherWindow {
 public:
  OtherWindow();
  ~OtherWindow();
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;

  HWND Handle() const { return handle_; }

 private:
  std::thread thread_;
  HWND handle_ = nullptr;
};

}  // namespace e2e
