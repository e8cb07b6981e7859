#pragma once
// What a scenario works with: its name, the setup.exe under test, the fixture distributions
// built by mkdist, a work folder of its own and the folder for pictures. A scenario is a short
// list of steps and checks written against Wizard. The table of scenarios (Scenarios.cpp) is the
// one list of them: each entry says what the scenario needs around it, and the build makes one
// test of each (e2e_driver --list).

#include <string>
#include <vector>

#include "Pictures.h"
#include "Wizard.h"

namespace e2e {

struct Environment {
  std::string Scenario;  // the scenario's name
  std::string SetupExe;  // setup.exe under test
  std::string Fixtures;  // folder holding one distribution folder per fixture
  std::string Work;      // the scenario's own folder; emptied at start
  std::string Pictures;  // where pictures are saved
  std::string Dist;      // when set: the one distribution folder to use, as it is
  std::string Sources;   // folder of the manifest the distributions were built from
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

// The Wine prefix a scenario runs in.
enum class PrefixNeed {
  Base,  // the shared base prefix, which the scenario leaves as it is
  Own,   // a fresh copy of the base: the scenario changes the registry or the Start menu
};

// Drive D: of the scenario's prefix.
enum class DriveNeed {
  Any,              // whatever the prefix has
  OtherFileSystem,  // another file system than the build's, so that free space differs
};

// The distributions a scenario starts setup.exe from.
enum class DistributionNeed {
  Fixtures,  // copies of the fixture distributions, with the setup.exe under test
  Demo,      // the demo distribution of the build, as it is (its own setup.exe)
};

struct ScenarioDef {
  const char* Name;
  const char* Summary;
  ScenarioBody Body;
  PrefixNeed Prefix = PrefixNeed::Base;
  DriveNeed DriveD = DriveNeed::Any;
  DistributionNeed Distribution = DistributionNeed::Fixtures;
};

const std::vector<ScenarioDef>& AllScenarios();

}  // namespace e2e
