/*
 * Reaches folders below a root by opening one name at a time from the folder held above it. The
 * opened folders stay in a chain, so that the next request reuses the part of the way it shares
 * with the last one. Forget lets go of a folder and those held below it.
 */
#include "platform/HeldTree.h"

#include "platform/FileSystem.h"

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// How many leading names of `chain` are `names`' leading names.
template <class Chain>
std::size_t SharedPrefix(const Chain& chain, const std::vector<std::string>& names) {
  std::size_t same = 0;
  while (same < chain.size() && same < names.size() && chain[same].first == names[same]) ++same;
  return same;
}

std::string Joined(const std::vector<std::string>& names, std::size_t count) {
  std::string path;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) path += '\\';
    path += names[i];
  }
  return path;
}

}  // namespace

std::vector<std::string> FolderNames(std::string_view relative) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < relative.size()) {
    std::size_t end = start;
    while (end < relative.size() && !IsSeparator(relative[end])) ++end;
    // Empty names are skipped: `\a\\b/` gives `a` and `b`.
    if (end > start) names.emplace_back(relative.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

const HeldFolder* HeldTree::Folder(std::string_view relative, HeldOutcome& why, bool make,
                                   std::string* failedAt, std::vector<std::string>* made) {
  if (!held_) {
    held_ = HeldFolder::Open(root_);
    if (!held_ && make && ForceDirectories(root_)) held_ = HeldFolder::Open(root_);
    if (!held_) {
      why = HeldOutcome::Failed;
      // An empty `failedAt` means that the root itself could not be opened.
      if (failedAt) failedAt->clear();
      return nullptr;
    }
  }
  const std::vector<std::string> names = FolderNames(relative);
  const std::size_t kept = SharedPrefix(chain_, names);
  // With `a\b\c` held, a request for `a\d` keeps `a`, lets go of `b` and `c`, and opens `d` from
  // `a`. Names must match exactly, case included, to be reused.
  chain_.erase(chain_.begin() + static_cast<std::ptrdiff_t>(kept), chain_.end());
  for (std::size_t i = kept; i < names.size(); ++i) {
    const HeldFolder& parent = chain_.empty() ? *held_ : chain_.back().second;
    bool madeNow = false;
    std::optional<HeldFolder> sub =
        make ? parent.MakeSubfolder(names[i], &why, &madeNow) : parent.Subfolder(names[i], &why);
    if (madeNow && made) made->push_back(Joined(names, i + 1));
    if (!sub) {
      // What was opened before the failure stays held: when `b` of `a\b\c` fails, `a` remains and
      // `failedAt` gets `a\b`.
      if (failedAt) *failedAt = Joined(names, i + 1);
      return nullptr;
    }
    chain_.emplace_back(names[i], std::move(*sub));
  }
  // No names means the root. The pointer leads into this object, so a later Folder or Forget may
  // end its use.
  return chain_.empty() ? &*held_ : &chain_.back().second;
}

void HeldTree::Forget(std::string_view relative) {
  const std::vector<std::string> names = FolderNames(relative);
  if (names.empty()) {
    chain_.clear();
    held_.reset();
    return;
  }
  // Acts only when all of `relative` is on the chain: forgetting `a\b` with `a\b\c` held drops `b`
  // and `c` and keeps `a`.
  if (SharedPrefix(chain_, names) == names.size())
    chain_.erase(chain_.begin() + static_cast<std::ptrdiff_t>(names.size() - 1), chain_.end());
}

}  // namespace platform
