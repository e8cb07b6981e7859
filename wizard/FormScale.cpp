/*
 * Finds a window's DPI from the most exact source the system offers, falling back from the window
 * to its monitor, then to the screen and at last to 96. The newer system calls are looked up once
 * and kept in function statics. FormScale turns that DPI and a text stretch into one conversion
 * from form units to pixels.
 */
#include "wizard/FormScale.h"

#include "platform/DllSearch.h"

namespace wizard {

namespace {

HMODULE User32() { return GetModuleHandleW(L"user32.dll"); }

// Gives null when the module or the function is absent, so callers must test the result before
// calling it.
template <typename Function>
Function Lookup(HMODULE module, const char* name) {
  return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                : nullptr;
}

// Windows 8.1's per-monitor DPI, from the system folder's shcore.dll, never one beside setup.exe.
int MonitorDpi(HWND window) {
  using GetDpiForMonitorProc = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const auto getDpiForMonitor =
      Lookup<GetDpiForMonitorProc>(platform::LoadSystemLibrary(L"shcore.dll"), "GetDpiForMonitor");
  // Zero stands for "not known" and sends DpiOf on to the system's DPI.
  if (!getDpiForMonitor) return 0;
  UINT x = 0, y = 0;
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
  const HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
  return SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &x, &y)) ? static_cast<int>(y) : 0;
}

int SystemDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDesignDpi;
}

}  // namespace

int DpiOf(HWND window) {
  using GetDpiForWindowProc = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = Lookup<GetDpiForWindowProc>(User32(), "GetDpiForWindow");
  if (window && getDpiForWindow) {
    if (const UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
  }
  if (window) {
    if (const int dpi = MonitorDpi(window)) return dpi;
  }
  return SystemDpi();
}

SIZE FrameSizeFor(SIZE client, DWORD style, DWORD exStyle, int dpi) {
  using AdjustForDpiProc = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = Lookup<AdjustForDpiProc>(User32(), "AdjustWindowRectExForDpi");
  RECT frame{0, 0, client.cx, client.cy};
  // The older call knows no DPI of its own, so its frame may differ from the one drawn; SizeToForm
  // measures and corrects that.
  if (!adjustForDpi || !adjustForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi)))
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  // The left and top edges have moved below zero by the frame's thickness, so the size is the
  // difference of the edges.
  return {frame.right - frame.left, frame.bottom - frame.top};
}

FormScale::FormScale(int dpi, int textStretchPerMille)
    : dpi_(dpi > 0 ? dpi : kDesignDpi),
      stretch_(textStretchPerMille < 1000 ? 1000 : textStretchPerMille) {}

int FormScale::operator()(int units) const {
  // Both factors go into one MulDiv so that rounding happens once: at 144 DPI and a stretch of
  // 1100, 5 units are 8.25 and give 8, where rounding after each factor would give 8 and then 9.
  return MulDiv(units, dpi_ * stretch_, kDesignDpi * 1000);
}

}  // namespace wizard
