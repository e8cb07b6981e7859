// The page flow of the wizard: creation (terms text, the head of setup.dat), the buttons and the
// pages' handlers, the components and space figures, the program folder and the summary.
#include "wizard/MainSetupUnit.h"

#include <commctrl.h>
#include <richedit.h>
#include <shlobj.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "install/FolderTrust.h"
#include "install/LoggedView.h"
#include "install/SetupAnswers.h"
#include "install/UnattendedInstall.h"
#include "install/WizardChoices.h"
#include "install/win32/SystemFolders.h"
#include "install/win32/SystemServices.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/WinPath.h"
#include "product/Layout.h"
#include "product/ProductTexts.h"
#include "setupdat/SetupHead.h"
#include "wizard/CheckListBox.h"
#include "wizard/ControlText.h"
#include "wizard/FormDefinition.h"

namespace wizard {

// ---------------------------------------------------------------------------------------------
// Creation and destruction

void TSetupForm::FormCreate() {
  // The passive mode shows the progress page only; its run reads the setup files itself.
  if (options_.Mode == install::RunMode::Passive) {
    SetActivePageIndex(Page::Install);
    return;
  }
  try {
    LoadTermsText();
    LoadSetupHead();
  } catch (...) {
    exitCode_ = install::SetupExitCode::Refused;
    throw;
  }
  ApplyCommandLineAnswers();
  SetActivePageIndex(Page::Intro);
}

// The command line's (or the answers file's) folder, components and program folder become the
// pages' first answers, which the person may change. Components that name none of setup.dat's
// refuse the command line: nothing is installed.
void TSetupForm::ApplyCommandLineAnswers() {
  if (options_.InstallDir) SetText(Edit_Path, *options_.InstallDir);
  if (options_.GroupName) SetText(Edit_Folder, *options_.GroupName);
  if (!options_.Components) return;
  std::vector<bool> marks;
  try {
    marks = install::ResolveComponents(*options_.Components, session_.Components(),
                                       checklist::Count(CheckListBox_Select));
  } catch (...) {
    exitCode_ = install::SetupExitCode::Refused;
    Close();
    throw;
  }
  for (std::size_t i = 0; i < marks.size(); ++i)
    checklist::SetChecked(CheckListBox_Select, static_cast<int>(i), marks[i]);
  session_.SetCheckMarks(marks);
}

void TSetupForm::RunPassive(install::UnattendedContext& context) {
  installing_ = true;
  exitCode_ = install::RunUnattended(session_, options_, progressPage_, context);
  progressPage_.ShowProgress();
  installing_ = false;
  Close();
}

// The answers of this run (/SAVEINF), written when the installation starts.
void TSetupForm::SaveAnswers() {
  if (options_.SaveAnswers)
    install::SaveAnswers(*options_.SaveAnswers, session_, Text(Edit_Folder), log_);
}

// setup.txt replaces the built-in terms text. It is a probe: without the file (or when it
// cannot be opened) the built-in text stays and nothing is said.
void TSetupForm::LoadTermsText() {
  const std::optional<std::string> text = session_.ReadTermsText(product::kTermsFileName);
  if (!text) return;
  SetText(RichEdit_Intro, "");
  if (!text->empty()) SetPlainText(RichEdit_Intro, *text);
}

// The head of setup.dat, read by the session: each component is shown in the check list as it is
// read.
void TSetupForm::LoadSetupHead() {
  struct HeadToList : setupdat::SetupHeadVisitor {
    HWND list;
    explicit HeadToList(HWND l) : list(l) {}
    void Modification(std::int32_t) override {}
    void Component(int, const setupdat::TSetupComponentRec& rec) override {
      checklist::AddItem(list, setupdat::ComponentName(rec), setupdat::IsChecked(rec));
    }
  } toList(CheckListBox_Select);
  session_.LoadSetupHead(product::kSetupDatName, toList);
}

// Closing a setup.dat that never opened raises "I/O error 103", which is shown. The passive mode
// asks and shows nothing: like the quiet mode, it closes setup.dat only when its run read it (a
// run refused before, say without /ACCEPTTERMS, would otherwise end in a message box that nobody
// is there to answer).
void TSetupForm::FormDestroy() {
  if (options_.Unattended() && !session_.SetupRead()) return;
  session_.CloseSetupFile();
}

// ---------------------------------------------------------------------------------------------
// Buttons and pages

void TSetupForm::CheckBox_AgreeClick() {
  EnableWindow(SpdBtn_Next, SendMessageW(CheckBox_Agree, BM_GETCHECK, 0, 0) == BST_CHECKED);
}

void TSetupForm::SpdBtn_PrevClick() {
  SetActivePageIndex(static_cast<Page>(static_cast<int>(ActivePageIndex()) - 1));
}

void TSetupForm::SpdBtn_ExitClick() { Close(); }

// The page flow: act on the page being left, then move one page on. A press that fails or is
// ended while leaving a page never changes the page.
void TSetupForm::SpdBtn_NextClick() {
  const Page leaving = ActivePageIndex();
  switch (leaving) {
    case Page::Intro:
      if (CheckEarlierInstallation() == install::EarlierInstallation::WindowClosed) return;
      FillDefaultInstallPath();
      break;
    case Page::Path: {
      const std::string path = Text(Edit_Path);
      // Probe: a folder that cannot be made current counts as missing. Yes creates nothing
      // here; the install sequence makes the folder.
      if (!platform::SetCurrentDir(path) &&
          UserMessage("Папка с таким именем не существует. Создать такую папку?", "Создание папки",
                     MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
      // A folder the rule of /DIR takes goes on as Windows reads it, the form it is installed
      // and recorded in. One it refuses (a drive's root, whose free space a person may want to
      // see) goes on as typed and is refused when the installation would start.
      const bool faulty = install::InstallDirFault(path).has_value();
      const std::string folder = faulty ? path : install::CanonicalInstallDir(path);
      // A folder that others may write is refused here, before anything is made or changed in
      // it; the person chooses another.
      if (const std::optional<std::string> reason = install::UntrustedFolderReason(folder)) {
        UserMessage(install::UntrustedInstallFolderMessage(*reason), applicationTitle_,
                    MB_OK | MB_ICONERROR);
        return;
      }
      if (!faulty) SetText(Edit_Path, folder);
      session_.SetInstallDir(folder);
      SetSpaceFigures();
      break;
    }
    case Page::Folder:
      // The rule of /GROUP, and with /SAVEINF a name the answers file can hold: the shortcuts
      // stay in the Programs folder, and the answers are written as they were given.
      if (const std::optional<std::string> fault = FolderFault()) {
        UserMessage(*fault, applicationTitle_, MB_OK | MB_ICONERROR);
        return;
      }
      session_.SetGroupDir(session_.GroupDir() + Text(Edit_Folder));
      FillSummary();
      break;
    case Page::Summary:
      // A setup.dat that was missing, cut short or refused at start is not where the settings
      // must be read on: installing from it would fail half-way or write garbage.
      if (!session_.SetupRead()) {
        UserMessage(session_.SetupError(), applicationTitle_, MB_OK | MB_ICONERROR);
        return;
      }
      // The rule of /DIR: never a root, a device or a folder too long for the package's names.
      if (const std::optional<std::string> fault =
              install::InstallDirFault(session_.InstallDir())) {
        UserMessage("Путь установки не подходит: " + *fault, applicationTitle_,
                    MB_OK | MB_ICONERROR);
        return;
      }
      break;
    default:
      break;
  }
  if (leaving == Page::Final) return;
  SetActivePageIndex(static_cast<Page>(static_cast<int>(leaving) + 1));
  if (ActivePageIndex() == Page::Install) RunInstallation();
}

// The installation, run when the progress page has become active, with the real shell links,
// registry and module loader, the archives read from the folder of setup.exe. It ends on the
// final page; an error ends it where it happens and leaves the window on the progress page, with
// Exit shown as the way out. So does a product key the user may not create, without a word.
void TSetupForm::RunInstallation() {
  session_.SetCheckMarks(CheckMarks());
  session_.SetSourceFolder(platform::ExtractFilePath(install::ProgramFileName()));
  exitCode_ = install::SetupExitCode::Failed;
  SaveAnswers();
  install::LogInstallFolders(log_, session_);
  installing_ = true;
  struct EndOfInstall {
    TSetupForm& form;
    ~EndOfInstall() {
      form.progressPage_.ShowProgress();
      form.installing_ = false;
      // An installation that stopped short of the final page leaves the window where it stopped,
      // with Exit as the way out.
      if (form.ActivePageIndex() == Page::Install) ShowWindow(form.SpdBtn_Exit, SW_SHOW);
      if (form.closeRequested_) form.Close();
    }
  } endOfInstall{*this};
  install::SystemServices system(log_);
  install::LoggedView view(progressPage_, log_, install::LoggedView::DiskQuestion::Ask);
  if (!session_.Run(view, system.Context.Services)) return;
  exitCode_ = install::SetupExitCode::Installed;
  SetActivePageIndex(Page::Final);
}

void TSetupForm::TabSheet_IntroShow() { ShowWindow(SpdBtn_Prev, SW_HIDE); }

void TSetupForm::TabSheet_PathShow() { ShowWindow(SpdBtn_Prev, SW_SHOW); }

void TSetupForm::TabSheet_InstallShow() {
  ShowWindow(SpdBtn_Prev, SW_HIDE);
  ShowWindow(SpdBtn_Next, SW_HIDE);
  ShowWindow(SpdBtn_Exit, SW_HIDE);
}

void TSetupForm::TabSheet_FinalShow() { ShowWindow(SpdBtn_Exit, SW_SHOW); }

// The earlier-installation check, run each time the terms page is left. Finding, refusing and
// removing are the installation's work; the window answers with its path field and its boxes,
// and closes when the check says so.
install::EarlierInstallation TSetupForm::CheckEarlierInstallation() {
  install::SystemServices system(log_);
  install::LoggedEarlierView logged(*this, log_);
  const install::EarlierInstallation outcome =
      session_.CheckEarlierInstallation(system.Registry, logged, system.Context.Removal);
  if (outcome == install::EarlierInstallation::WindowClosed) Close();
  return outcome;
}

void TSetupForm::ShowNewerVersionInstalled(const std::string& message) {
  exitCode_ = install::SetupExitCode::NewerVersionInstalled;
  UserMessage(message, applicationTitle_, MB_OK);
}

bool TSetupForm::AskRemoveEarlier(const std::string& question) {
  const bool remove =
      UserMessage(question, "Удаление версии", MB_YESNO | MB_ICONQUESTION) == IDYES;
  if (!remove) exitCode_ = install::SetupExitCode::EarlierKept;
  return remove;
}

void TSetupForm::SetInstallPath(const std::string& path) { SetText(Edit_Path, path); }

std::string TSetupForm::InstallPath() const { return Text(Edit_Path); }

// An empty path field gets the program-files folder followed by the package's folder name. The
// key is opened with full access, so where the user may only read it the fallback is used.
void TSetupForm::FillDefaultInstallPath() {
  if (!Text(Edit_Path).empty()) return;
  platform::TRegistry registry;
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  std::optional<std::string> programFilesDir;
  if (registry.OpenKey(product::kWindowsCurrentVersionKey, false)) {
    programFilesDir = registry.ReadString(product::kProgramFilesDirValue);
    registry.CloseKey();
  }
  SetText(Edit_Path, install::DefaultInstallPath(programFilesDir));
}

// ---------------------------------------------------------------------------------------------
// Components and disk space

// The free space is that of the current drive: the chosen folder's when the probe made it
// current, else the drive that was current before.
void TSetupForm::SetSpaceFigures() {
  SetFigure(StaticText_FreeSpace, install::KilobyteText(platform::FreeBytesOnCurrentDrive()));
  SetFigure(StaticText_NeedSpace, install::KilobyteText(session_.NeedSize()));
}

std::vector<bool> TSetupForm::CheckMarks() const {
  std::vector<bool> marks(static_cast<std::size_t>(checklist::Count(CheckListBox_Select)));
  for (std::size_t i = 0; i < marks.size(); ++i)
    marks[i] = checklist::Checked(CheckListBox_Select, static_cast<int>(i));
  return marks;
}

void TSetupForm::CheckListBox_SelectClickCheck() {
  session_.SetCheckMarks(CheckMarks());
  SetFigure(StaticText_NeedSpace, install::KilobyteText(session_.NeedSize()));
}

// ---------------------------------------------------------------------------------------------
// Program folder and summary

std::string TSetupForm::GetSpecialFolderPath(int folder) {
  return install::SpecialFolderPath(handle_, folder);
}

// Appends the names of the subfolders of `path` (which ends with a backslash) to
// ListBox_Folders. Hidden and system folders are not asked for; plain files come through the
// enumeration and are skipped here.
std::int32_t TSetupForm::ListSubfolders(const std::string& path) {
  std::int32_t count = 0;
  for (const platform::FolderEntry& entry :
       platform::FindFiles(path + "\\*.*", platform::faDirectory)) {
    if (!entry.IsDirectory() || entry.Name == "." || entry.Name == "..") continue;
    AddItemText(ListBox_Folders, entry.Name);
    ++count;
  }
  return count;
}

void TSetupForm::TabSheet_FolderShow() {
  session_.SetGroupDir(GetSpecialFolderPath(CSIDL_PROGRAMS) + "\\");
  SendMessageW(ListBox_Folders, LB_RESETCONTENT, 0, 0);
  ListSubfolders(session_.GroupDir());
}

void TSetupForm::ListBox_FoldersClick() {
  const LRESULT selected = SendMessageW(ListBox_Folders, LB_GETCURSEL, 0, 0);
  if (selected == LB_ERR) return;
  SetText(Edit_Folder, ItemText(ListBox_Folders, static_cast<int>(selected)));
}

std::optional<std::string> TSetupForm::FolderFault() const {
  const std::string name = Text(Edit_Folder);
  if (const std::optional<std::string> fault = install::GroupNameFault(name))
    return "Папка программы не подходит: " + *fault;
  if (!options_.SaveAnswers) return std::nullopt;
  install::SetupAnswers answers = install::AnswersOf(session_, name);
  answers.Components = install::ComponentNumbers(CheckMarks());
  return install::AnswersWriteFault(*options_.SaveAnswers, answers);
}

void TSetupForm::FillSummary() {
  std::vector<std::string> checkedItems;
  const std::vector<bool> marks = CheckMarks();
  for (std::size_t i = 0; i < marks.size(); ++i)
    if (marks[i]) checkedItems.push_back(ItemText(CheckListBox_Select, static_cast<int>(i)));
  SetText(Memo_Summary,
          install::JoinLines(install::SummaryLines(session_.InstallDir(), checkedItems, Text(Edit_Folder))));
  ShowVerticalScrollBarIfNeeded(Memo_Summary);
}

}  // namespace wizard
