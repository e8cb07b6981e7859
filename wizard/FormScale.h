#pragma once
// The window's DPI and the scale at which the form table's 96-DPI units are laid out.
//
// Both programs declare themselves per-monitor DPI aware in their manifests, so the system draws
// them at the monitor's DPI and never stretches a bitmap of them: the window itself must make
// its controls, fonts and pictures for that DPI. The calls that say a window's DPI came with
// later Windows versions than the oldest this program runs on, so they are looked up at run time;
// without them the system-wide DPI stands.

#include <windows.h>

namespace wizard {

constexpr int kDesignDpi = 96;  // the DPI the form table's units are pixels at

// The DPI the system draws `window` at (a window not made yet: the system's).
int DpiOf(HWND window);

// The outer size of a window with the given styles whose client area is `client`, at `dpi`.
SIZE FrameSizeFor(SIZE client, DWORD style, DWORD exStyle, int dpi);

// How form units become pixels: by the DPI, and by how much wider than the form was made for the
// font that the system gives the form's texts is (1000 = as wide as made for; never less).
class FormScale {
 public:
  FormScale() = default;
  FormScale(int dpi, int textStretchPerMille);
  int Dpi() const { return dpi_; }
  int TextStretchPerMille() const { return stretch_; }
  // `units` of the form as pixels.
  int operator()(int units) const;
  // The same, by the DPI only: for what holds a text drawn in the form's fonts, whose size the
  // DPI already decides (a font's line height, a check box's mark).
  int ByDpi(int units) const { return MulDiv(units, dpi_, kDesignDpi); }

 private:
  int dpi_ = kDesignDpi;
  int stretch_ = 1000;
};

}  // namespace wizard
