#pragma once
// Control numbers of the wizard window's controls. The form definition gives each control its
// number; the e2e driver finds the controls of a running setup.exe by the same numbers.

namespace wizard {

enum class ControlId : int {
  None = 0,  // the window itself, as a parent
  Panel_SpdBtns = 100,
  SpdBtn_Prev,
  SpdBtn_Next,
  SpdBtn_Exit,
  Panel_Image,
  Image_Logo,
  Panel_Pages,
  Pages,
  Panel_Caption,
  // Page 0, terms
  TabSheet_Intro,
  RichEdit_Intro,
  CheckBox_Agree,
  // Page 1, installation path
  TabSheet_Path,
  StaticText_Path,
  Edit_Path,
  // Page 2, components
  TabSheet_Select,
  StaticText_Select,
  CheckListBox_Select,
  StaticText_Need,
  StaticText_NeedSpace,
  StaticText_Free,
  StaticText_FreeSpace,
  // Page 3, program folder
  TabSheet_Folder,
  StaticText_Folder,
  Edit_Folder,
  ListBox_Folders,
  // Page 4, summary
  TabSheet_Summary,
  Memo_Summary,
  // Page 5, progress
  TabSheet_Install,
  FileNameStaticText,
  TaskProgressBar,
  TotalDoneStaticText,
  TotalProgressBar,
  // Page 6, end
  TabSheet_Final,
  StaticText1,
};

// The number Windows knows a control by (GetDlgCtrlID, GetDlgItem).
constexpr int Number(ControlId id) { return static_cast<int>(id); }

// The browse button beside Edit_Path, on the same page; a number below the form's own.
constexpr int kBrowseButtonId = 99;

// The wizard's pages in the order the page flow goes through them; the value is the page's index.
enum class Page : int { Intro, Path, Select, Folder, Summary, Install, Final };
constexpr int kPageCount = 7;

// The pages' sheets in index order.
constexpr ControlId kPageSheets[kPageCount] = {
    ControlId::TabSheet_Intro,   ControlId::TabSheet_Path,    ControlId::TabSheet_Select, ControlId::TabSheet_Folder,
    ControlId::TabSheet_Summary, ControlId::TabSheet_Install, ControlId::TabSheet_Final,
};

}  // namespace wizard
