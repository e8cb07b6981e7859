#pragma once
// Symbolic links to folders, made by tests to plant a way out of a folder the program works in.
//
// On POSIX this is symlink(2). Windows makes a directory symbolic link (with developer mode or
// administrator rights). Wine has no symbolic links or junctions of its own, but it shows a Unix
// symbolic link as a folder with FILE_ATTRIBUTE_REPARSE_POINT and follows it as Windows follows
// a junction; under Wine the link is therefore made by the Unix `ln`, which a Wine process can
// start like any program.

#include <string>

namespace test_support {

// Makes `link` a symbolic link to the folder `target`, both ANSI Windows-form names as the
// platform layer takes them; fails the calling test (and returns false) when it cannot.
bool MakeFolderLink(const std::string& link, const std::string& target);

}  // namespace test_support
