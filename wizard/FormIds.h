#pragma once
// Control numbers of the wizard window's controls. The form definition gives each control its
// number; the e2e driver finds the controls of a running setup.exe by the same numbers.

namespace wizard {

enum TControlId : int {
  idPanel_SpdBtns = 100,
  idSpdBtn_Prev,
  idSpdBtn_Next,
  idSpdBtn_Exit,
  idPanel_Image,
  idImage_Logo,
  idPanel_Pages,
  idPages,
  idPanel_Caption,
  // Page 0, terms
  idTabSheet_Intro,
  idRichEdit_Intro,
  idCheckBox_Agree,
  // Page 1, installation path
  idTabSheet_Path,
  idStaticText_Path,
  idEdit_Path,
  // Page 2, components
  idTabSheet_Select,
  idStaticText_Select,
  idCheckListBox_Select,
  idStaticText_Need,
  idStaticText_NeedSpace,
  idStaticText_Free,
  idStaticText_FreeSpace,
  // Page 3, program folder
  idTabSheet_Folder,
  idStaticText_Folder,
  idEdit_Folder,
  idListBox_Folders,
  // Page 4, summary
  idTabSheet_Summary,
  idMemo_Summary,
  // Page 5, progress
  idTabSheet_Install,
  idFileNameStaticText,
  idTaskProgressBar,
  idTotalDoneStaticText,
  idTotalProgressBar,
  // Page 6, end
  idTabSheet_Final,
  idStaticText1,
};

// The browse button inside Edit_Path.
constexpr int idEdit_PathButton = 1;

constexpr int kPageCount = 7;

// The pages' sheets in index order.
constexpr TControlId kPageSheets[kPageCount] = {
    idTabSheet_Intro,   idTabSheet_Path,    idTabSheet_Select, idTabSheet_Folder,
    idTabSheet_Summary, idTabSheet_Install, idTabSheet_Final,
};

}  // namespace wizard
