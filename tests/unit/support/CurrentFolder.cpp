#include "support/CurrentFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/FileSystem.h"

namespace test_support {

CurrentFolderScope::CurrentFolderScope(const std::string& folder)
    : previous_(platform::GetCurrentDir()) {
  if (previous_.empty()) throw std::runtime_error("the current folder cannot be read");
  if (!platform::SetCurrentDir(folder))
    throw std::runtime_error("cannot enter the folder " + folder);
}

CurrentFolderScope::~CurrentFolderScope() {
  if (!platform::SetCurrentDir(previous_))
    ADD_FAILURE() << "cannot return to the current folder " << previous_;
}

}  // namespace test_support
