#pragma once
// Symbolic links to folders, made by tests to plant a way out of a folder the program works in.
//
// On POSIX this is symlink(2). Windows makes a directory symbolic link (with developer mode or
// administrator rights). Wine has no symbolic links or junctions of its own, but it shows a Unix
// symbolic link as a folder with FILE_ATTRIBUTE_REPARSE_POINT and follows it as Windows follows
// a junction; under Wine the link is therefore made (and removed) by the Unix `ln` (and `rm`),
// which a Wine process can start like any program. Wine differs from Windows in one point the
// tests must keep clear of: RemoveDirectory of such a link removes the folder it leads to when
// that is empty, and leaves the link; Windows removes the junction or link itself.

#include <string>

namespace test_support {

class FolderLink {
 public:
  // Makes `link` a symbolic link to the folder `target`, both Windows-form names as the
  // platform layer takes them; fails the calling test when it cannot (see Made).
  FolderLink(const std::string& link, const std::string& target);
  // Removes the link itself, if it is still there, never what it leads to.
  ~FolderLink();
  FolderLink(const FolderLink&) = delete;
  FolderLink& operator=(const FolderLink&) = delete;

  bool Made() const { return made_; }

 private:
  std::string link_;
  bool made_ = false;
};

}  // namespace test_support
