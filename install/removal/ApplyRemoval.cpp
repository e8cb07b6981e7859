#include "install/removal/ApplyRemoval.h"

#include <optional>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/HeldFolder.h"
#include "platform/HeldTree.h"
#include "platform/WinPath.h"

namespace install {

namespace {

using platform::HeldFolder;
using platform::HeldOutcome;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A path split at its last separator: the folder part (without the separator) and the name.
std::pair<std::string, std::string> SplitLast(std::string_view path) {
  std::size_t last = path.size();
  while (last > 0 && !IsSeparator(path[last - 1])) --last;
  const std::size_t folderEnd = last > 0 ? last - 1 : 0;
  return {std::string(path.substr(0, folderEnd)), std::string(path.substr(last))};
}

// The folders the removal works in, held from the installation folder down by handle: each name
// below it is opened relative to its parent and never through a link, so a folder swapped for a
// link during the removal sends no delete elsewhere. The folders of the last entry stay held for
// the next one, which is usually in the same folder.
class InstallationFolders {
 public:
  explicit InstallationFolders(std::string root) : tree_(std::move(root)) {}

  // Whether `path` lies below the installation folder; `relative` is then the rest.
  bool Below(const std::string& path, std::string& relative) const {
    const std::string& root = tree_.Root();
    if (root.empty() || path.size() <= root.size() + 1 || !IsSeparator(path[root.size()]) ||
        !platform::SameTextLatin(std::string_view(path).substr(0, root.size()), root))
      return false;
    relative = path.substr(root.size() + 1);
    return true;
  }

  // The held folder of `relative` (below the installation folder; empty for the folder itself),
  // or none, with `why`, when a name on the way is missing or a link.
  const HeldFolder* Folder(std::string_view relative, HeldOutcome& why) {
    return tree_.Folder(relative, why);
  }

  bool IsRoot(const std::string& path) const {
    return !tree_.Root().empty() &&
           platform::SameTextLatin(platform::ExcludeTrailingBackslash(path), tree_.Root());
  }

  // Lets go of the held folder `relative` and those below it (everything for the installation
  // folder itself), so that a folder being removed is not kept open.
  void Forget(std::string_view relative) { tree_.Forget(relative); }

 private:
  platform::HeldTree tree_;
};

// Deletes the file `path`: below the installation folder through the held folders, elsewhere (a
// shortcut in the program folder, the log of a foreign installation) relative to its folder
// opened by name. A file that stays is reported as left, one deleted as removed.
void DeleteOne(const std::string& path, const std::string& shown, InstallationFolders& tree,
               RemovalReport& report, RemovalListener* listener) {
  std::string relative;
  const bool below = tree.Below(path, relative);
  const auto [folder, name] = SplitLast(below ? relative : path);
  HeldOutcome outcome = HeldOutcome::Failed;
  std::optional<HeldFolder> own;
  const HeldFolder* held = nullptr;
  if (below) {
    held = tree.Folder(folder, outcome);
  } else if ((own = HeldFolder::Open(folder))) {
    held = &*own;
  }
  if (held) outcome = held->RemoveFile(name);
  if (outcome == HeldOutcome::Done)
    NoteRemoved(shown, report, listener);
  else if (outcome != HeldOutcome::Missing && platform::FileExists(path))
    NoteLeft(shown, report, listener);  // in use, no right, or reached only through a link
}

// Removes the folder `path` when it is empty, never through a link, never one.
void RemoveFolder(const std::string& path, InstallationFolders& tree) {
  std::string relative;
  if (tree.Below(path, relative)) {
    const auto [parent, name] = SplitLast(relative);
    tree.Forget(relative);
    HeldOutcome why = HeldOutcome::Failed;
    if (const HeldFolder* held = tree.Folder(parent, why)) held->RemoveEmptyFolder(name);
    return;
  }
  // The installation folder itself (let go of first: it is held so that it cannot be removed),
  // or the program folder: relative to their parent, opened by name.
  if (tree.IsRoot(path)) tree.Forget("");
  const auto [parent, name] = SplitLast(platform::ExcludeTrailingBackslash(path));
  if (std::optional<HeldFolder> held = HeldFolder::Open(parent)) held->RemoveEmptyFolder(name);
}

class FileSystemFacts : public RemovalFacts {
 public:
  bool IsLink(const std::string& path) const override { return platform::IsReparsePoint(path); }
  std::string FirstLinkBelow(const std::string& base, const std::string& relative) const override {
    return platform::FirstReparsePointBelow(base, relative);
  }
  bool SamePath(const std::string& a, const std::string& b) const override {
    return platform::SamePath(a, b);
  }
};

// `path` made full: a name without a folder (the log) is in the current folder.
std::string FullPath(const std::string& path) {
  if (path.find_first_of("\\/:") != std::string::npos) return path;
  return platform::IncludeTrailingBackslash(platform::GetCurrentDir()) + path;
}

void Apply(const RemovalAction& action, InstallationFolders& tree, RemovalReport& report,
           RemovalListener* listener) {
  const std::string& shown = action.Reported.empty() ? action.Path : action.Reported;
  switch (action.Step) {
    case RemovalStep::DeleteFile:
      DeleteOne(FullPath(action.Path), shown, tree, report, listener);
      return;
    case RemovalStep::ReportLeft:
      NoteLeft(shown, report, listener);
      return;
    case RemovalStep::RemoveFolderIfEmpty:
      RemoveFolder(action.Path, tree);
      return;
    case RemovalStep::EnterFolder:
      platform::SetCurrentDir(action.Path);
      return;
    case RemovalStep::Keep:
      return;
  }
}

}  // namespace

const RemovalFacts& DiskFacts() {
  static const FileSystemFacts facts;
  return facts;
}

void ApplyRemoval(const RemovalPlan& plan, RemovalReport& report, RemovalListener* listener) {
  InstallationFolders tree(plan.InstallFolder);
  for (const RemovalAction& action : plan.Actions) Apply(action, tree, report, listener);
}

void NoteRemoved(const std::string& file, RemovalReport& report, RemovalListener* listener) {
  report.Removed.push_back(file);
  if (listener) listener->FileRemoved(file);
}

void NoteLeft(const std::string& file, RemovalReport& report, RemovalListener* listener) {
  report.Left.push_back(file);
  if (listener) listener->FileLeft(file);
}

}  // namespace install
