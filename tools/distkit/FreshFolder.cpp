#include "FreshFolder.h"

#include <random>
#include <string>
#include <system_error>

#include "DistText.h"
#include "platform/Exceptions.h"

namespace distkit {

namespace fs = std::filesystem;

FreshFolder::FreshFolder(const fs::path& parent, const fs::path& prefix) {
  fs::create_directories(parent);
  std::random_device random;
  for (int attempt = 0;; ++attempt) {
    fs::path name = prefix;
    name += std::to_string(random());
    path_ = parent / name;
    if (fs::create_directory(path_)) return;
    if (attempt == 100)
      throw platform::Exception("cannot make a folder in '" + PathText(parent) + "'");
  }
}

FreshFolder::~FreshFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace distkit
