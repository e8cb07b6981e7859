#pragma once
// TSetupForm, the wizard window: seven pages in a page control whose tabs cannot be seen, and the
// Back, Next and Exit buttons. The window only shows and collects; the page flow of
// SpdBtn_NextClick acts on the page being left and moves one page on.
//
// Every handler is called through Dispatch, the application's default error handler: whatever
// leaves a handler is shown in a message box captioned with the application's title, and the
// window stays on the page where it was. Every message box and question goes through
// UserMessage, the window's one door to the user.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "install/EarlierInstallation.h"
#include "install/InstallLog.h"
#include "install/InstallSession.h"
#include "install/SetupCommandLine.h"
#include "install/SetupExitCode.h"
#include "install/UnattendedInstall.h"
#include "wizard/FormIds.h"
#include "wizard/FormScale.h"
#include "wizard/ProgressPage.h"

namespace wizard {

struct FormDef;
struct ControlDef;
struct PageDef;

// The window shows and collects: the installation session holds setup.dat and the choices and
// runs the installation, whose view is the progress page; the path field and the message boxes
// serve the earlier-installation check.
class TSetupForm : private install::EarlierInstallationView {
 public:
  // `options` come from the command line: an interactive run takes its folder, components and
  // program folder as the pages' first answers; a passive one shows the progress page only.
  // `log` (or null) is the installation log, which must outlive the window.
  TSetupForm(HINSTANCE instance, std::string applicationTitle,
             install::SetupOptions options = {}, install::InstallLog* log = nullptr);
  ~TSetupForm();
  TSetupForm(const TSetupForm&) = delete;
  TSetupForm& operator=(const TSetupForm&) = delete;

  // Creates the window and its controls, runs FormCreate, then shows the window. False when the
  // system could not make the window.
  bool Create();
  HWND Handle() const { return handle_; }

  // The passive mode: the installation runs as the options say, shown on the progress page, with
  // no question asked and the window's close held back until it has ended; then the window
  // closes.
  void RunPassive(install::UnattendedContext& context);
  // How the run ended, as setup.exe's exit code: installed (the final page reached), or why not.
  install::SetupExitCode ExitCode() const { return exitCode_; }

  // The one door for message boxes and questions: returns the button pressed (IDOK, IDYES...).
  // The keyboard focus is back where it was when the box has closed.
  int UserMessage(const std::string& text, const std::string& caption, UINT flags);

  // The wizard's keyboard, seen before the message loop dispatches `message`: Tab and Shift+Tab
  // move along the page's controls and the buttons, Enter presses the focused push button or else
  // Next, Esc does nothing. True when the key has been handled (FormKeyboard.cpp).
  bool TranslateKey(const MSG& message);
  // The message loop, until the window's thread is told to quit: the wizard's keyboard first,
  // then the dialog keys (arrows, Space, mnemonics), then the window procedures.
  void RunMessageLoop();

 private:
  friend class ProgressPage;  // shows the installation in the controls of page 5

  // The form definition: the controls' names, kinds, places and settings (MainSetupForm.cpp).
  static const FormDef kForm;
  static const ControlDef kControls[];
  static const int kControlCount;
  static const PageDef kPages[];

  // Handlers
  void FormCreate();
  void FormDestroy();
  void CheckBox_AgreeClick();
  void SpdBtn_PrevClick();
  void SpdBtn_NextClick();
  void SpdBtn_ExitClick();
  void TabSheet_IntroShow();
  void TabSheet_PathShow();
  void TabSheet_FolderShow();
  void TabSheet_InstallShow();
  void TabSheet_FinalShow();
  void CheckListBox_SelectClickCheck();
  void ListBox_FoldersClick();

  // The path field and the questions, as the earlier-installation check's view
  void ShowNewerVersionInstalled(const std::string& message) override;
  bool AskRemoveEarlier(const std::string& question) override;
  void SetInstallPath(const std::string& path) override;
  std::string InstallPath() const override;

  // Operations of the page flow
  install::EarlierInstallation CheckEarlierInstallation();
  void FillDefaultInstallPath();
  void SetSpaceFigures();
  void FillSummary();
  // Why the program folder's name cannot be taken (the rule of /GROUP, and with /SAVEINF what
  // the answers file can hold), as the message shown; nullopt when it can.
  std::optional<std::string> FolderFault() const;
  std::vector<bool> CheckMarks() const;
  void RunInstallation();
  std::string GetSpecialFolderPath(int folder);
  std::int32_t ListSubfolders(const std::string& path);
  void LoadTermsText();
  void LoadSetupHead();
  void ApplyCommandLineAnswers();
  void SaveAnswers();

