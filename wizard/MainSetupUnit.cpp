// The page flow of the wizard: creation (terms text, the head of setup.dat), the buttons and the
// pages' handlers, the components and space figures, the program folder and the summary.
#include "wizard/MainSetupUnit.h"

#include <commctrl.h>
#include <richedit.h>
#include <shlobj.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

#include "install/WizardChoices.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "product/ProductTexts.h"
#include "setupdat/SetupHead.h"
#include "wizard/CheckListBox.h"
#include "wizard/ControlText.h"
#include "wizard/FormDefinition.h"

namespace wizard {

namespace {

constexpr char kTermsFileName[] = "setup.txt";
constexpr char kSetupFileName[] = "setup.dat";

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation and destruction

void TSetupForm::FormCreate() {
  try {
    LoadTermsText();
    LoadSetupHead();
  } catch (const std::exception& error) {
    setupHeadError_ = error.what();
    throw;
  }
  setupHeadRead_ = true;
  SetActivePageIndex(0);
}

// setup.txt replaces the built-in terms text. It is a probe: without the file (or when it
// cannot be opened) the built-in text stays and nothing is said.
void TSetupForm::LoadTermsText() {
  try {
    FSetupFile.ResetReadOnly(kTermsFileName);
  } catch (const platform::EInOutError&) {
    return;
  }
  SetText(RichEdit_Intro, "");
  const std::int64_t size = FSetupFile.FileSize();
  if (size > 0) {
    std::string text(static_cast<std::size_t>(size), '\0');
    FSetupFile.BlockRead(text.data(), text.size());
    // The box shows the text up to its first zero byte, as a zero-terminated text would.
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    SetPlainText(RichEdit_Intro, text);
  }
  FSetupFile.Close();
}

// The head of setup.dat: the version number and the component table, each record shown in the
// check list as it is read. The file stays open, positioned after the table, where the install
// sequence reads on.
void TSetupForm::LoadSetupHead() {
  FSetupFile.ResetReadOnly(kSetupFileName);
  FNeedSize = 0;
  struct HeadToForm : setupdat::SetupHeadVisitor {
    TSetupForm& form;
    explicit HeadToForm(TSetupForm& f) : form(f) {}
    void Modification(std::int32_t modification) override { form.FModification = modification; }
    void Component(int index, const setupdat::TSetupComponentRec& rec) override {
      setupdat::SetupComponents[index] = rec;
      checklist::AddItem(form.CheckListBox_Select, setupdat::ComponentName(rec),
                         setupdat::IsChecked(rec));
      if (setupdat::IsChecked(rec)) form.FNeedSize = setupdat::AddSize(form.FNeedSize, rec.Size);
    }
  } toForm(*this);
  setupdat::ReadSetupHead(FSetupFile, kSetupFileName, toForm);
}

// Closing a setup.dat that never opened raises "I/O error 103", which is shown.
void TSetupForm::FormDestroy() { FSetupFile.Close(); }

// ---------------------------------------------------------------------------------------------
// Buttons and pages

void TSetupForm::CheckBox_AgreeClick() {
  EnableWindow(SpdBtn_Next, SendMessageA(CheckBox_Agree, BM_GETCHECK, 0, 0) == BST_CHECKED);
}

void TSetupForm::SpdBtn_PrevClick() { SetActivePageIndex(ActivePageIndex() - 1); }

void TSetupForm::SpdBtn_ExitClick() { Close(); }

// The page flow: act on the page being left, then move one page on. A press that fails or is
// ended while leaving a page never changes the page.
void TSetupForm::SpdBtn_NextClick() {
  const int leaving = ActivePageIndex();
  switch (leaving) {
    case 0:
      if (CheckEarlierInstallation() == install::EarlierInstallation::WindowClosed) return;
      FillDefaultInstallPath();
      break;
    case 1: {
      const std::string path = Text(Edit_Path);
      // Probe: a folder that cannot be made current counts as missing. Yes creates nothing
      // here; the install sequence makes the folder.
      if (!platform::SetCurrentDir(path) &&
          UserMessage("Папка с таким именем не существует. Создать такую папку?", "Создание папки",
                     MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
      FInstallDir = path;
      SetSpaceFigures();
      break;
    }
    case 3:
      FGroupDir += Text(Edit_Folder);
      FillSummary();
      break;
    case 4:
      // A setup.dat that was missing, cut short or refused at start is not where the settings
      // must be read on: installing from it would fail half-way or write garbage.
      if (!setupHeadRead_) {
        UserMessage(setupHeadError_, applicationTitle_, MB_OK | MB_ICONERROR);
        return;
      }
      break;
    default:
      break;
  }
  if (leaving + 1 >= kPageCount) return;
  SetActivePageIndex(leaving + 1);
  if (ActivePageIndex() == 5) RunInstallSequence();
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
  install::RemovalScope scope;
  scope.ProgramsFolders = {GetSpecialFolderPath(CSIDL_PROGRAMS),
                           GetSpecialFolderPath(CSIDL_COMMON_PROGRAMS)};
  platform::TRegistry registry;
  const install::EarlierInstallation outcome =
      install::CheckEarlierInstallation(registry, FModification, *this, scope);
  if (outcome == install::EarlierInstallation::WindowClosed) Close();
  return outcome;
}

void TSetupForm::ShowNewerVersionInstalled(const std::string& message) {
  UserMessage(message, applicationTitle_, MB_OK);
}

bool TSetupForm::AskRemoveEarlier(const std::string& question) {
  return UserMessage(question, "Удаление версии", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void TSetupForm::SetInstallPath(const std::string& path) {
  SetText(Edit_Path, path);
}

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
  SetFigure(StaticText_NeedSpace, install::KilobyteText(FNeedSize));
}

std::vector<bool> TSetupForm::CheckMarks() const {
  std::vector<bool> marks(static_cast<std::size_t>(checklist::Count(CheckListBox_Select)));
  for (std::size_t i = 0; i < marks.size(); ++i)
    marks[i] = checklist::Checked(CheckListBox_Select, static_cast<int>(i));
  return marks;
}

void TSetupForm::CheckListBox_SelectClickCheck() {
  FNeedSize = install::NeedSize(CheckMarks());
  SetFigure(StaticText_NeedSpace, install::KilobyteText(FNeedSize));
}

// ---------------------------------------------------------------------------------------------
// Program folder and summary

std::string TSetupForm::GetSpecialFolderPath(int folder) {
  LPITEMIDLIST list = nullptr;
  if (SHGetSpecialFolderLocation(handle_, folder, &list) != S_OK) return {};
  char path[MAX_PATH] = {};
  if (!SHGetPathFromIDListA(list, path)) path[0] = '\0';
  CoTaskMemFree(list);
  return path;
}

// Appends the names of the subfolders of `path` (which ends with a backslash) to
// ListBox_Folders. Hidden and system folders are not asked for; plain files come through the
// enumeration and are skipped here.
std::int32_t TSetupForm::ListSubfolders(const std::string& path) {
  std::int32_t count = 0;
  for (const platform::FolderEntry& entry :
       platform::FindFiles(path + "\\*.*", platform::faDirectory)) {
    if (!entry.IsDirectory() || entry.Name == "." || entry.Name == "..") continue;
    SendMessageA(ListBox_Folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.Name.c_str()));
    ++count;
  }
  return count;
}

void TSetupForm::TabSheet_FolderShow() {
  FGroupDir = GetSpecialFolderPath(CSIDL_PROGRAMS) + "\\";
  SendMessageA(ListBox_Folders, LB_RESETCONTENT, 0, 0);
  ListSubfolders(FGroupDir);
}

void TSetupForm::ListBox_FoldersClick() {
  const LRESULT selected = SendMessageA(ListBox_Folders, LB_GETCURSEL, 0, 0);
  if (selected == LB_ERR) return;
  const LRESULT length = SendMessageA(ListBox_Folders, LB_GETTEXTLEN, selected, 0);
  std::string name(static_cast<std::size_t>(length) + 1, '\0');
  SendMessageA(ListBox_Folders, LB_GETTEXT, selected, reinterpret_cast<LPARAM>(name.data()));
  name.resize(static_cast<std::size_t>(length));
  SetText(Edit_Folder, name);
}

void TSetupForm::FillSummary() {
  std::vector<std::string> checkedItems;
  const std::vector<bool> marks = CheckMarks();
  for (std::size_t i = 0; i < marks.size(); ++i)
    if (marks[i]) checkedItems.push_back(checklist::ItemText(CheckListBox_Select, static_cast<int>(i)));
  SetText(Memo_Summary,
          install::JoinLines(install::SummaryLines(FInstallDir, checkedItems, Text(Edit_Folder))));
  ShowVerticalScrollBarIfNeeded(Memo_Summary);
}

}  // namespace wizard
