#pragma once
// Pixels as the screen shows them, and pixels the driver draws itself to compare them with (the
// standard icons of a message box).

#include <windows.h>

#include <cstdint>
#include <vector>

namespace e2e {

struct ScreenImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Bgra;  // Width * Height pixels, top row first: blue, green, red, unused

  COLORREF Pixel(int x, int y) const;
};

// The pixels of `rect` (screen coordinates) as the screen shows them now.
ScreenImage CaptureScreen(const RECT& rect);
// `icon` stretched over `width` x `height` on a `background` ground, as a static control of
// style SS_ICON draws it.
ScreenImage DrawIconImage(HICON icon, int width, int height, COLORREF background);
// The mean difference of the colour channels of two images of one size: 0 when they are the
// same, up to 255. Images of different sizes differ by 255.
double MeanDifference(const ScreenImage& a, const ScreenImage& b);

}  // namespace e2e
