#pragma once
// A folder made new, under a name nobody else has, and removed with everything left in it when
// the object goes away: the build's staging folder and verify's folder for programs taken out of
// an archive.

#include <filesystem>

namespace distkit {

class FreshFolder {
 public:
  // Makes `parent` (and what is missing above it) and in it a folder named `prefix` followed by
  // a random number; raises platform::Exception naming `parent` when none can be made.
  FreshFolder(const std::filesystem::path& parent, const std::filesystem::path& prefix);
  ~FreshFolder();
  FreshFolder(const FreshFolder&) = delete;
  FreshFolder& operator=(const FreshFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace distkit
