#pragma once
// The shape of the wizard window's form definition: one row per control with its name, kind,
// parent, place and size at 96 dpi, font, caption, settings, event handler and accessible name,
// and one row per page with its sheet and OnShow handler. The rows themselves are in
// MainSetupForm.cpp.

#include "wizard/FormIds.h"
#include "wizard/MainSetupUnit.h"

namespace wizard {

enum class ControlKind {
  Panel,          // a plain container, optionally with a lowered inner bevel
  SpeedButton,    // a flat button that does not keep the focus
  Image,          // the logo bitmap
  PageControl,    // holds the tab sheets; its tabs are neither seen nor clicked
  TabSheet,       // one page
  RichEdit,
  CheckBox,
  Label,
  DirectoryEdit,  // a folder field with a browse button
  Edit,
  CheckListBox,
  ListBox,
  Memo,
  ProgressBar,
};

enum class FontDef {
  Form,       // "MS Sans Serif" 8 pt, the form's font
  Bold8,
  Bold10,
  Regular10,
};
constexpr int kFontCount = 4;

// Settings of a control, combined with |.
constexpr unsigned kNoOptions = 0;
constexpr unsigned kDisabled = 1 << 0, kRightAligned = 1 << 1,
                   kAutoSize =
                       1 << 2,  // the label takes the size of its text, up to its page's width
    kReadOnly = 1 << 3, kVScroll = 1 << 4,
                   kSmooth = 1 << 5,  // progress bar drawn as one bar, not blocks
    kLoweredBevel = 1 << 6,           // panel with a lowered inner bevel inside a border of 2
    kTabStop = 1 << 7;                // reached by Tab, in the order of the table

// The window itself: fixed dialog border with a close box, centred on the screen, button-face
// colour, the form's font and a 32 x 32 icon.
struct FormDef {
  const char* Caption;
  int ClientWidth, ClientHeight;
};

struct ControlDef {
  HWND TSetupForm::*Control;
  ControlKind Kind;
  ControlId Id;
  ControlId Parent;  // ControlId::None for the window itself
  int Left, Top, Width, Height;
  FontDef Font;
  const char* Caption;
  unsigned Options;
  int ItemHeight;                    // lists only
  void (TSetupForm::*OnEvent)();     // OnClick, or OnClickCheck for the check list
  // What screen readers call the control (wizard/AccessibleControl.h); nullptr: its own text,
  // as for buttons, labels and the check box.
  const char* AccessibleName;
};

struct PageDef {
  HWND TSetupForm::*Sheet;
  void (TSetupForm::*OnShow)();
};

}  // namespace wizard
