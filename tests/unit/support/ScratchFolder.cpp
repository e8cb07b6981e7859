#include "support/ScratchFolder.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>

#include "platform/CodePage.h"
#ifdef _WIN32
#include "platform/Utf16.h"
#endif
#include "platform/FileStream.h"
#include "platform/FileSystem.h"

namespace test_support {

namespace fs = std::filesystem;

namespace {

// The code page of ANSI names: on Windows the program's own, in which the platform layer hands
// them to the system (platform/Utf16.h); on POSIX the one from which the platform's backend
// converts them.
int NameCodePage() {
#ifdef _WIN32
  return static_cast<int>(platform::kTextCodePage);
#else
  return platform::AnsiCodePage();
#endif
}

// The folder for temporary files in the ANSI Windows form, ending in `\`.
std::string AnsiTempFolder() {
  const std::string utf8 = Utf8Text(fs::temp_directory_path());
  std::optional<std::string> ansi = platform::Utf8ToAnsi(utf8, NameCodePage());
  if (!ansi)
    throw std::runtime_error("the folder for temporary files (" + utf8 +
                             ") has no name in the ANSI code page");
  for (char& c : *ansi) {
    if (c == '/') c = '\\';
  }
  if (ansi->empty() || ansi->back() != '\\') *ansi += '\\';
  return *ansi;
}

bool IsPlainNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}

// "ЛИРК-проба-<run>-<count>-<purpose>" in the 1251 code page, spelt in bytes so that it is the
// same whatever the compiler's execution character set (the fuzz build's clang has UTF-8 only).
// The run's random number keeps apart the folders of programs running at the same time (host
// and sanitizer builds, say); the count those of one program.
std::string FolderLeaf(std::string_view purpose) {
  static const unsigned run = std::random_device()() % 1000000;
  static std::atomic<unsigned> made{0};
  std::string leaf = "\xCB\xC8\xD0\xCA-\xEF\xF0\xEE\xE1\xE0-" + std::to_string(run) + "-" +
                     std::to_string(++made);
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
  ansiRoot_ = AnsiTempFolder() + leaf + "\\";
  nativeRoot_ =
      fs::temp_directory_path() / Utf8Path(platform::AnsiToUtf8(leaf, NameCodePage()));
  fs::remove_all(nativeRoot_);
  fs::create_directories(nativeRoot_);
  // Both names must lead to the one folder, or every test here would check the wrong files.
  if (!platform::DirectoryExists(ansiRoot_))
    throw std::runtime_error("the scratch folder " + Utf8Text(nativeRoot_) +
                             " cannot be found by its ANSI name");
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

std::string ReadWholeFile(const std::string& ansiName) {
  platform::FileStream file(ansiName, platform::FileStream::Mode::OpenReadDenyWrite);
  std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
  file.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

void WriteWholeFile(const std::string& ansiName, std::string_view bytes) {
  platform::FileStream file(ansiName, platform::FileStream::Mode::CreateExclusive);
  file.WriteBuffer(bytes.data(), bytes.size());
}

}  // namespace test_support
