#include "install/removal/RemovalPlan.h"

#include <optional>
#include <string_view>

#include "archive/EntryName.h"
#include "platform/WinPath.h"
#include "product/ProductTexts.h"

namespace install {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string WithoutTrailingSeparators(std::string_view path) {
  while (!path.empty() && IsSeparator(path.back())) path.remove_suffix(1);
  return std::string(path);
}

// Whether `relative` names something strictly below the folder it is put after: one or more
// names, each safe by the rule that guards extraction (no "..", no colon, no device name, no
// wildcard), with at most one leading separator. A leading "\" is the normal form of an
// archive's folder part, so the log holds such lines; two would start a share name.
bool IsPlainRelativeName(std::string_view relative) {
  if (relative.empty()) return false;
  if (relative.size() >= 2 && IsSeparator(relative[0]) && IsSeparator(relative[1])) return false;
  const std::size_t last = relative.find_last_of("\\/");
  if (last == std::string_view::npos) return zlb::IsSafeEntryName({}, relative);
  return zlb::IsSafeEntryName(relative.substr(0, last + 1), relative.substr(last + 1));
}

// How much of `path` is its root: "X:\" for a drive, "\\server\share\" for a share; on POSIX
// (where the platform layer maps "\" to "/") the leading "\". Zero when `path` is not a full
// path, or is nothing but a root.
std::size_t FullPathRootLength(std::string_view path) {
  const bool isDrive = path.size() > 3 && path[1] == ':' && IsSeparator(path[2]) &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (isDrive) return 3;
  if (path.size() > 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    // \\server\share\ : both names must be plain ones (this also refuses \\?\ and \\.\).
    const std::size_t serverEnd = path.find_first_of("\\/", 2);
    if (serverEnd == std::string_view::npos) return 0;
    const std::size_t shareEnd = path.find_first_of("\\/", serverEnd + 1);
    if (shareEnd == std::string_view::npos) return 0;
    const std::string_view server = path.substr(2, serverEnd - 2);
    const std::string_view share = path.substr(serverEnd + 1, shareEnd - serverEnd - 1);
    if (!zlb::IsSafeEntryName({}, server) || !zlb::IsSafeEntryName({}, share)) return 0;
    return shareEnd + 1 < path.size() ? shareEnd + 1 : 0;
  }
#ifndef _WIN32
  if (path.size() > 1 && IsSeparator(path[0]) && !IsSeparator(path[1])) return 1;
#endif
  return 0;
}

std::string RefusedMessage(const std::string& logInstallDir, const std::string& binFolder) {
  return "Журнал удаления в папке «" + binFolder + "» называет папкой установки «" +
         logInstallDir + "», а не папку, в которой он лежит. Ничего не удалено.";
}

// The installation folder, as the folder that holds `binFolder` without trailing separators,
// when the log's first line allows entries to be deleted below it: that line must be a full
// path that is neither empty nor a drive or share root, whose names are plain ones, and which
// names the folder that holds `binFolder`, where the log itself lies, however either is spelt
// (letter case, separators, short names). A log that names any other folder is not this
// installation's and deletes nothing there; nor does one whose Bin is a junction or link, which
// would put the log itself elsewhere.
std::optional<std::string> TrustedInstallFolder(const std::string& logInstallDir,
                                                const std::string& binFolder,
                                                const RemovalFacts& facts) {
  const std::string folder = WithoutTrailingSeparators(logInstallDir);
  const std::size_t root = FullPathRootLength(folder);
  if (root == 0 || !IsPlainRelativeName(std::string_view(folder).substr(root))) return std::nullopt;

  const std::string bin = WithoutTrailingSeparators(binFolder);
  const std::size_t binName = bin.find_last_of("\\/");
  if (binName == std::string::npos || facts.IsLink(bin)) return std::nullopt;
  const std::string holder = WithoutTrailingSeparators(std::string_view(bin).substr(0, binName));
  if (!facts.SamePath(folder, holder)) return std::nullopt;
  // The log's spelling named the right folder; the removal works with the one it was found by.
  return holder;
}

// Where the program folder of the log (line 2) lies: inside one of the Start-menu programs
// folders (the shortcuts and the folder may go), one of them itself (only the shortcuts may go),
// or anywhere else (nothing there is touched).
enum class GroupPlace { Elsewhere, ProgramsFolder, InsideProgramsFolder };

GroupPlace PlaceOfGroup(const std::string& group, const RemovalScope& scope,
                        const RemovalFacts& facts) {
  if (group.empty()) return GroupPlace::Elsewhere;
  for (const std::string& programsFolder : scope.ProgramsFolders) {
    const std::string parent = WithoutTrailingSeparators(programsFolder);
    if (parent.empty()) continue;
    if (facts.SamePath(group, parent)) return GroupPlace::ProgramsFolder;
    if (group.size() <= parent.size() + 1) continue;
    if (!platform::SameTextLatin(std::string_view(group).substr(0, parent.size()), parent)) continue;
    if (!IsSeparator(group[parent.size()])) continue;
    const std::string below = group.substr(parent.size() + 1);
    // A program folder reached through a junction or link is not inside the programs folder.
    if (!IsSeparator(below.front()) && IsPlainRelativeName(below) &&
        facts.FirstLinkBelow(parent, below).empty())
      return GroupPlace::InsideProgramsFolder;
  }
  return GroupPlace::Elsewhere;
}

// The actions of one removal, in the order they are to be carried out.
class Planner {
 public:
  Planner(const RemovalScope& scope, const RemovalFacts& facts) : scope_(scope), facts_(facts) {}

