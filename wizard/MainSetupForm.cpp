// The form definition of the wizard window TSetupForm: every control with its name, kind, parent,
// place and size (pixels at 96 dpi, relative to the parent), font, caption, settings and event
// handler; then the pages in index order with their OnShow handlers.
//
// The window's client area is 462 x 273: a button strip along the bottom, the logo strip on the
// left and the pages in the rest. The page control's tab strip lies under Panel_Caption.

#include "wizard/FormDefinition.h"

#include <iterator>

namespace wizard {

namespace {
using K = TControlKind;
using F = TFontDef;
using S = TSetupForm;
}  // namespace

// clang-format off
const TFormDef TSetupForm::kForm = {"SetupForm", "Установка ЛИРК 3.0", 462, 273};

const TControlDef TSetupForm::kControls[] = {
//  control                    name                    kind              number                  parent               left top width height font          caption                                  options                      item  event
  {&S::Panel_SpdBtns,          "Panel_SpdBtns",        K::ckPanel,       idPanel_SpdBtns,        0,                      0, 232, 462,  41, F::fdForm,    "",                                      coNone,                      0, nullptr},
  {&S::SpdBtn_Prev,            "SpdBtn_Prev",          K::ckSpeedButton, idSpdBtn_Prev,          idPanel_SpdBtns,      166,   8,  65,  25, F::fdBold8,   "< Назад",                               coNone,                      0, &S::SpdBtn_PrevClick},
  {&S::SpdBtn_Next,            "SpdBtn_Next",          K::ckSpeedButton, idSpdBtn_Next,          idPanel_SpdBtns,      238,   8,  65,  25, F::fdBold8,   "Дальше >",                              coDisabled,                  0, &S::SpdBtn_NextClick},
  {&S::SpdBtn_Exit,            "SpdBtn_Exit",          K::ckSpeedButton, idSpdBtn_Exit,          idPanel_SpdBtns,      384,   8,  65,  25, F::fdBold8,   "Выход",                                 coNone,                      0, &S::SpdBtn_ExitClick},
  {&S::Panel_Image,            "Panel_Image",          K::ckPanel,       idPanel_Image,          0,                      0,   0, 138, 232, F::fdForm,    "",                                      coLoweredBevel,              0, nullptr},
  {&S::Image_Logo,             "Image_Logo",           K::ckImage,       idImage_Logo,           idPanel_Image,          3,   3, 132, 226, F::fdForm,    "",                                      coNone,                      0, nullptr},
  {&S::Panel_Pages,            "Panel_Pages",          K::ckPanel,       idPanel_Pages,          0,                    138,   0, 324, 232, F::fdForm,    "",                                      coNone,                      0, nullptr},
  {&S::Pages,                  "Pages",                K::ckPageControl, idPages,                idPanel_Pages,          2,   2, 320, 228, F::fdForm,    "",                                      coNone,                      0, nullptr},
  {&S::Panel_Caption,          "Panel_Caption",        K::ckPanel,       idPanel_Caption,        idPanel_Pages,          0,   0,  81,   9, F::fdForm,    "",                                      coNone,                      0, nullptr},

  // Page 0, terms
  {&S::TabSheet_Intro,         "TabSheet_Intro",       K::ckTabSheet,    idTabSheet_Intro,       idPages,                4,   7, 312, 217, F::fdForm,    "",                                      coNone,                      0, nullptr},
  {&S::RichEdit_Intro,         "RichEdit_Intro",       K::ckRichEdit,    idRichEdit_Intro,       idTabSheet_Intro,       0,   0, 312, 201, F::fdForm,    "",                                      coReadOnly | coVScroll,      0, nullptr},
  {&S::CheckBox_Agree,         "CheckBox_Agree",       K::ckCheckBox,    idCheckBox_Agree,       idTabSheet_Intro,       2, 202,  97,  17, F::fdForm,    "Я согласен",                            coNone,                      0, &S::CheckBox_AgreeClick},

  // Page 1, installation path
  {&S::TabSheet_Path,          "TabSheet_Path",        K::ckTabSheet,    idTabSheet_Path,        idPages,                4,   7, 312, 217, F::fdForm,    "",                                      coNone,                      0, nullptr},
  {&S::StaticText_Path,        "StaticText_Path",      K::ckLabel,       idStaticText_Path,      idTabSheet_Path,        8,   0, 297,  20, F::fdBold10,  "Выберите путь для установки ПК ЛИРК",   coNone,                      0, nullptr},
  {&S::Edit_Path,              "Edit_Path",            K::ckDirectoryEdit, idEdit_Path,          idTabSheet_Path,        8,  24, 297,  21, F::fdForm,    "",                                      coNone,                      0, nullptr},

  // Page 2, components
  {&S::TabSheet_Select,        "TabSheet_Select",      K::ckTabSheet,    idTabSheet_Select,      idPages,                4,   7, 312, 217, F::fdForm,    "",                                      coNone,                      0, nullptr},
  {&S::StaticText_Select,      "StaticText_Select",    K::ckLabel,       idStaticText_Select,    idTabSheet_Select,      8,   0, 274,  20, F::fdBold10,  "Выберите необходимые компоненты",       coNone,                      0, nullptr},
  {&S::CheckListBox_Select,    "CheckListBox_Select",  K::ckCheckListBox, idCheckListBox_Select, idTabSheet_Select,      8,  24, 297, 121, F::fdForm,    "",                                      coNone,                     13, &S::CheckListBox_SelectClickCheck},
  {&S::StaticText_Need,        "StaticText_Need",      K::ckLabel,       idStaticText_Need,      idTabSheet_Select,      8, 160, 188,  20, F::fdRegular10, "Для установки необходимо :",          coNone,                      0, nullptr},
  {&S::StaticText_NeedSpace,   "StaticText_NeedSpace", K::ckLabel,       idStaticText_NeedSpace, idTabSheet_Select,    208, 160,  97,  17, F::fdRegular10, "1000 k",                              coRightAligned,              0, nullptr},
  {&S::StaticText_Free,        "StaticText_Free",      K::ckLabel,       idStaticText_Free,      idTabSheet_Select,      8, 184, 134,  20, F::fdRegular10, "На диске доступно :",                 coNone,                      0, nullptr},
  {&S::StaticText_FreeSpace,   "StaticText_FreeSpace", K::ckLabel,       idStaticText_FreeSpace, idTabSheet_Select,    200, 184, 105,  17, F::fdRegular10, "100 000 k",                           coRightAligned,              0, nullptr},

  // Page 3, program folder
  {&S::TabSheet_Folder,        "TabSheet_Folder",      K::ckTabSheet,    idTabSheet_Folder,      idPages,                4,   7, 312, 217, F::fdForm,    "",                                      coNone,                      0, nullptr},
  {&S::StaticText_Folder,      "StaticText_Folder",    K::ckLabel,       idStaticText_Folder,    idTabSheet_Folder,      8,   0, 307,  20, F::fdBold10,  "Выберите папку для установки ПК ЛИРК",  coNone,                      0, nullptr},
  {&S::Edit_Folder,            "Edit_Folder",          K::ckEdit,        idEdit_Folder,          idTabSheet_Folder,      8,  24, 297,  21, F::fdBold8,   "ЛИРК 3.0",                              coNone,                      0, nullptr},
  {&S::ListBox_Folders,        "ListBox_Folders",      K::ckListBox,     idListBox_Folders,      idTabSheet_Folder,      8,  48, 297, 169, F::fdForm,    "",                                      coNone,                     13, &S::ListBox_FoldersClick},

  // Page 4, summary
  {&S::TabSheet_Summary,       "TabSheet_Summary",     K::ckTabSheet,    idTabSheet_Summary,     idPages,                4,   7, 312, 217, F::fdForm,    "",                                      coNone,                      0, nullptr},
  {&S::Memo_Summary,           "Memo_Summary",         K::ckMemo,        idMemo_Summary,         idTabSheet_Summary,     0,   0, 312, 217, F::fdForm,    "Устанавливаем ПК ЛИРК",                 coReadOnly,                  0, nullptr},

  // Page 5, progress
  {&S::TabSheet_Install,       "TabSheet_Install",     K::ckTabSheet,    idTabSheet_Install,     idPages,                4,   7, 312, 217, F::fdForm,    "",                                      coNone,                      0, nullptr},
  {&S::FileNameStaticText,     "FileNameStaticText",   K::ckLabel,       idFileNameStaticText,   idTabSheet_Install,    24, 128,   0,   0, F::fdForm,    " ",                                     coAutoSize,                  0, nullptr},
  {&S::TaskProgressBar,        "TaskProgressBar",      K::ckProgressBar, idTaskProgressBar,      idTabSheet_Install,    16, 152, 281,  16, F::fdForm,    "",                                      coNone,                      0, nullptr},
  {&S::TotalDoneStaticText,    "TotalDoneStaticText",  K::ckLabel,       idTotalDoneStaticText,  idTabSheet_Install,    24, 176,   0,   0, F::fdForm,    " ",                                     coAutoSize,                  0, nullptr},
  {&S::TotalProgressBar,       "TotalProgressBar",     K::ckProgressBar, idTotalProgressBar,     idTabSheet_Install,    16, 200, 281,  16, F::fdForm,    "",                                      coSmooth,                    0, nullptr},

  // Page 6, end
  {&S::TabSheet_Final,         "TabSheet_Final",       K::ckTabSheet,    idTabSheet_Final,       idPages,                4,   7, 312, 217, F::fdForm,    "",                                      coNone,                      0, nullptr},
  {&S::StaticText1,            "StaticText1",          K::ckLabel,       idStaticText1,          idTabSheet_Final,      24,   8, 196,  17, F::fdForm,    "Поздравляем с установкой ПК ЛИРК",      coNone,                      0, nullptr},
};

const int TSetupForm::kControlCount = static_cast<int>(std::size(kControls));

// The pages of `Pages` in index order; the index is what the page flow counts with.
const TPageDef TSetupForm::kPages[kPageCount] = {
  {&S::TabSheet_Intro,   &S::TabSheet_IntroShow},
  {&S::TabSheet_Path,    &S::TabSheet_PathShow},
  {&S::TabSheet_Select,  nullptr},
  {&S::TabSheet_Folder,  &S::TabSheet_FolderShow},
  {&S::TabSheet_Summary, nullptr},
  {&S::TabSheet_Install, &S::TabSheet_InstallShow},
  {&S::TabSheet_Final,   &S::TabSheet_FinalShow},
};
// clang-format on

}  // namespace wizard
