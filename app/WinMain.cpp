// The program entry of setup.exe. Without arguments: the wizard window and the message loop
// until it closes. With a command line: the options (setup.exe /? lists them), the installation
// log when asked for, and then the wizard with the command line's answers, the progress page
// alone (/passive) or no window at all (/quiet). The exit code says how the run ended
// (install/SetupExitCode.h), in every mode.
#include <windows.h>
// (after windows.h)
#include <objbase.h>

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "install/InstallLog.h"
#include "install/LoggedView.h"
#include "install/SetupAnswers.h"
#include "install/SetupCommandLine.h"
#include "install/SetupExitCode.h"
#include "install/UnattendedInstall.h"
#include "install/win32/ProgramCopy.h"
#include "install/win32/ProgramEntry.h"
#include "install/win32/SystemServices.h"
#include "platform/DllSearch.h"
#include "product/ProductTexts.h"
#include "wizard/MainSetupUnit.h"

namespace {

using install::SetupExitCode;

// The usage text and a refused command line go to the console setup.exe was started from.
constexpr install::MessageDoor kDoor{product::kApplicationTitle, /*ConsoleFirst=*/true,
                                     /*Foreground=*/false};

SetupExitCode RunQuiet(const install::SetupOptions& options, install::InstallLog* log) {
  install::SystemServices system(log);
  install::InstallSession session;
  install::SilentView view;
  const SetupExitCode code = install::RunUnattended(session, options, view, system.Context);
  if (session.SetupRead()) session.CloseSetupFile();
  return code;
}

SetupExitCode RunWindow(HINSTANCE instance, const install::SetupOptions& options,
                        install::InstallLog* log) {
  wizard::TSetupForm form(instance, product::kApplicationTitle, options, log);
  if (!form.Create()) return SetupExitCode::Failed;
  if (options.Mode == install::RunMode::Passive) {
    install::SystemServices system(log);
    form.RunPassive(system.Context);
  }
  form.RunMessageLoop();
  return form.ExitCode();
}

// The options, the log and the answers file, then the run in its mode.
SetupExitCode RunSetup(HINSTANCE instance, const std::vector<std::string>& arguments) {
  install::SetupOptions options;
  std::optional<install::InstallLog> log;
  try {
    // The log first, so that a command line refused is refused in it too.
    if (const std::optional<std::string> logFile = install::SetupLogAsked(arguments))
      log.emplace(*logFile);
    if (log) log->Line(std::string("setup.exe ") + install::ProgramCommandLine());
    options = install::ParseSetupCommandLine(arguments);
    if (options.Help) {
      install::Tell(kDoor, install::SetupUsageText(), install::MessageIcon::Information);
      return SetupExitCode::Installed;
    }
    if (options.LoadAnswers)
      install::ApplyAnswers(options, install::ReadSetupAnswers(*options.LoadAnswers));
  } catch (const std::exception& error) {
    if (log) log->Line(std::string("refused: ") + error.what());
    if (!install::SetupQuietAsked(arguments))
      install::Tell(kDoor, error.what(), install::MessageIcon::Error);
    return install::LogResult(log ? &*log : nullptr, SetupExitCode::Refused);
  }
  install::InstallLog* const logged = log ? &*log : nullptr;
  return install::LogResult(logged, options.Mode == install::RunMode::Quiet
                                        ? RunQuiet(options, logged)
                                        : RunWindow(instance, options, logged));
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  platform::RestrictDllSearch();
  // The folders that the uninstaller's copies ran from (it leaves them for the next run).
  install::RemoveLeftUninstallerCopies();

  // The application object's part: COM in a single-threaded apartment for the GUI thread.
  const HRESULT com = CoInitialize(nullptr);
  SetupExitCode code = SetupExitCode::Failed;
  try {
    code = RunSetup(instance, install::ProgramArguments());
  } catch (const std::exception&) {
    // What escapes a run (a log that can no longer be written, say) ends it as failed.
    code = SetupExitCode::Failed;
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return static_cast<int>(code);
}
