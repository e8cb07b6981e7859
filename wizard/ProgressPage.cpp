// The progress page: what the installation reports, painted at a pace the eye can follow.
#include "wizard/ProgressPage.h"

#include <commctrl.h>

#include "wizard/AccessibleControl.h"
#include "wizard/MainSetupUnit.h"

namespace wizard {

void ProgressPage::ShowStatus(const std::string& text) {
  wanted_.Status = text;
  ShowProgressIfDue();
}

void ProgressPage::ShowEntryPercent(int percent) {
  wanted_.EntryPercent = percent;
  ShowProgressIfDue();
}

void ProgressPage::ShowCurrentEntry(const std::string& fullName) {
  wanted_.CurrentEntry = fullName;
  ShowProgressIfDue();
}

void ProgressPage::ShowTotalPercent(int percent) {
  wanted_.TotalPercent = percent;
  ShowProgressIfDue();
}

void ProgressPage::ShowPhase(const std::string& status) {
  wanted_.Status = status;
  wanted_.CurrentEntry.clear();
  ShowWindow(form_.TaskProgressBar, SW_HIDE);
  ShowProgress();
}

// The first report held back in an interval arms the one-shot timer for the rest of it, so the
// pending state is painted when the interval ends.
void ProgressPage::ShowProgressIfDue() {
  const bool totalChanged = wanted_.TotalPercent != shown_.TotalPercent;
  const ProgressPacer::Decision decision = pacer_.Report(GetTickCount64(), totalChanged);
  switch (decision.What) {
    case ProgressPacer::Action::PaintNow:
      ShowProgress();
      break;
    case ProgressPacer::Action::ArmTimer:
      if (form_.Handle())
        SetTimer(form_.Handle(), kProgressTimer, static_cast<UINT>(decision.WaitMs), nullptr);
      break;
    case ProgressPacer::Action::Wait:
      break;
  }
}

void ProgressPage::ShowPendingProgress() {
  if (form_.Handle()) KillTimer(form_.Handle(), kProgressTimer);
  if (pacer_.Pending()) ShowProgress();
}

void ProgressPage::ShowProgress() {
  if (wanted_.Status != shown_.Status)
    form_.SetCaption(form_.FileNameStaticText, shown_.Status = wanted_.Status);
  if (wanted_.CurrentEntry != shown_.CurrentEntry)
    form_.SetCaption(form_.TotalDoneStaticText, shown_.CurrentEntry = wanted_.CurrentEntry);
  // A bar only marks itself for painting; it is painted now, as the next step may look at no
  // message for a long time.
  if (wanted_.EntryPercent != shown_.EntryPercent) {
    SendMessageW(form_.TaskProgressBar, PBM_SETPOS, shown_.EntryPercent = wanted_.EntryPercent, 0);
    UpdateWindow(form_.TaskProgressBar);
  }
  if (wanted_.TotalPercent != shown_.TotalPercent) {
    SendMessageW(form_.TotalProgressBar, PBM_SETPOS, shown_.TotalPercent = wanted_.TotalPercent, 0);
    UpdateWindow(form_.TotalProgressBar);
  }
  if (form_.Handle()) KillTimer(form_.Handle(), kProgressTimer);
  pacer_.Painted(GetTickCount64());
  PresentPainting();
}

// What was painted goes to the screen now. Windows draws there at once; Wine draws into buffers
// of its own and hands them to the screen when the program looks at its queue and finds nothing
// (or at most every 50 ms while it paints). A look at a message this program never posts always
// finds nothing, and changes nothing in the queue.
void ProgressPage::PresentPainting() {
  constexpr UINT kNeverPosted = WM_APP + 0x3FFF;
  MSG message;
  PeekMessageW(&message, form_.Handle(), kNeverPosted, kNeverPosted, PM_NOREMOVE);
}

// The disk message: no icon, one OK button, captioned with the application's title, over a
// progress page that shows where the installation stands.
void ProgressPage::AskForDisk(const std::string& message) {
  ShowProgress();
  form_.UserMessage(message, form_.applicationTitle_, MB_OK);
}

// Between chunks: paint what needs painting, the pending progress included once its timer is due,
// and look at the queue, so that the system sees the program alive (never "Not Responding")
// while input stays queued as in one long handler. Looks at most every few tens of milliseconds,
// which costs nothing beside the extraction.
void ProgressPage::KeepAlive() {
  constexpr unsigned long long kIntervalMs = 50;
  const unsigned long long now = GetTickCount64();
  if (now - keptAliveAt_ < kIntervalMs) return;
  keptAliveAt_ = now;
  MSG message;
  if (form_.Handle() && PeekMessageW(&message, form_.Handle(), WM_TIMER, WM_TIMER, PM_REMOVE))
    DispatchMessageW(&message);
  while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&message);
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  accessible::AnswerWaitingCalls();  // screen readers reading the bars meanwhile
}

}  // namespace wizard