  // The window and the page control
  struct KindDef;
  static const KindDef kKinds[];
  void CreateControls();
  // The form at the window's DPI (FormWindow.cpp): fonts and scale for it, each control's place
  // and what depends on the scale, and the change of DPI.
  void UseDpi(int dpi);
  int TextStretch(int dpi) const;
  RECT PlaceOf(const ControlDef& def) const;
  int ItemHeightOf(const ControlDef& def) const;
  void LayOut();
  void HandleDpiChanged(int dpi, const RECT& suggested);
  SIZE SizeToForm(POINT corner);
  void PrepareRichEdit(HWND control, const ControlDef& def);
  void PrepareLabel(HWND control, const ControlDef& def);
  void PrepareDirectoryEdit(HWND control, const ControlDef& def);
  void PrepareCheckListBox(HWND control, const ControlDef& def);
  void PrepareListBox(HWND control, const ControlDef& def);
  Page ActivePageIndex() const { return activePage_; }
  void SetActivePageIndex(Page page);
  const ControlDef& DefinitionOf(HWND control) const;
  void SetCaption(HWND label, const std::string& text);
  void SetFigure(HWND label, const std::string& text);
  void ShowVerticalScrollBarIfNeeded(HWND memo);
  void Close();
  void Dispatch(void (TSetupForm::*handler)());
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void HandleCommand(int id, int notification);
  void HandleActivate(WPARAM state);

  // Keyboard focus (FormKeyboard.cpp)
  std::vector<HWND> TabOrder() const;
  void MoveFocus(bool backwards);
  void FocusFirstIfLost();
  bool PressFocusedButton();
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HINSTANCE instance_;
  std::string applicationTitle_;
  HWND handle_ = nullptr;
  Page activePage_ = Page::Intro;
  bool destroying_ = false;
  HWND focusWhileInactive_ = nullptr;  // the control that had the focus when the window was left
  bool installing_ = false;       // the installation runs inside a Next press
  bool closeRequested_ = false;   // the window was asked to close meanwhile
  install::SetupOptions options_;
  install::InstallLog* log_ = nullptr;
  // Until something else happens, a window closed is an installation cancelled.
  install::SetupExitCode exitCode_ = install::SetupExitCode::Cancelled;
  FormScale scale_;
  HFONT fonts_[4] = {};
  HBITMAP logoSource_ = nullptr;  // the logo as made, at twice the form's size
  HBITMAP logo_ = nullptr;        // the logo at the form's scale
  HICON icon_ = nullptr;
  HMODULE richEditLibrary_ = nullptr;

  // Controls, named as in the form definition.
  HWND Panel_SpdBtns = nullptr;
  HWND SpdBtn_Prev = nullptr;
  HWND SpdBtn_Next = nullptr;
  HWND SpdBtn_Exit = nullptr;
  HWND Panel_Image = nullptr;
  HWND Image_Logo = nullptr;
  HWND Panel_Pages = nullptr;
  HWND Pages = nullptr;
  HWND Panel_Caption = nullptr;
  HWND TabSheet_Intro = nullptr;
  HWND RichEdit_Intro = nullptr;
  HWND CheckBox_Agree = nullptr;
  HWND TabSheet_Path = nullptr;
  HWND StaticText_Path = nullptr;
  HWND Edit_Path = nullptr;
  HWND TabSheet_Select = nullptr;
  HWND StaticText_Select = nullptr;
  HWND CheckListBox_Select = nullptr;
  HWND StaticText_Need = nullptr;
  HWND StaticText_NeedSpace = nullptr;
  HWND StaticText_Free = nullptr;
  HWND StaticText_FreeSpace = nullptr;
  HWND TabSheet_Folder = nullptr;
  HWND StaticText_Folder = nullptr;
  HWND Edit_Folder = nullptr;
  HWND ListBox_Folders = nullptr;
  HWND TabSheet_Summary = nullptr;
  HWND Memo_Summary = nullptr;
  HWND TabSheet_Install = nullptr;
  HWND FileNameStaticText = nullptr;
  HWND TaskProgressBar = nullptr;
  HWND TotalDoneStaticText = nullptr;
  HWND TotalProgressBar = nullptr;
  HWND TabSheet_Final = nullptr;
  HWND StaticText1 = nullptr;

  // The installation: setup.dat, opened when the window is created and closed when it is
  // destroyed, the choices the pages collect, and the run; and the page that shows the run.
  install::InstallSession session_;
  ProgressPage progressPage_{*this};
};

}  // namespace wizard
