#pragma once
// Pictures of the wizard as the screen shows it, kept for people to look at (they are no
// checks): `folder` + "\" + prefix + "-NN-what.png", numbered in order.

#include <windows.h>

#include <string>

namespace e2e {

class Pictures {
 public:
  Pictures(std::string folder, std::string prefix);
  // Saves the client area of `window` (under Xvfb there is no window manager drawing frames).
  void Save(HWND window, const std::string& what);

 private:
  std::string folder_;
  std::string prefix_;
  int count_ = 0;
};

}  // namespace e2e