  void Add(RemovalStep step, std::string path, std::string reported = {}) {
    plan_.Actions.push_back({step, std::move(path), std::move(reported)});
  }
  void Keep(std::string path, KeepReason why) {
    plan_.Actions.push_back({RemovalStep::Keep, std::move(path), {}, why});
  }

  void Trust(const std::string& installFolder) { plan_.InstallFolder = installFolder; }

  // An entry's file, followed by its folder when that is left empty. The installation folder is
  // kept, and so is its Bin folder unless the scope removes it. An entry whose folders cross a
  // junction or link is not deleted but reported as left: the delete would land outside the
  // installation.
  void Entry(const std::string& entry) {
    if (!IsPlainRelativeName(entry)) return Keep(entry, KeepReason::NotPlainName);
    const std::string relative = IsSeparator(entry.front()) ? entry.substr(1) : entry;
    const std::string file = plan_.InstallFolder + "\\" + relative;
    const std::size_t last = relative.find_last_of("\\/");
    const std::string folder =
        last == std::string::npos
            ? std::string()
            : WithoutTrailingSeparators(std::string_view(relative).substr(0, last));
    if (CrossesLink(folder)) return Add(RemovalStep::ReportLeft, file);
    if (IsDeferred(file)) return Keep(file, KeepReason::Deferred);
    Add(RemovalStep::DeleteFile, file);

    if (folder.empty()) return;  // straight in the installation folder
    if (!scope_.RemoveInstallFolder && platform::SameTextLatin(folder, product::kBinFolderName))
      return;
    Add(RemovalStep::RemoveFolderIfEmpty, plan_.InstallFolder + "\\" + folder);
  }

  // The four shortcuts of the program folder `group`, and the folder itself when it lies inside
  // a programs folder and is left empty.
  void Shortcuts(const std::string& groupDir) {
    const std::string group = WithoutTrailingSeparators(groupDir);
    const GroupPlace place = PlaceOfGroup(group, scope_, facts_);
    for (const product::ShortcutDef& shortcut : product::kShortcuts) {
      std::string link = group + "\\" + shortcut.Name + product::kLinkExtension;
      if (place != GroupPlace::Elsewhere)
        Add(RemovalStep::DeleteFile, std::move(link));
      else if (!group.empty())
        Keep(std::move(link), KeepReason::OutsideProgramsFolders);
    }
    if (place == GroupPlace::InsideProgramsFolder) Add(RemovalStep::RemoveFolderIfEmpty, group);
  }

