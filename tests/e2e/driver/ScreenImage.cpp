/*
 * Turns screen contents and icons into plain pixel buffers and measures how far two such buffers
 * differ. Both producers draw into a temporary Canvas and return its Image(), which copies the
 * pixels, so the result outlives the GDI objects. A width or height of zero or less gives an empty
 * image before any GDI object is made.
 */
#include "ScreenImage.h"

#include <cstdlib>

namespace e2e {

namespace {

// A 32-bit top-down DIB section selected into a memory device context: what is drawn into the
// context lands in pixels the driver can read.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return dc_; }

  ScreenImage Image() const {
    // GDI may batch drawing calls; flushing finishes them before the memory is read directly.
    GdiFlush();
    ScreenImage image;
    image.Width = width_;
    image.Height = height_;
    // Without a DIB section the image keeps its size but has no pixels.
    if (!bits_) return image;
    const auto* pixels = static_cast<const std::uint8_t*>(bits_);
    image.Bgra.assign(pixels, pixels + static_cast<std::size_t>(width_) * height_ * 4);
    return image;
  }

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

}  // namespace

COLORREF ScreenImage::Pixel(int x, int y) const {
  // The caller keeps x and y inside the image. With Width 10, pixel (3, 2) starts at byte (2 * 10
  // + 3) * 4 = 92, its red at 94.
  const std::size_t at = (static_cast<std::size_t>(y) * Width + x) * 4;
  return RGB(Bgra[at + 2], Bgra[at + 1], Bgra[at]);
}

ScreenImage CaptureScreen(const RECT& rect) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return {};
  Canvas canvas(width, height);
  const HDC screen = GetDC(nullptr);
  BitBlt(canvas.Dc(), 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  return canvas.Image();
}

ScreenImage DrawIconImage(HICON icon, int width, int height, COLORREF background) {
  if (width <= 0 || height <= 0) return {};
  Canvas canvas(width, height);
  const HBRUSH ground = CreateSolidBrush(background);
  const RECT all{0, 0, width, height};
  FillRect(canvas.Dc(), &all, ground);
  DeleteObject(ground);
  DrawIconEx(canvas.Dc(), 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
  return canvas.Image();
}

double MeanDifference(const ScreenImage& a, const ScreenImage& b) {
  // An empty `a` counts as wholly different, even against another empty image, so a failed capture
  // never passes as a match.
  if (a.Width != b.Width || a.Height != b.Height || a.Bgra.empty()) return 255;
  std::uint64_t sum = 0;
  std::size_t channels = 0;
  for (std::size_t i = 0; i < a.Bgra.size(); ++i) {
    if (i % 4 == 3) continue;  // the unused byte
    sum += static_cast<std::uint64_t>(std::abs(int{a.Bgra[i]} - int{b.Bgra[i]}));
    ++channels;
  }
  // One pixel differing by 30 in blue alone gives 30 / 3 = 10.
  return static_cast<double>(sum) / static_cast<double>(channels);
}

}  // namespace e2e
