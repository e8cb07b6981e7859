#include "install/EarlierInstallation.h"

#include <optional>
#include <string_view>

#include "archive/EntryName.h"
#include "install/UninstallLog.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/NativeFile.h"
#include "platform/WinPath.h"
#include "product/ProductTexts.h"

namespace install {

namespace {

constexpr char kModificationValue[] = "Modification";
constexpr char kInstallPathValue[] = "InstallPath";
constexpr char kNewerVersionMessage[] =
    "Вы пытаетесь установить старую версию ПК ЛИРК. У вас уже установлена более новая.";
constexpr char kRemoveQuestion[] = "Найдена предыдущая версия ПК ЛИРК. Удалить ее?";

// The shortcuts an installation makes, in the order they are deleted.
constexpr const char* kShortcutNames[] = {
    product::kProgramShortcut,
    product::kHelpShortcut,
    product::kDocumentationShortcut,
    product::kUninstallShortcut,
};
constexpr char kLinkExtension[] = ".lnk";

// The installation's fixed folders that are removed when left empty, in this order.
constexpr const char* kFixedFolders[] = {"\\Bin\\BMP", "\\Doc", "\\Demo", "\\Projects"};
constexpr char kBinFolder[] = "Bin";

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

// The installation folder of the log (line 1) without trailing separators, when entries may be
// deleted below it: a full path that is neither empty nor a drive or share root, whose names are
// plain ones, and which is the folder that holds `binFolder`, where the log itself lies. A log
// that names any other folder is not this installation's and deletes nothing there.
std::optional<std::string> TrustedInstallFolder(const std::string& logInstallDir,
                                                const std::string& binFolder) {
  const std::string folder = WithoutTrailingSeparators(logInstallDir);
  const std::size_t root = FullPathRootLength(folder);
  if (root == 0 || !IsPlainRelativeName(std::string_view(folder).substr(root))) return std::nullopt;

  const std::string bin = WithoutTrailingSeparators(binFolder);
  const std::size_t binName = bin.find_last_of("\\/");
  if (binName == std::string::npos) return std::nullopt;
  const std::string holder = WithoutTrailingSeparators(std::string_view(bin).substr(0, binName));
  if (!platform::SameTextLatin(folder, holder)) return std::nullopt;
  return folder;
}

// Whether the program folder of the log (line 2) lies strictly inside one of the Start-menu
// programs folders, so that its shortcuts and the folder itself may be deleted.
bool IsInsideProgramsFolder(const std::string& groupDir, const RemovalScope& scope) {
  const std::string group = WithoutTrailingSeparators(groupDir);
  for (const std::string& programsFolder : scope.ProgramsFolders) {
    const std::string parent = WithoutTrailingSeparators(programsFolder);
    if (parent.empty() || group.size() <= parent.size() + 1) continue;
    if (!platform::SameTextLatin(std::string_view(group).substr(0, parent.size()), parent)) continue;
    if (!IsSeparator(group[parent.size()])) continue;
    const std::string_view below = std::string_view(group).substr(parent.size() + 1);
    if (!IsSeparator(below.front()) && IsPlainRelativeName(below)) return true;
  }
  return false;
}

// Deletes the file of one log entry and then its folder when that is left empty. The
// installation folder is kept, and so is its Bin folder unless the scope removes it.
void RemoveEntry(const std::string& installFolder, const std::string& entry,
                 const RemovalScope& scope) {
  if (!IsPlainRelativeName(entry)) return;
  const std::string relative = IsSeparator(entry.front()) ? entry.substr(1) : entry;
  platform::RemoveFile(installFolder + "\\" + relative);

  const std::size_t last = relative.find_last_of("\\/");
  if (last == std::string::npos) return;  // straight in the installation folder
  const std::string folder = WithoutTrailingSeparators(std::string_view(relative).substr(0, last));
  if (folder.empty()) return;
  if (!scope.RemoveInstallFolder && platform::SameTextLatin(folder, kBinFolder)) return;
  platform::RemoveDir(installFolder + "\\" + folder);
}

}  // namespace

EarlierInstallation CheckEarlierInstallation(platform::TRegistry& registry,
                                             std::int32_t modification,
                                             EarlierInstallationView& view,
                                             const RemovalScope& scope) {
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  if (!registry.OpenKey(product::kProductKey, false)) return EarlierInstallation::None;
  try {
    if (registry.ReadInteger(kModificationValue) > modification) {
      registry.CloseKey();
      view.ShowNewerVersionInstalled(kNewerVersionMessage);
      return EarlierInstallation::WindowClosed;
    }
    view.SetInstallPath(registry.ReadString(kInstallPathValue));
    registry.CloseKey();
    if (!view.AskRemoveEarlier(kRemoveQuestion)) return EarlierInstallation::WindowClosed;
    // "Bin" as the install sequence spells it: the same folder on Windows, and the one that
    // exists where names are case-sensitive.
    RemoveLoggedFiles(view.InstallPath() + "\\" + kBinFolder, scope);
  } catch (...) {
    // The keys go whatever failed, so that the next attempt does not stop at them again.
    RemoveRegistryKeys(registry);
    throw;
  }
  RemoveRegistryKeys(registry);
  return EarlierInstallation::Removed;
}

void RemoveLoggedFiles(const std::string& binFolder, const RemovalScope& scope) {
  if (!platform::SetCurrentDir(binFolder)) {
    throw platform::EInOutError(platform::LastSystemErrorCode());
  }
  const std::string logName = platform::ExtractFileName(product::kUninstallLog);
  const UninstallLogContents log = ReadUninstallLog(logName);

  const std::optional<std::string> installFolder = TrustedInstallFolder(log.InstallDir, binFolder);
  if (installFolder) {
    for (const std::string& entry : log.Entries) RemoveEntry(*installFolder, entry, scope);
  }
  platform::RemoveFile(logName);

  const bool groupAllowed = IsInsideProgramsFolder(log.GroupDir, scope);
  const std::string group = WithoutTrailingSeparators(log.GroupDir);
  if (groupAllowed) {
    for (const char* name : kShortcutNames) {
      platform::RemoveFile(group + "\\" + name + kLinkExtension);
    }
    platform::RemoveDir(group);
  }

  if (!installFolder) return;
  for (const char* folder : kFixedFolders) platform::RemoveDir(*installFolder + folder);
  if (scope.RemoveInstallFolder) {
    // The current folder is the Bin folder, which Windows does not remove while a process
    // stands in it: step out to the folder above the installation first.
    platform::SetCurrentDir(platform::ExtractFilePath(*installFolder));
    platform::RemoveDir(*installFolder + "\\" + kBinFolder);
    platform::RemoveDir(*installFolder);
  }
}

void RemoveRegistryKeys(platform::TRegistry& registry) {
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  registry.DeleteKey(product::kProductKey);
  registry.SetRootKey(platform::RegistryRoot::CurrentUser);
  if (registry.OpenKey(product::kProductKey, false)) {
    registry.CloseKey();
    registry.DeleteKey(product::kProductKey);
  }
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  registry.DeleteKey(product::kUninstallKey);
}

}  // namespace install
