#pragma once
// The removal of an installation, decided before anything is deleted: its uninstall log, the
// scope of the face that removes (the wizard or the uninstaller) and a few facts read from the
// disk give a list of actions, which ApplyRemoval (ApplyRemoval.h) then carries out in order.
// Planning deletes nothing, so what a removal will do can be shown and tested as data.
//
// The log lies in a folder the user can write, and its lines decide what is deleted with
// administrator rights: it is read as untrusted. An entry that is not a plain relative name is
// kept; an installation folder (the log's first line) other than the folder that holds the log's
// "Bin" deletes no entry and no fixed folder, nor does one that is empty, a drive root or a share
// root; nothing is deleted through a junction, symbolic link or mount point below the
// installation folder (the user may plant one to send a delete elsewhere); shortcuts are touched
// only inside a Start-menu programs folder or in one itself; nothing is deleted recursively and a
// folder is removed only when it is empty.

#include <string>
#include <vector>

#include "install/UninstallLog.h"
#include "platform/Exceptions.h"

namespace install {

// What a removal may touch besides the installation folder, and how far it goes.
struct RemovalScope {
  // Full paths of the Start-menu programs folders (the user's and the common one): the program
  // folder of the log's second line is touched only when it lies inside one of them, or is one
  // (the four shortcuts go from there, never the folder).
  std::vector<std::string> ProgramsFolders;
  // Also remove the installation folder's "Bin" and the installation folder itself when they
  // are left empty (the uninstaller does; the wizard, which installs there again, does not).
  bool RemoveInstallFolder = false;
  // A log whose installation folder is refused raises RemovalRefused and deletes nothing, not
  // even the log or the shortcuts, so that the removal can be tried again (the uninstaller).
  // Otherwise the log and the shortcuts still go (the wizard, which installs anew).
  bool RefuseForeignLog = false;
  // A file of the installation left for later: the running uninstaller's own, which cannot be
  // deleted while it runs (PlanDeferredRemoval's plan deletes it). Empty for none.
  std::string DeferredFile;
};

// The log's installation folder is not the folder that holds the log: the text says which two.
class RemovalRefused : public platform::Exception {
 public:
  using platform::Exception::Exception;
};

// What the plan needs to know of the disk. DiskFacts (ApplyRemoval.h) asks the file system;
// tests answer from a table.
class RemovalFacts {
 public:
  virtual ~RemovalFacts() = default;
  // Whether `path` is a junction, a symbolic link or a mount point.
  virtual bool IsLink(const std::string& path) const = 0;
  // The first name on the way from `base` down through `relative` that is one, as `base` + `\` +
  // that part of `relative`; empty when there is none.
  virtual std::string FirstLinkBelow(const std::string& base,
                                     const std::string& relative) const = 0;
  // Whether two names denote the same file or folder, however each is spelt.
  virtual bool SamePath(const std::string& a, const std::string& b) const = 0;
};

enum class RemovalStep {
  DeleteFile,           // delete the file: reported as removed, or as left when it stays
  ReportLeft,           // leave the file untouched and report it as left
  RemoveFolderIfEmpty,  // remove the folder when it is empty; never reported
  EnterFolder,          // make the folder current: a folder a process stands in cannot go
  Keep,                 // leave it untouched and unreported, for the reason given
};

// Why an action keeps what it names.
enum class KeepReason {
  None,                    // not a Keep
  NotPlainName,            // the log's line names no plain file below the installation folder
  ForeignLog,              // the log names another installation folder than the one holding it
  Deferred,                // the scope's deferred file, deleted once nothing runs it
  OutsideProgramsFolders,  // a shortcut of a program folder outside the Start-menu folders
  BehindLink,              // a junction or link leads to it, or it is one
};

struct RemovalAction {
  RemovalStep Step;
  std::string Path;
  // The name the report gives the file, when it is not Path: the log is deleted by its name in
  // the current folder and reported by its full name, as the entries are.
  std::string Reported{};
  KeepReason Why = KeepReason::None;

  bool operator==(const RemovalAction&) const = default;
};

struct RemovalPlan {
  // The installation folder the log names, when it was trusted (as the folder holding the log's
  // Bin is spelt); empty when it was not.
  std::string InstallFolder;
  std::vector<RemovalAction> Actions;

  bool operator==(const RemovalPlan&) const = default;
};

// The removal of what `log`, found in `binFolder` (the current folder when the plan is carried
// out), lists: each entry's file and its folder when left empty, the log itself, the four
// shortcuts in the program folder, then the program folder and the installation's fixed folders
// when empty, and with RemoveInstallFolder (unless a file is deferred) Bin and the installation
// folder, after the current folder has moved to the installation folder's parent. Raises
// RemovalRefused for a log it does not trust when the scope says so.
RemovalPlan PlanRemoval(const UninstallLogContents& log, const std::string& binFolder,
                        const RemovalScope& scope, const RemovalFacts& facts);

// The last step of a removal whose scope deferred a file, once nothing runs it any more: that
// file, then with RemoveInstallFolder the installation's Bin and the installation folder when
// they are left empty. `installFolder` is the trusted one of the removal's plan; nothing is
// planned when it is empty or when no file was deferred.
RemovalPlan PlanDeferredRemoval(const std::string& installFolder, const RemovalScope& scope,
                                const RemovalFacts& facts);

}  // namespace install
