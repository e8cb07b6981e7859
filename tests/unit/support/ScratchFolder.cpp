#include "support/ScratchFolder.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>

#include "platform/FileStream.h"
#include "platform/FileSystem.h"

namespace test_support {

namespace fs = std::filesystem;

namespace {

// The folder for temporary files in the Windows form the platform layer takes, ending in `\`.
std::string TempFolderName() {
  std::string name = Utf8Text(fs::temp_directory_path());
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  if (name.empty() || name.back() != '\\') name += '\\';
  return name;
}

bool IsPlainNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}

// "ЛИРК-проба-<run>-<count>-<purpose>". The run's random number keeps apart the folders of programs
// running at the same time (host and sanitizer builds, say); the count those of one program.
std::string FolderLeaf(std::string_view purpose) {
  static const unsigned run = std::random_device()() % 1000000;
  static std::atomic<unsigned> made{0};
  std::string leaf = "ЛИРК-проба-" + std::to_string(run) + "-" + std::to_string(++made);
  if (!purpose.empty()) {
    std::string name(purpose);
    for (char& c : name) {
      if (!IsPlainNameCharacter(c)) c = '_';  // the `/` of parameterised tests
    }
    leaf += "-" + name;
  }
  return leaf;
}

}  // namespace

ScratchFolder::ScratchFolder(std::string_view purpose) {
  const std::string leaf = FolderLeaf(purpose);
  root_ = TempFolderName() + leaf + "\\";
  nativeRoot_ = fs::temp_directory_path() / Utf8Path(leaf);
  fs::remove_all(nativeRoot_);
  fs::create_directories(nativeRoot_);
  // Both names must lead to the one folder, or every test here would check the wrong files.
  if (!platform::DirectoryExists(root_))
    throw std::runtime_error("the scratch folder " + Utf8Text(nativeRoot_) +
                             " cannot be found by its Windows-form name");
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  fs::remove_all(nativeRoot_, ignored);
}

fs::path ScratchFolder::Write(const fs::path& relative, std::string_view bytes) const {
  const fs::path file = nativeRoot_ / relative;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + Utf8Text(file));
  return file;
}

void ScratchFolder::Clear() const {
  // Entries may have been made read-only or odd by the code under test; remove_all copes with
  // both, and the folder itself stays.
  fs::create_directories(nativeRoot_);
  for (const fs::directory_entry& entry : fs::directory_iterator(nativeRoot_))
    fs::remove_all(entry.path());
}

std::string ScratchFolder::Read(const fs::path& relative) const {
  const fs::path file = nativeRoot_ / relative;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + Utf8Text(file));
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path Utf8Path(std::string_view utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Text(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

std::string ReadWholeFile(const std::string& fileName) {
  platform::FileStream file(fileName, platform::FileStream::Mode::OpenReadDenyWrite);
  std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
  file.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

void WriteWholeFile(const std::string& fileName, std::string_view bytes) {
  platform::FileStream file(fileName, platform::FileStream::Mode::CreateExclusive);
  file.WriteBuffer(bytes.data(), bytes.size());
}

}  // namespace test_support
