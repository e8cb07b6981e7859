#include "Pictures.h"

#include <cstdio>

#include "Png.h"
#include "Report.h"
#include "ScreenImage.h"

namespace e2e {

Pictures::Pictures(std::string folder, std::string prefix)
    : folder_(std::move(folder)), prefix_(std::move(prefix)) {}

void Pictures::Save(HWND window, const std::string& what) {
  RECT rect;
  if (!GetClientRect(window, &rect)) return;
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  const ScreenImage image = CaptureScreen(rect);
  if (image.Bgra.empty()) return;
  char number[8];
  std::snprintf(number, sizeof number, "%02d", ++count_);
  const std::string name = folder_ + "\\" + prefix_ + "-" + number + "-" + what + ".png";
  if (WritePng(name, image.Width, image.Height, image.Bgra)) Report("  picture: " + name);
}

}  // namespace e2e
