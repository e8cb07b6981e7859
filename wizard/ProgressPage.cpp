// The installation as the window runs it: the job built from the pages, and the progress page
// as the installation's view.
#include "wizard/MainSetupUnit.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "config/SaveSettings.h"
#include "install/InstallSequence.h"
#include "install/win32/ComShellLinks.h"
#include "platform/Exceptions.h"
#include "platform/Registry.h"
#include "platform/WinPath.h"
#include "setupdat/SetupTypeUnit.h"
#include "wizard/CheckListBox.h"
#include "wizard/ControlText.h"

namespace wizard {

namespace {

// The full name of setup.exe itself, however long.
std::string ProgramFileName() {
  std::string name(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) throw platform::EInOutError(static_cast<int>(GetLastError()));
    if (length < name.size()) return name.substr(0, length);
    name.resize(name.size() * 2);
  }
}

}  // namespace

// The install sequence, run when the progress page has become active, from what the pages
// collected, and then the settings phase, which reads on in setup.dat. It ends on the final page;
// an error ends it where it happens and leaves the window on the progress page, whose close box
// is then the way out. So does a product key the user may not create, without a word.
void TSetupForm::RunInstallSequence() {
  install::InstallJob job;
  job.InstallDir = FInstallDir;
  job.GroupDir = FGroupDir;
  job.SourceFolder = platform::ExtractFilePath(ProgramFileName());
  job.NeedSize = FNeedSize;
  const std::vector<bool> marks = CheckMarks();
  for (std::size_t i = 0; i < marks.size() && i < setupdat::kMaxComponents; ++i)
    job.Components.push_back({marks[i], setupdat::ComponentArchive(setupdat::SetupComponents[i])});

  installing_ = true;
  struct EndOfInstall {
    TSetupForm& form;
    ~EndOfInstall() {
      form.ShowProgress();
      form.installing_ = false;
      if (form.closeRequested_) form.Close();
    }
  } endOfInstall{*this};
  install::ComShellLinks links;
  install::InstallSequence sequence(ZLBArchive, *this, links);
  sequence.Run(job);

  config::SettingsJob settings;
  settings.InstallDir = FInstallDir;
  settings.Modification = FModification;
  settings.NeedSize = FNeedSize;
  settings.RegisterLibraries = job.IsChecked(install::kLibrariesItem);
  settings.RegisterHelpFiles = job.IsChecked(install::kDocumentationItem);
  platform::TRegistry registry;
  const std::unique_ptr<config::BlockLibraryLoader> loader = config::MakeSystemLibraryLoader();
  setupdat::FileSource setupFile(FSetupFile);
  if (config::SaveSettings(setupFile, settings, registry, *loader, *this)) SetActivePageIndex(6);
}

// ---------------------------------------------------------------------------------------------
// The progress page. The installation reports every 4096 bytes, far more often than anyone can
// read, and under some systems each label or bar change repaints at once and costs more than the
// extraction itself. So the page keeps what it should show and shows it at most ten times a
// second (and before a question, and at the end), changing only what differs.

void TSetupForm::ShowStatus(const std::string& text) {
  progressWanted_.Status = text;
  ShowProgressIfDue();
}

void TSetupForm::ShowEntryPercent(int percent) {
  progressWanted_.EntryPercent = percent;
  ShowProgressIfDue();
}

void TSetupForm::ShowCurrentEntry(const std::string& fullName) {
  progressWanted_.CurrentEntry = fullName;
  ShowProgressIfDue();
}

void TSetupForm::ShowTotalPercent(int percent) {
  progressWanted_.TotalPercent = percent;
  ShowProgressIfDue();
}

void TSetupForm::ShowPhase(const std::string& status) {
  progressWanted_.Status = status;
  progressWanted_.CurrentEntry.clear();
  ShowWindow(TaskProgressBar, SW_HIDE);
  ShowProgress();
}

// The first report held back in an interval arms the one-shot timer for the rest of it, so the
// pending state is painted when the interval ends.
void TSetupForm::ShowProgressIfDue() {
  const bool totalChanged = progressWanted_.TotalPercent != progressShown_.TotalPercent;
  const ProgressPacer::Decision decision = progressPacer_.Report(GetTickCount64(), totalChanged);
  switch (decision.What) {
    case ProgressPacer::Action::PaintNow:
      ShowProgress();
      break;
    case ProgressPacer::Action::ArmTimer:
      if (handle_) SetTimer(handle_, kProgressTimer, static_cast<UINT>(decision.WaitMs), nullptr);
      break;
    case ProgressPacer::Action::Wait:
      break;
  }
}

void TSetupForm::ShowPendingProgress() {
  if (handle_) KillTimer(handle_, kProgressTimer);
  if (progressPacer_.Pending()) ShowProgress();
}

void TSetupForm::ShowProgress() {
  const ProgressState& wanted = progressWanted_;
  ProgressState& shown = progressShown_;
  if (wanted.Status != shown.Status) SetCaption(FileNameStaticText, shown.Status = wanted.Status);
  if (wanted.CurrentEntry != shown.CurrentEntry)
    SetCaption(TotalDoneStaticText, shown.CurrentEntry = wanted.CurrentEntry);
  // A bar only marks itself for painting; it is painted now, as the next step may look at no
  // message for a long time.
  if (wanted.EntryPercent != shown.EntryPercent) {
    SendMessageA(TaskProgressBar, PBM_SETPOS, shown.EntryPercent = wanted.EntryPercent, 0);
    UpdateWindow(TaskProgressBar);
  }
  if (wanted.TotalPercent != shown.TotalPercent) {
    SendMessageA(TotalProgressBar, PBM_SETPOS, shown.TotalPercent = wanted.TotalPercent, 0);
    UpdateWindow(TotalProgressBar);
  }
  if (handle_) KillTimer(handle_, kProgressTimer);
  progressPacer_.Painted(GetTickCount64());
  PresentPainting();
}

// What was painted goes to the screen now. Windows draws there at once; Wine draws into buffers
// of its own and hands them to the screen when the program looks at its queue and finds nothing
// (or at most every 50 ms while it paints). A look at a message this program never posts always
// finds nothing, and changes nothing in the queue.
void TSetupForm::PresentPainting() {
  constexpr UINT kNeverPosted = WM_APP + 0x3FFF;
  MSG message;
  PeekMessageA(&message, handle_, kNeverPosted, kNeverPosted, PM_NOREMOVE);
}

// The disk message: no icon, one OK button, captioned with the application's title, over a
// progress page that shows where the installation stands.
void TSetupForm::AskForDisk(const std::string& message) {
  ShowProgress();
  UserMessage(message, applicationTitle_, MB_OK);
}

// Between chunks: paint what needs painting, the pending progress included once its timer is due,
// and look at the queue, so that the system sees the program alive (never "Not Responding")
// while input stays queued as in one long handler. Looks at most every few tens of milliseconds,
// which costs nothing beside the extraction.
void TSetupForm::KeepAlive() {
  constexpr unsigned long long kIntervalMs = 50;
  const unsigned long long now = GetTickCount64();
  if (now - keptAliveAt_ < kIntervalMs) return;
  keptAliveAt_ = now;
  MSG message;
  if (handle_ && PeekMessageA(&message, handle_, WM_TIMER, WM_TIMER, PM_REMOVE))
    DispatchMessageA(&message);
  while (PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&message);
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
}

}  // namespace wizard
