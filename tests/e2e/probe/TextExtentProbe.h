#pragma once
// What the e2e driver and its probe module (e2e_text_probe.dll) agree on. The driver hooks the
// window procedures of setup.exe's window thread with the probe's hook, which Windows loads into
// setup.exe, and sends a control the message below: the probe answers it with the size of the
// control's text in the control's own font (WM_GETFONT), or says that the font lacks a letter of
// the text. Only setup.exe can measure with that font: a font belongs to the process that made it.

#include <windows.h>

namespace e2e_probe {

// Registered window message (RegisterWindowMessageA) that asks a control for its text's size.
constexpr char kMeasureTextMessage[] = "LIRK e2e: measure the text in the control's font";
// Registered window message that tells the wizard's window, from inside setup.exe, that its DPI
// has become the message's wParam, as Windows does with WM_DPICHANGED when the window is moved
// to a monitor of another DPI: the suggested rectangle keeps the window's top left corner. The
// probe answers 1 once the window has handled it.
constexpr char kChangeDpiMessage[] = "LIRK e2e: the window's DPI has changed";
// The hook procedure the probe exports (WH_CALLWNDPROC).
constexpr char kHookProcedure[] = "TextExtentHook";

// The answer: the text's width in the low 16 bits, the font's line height (tmHeight) in the next
// 15, so that it fits the 32-bit LRESULT of the 32-bit build too (a control's text is narrower
// than 32768 pixels); kNoAnswer when the probe could not measure; kMissingLetters when the font has
// no glyph for a character of the text (it would be drawn as a box or not at all).
constexpr LRESULT kNoAnswer = -1;
constexpr LRESULT kMissingLetters = -2;
constexpr LRESULT PackTextSize(LONG width, LONG lineHeight) {
  return static_cast<LRESULT>(((lineHeight & 0x7FFF) << 16) | (width & 0xFFFF));
}
constexpr LONG WidthOf(LRESULT answer) { return static_cast<LONG>(answer & 0xFFFF); }
constexpr LONG LineHeightOf(LRESULT answer) { return static_cast<LONG>((answer >> 16) & 0x7FFF); }
static_assert(WidthOf(PackTextSize(1234, 17)) == 1234 && LineHeightOf(PackTextSize(1234, 17)) == 17);

}  // namespace e2e_probe
