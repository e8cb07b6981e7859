#pragma once
// A held folder and the folders below it that the last piece of work went through, each held
// relative to its parent (HeldFolder.h): the folders of one run of elevated work (a removal, an
// extraction) are opened once each while entries of one folder follow one another, and never
// by a path looked at earlier. A folder swapped for a link while held keeps its handle; what is
// opened after the swap meets the link and is refused.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/HeldFolder.h"

namespace platform {

class HeldTree {
 public:
  explicit HeldTree(std::string root) : root_(std::move(root)) {}

  // The folder the tree starts from, as given.
  const std::string& Root() const { return root_; }

  // The held folder `relative` (names separated by `\` or `/`, empty for the root itself);
  // with `make`, the root (with its parents, by path: the caller chose it) and each missing
  // name below it are made (`made` gets the relative path of each folder made below the root).
  // None, with `why`, when a name on the way is missing (without `make`), a link, or cannot be
  // opened; `failedAt` is then the relative path up to that name.
  const HeldFolder* Folder(std::string_view relative, HeldOutcome& why, bool make = false,
                           std::string* failedAt = nullptr,
                           std::vector<std::string>* made = nullptr);

  // Lets go of the held folder `relative` and those below it (everything for the root itself),
  // so that a folder being removed is not kept open.
  void Forget(std::string_view relative);

 private:
  std::string root_;
  std::optional<HeldFolder> held_;
  std::vector<std::pair<std::string, HeldFolder>> chain_;
};

// The names of a relative folder path ("Bin\\BMP" gives "Bin", "BMP"; doubled separators add
// nothing).
std::vector<std::string> FolderNames(std::string_view relative);

}  // namespace platform
