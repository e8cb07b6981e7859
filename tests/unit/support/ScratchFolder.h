#pragma once
// A fresh folder under the system's folder for temporary files, removed at the end: one per test
// (named after it) for the unit tests, one per process for the fuzz targets.
//
// The folder's own name holds Cyrillic letters, so every test that works in it also shows that
// names cross the edge to the system whole. It is known by two names that lead to the same files:
//  - its Windows-form name (UTF-8, `\` separators, ending in `\`), which the platform layer
//    takes, as the program's own code does; on POSIX the platform's backend maps `\` to `/`;
//  - its native std::filesystem::path, for the standard library and the tools' code.

#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

class ScratchFolder {
 public:
  // Made empty, named after `purpose` and unique within the run (and beside other runs).
  explicit ScratchFolder(std::string_view purpose);
  // The same, named after the running test (ScratchFolderTest.h).
  ScratchFolder() : ScratchFolder(RunningTestName()) {}
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder's Windows-form name followed by `leaf` (which may hold `\` separators); with no
  // leaf, the folder itself, ending in `\`.
  std::string PlatformPath(std::string_view leaf = {}) const { return root_ + std::string(leaf); }
  // The folder as the standard library names it, and a path relative to it.
  const std::filesystem::path& NativeRoot() const { return nativeRoot_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const {
    return nativeRoot_ / relative;
  }

  // Whole files at a path relative to the folder, through the standard library, so that a
  // test can make files the program's code did not. Write makes the missing folders and
  // returns the file's path.
  std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const;
  std::string Read(const std::filesystem::path& relative) const;
  // Removes everything inside the folder; the folder stays.
  void Clear() const;

  // "<suite>.<test>" of the running GoogleTest test (defined with the fixture, in
  // ScratchFolderTest.cpp, for programs that run tests).
  static std::string RunningTestName();

 private:
  std::string root_;
  std::filesystem::path nativeRoot_;
};

// A native path named by UTF-8 text (with `/` between folders), and the UTF-8 text of a native
// path.
std::filesystem::path Utf8Path(std::string_view utf8);
std::string Utf8Text(const std::filesystem::path& path);

// Whole files by Windows-form name through the platform layer's file stream, as the program reads
// and writes them. WriteWholeFile creates or empties the file; its folder must exist.
std::string ReadWholeFile(const std::string& fileName);
void WriteWholeFile(const std::string& fileName, std::string_view bytes);

}  // namespace test_support