  // A fixed folder below the installation folder when it is empty, unless a junction or link
  // leads to it: a folder that is itself one is unlinked, never entered.
  void FixedFolder(std::string_view folder) {
    const std::string_view relative = folder.substr(1);  // after the leading separator
    const std::size_t last = relative.find_last_of("\\/");
    const std::string path = plan_.InstallFolder + std::string(folder);
    if (last != std::string_view::npos &&
        !facts_.FirstLinkBelow(plan_.InstallFolder, std::string(relative.substr(0, last))).empty())
      return Keep(path, KeepReason::BehindLink);
    Add(RemovalStep::RemoveFolderIfEmpty, path);
  }

  // Bin, then the installation folder, each when left empty; the current folder moves to the
  // installation folder's parent first. An installation folder that is a junction or link was
  // made so by the person and stays.
  void InstallFolders() {
    const std::string& folder = plan_.InstallFolder;
    Add(RemovalStep::EnterFolder, platform::ExtractFilePath(folder));
    Add(RemovalStep::RemoveFolderIfEmpty, folder + "\\" + product::kBinFolderName);
    if (facts_.IsLink(folder)) return Keep(folder, KeepReason::BehindLink);
    Add(RemovalStep::RemoveFolderIfEmpty, folder);
  }

  RemovalPlan Take() { return std::move(plan_); }

 private:
  // Entries of one folder follow one another: the folder's answer is kept for the next one.
  bool CrossesLink(const std::string& folder) {
    if (folder.empty()) return false;
    if (folder != checkedFolder_) {
      checkedFolder_ = folder;
      crossesLink_ = !facts_.FirstLinkBelow(plan_.InstallFolder, folder).empty();
    }
    return crossesLink_;
  }

  // Whether `file` is the file the scope leaves for later. Names are compared by the file
  // system only when their last names agree, which spares a look at the disk for every other
  // entry.
  bool IsDeferred(const std::string& file) const {
    if (scope_.DeferredFile.empty()) return false;
    return platform::SameTextLatin(platform::ExtractFileName(file),
                                   platform::ExtractFileName(scope_.DeferredFile)) &&
           facts_.SamePath(file, scope_.DeferredFile);
  }

  const RemovalScope& scope_;
  const RemovalFacts& facts_;
  RemovalPlan plan_;
  std::string checkedFolder_;
  bool crossesLink_ = false;
};

}  // namespace

RemovalPlan PlanRemoval(const UninstallLogContents& log, const std::string& binFolder,
                        const RemovalScope& scope, const RemovalFacts& facts) {
  Planner plan(scope, facts);
  const std::optional<std::string> installFolder =
      TrustedInstallFolder(log.InstallDir, binFolder, facts);
  if (installFolder) {
    plan.Trust(*installFolder);
    for (const std::string& entry : log.Entries) plan.Entry(entry);
  } else if (scope.RefuseForeignLog) {
    throw RemovalRefused(RefusedMessage(log.InstallDir, binFolder));
  } else {
    for (const std::string& entry : log.Entries) plan.Keep(entry, KeepReason::ForeignLog);
  }
  const std::string logName = platform::ExtractFileName(product::kUninstallLog);
  plan.Add(RemovalStep::DeleteFile, logName, WithoutTrailingSeparators(binFolder) + "\\" + logName);
  plan.Shortcuts(log.GroupDir);

  if (!installFolder) return plan.Take();
  for (const char* folder : product::kRemovedFolders) plan.FixedFolder(folder);
  if (scope.RemoveInstallFolder && scope.DeferredFile.empty()) plan.InstallFolders();
  return plan.Take();
}

RemovalPlan PlanDeferredRemoval(const std::string& installFolder, const RemovalScope& scope,
                                const RemovalFacts& facts) {
  Planner plan(scope, facts);
  if (installFolder.empty() || scope.DeferredFile.empty()) return plan.Take();
  plan.Trust(installFolder);
  plan.Add(RemovalStep::DeleteFile, scope.DeferredFile);
  if (scope.RemoveInstallFolder) plan.InstallFolders();
  return plan.Take();
}

}  // namespace install
