// The form definition of the wizard window TSetupForm: every control with its name, kind, parent,
// place and size (pixels at 96 dpi, relative to the parent), font, caption, settings, event
// handler and the name screen readers say (nullptr: the control's own text, as for buttons,
// labels and the check box); then the pages in index order with their OnShow handlers.
//
// The window's client area is 462 x 273: a button strip along the bottom, the logo strip on the
// left and the pages in the rest. The page control's tab strip lies under Panel_Caption. The
// pages are 315 x 219, so that every control lies on its page whole: the agreement box ends at
// 219, the program-folder caption at 315.

#include "wizard/FormDefinition.h"

#include <iterator>

#include "product/ProductTexts.h"

namespace wizard {

namespace {
using K = ControlKind;
using F = FontDef;
using S = TSetupForm;
using I = ControlId;
}  // namespace

// clang-format off
const FormDef TSetupForm::kForm = {product::kApplicationTitle, 462, 273};

const ControlDef TSetupForm::kControls[] = {
//  control                   kind              number                   parent               left  top width height font          caption                                 options                          item event                                   accessible name
  {&S::Panel_SpdBtns,        K::Panel,         I::Panel_SpdBtns,        I::None,               0, 232, 462,  41, F::Form,      "",                                     kNoOptions,                       0, nullptr,                               nullptr},
  {&S::SpdBtn_Prev,          K::SpeedButton,   I::SpdBtn_Prev,          I::Panel_SpdBtns,    166,   8,  65,  25, F::Bold8,     "< Назад",                              kTabStop,                         0, &S::SpdBtn_PrevClick,                  nullptr},
  {&S::SpdBtn_Next,          K::SpeedButton,   I::SpdBtn_Next,          I::Panel_SpdBtns,    238,   8,  65,  25, F::Bold8,     "Дальше >",                             kDisabled | kTabStop,             0, &S::SpdBtn_NextClick,                  nullptr},
  {&S::SpdBtn_Exit,          K::SpeedButton,   I::SpdBtn_Exit,          I::Panel_SpdBtns,    384,   8,  65,  25, F::Bold8,     "Выход",                                kTabStop,                         0, &S::SpdBtn_ExitClick,                  nullptr},
  {&S::Panel_Image,          K::Panel,         I::Panel_Image,          I::None,               0,   0, 138, 232, F::Form,      "",                                     kLoweredBevel,                    0, nullptr,                               nullptr},
  {&S::Image_Logo,           K::Image,         I::Image_Logo,           I::Panel_Image,        3,   3, 132, 226, F::Form,      "",                                     kNoOptions,                       0, nullptr,                               nullptr},
  {&S::Panel_Pages,          K::Panel,         I::Panel_Pages,          I::None,             138,   0, 324, 232, F::Form,      "",                                     kNoOptions,                       0, nullptr,                               nullptr},
  {&S::Pages,                K::PageControl,   I::Pages,                I::Panel_Pages,        2,   2, 320, 228, F::Form,      "",                                     kNoOptions,                       0, nullptr,                               nullptr},
  {&S::Panel_Caption,        K::Panel,         I::Panel_Caption,        I::Panel_Pages,        0,   0,  81,   9, F::Form,      "",                                     kNoOptions,                       0, nullptr,                               nullptr},

  // Page 0, terms
  {&S::TabSheet_Intro,       K::TabSheet,      I::TabSheet_Intro,       I::Pages,              4,   7, 315, 219, F::Form,      "",                                     kNoOptions,                       0, nullptr,                               nullptr},
  {&S::RichEdit_Intro,       K::RichEdit,      I::RichEdit_Intro,       I::TabSheet_Intro,     0,   0, 312, 201, F::Form,      "",                                     kReadOnly | kVScroll | kTabStop,  0, nullptr,                               "Лицензионное соглашение"},
  {&S::CheckBox_Agree,       K::CheckBox,      I::CheckBox_Agree,       I::TabSheet_Intro,     2, 202,  97,  17, F::Form,      "Я согласен",                           kTabStop,                         0, &S::CheckBox_AgreeClick,               nullptr},

  // Page 1, installation path
  {&S::TabSheet_Path,        K::TabSheet,      I::TabSheet_Path,        I::Pages,              4,   7, 315, 219, F::Form,      "",                                     kNoOptions,                       0, nullptr,                               nullptr},
  {&S::StaticText_Path,      K::Label,         I::StaticText_Path,      I::TabSheet_Path,      8,   0, 297,  20, F::Bold10,    "Выберите путь для установки ПК ЛИРК",  kNoOptions,                       0, nullptr,                               nullptr},
  {&S::Edit_Path,            K::DirectoryEdit, I::Edit_Path,            I::TabSheet_Path,      8,  24, 297,  21, F::Form,      "",                                     kTabStop,                         0, nullptr,                               "Выберите путь для установки ПК ЛИРК"},

  // Page 2, components
  {&S::TabSheet_Select,      K::TabSheet,      I::TabSheet_Select,      I::Pages,              4,   7, 315, 219, F::Form,      "",                                     kNoOptions,                       0, nullptr,                               nullptr},
  {&S::StaticText_Select,    K::Label,         I::StaticText_Select,    I::TabSheet_Select,    8,   0, 274,  20, F::Bold10,    "Выберите необходимые компоненты",      kNoOptions,                       0, nullptr,                               nullptr},
  {&S::CheckListBox_Select,  K::CheckListBox,  I::CheckListBox_Select,  I::TabSheet_Select,    8,  24, 297, 121, F::Form,      "",                                     kTabStop,                        13, &S::CheckListBox_SelectClickCheck,     "Выберите необходимые компоненты"},
  {&S::StaticText_Need,      K::Label,         I::StaticText_Need,      I::TabSheet_Select,    8, 160, 188,  20, F::Regular10, "Для установки необходимо :",           kNoOptions,                       0, nullptr,                               nullptr},
  {&S::StaticText_NeedSpace, K::Label,         I::StaticText_NeedSpace, I::TabSheet_Select,  208, 160,  97,  17, F::Regular10, "1000 k",                               kRightAligned,                    0, nullptr,                               nullptr},
  {&S::StaticText_Free,      K::Label,         I::StaticText_Free,      I::TabSheet_Select,    8, 184, 134,  20, F::Regular10, "На диске доступно :",                  kNoOptions,                       0, nullptr,                               nullptr},
  {&S::StaticText_FreeSpace, K::Label,         I::StaticText_FreeSpace, I::TabSheet_Select,  200, 184, 105,  17, F::Regular10, "100 000 k",                            kRightAligned,                    0, nullptr,                               nullptr},

  // Page 3, program folder
  {&S::TabSheet_Folder,      K::TabSheet,      I::TabSheet_Folder,      I::Pages,              4,   7, 315, 219, F::Form,      "",                                     kNoOptions,                       0, nullptr,                               nullptr},
  {&S::StaticText_Folder,    K::Label,         I::StaticText_Folder,    I::TabSheet_Folder,    8,   0, 307,  20, F::Bold10,    "Выберите папку для установки ПК ЛИРК", kNoOptions,                       0, nullptr,                               nullptr},
  {&S::Edit_Folder,          K::Edit,          I::Edit_Folder,          I::TabSheet_Folder,    8,  24, 297,  21, F::Bold8,     product::kPackageFolderName,            kTabStop,                         0, nullptr,                               "Выберите папку для установки ПК ЛИРК"},
  {&S::ListBox_Folders,      K::ListBox,       I::ListBox_Folders,      I::TabSheet_Folder,    8,  48, 297, 169, F::Form,      "",                                     kTabStop,                        13, &S::ListBox_FoldersClick,              "Папки меню «Пуск»"},

  // Page 4, summary
  {&S::TabSheet_Summary,     K::TabSheet,      I::TabSheet_Summary,     I::Pages,              4,   7, 315, 219, F::Form,      "",                                     kNoOptions,                       0, nullptr,                               nullptr},
  {&S::Memo_Summary,         K::Memo,          I::Memo_Summary,         I::TabSheet_Summary,   0,   0, 312, 217, F::Form,      "Устанавливаем ПК ЛИРК",                kReadOnly | kVScroll | kTabStop,  0, nullptr,                               "Параметры установки"},

  // Page 5, progress
  {&S::TabSheet_Install,     K::TabSheet,      I::TabSheet_Install,     I::Pages,              4,   7, 315, 219, F::Form,      "",                                     kNoOptions,                       0, nullptr,                               nullptr},
  {&S::FileNameStaticText,   K::Label,         I::FileNameStaticText,   I::TabSheet_Install,  24, 128,   0,   0, F::Form,      " ",                                    kAutoSize,                        0, nullptr,                               nullptr},
  {&S::TaskProgressBar,      K::ProgressBar,   I::TaskProgressBar,      I::TabSheet_Install,  16, 152, 281,  16, F::Form,      "",                                     kNoOptions,                       0, nullptr,                               "Распаковка текущего файла"},
  {&S::TotalDoneStaticText,  K::Label,         I::TotalDoneStaticText,  I::TabSheet_Install,  24, 176,   0,   0, F::Form,      " ",                                    kAutoSize,                        0, nullptr,                               nullptr},
  {&S::TotalProgressBar,     K::ProgressBar,   I::TotalProgressBar,     I::TabSheet_Install,  16, 200, 281,  16, F::Form,      "",                                     kSmooth,                          0, nullptr,                               "Ход установки"},

  // Page 6, end
  {&S::TabSheet_Final,       K::TabSheet,      I::TabSheet_Final,       I::Pages,              4,   7, 315, 219, F::Form,      "",                                     kNoOptions,                       0, nullptr,                               nullptr},
  {&S::StaticText1,          K::Label,         I::StaticText1,          I::TabSheet_Final,    24,   8, 196,  17, F::Form,      "Поздравляем с установкой ПК ЛИРК",     kNoOptions,                       0, nullptr,                               nullptr},
};

const int TSetupForm::kControlCount = static_cast<int>(std::size(kControls));

// The pages of `Pages` in index order; the index is what the page flow counts with.
const PageDef TSetupForm::kPages[kPageCount] = {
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
