// The e2e driver: runs one scenario against setup.exe under Wine and reports each check.
//
//   e2e_driver SCENARIO --setup SETUP.EXE --fixtures DIR --work DIR --pictures DIR [--sources DIR]
//   e2e_driver SCENARIO --dist DIR --work DIR --pictures DIR [--sources DIR]  (DIR holds setup.exe)
//
// --sources names the folder of the manifest the distributions were built from; scenarios that
// install compare the installed files with the files under it.
//   e2e_driver --list
//
// Exit status 0 when every check of the scenario held, 1 otherwise.
//
// --list prints the table of scenarios, one line each, for the build to make its tests from
// (tests/e2e/DiscoverScenarios.cmake reads it). Fields are separated by tabs:
//
//   NAME  prefix=base|own  drive_d=any|other  distribution=fixtures|demo  SUMMARY
//
//   prefix        the shared base Wine prefix, or a fresh copy of it for the scenario
//   drive_d       "other": drive D: must be another file system than the build's
//   distribution  "fixtures": run with --setup and --fixtures; "demo": with --dist, the demo
#include <windows.h>

#include <cstring>
#include <string>

#include "Scenario.h"
#include "platform/Utf16.h"

namespace {

int Usage() {
  e2e::Report("usage: e2e_driver SCENARIO --setup EXE --fixtures DIR --work DIR --pictures DIR");
  e2e::Report("       e2e_driver SCENARIO --dist DIR --work DIR --pictures DIR");
  e2e::Report("       e2e_driver --list");
  return 2;
}

std::string ListLine(const e2e::ScenarioDef& def) {
  using e2e::DistributionNeed;
  using e2e::DriveNeed;
  using e2e::PrefixNeed;
  return std::string(def.Name) +
         "\tprefix=" + (def.Prefix == PrefixNeed::Own ? "own" : "base") +
         "\tdrive_d=" + (def.DriveD == DriveNeed::OtherFileSystem ? "other" : "any") +
         "\tdistribution=" + (def.Distribution == DistributionNeed::Demo ? "demo" : "fixtures") +
         "\t" + def.Summary;
}

// The driver measures in the screen's own pixels, the ones a DPI-aware setup.exe draws in at any
// DPI: Windows gives a program that is not DPI aware the positions and sizes of other programs'
// windows scaled to its 96 DPI. Systems older than Windows 10 1703 lack the call.
void BecomePerMonitorDpiAware() {
  using SetContext = BOOL(WINAPI*)(HANDLE);
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  const auto set = user32 ? reinterpret_cast<SetContext>(reinterpret_cast<void*>(
                                GetProcAddress(user32, "SetProcessDpiAwarenessContext")))
                          : nullptr;
  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
  if (set) set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)));
}

}  // namespace

int main(int argc, char** argv) {
  BecomePerMonitorDpiAware();
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const e2e::ScenarioDef& def : e2e::AllScenarios()) e2e::Report(ListLine(def));
    return 0;
  }
  if (argc < 2) return Usage();
  e2e::Environment env;
  env.Scenario = argv[1];
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--setup") env.SetupExe = value;
    else if (option == "--fixtures") env.Fixtures = value;
    else if (option == "--work") env.Work = value;
    else if (option == "--pictures") env.Pictures = value;
    else if (option == "--dist") env.Dist = value;
    else if (option == "--sources") env.Sources = value;
    else return Usage();
  }
  if ((env.Dist.empty() && (env.SetupExe.empty() || env.Fixtures.empty())) || env.Work.empty() ||
      env.Pictures.empty())
    return Usage();

  for (const e2e::ScenarioDef& def : e2e::AllScenarios()) {
    if (env.Scenario != def.Name) continue;
    if ((def.Distribution == e2e::DistributionNeed::Demo) != !env.Dist.empty()) {
      e2e::Report("scenario " + env.Scenario + " runs " +
                  (env.Dist.empty() ? "with --dist" : "with --setup and --fixtures"));
      return 2;
    }
    e2e::Report("scenario " + env.Scenario + ": " + def.Summary);
    // The set-up the scenario runs on, for the tiers that run it on several.
    wchar_t user[256] = {};
    DWORD userLength = 256;
    GetUserNameW(user, &userLength);
    e2e::Report("on a Windows with code page " + std::to_string(GetACP()) +
                " for programs that "
                "are not Unicode, as user " +
                platform::Narrow(user));
    try {
      e2e::Scenario scenario(env);
      def.Body(scenario);
    } catch (const e2e::ScenarioFailure& failure) {
      e2e::Report("FAILED: " + std::string(failure.what()));
      e2e::Report("scenario " + env.Scenario + ": failed");
      return 1;
    }
    e2e::Report("scenario " + env.Scenario + ": passed");
    return 0;
  }
  e2e::Report("no scenario named " + env.Scenario);
  return 2;
}
