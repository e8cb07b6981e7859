// The e2e driver: runs one scenario against setup.exe under Wine and reports each check.
//
//   e2e_driver SCENARIO --setup SETUP.EXE --fixtures DIR --work DIR --pictures DIR
//   e2e_driver SCENARIO --dist DIR --work DIR --pictures DIR    (DIR holds setup.exe)
//   e2e_driver --list
//
// Exit status 0 when every check of the scenario held, 1 otherwise.
#include <windows.h>

#include <cstring>
#include <string>

#include "Scenario.h"

namespace {

int Usage() {
  e2e::Report("usage: e2e_driver SCENARIO --setup EXE --fixtures DIR --work DIR --pictures DIR");
  e2e::Report("       e2e_driver SCENARIO --dist DIR --work DIR --pictures DIR");
  e2e::Report("       e2e_driver --list");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const e2e::ScenarioDef& def : e2e::AllScenarios())
      e2e::Report(std::string(def.name) + "  " + def.summary);
    return 0;
  }
  if (argc < 2) return Usage();
  e2e::Environment env;
  env.scenario = argv[1];
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--setup") env.setupExe = value;
    else if (option == "--fixtures") env.fixtures = value;
    else if (option == "--work") env.work = value;
    else if (option == "--pictures") env.pictures = value;
    else if (option == "--dist") env.dist = value;
    else return Usage();
  }
  if ((env.dist.empty() && (env.setupExe.empty() || env.fixtures.empty())) || env.work.empty() ||
      env.pictures.empty())
    return Usage();

  for (const e2e::ScenarioDef& def : e2e::AllScenarios()) {
    if (env.scenario != def.name) continue;
    e2e::Report("scenario " + env.scenario + ": " + def.summary);
    try {
      e2e::Scenario scenario(env);
      def.body(scenario);
    } catch (const e2e::ScenarioFailure& failure) {
      e2e::Report("FAILED: " + std::string(failure.what()));
      e2e::Report("scenario " + env.scenario + ": failed");
      return 1;
    }
    e2e::Report("scenario " + env.scenario + ": passed");
    return 0;
  }
  e2e::Report("no scenario named " + env.scenario);
  return 2;
}
