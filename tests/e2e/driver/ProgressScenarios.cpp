#include "ProgressScenarios.h"

#include <windows.h>

#include <string>
#include <thread>

#include "Fixtures.h"
#include "Report.h"
#include "ScreenImage.h"
#include "Steps.h"
#include "platform/Utf16.h"
#include "tests/blocklibs/SlowLoading.h"

namespace e2e {

namespace {

// An event of the driver's, made before setup.exe starts so that the slow library finds it.
class NamedEvent {
 public:
  explicit NamedEvent(const char* name) : handle_(CreateEventA(nullptr, TRUE, FALSE, name)) {
    if (!handle_) throw ScenarioFailure(std::string("cannot make the event ") + name);
  }
  ~NamedEvent() { CloseHandle(handle_); }
  NamedEvent(const NamedEvent&) = delete;
  NamedEvent& operator=(const NamedEvent&) = delete;
  HANDLE Handle() const { return handle_; }

 private:
  HANDLE handle_;
};

void CopyModule(const char* built, const std::string& to) {
  if (!CopyFileW(platform::Wide(built).c_str(), platform::Wide(to).c_str(), FALSE))
    throw ScenarioFailure("cannot copy " + std::string(built) + " to " + to);
}

// The share of a smooth progress bar that the screen shows filled, in percent of its inner
// width: the pixels of its middle row in the bar's colour (the system's highlight colour).
int PaintedPercent(const RECT& bar) {
  const ScreenImage image = CaptureScreen(bar);
  if (image.Width <= 2) return -1;
  const COLORREF fill = GetSysColor(COLOR_HIGHLIGHT);
  int filled = 0;
  for (int x = 0; x < image.Width; ++x) filled += image.Pixel(x, image.Height / 2) == fill;
  return filled * 100 / (image.Width - 2);  // inside its border of one pixel each side
}

}  // namespace

// Two block libraries, the first quick to load, the second slow: while the second one loads the
// installer looks at no message at all, and the overall bar must already show the first one's
// share (50 %), not what the extraction left (100 %).
void ProgressWhileALibraryLoads(Scenario& s) {
  const std::string installDir = s.Folder("target") + "\\ЛИРК 3.0";
  MakeFolder(installDir + "\\Bin");
  CopyModule(LIRK_E2E_QUICK_LIBRARY, installDir + "\\Bin\\testblocks.dll");
  CopyModule(LIRK_E2E_SLOW_LIBRARY, installDir + "\\Bin\\slowblocks.dll");
  NamedEvent loading(blocklibs::kLoadingEvent);
  NamedEvent go(blocklibs::kGoEvent);

  Wizard w = Start(s, s.Distribution("libraries"));
  GoTo(w, 4, installDir);
  const RECT bar = w.ScreenRect(ControlId::TotalProgressBar);

  // Watches the screen while the installation runs inside the Next press.
  bool loadStarted = false;
  int painted = -1;
  std::thread watcher([&] {
    loadStarted = WaitForSingleObject(loading.Handle(), 120000) == WAIT_OBJECT_0;
    if (loadStarted) {
      Sleep(500);  // nothing changes meanwhile: the installer waits inside the loader
      painted = PaintedPercent(bar);
    }
    SetEvent(go.Handle());
  });
  try {
    w.Click(ControlId::SpdBtn_Next);
  } catch (...) {
    SetEvent(go.Handle());
    watcher.join();
    throw;
  }
  watcher.join();
  Check(loadStarted, "the second block library was loaded");
  Check(painted >= 40 && painted <= 60,
        "while the second of two block libraries loads, the overall bar shows 50 % (seen " +
            std::to_string(painted) + " %)");
  w.ExpectPage(6);
  Check(w.ProgressPosition(ControlId::TotalProgressBar) == 100, "the overall bar ends at 100 %");
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Installed);
}

// The overall bar as a person sees it along the installation: every archive of the progress
// fixture is away at first, so the installer stops before each component with the disk message,
// the progress page behind it. The bar stands at what the components before have brought: 100,
// 300, 600 and at the end 700 bytes of the 800 declared, whole percent with the remainder dropped.
void ProgressBetweenComponents(Scenario& s) {
  struct Stop {
    const char* Archive;
    int Percent;  // the overall bar while the installer asks for this archive
  };
  const Stop stops[] = {{"parta", 0}, {"partb", 12}, {"partc", 37}, {"partd", 75}};
  constexpr int kEnd = 87;

  const std::string folder = s.Distribution("progress");
  const std::string spare = s.Folder("spare");
  for (const Stop& stop : stops) {
    const std::string name = std::string(stop.Archive) + ".zlb";
    if (!MoveFileW(platform::Wide(folder + "\\" + name).c_str(),
                   platform::Wide(spare + "\\" + name).c_str()))
      throw ScenarioFailure("cannot move " + name + " away");
  }
  const std::string installDir = s.Folder("target");
  Wizard w = Start(s, folder);
  GoTo(w, 4, installDir);
  const RECT bar = w.ScreenRect(ControlId::TotalProgressBar);
  w.Click(ControlId::SpdBtn_Next);
  for (const Stop& stop : stops) {
    const std::string name = std::string(stop.Archive) + ".zlb";
    const MessageSeen seen = w.WaitForMessage();
    Check(seen.Text == "Вставьте диск с " + name,
          "the installer asks for " + name + " (seen " + Quote(seen.Text) + ")");
    Check(w.Page() == 5, "the progress page is shown behind the message");
    w.Picture(std::string("waiting-for-") + stop.Archive);
    const int position = w.ProgressPosition(ControlId::TotalProgressBar);
    const int painted = PaintedPercent(bar);
    Check(position == stop.Percent, "while " + name + " is asked for, the overall bar is at " +
                                        std::to_string(stop.Percent) + " % (seen " +
                                        std::to_string(position) + " %)");
    // The screen shows it: the filled part, counted in pixels, within one percent.
    Check(painted >= stop.Percent - 1 && painted <= stop.Percent + 1,
          "the screen shows the overall bar at " + std::to_string(stop.Percent) + " % (painted " +
              std::to_string(painted) + " %)");
    if (!MoveFileW(platform::Wide(spare + "\\" + name).c_str(),
                   platform::Wide(folder + "\\" + name).c_str()))
      throw ScenarioFailure("cannot put " + name + " back");
    w.Answer(IDOK);
  }
  w.ExpectPage(6);
  const int end = w.ProgressPosition(ControlId::TotalProgressBar);
  Check(end == kEnd, "the overall bar ends at " + std::to_string(kEnd) + " %: 700 of 800 bytes (seen " +
                         std::to_string(end) + " %)");
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Installed);
}

}  // namespace e2e
