#pragma once
// The shape of the wizard window's form definition: one row per control with its name, kind,
// parent, place and size at 96 dpi, font, caption, settings and event handler, and one row per
// page with its sheet and OnShow handler. The rows themselves are in MainSetupForm.cpp.

#include "wizard/FormIds.h"
#include "wizard/MainSetupUnit.h"

namespace wizard {

enum class TControlKind {
  ckPanel,          // a plain container, optionally with a lowered inner bevel
  ckSpeedButton,    // a flat button that does not keep the focus
  ckImage,          // the logo bitmap
  ckPageControl,    // holds the tab sheets; its tabs are neither seen nor clicked
  ckTabSheet,       // one page
  ckRichEdit,
  ckCheckBox,
  ckLabel,
  ckDirectoryEdit,  // a folder field with a browse button
  ckEdit,
  ckCheckListBox,
  ckListBox,
  ckMemo,
  ckProgressBar,
};

enum class TFontDef {
  fdForm,       // "MS Sans Serif" 8 pt, the form's font
  fdBold8,
  fdBold10,
  fdRegular10,
};
constexpr int kFontCount = 4;

enum TControlOption : unsigned {
  coNone = 0,
  coDisabled = 1 << 0,
  coRightAligned = 1 << 1,
  coAutoSize = 1 << 2,      // the label takes the size of its text
  coReadOnly = 1 << 3,
  coVScroll = 1 << 4,
  coSmooth = 1 << 5,        // progress bar drawn as one bar, not blocks
  coLoweredBevel = 1 << 6,  // panel with a lowered inner bevel inside a border of 2
};

// The window itself: fixed dialog border with a close box, centred on the screen, button-face
// colour, the form's font and a 32 x 32 icon.
struct TFormDef {
  const char* Name;
  const char* Caption;
  int ClientWidth, ClientHeight;
};

struct TControlDef {
  HWND TSetupForm::*Control;
  const char* Name;
  TControlKind Kind;
  TControlId Id;
  int Parent;  // a control number, or 0 for the window itself
  int Left, Top, Width, Height;
  TFontDef Font;
  const char* Caption;
  unsigned Options;
  int ItemHeight;                    // lists only
  void (TSetupForm::*OnEvent)();     // OnClick, or OnClickCheck for the check list
};

struct TPageDef {
  HWND TSetupForm::*Sheet;
  void (TSetupForm::*OnShow)();
};

}  // namespace wizard
