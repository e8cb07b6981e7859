// The program entry of setup.exe. Without arguments: the wizard window and the message loop
// until it closes. With a command line: the options (setup.exe /? lists them), the installation
// log when asked for, and then the wizard with the command line's answers, the progress page
// alone (/passive) or no window at all (/quiet). The exit code says how the run ended
// (install/SetupExitCode.h), in every mode.
#include <windows.h>

#include <objbase.h>
#include <stdlib.h>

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
#include "install/win32/SystemServices.h"
#include "platform/DllSearch.h"
#include "product/ProductTexts.h"
#include "wizard/MainSetupUnit.h"

namespace {

using install::SetupExitCode;

void RunMessageLoop(wizard::TSetupForm& form) {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    const HWND window = form.Handle();
    if (window && form.TranslateKey(message)) continue;
    // The arrow keys, Space and the mnemonics reach the controls as in any dialog.
    if (window && IsDialogMessageA(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// The arguments after the program's name, as the run time split them (quotes and blanks by the
// Windows rules), in the ANSI code page.
std::vector<std::string> Arguments() {
  std::vector<std::string> arguments;
  for (int i = 1; i < __argc; ++i) arguments.emplace_back(__argv[i]);
  return arguments;
}

// A text for the person who started the program: to the console it was started from, when there
// is one (as UTF-16, so that any console shows the Russian letters), else in a message box.
void Tell(const std::string& text, UINT icon) {
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const std::string line = text + "\r\n";
    DWORD written = 0;
    if (GetFileType(out) == FILE_TYPE_CHAR) {
      std::wstring wide(line.size(), L'\0');
      const int length = MultiByteToWideChar(CP_ACP, 0, line.data(), static_cast<int>(line.size()),
                                             wide.data(), static_cast<int>(wide.size()));
      WriteConsoleW(out, wide.data(), static_cast<DWORD>(length), &written, nullptr);
    } else {
      WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
    FreeConsole();
    return;
  }
  MessageBoxA(nullptr, text.c_str(), product::kApplicationTitle, MB_OK | icon);
}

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
  RunMessageLoop(form);
  return form.ExitCode();
}

// The log's last line, the run's outcome; returns its exit code.
SetupExitCode Ended(install::InstallLog* log, SetupExitCode code) {
  if (log)
    log->Line(std::string("result: ") + install::ExitCodeName(code) + " (exit code " +
              std::to_string(static_cast<int>(code)) + ")");
  return code;
}

// The options, the log and the answers file, then the run in its mode.
SetupExitCode RunSetup(HINSTANCE instance, const std::vector<std::string>& arguments) {
  install::SetupOptions options;
  std::optional<install::InstallLog> log;
  try {
    options = install::ParseSetupCommandLine(arguments);
    if (options.Help) {
      Tell(install::SetupUsageText(), MB_ICONINFORMATION);
      return SetupExitCode::Installed;
    }
    if (options.LogFile) log.emplace(*options.LogFile);
    if (log) log->Line(std::string("setup.exe ") + GetCommandLineA());
    if (options.LoadAnswers)
      install::ApplyAnswers(options, install::ReadSetupAnswers(*options.LoadAnswers));
  } catch (const std::exception& error) {
    if (log) log->Line(std::string("refused: ") + error.what());
    if (!install::SetupQuietAsked(arguments)) Tell(error.what(), MB_ICONERROR);
    return Ended(log ? &*log : nullptr, SetupExitCode::Refused);
  }
  install::InstallLog* const logged = log ? &*log : nullptr;
  return Ended(logged, options.Mode == install::RunMode::Quiet
                           ? RunQuiet(options, logged)
                           : RunWindow(instance, options, logged));
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  platform::RestrictDllSearch();

  // The application object's part: COM in a single-threaded apartment for the GUI thread.
  const HRESULT com = CoInitialize(nullptr);
  SetupExitCode code = SetupExitCode::Failed;
  try {
    code = RunSetup(instance, Arguments());
  } catch (const std::exception&) {
    // What escapes a run (a log that can no longer be written, say) ends it as failed.
    code = SetupExitCode::Failed;
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return static_cast<int>(code);
}
