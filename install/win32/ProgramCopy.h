#pragma once
// How the uninstaller removes the folder it runs from. A running program cannot delete its own
// file, and UnInstal.exe is listed in its own log. So the program started from Bin (the
// original) copies itself into a new folder of its own, with an unguessable name and a list that
// lets only the administrators write it, in the temporary folder (UninstallerCopies.h), starts
// that copy and waits for its result (RunCopy). The copy removes everything else, then takes the
// original's file out of the installation (Windows refuses to delete a running program's file,
// but lets it be renamed: OriginalFile), so that Bin and the installation folder can go too, and
// only then reports its exit code to the original through a pipe: a file that could not be taken
// out (read-only, say) is named in a "removed in part" outcome. It then waits until the original
// has ended, deletes the file it took out by its handle (and Bin and the installation folder if
// they could not go before), and ends (FinishCopy). So the caller (a deployment tool waiting for
// the process) learns the real outcome when the program it started ends. A copy that ends
// without reporting (killed) breaks the pipe: the original then reports that the outcome is not
// known (CopyGone).
//
// Nothing is left for Windows to do at its next start: the copy's folder, with the copy in it,
// stays in the temporary folder until the next run of UnInstal.exe or setup.exe removes it
// (RemoveLeftCopies). Only a file that is still in use when the removal ends is listed for
// deletion at the next start (RestartList.h).
//
// The copy learns the original process as an inherited handle rather than a process id: waiting
// on a handle cannot wait for another program, whereas an id may be reused once the original has
// ended. The pipe's writing end is inherited the same way (UninstallCommandLine.h), and these two
// are the only handles the copy inherits (PROC_THREAD_ATTRIBUTE_HANDLE_LIST): the output pipe of
// a caller that reads the original's output ends when the original ends, not when the copy does.

#include <windows.h>

#include <cstddef>
#include <string>

#include "install/EarlierInstallation.h"
#include "install/SetupExitCode.h"
#include "install/UninstallCommandLine.h"
#include "install/UninstallerCopies.h"
#include "platform/Exceptions.h"

namespace install {

// A handle closed when it goes out of scope.
class Handle {
 public:
  explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE Get() const { return handle_; }
  void Reset(HANDLE handle) {
    Close();
    handle_ = handle;
  }
  void Close() {
    if (handle_ && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_;
};

// `count` bytes from the system's random number generator, as hexadecimal digits.
std::string RandomHex(std::size_t count);

// A copy of `program`, named kCopyFileName, in a new folder of its own ("LIRK-" and 32 random
// hexadecimal digits, made with CopyFolderAccess) in `tempFolder` (which ends in `\`), held open so
// that nobody may change, rename or delete it until it has been started. Any process of the same
// user may write in the temporary folder, so the name alone protects nothing: the file is written,
// opened again without write or delete sharing, and only then compared with the program's bytes;
// from then on it is the file that runs. Raises platform::Exception, with the system's words, when
// any step fails; then nothing of the copy is left.
class ProgramCopy {
 public:
  ProgramCopy(const std::string& program, const std::string& tempFolder);
  ~ProgramCopy() { held_.Close(); }
  ProgramCopy(const ProgramCopy&) = delete;
  ProgramCopy& operator=(const ProgramCopy&) = delete;

  const std::string& File() const { return file_; }
  const std::string& Folder() const { return folder_; }
  // Lets go of the file once its process has started (and so holds it as its image).
  void Release() { held_.Close(); }
  // Deletes the copy and its folder; for when it could not be started.
  void Discard();

 private:
  void Write(const std::string& bytes);
  std::string ReadHeld() const;

  std::string folder_;
  std::string file_;
  Handle held_;
};

// The original's file, taken out of the installation by the copy while the original still runs
// from it, and deleted by the same handle once the original has ended.
class OriginalFile {
 public:
  // Opens `program` (the original's file) without following a link, holding it against change,
  // renaming and deletion by others, and renames it by that handle into `copyFolder` (this
  // copy's own folder), or, when that lies on another volume, into `installFolder` under a name
  // of its own. False, and the file stays, when it is read-only, a link, not the file its name
  // leads to, or cannot be opened with the right to delete it or renamed.
  bool TakeOut(const std::string& program, const std::string& copyFolder,
               const std::string& installFolder);
  bool TakenOut() const { return !name_.empty(); }
  // Where the file taken out lies now; empty when it was not taken out or is deleted.
  const std::string& Name() const { return name_; }
  // Whether it was taken out into the copy's folder (not beside the installation's folders).
  bool InCopyFolder() const { return inCopyFolder_; }
  // Deletes the file taken out, once nothing runs it any more (the system holds a program's
  // file a moment after its process has ended): tries for a while; false when it stays.
  bool DeleteWhenFree();

 private:
  Handle file_;
  std::string name_;
  bool inCopyFolder_ = false;
};

// The copy ended without reporting its exit code: what it removed is not known.
class CopyGone : public platform::Exception {
 public:
  using platform::Exception::Exception;
};

// The original's part: copies the running program, starts the copy with the original's handle,
// the pipe and `options` passed on (CopyArguments) and no other handle of the original's, and
// returns the copy's exit code once it has reported it. Raises platform::Exception when the copy
// cannot be made or started (nothing was removed), and CopyGone when it ends without reporting.
DWORD RunCopy(const UninstallOptions& options);

// The copies' folders that earlier runs left in this account's temporary folder, removed
// (RemoveLeftCopies); for setup.exe, as the uninstaller's original does before it makes its copy.
// Nothing is raised.
void RemoveLeftUninstallerCopies();

// The copy's last part, after the removal `report` of `scope` that took out `original` (or not):
// tells the original `exitCode`, waits until it has ended, and then deletes the file taken out,
// and Bin and the installation folder when they are left empty. The file taken out that is
// still in use then (another run of the same uninstaller still holds it) is listed for deletion
// at the next start of Windows; the copy and its folder are left for the next run
// (RemoveLeftCopies).
void FinishCopy(const UninstallOptions& options, const RemovalReport& report,
                const RemovalScope& scope, SetupExitCode exitCode, OriginalFile& original);

}  // namespace install
