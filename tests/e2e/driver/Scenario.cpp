#include "Scenario.h"

#include "Fixtures.h"

namespace e2e {

Scenario::Scenario(Environment environment)
    : env_(std::move(environment)), pictures_(env_.pictures, env_.scenario) {
  RemoveTree(env_.work);
  MakeFolder(env_.work);
  MakeFolder(env_.pictures);
}

std::string Scenario::Distribution(const std::string& fixture, const std::string& name) {
  if (!env_.dist.empty()) return env_.dist;
  const std::string folder = env_.work + "\\" + name;
  RemoveTree(folder);
  CopyFolderFiles(env_.fixtures + "\\" + fixture, folder);
  if (!CopyFileA(env_.setupExe.c_str(), (folder + "\\setup.exe").c_str(), FALSE))
    throw ScenarioFailure("cannot copy setup.exe into " + folder);
  return folder;
}

std::string Scenario::Folder(const std::string& name) {
  const std::string folder = env_.work + "\\" + name;
  MakeFolder(folder);
  return folder;
}

}  // namespace e2e
