#include "Scenario.h"

#include "Fixtures.h"
#include "platform/Utf16.h"

namespace e2e {

Scenario::Scenario(Environment environment)
    : env_(std::move(environment)), pictures_(env_.Pictures, env_.Scenario) {
  RemoveTree(env_.Work);
  MakeFolder(env_.Work);
  MakeFolder(env_.Pictures);
}

std::string Scenario::Distribution(const std::string& fixture, const std::string& name) {
  if (!env_.Dist.empty()) return env_.Dist;
  const std::string folder = env_.Work + "\\" + name;
  RemoveTree(folder);
  CopyFolderFiles(env_.Fixtures + "\\" + fixture, folder);
  if (!CopyFileW(platform::Wide(env_.SetupExe).c_str(),
                 platform::Wide(folder + "\\setup.exe").c_str(), FALSE))
    throw ScenarioFailure("cannot copy setup.exe into " + folder);
  return folder;
}

std::string Scenario::Folder(const std::string& name) {
  const std::string folder = env_.Work + "\\" + name;
  MakeFolder(folder);
  return folder;
}

}  // namespace e2e
