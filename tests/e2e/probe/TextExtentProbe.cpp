// The probe module loaded into setup.exe by the driver's window-procedure hook: measures a
// control's text in the font the control was given (see TextExtentProbe.h).
#include "TextExtentProbe.h"

#include <string>

namespace {

std::string WindowText(HWND window) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The text's width and the line height in the control's font; the control draws with the DC's
// own font when it was given none (WM_GETFONT answers null), and so does the measure.
LRESULT MeasureText(HWND control) {
  const HDC dc = GetDC(control);
  if (!dc) return e2e_probe::kNoAnswer;
  const HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
  const HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  const std::string text = WindowText(control);
  SIZE extent{};
  TEXTMETRICA metrics{};
  const bool measured =
      (!font || old) &&
      GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent) &&
      GetTextMetricsA(dc, &metrics) && extent.cx <= 0xFFFF && metrics.tmHeight <= 0x7FFF;
  if (old) SelectObject(dc, old);
  ReleaseDC(control, dc);
  return measured ? e2e_probe::PackTextSize(extent.cx, metrics.tmHeight) : e2e_probe::kNoAnswer;
}

}  // namespace

// Called in setup.exe's window thread before each window procedure: the driver's question is
// answered with ReplyMessage, which returns the size to the driver's SendMessage.
extern "C" __declspec(dllexport) LRESULT CALLBACK TextExtentHook(int code, WPARAM wParam,
                                                                 LPARAM lParam) {
  static const UINT measure = RegisterWindowMessageA(e2e_probe::kMeasureTextMessage);
  if (code == HC_ACTION) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (call->message == measure && InSendMessage()) ReplyMessage(MeasureText(call->hwnd));
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
