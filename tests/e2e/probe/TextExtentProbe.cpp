// The probe module loaded into setup.exe by the driver's window-procedure hook: measures a
// control's text in the font the control was given (see TextExtentProbe.h).
#include "TextExtentProbe.h"

#include <string>
#include <vector>

namespace {

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Whether the font selected into `dc` has a glyph for every printable character of `text`.
bool HasEveryLetter(HDC dc, const std::wstring& text) {
  std::vector<WORD> glyphs(text.size());
  if (GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                       GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
    return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] > L' ' && glyphs[i] == 0xFFFF) return false;
  }
  return true;
}

// The text's width and the line height in the control's font; the control draws with the DC's
// own font when it was given none (WM_GETFONT answers null), and so does the measure.
LRESULT MeasureText(HWND control) {
  const HDC dc = GetDC(control);
  if (!dc) return e2e_probe::kNoAnswer;
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  const HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  const std::wstring text = WindowText(control);
  SIZE extent{};
  TEXTMETRICW metrics{};
  const bool measured =
      (!font || old) &&
      GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent) &&
      GetTextMetricsW(dc, &metrics) && extent.cx <= 0xFFFF && metrics.tmHeight <= 0x7FFF;
  const bool lettersDrawn = measured && HasEveryLetter(dc, text);
  if (old) SelectObject(dc, old);
  ReleaseDC(control, dc);
  if (!measured) return e2e_probe::kNoAnswer;
  if (!lettersDrawn) return e2e_probe::kMissingLetters;
  return e2e_probe::PackTextSize(extent.cx, metrics.tmHeight);
}

// WM_DPICHANGED as Windows sends it: both DPIs in wParam, the suggested window rectangle (the same
// top left corner, the size scaled from the current DPI) in lParam.
LRESULT ChangeDpi(HWND window, int dpi) {
  constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED
  RECT frame{};
  if (dpi <= 0 || !GetWindowRect(window, &frame)) return e2e_probe::kNoAnswer;
  const HDC screen = GetDC(window);
  const int current = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(window, screen);
  RECT suggested{frame.left, frame.top, frame.left + MulDiv(frame.right - frame.left, dpi, current),
                 frame.top + MulDiv(frame.bottom - frame.top, dpi, current)};
  SendMessageW(window, kDpiChanged, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  return 1;
}

}  // namespace

// Called in setup.exe's window thread before each window procedure: the driver's question is
// answered with ReplyMessage, which returns the size to the driver's SendMessage.
extern "C" __declspec(dllexport) LRESULT CALLBACK TextExtentHook(int code, WPARAM wParam,
                                                                 LPARAM lParam) {
  static const UINT measure = RegisterWindowMessageA(e2e_probe::kMeasureTextMessage);  // ASCII
  static const UINT changeDpi = RegisterWindowMessageA(e2e_probe::kChangeDpiMessage);
  if (code == HC_ACTION) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (call->message == measure && InSendMessage()) ReplyMessage(MeasureText(call->hwnd));
    if (call->message == changeDpi && InSendMessage())
      ReplyMessage(ChangeDpi(call->hwnd, static_cast<int>(call->wParam)));
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
