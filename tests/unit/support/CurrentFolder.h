#pragma once
// The process's current folder, entered for the life of an object and given back after it.
//
// Code under test may change the current folder (the settings phase enters the installation's
// bin folder). A fixture that holds one of these leaves the folder as it found it, so that tests
// do not depend on the order they run in, and a scratch folder that was current can be removed
// (Windows keeps a current folder from being deleted).

#include <string>

namespace test_support {

class CurrentFolderScope {
 public:
  // Enters `folder`; throws std::runtime_error when it cannot.
  explicit CurrentFolderScope(const std::string& folder);
  // Returns to the folder that was current before; a failure to do so fails the running test.
  ~CurrentFolderScope();
  CurrentFolderScope(const CurrentFolderScope&) = delete;
  CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

 private:
  std::string previous_;
};

}  // namespace test_support
