#pragma once
// What a scenario works with: its name, the setup.exe under test, the fixture distributions
// built by mkdist, a work folder of its own and the folder for pictures. A scenario is a short
// list of steps and checks written against Wizard; the table of scenarios is in Scenarios.cpp.

#include <string>
#include <vector>

#include "Wizard.h"

namespace e2e {

struct Environment {
  std::string scenario;   // the scenario's name
  std::string setupExe;   // setup.exe under test
  std::string fixtures;   // folder holding one distribution folder per fixture
  std::string work;       // the scenario's own folder; emptied at start
  std::string pictures;   // where pictures are saved
  std::string dist;       // when set: the one distribution folder to use, as it is
};

class Scenario {
 public:
  explicit Scenario(Environment environment);

  // A fresh copy of the fixture distribution `fixture` (with setup.exe copied in), in the
  // scenario's work folder under `name`; returns the folder. When the environment names a
  // distribution folder, that folder is used as it is.
  std::string Distribution(const std::string& fixture, const std::string& name = "dist");
  // A folder of the scenario's own (made when missing).
  std::string Folder(const std::string& name);

  const Environment& Env() const { return env_; }
  Pictures& PictureStore() { return pictures_; }

 private:
  Environment env_;
  Pictures pictures_;
};

using ScenarioBody = void (*)(Scenario&);

struct ScenarioDef {
  const char* name;
  const char* summary;
  ScenarioBody body;
};

const std::vector<ScenarioDef>& AllScenarios();

}  // namespace e2e
