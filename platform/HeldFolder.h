#pragma once
// A folder held open, and the file work done inside it relative to that handle: what an elevated
// removal deletes is found from a folder it holds, one name at a time, never by a path looked at
// earlier. A name that is a junction, a symbolic link or a mount point is neither followed nor
// acted on, so a link planted below the held folder, before or during the work, sends nothing
// elsewhere; a check that looks at a path and then acts on the path is a race that a user who may
// write the folder wins.
//
// An elevated extraction makes its folders and files the same way: each folder below the held one
// made or opened relative to its parent, each file created relative to its folder where nothing
// has its name (NativeFile::OpenIn), so a link swapped in at any moment receives nothing.
//
// Win32: handles from NtCreateFile relative to the parent's handle with FILE_OPEN_REPARSE_POINT;
// each one opened is checked on the handle (its attributes, and that its final path is its
// parent's and its name: Wine opens a Unix symbolic link's target even so), and deleted by
// handle (FileDispositionInfo). A link to a folder where a file is asked for is Failed there.
// POSIX: openat with O_NOFOLLOW, fstatat and unlinkat relative to the folder's descriptor.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What became of the name a held folder was asked to act on.
enum class HeldOutcome {
  Done,     // opened, deleted or removed
  Missing,  // nothing of that name
  Link,     // a junction, symbolic link or mount point: left alone
  Failed,   // there, but not done: in use, no right, not empty, not of the kind asked for
};

class HeldFolder {
 public:
  // The folder `path` (links on the way to it, and `path` itself, are followed: the caller names
  // it), held so that it cannot be renamed or removed while held. None when it cannot be opened.
  static std::optional<HeldFolder> Open(const std::string& path);

  HeldFolder(HeldFolder&& other) noexcept;
  HeldFolder& operator=(HeldFolder&& other) noexcept;
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;
  ~HeldFolder();

  // The folder `name` (one name, no separator) in this one, held; `outcome` says why there is
  // none. It may be renamed while held: the work inside it still goes to it.
  std::optional<HeldFolder> Subfolder(std::string_view name, HeldOutcome* outcome = nullptr) const;
  // The same, made first when nothing has the name (it then takes this folder's inherited access
  // rights; `made` says whether it was made now). A link of that name is Link, a file Failed.
  std::optional<HeldFolder> MakeSubfolder(std::string_view name, HeldOutcome* outcome = nullptr,
                                          bool* made = nullptr) const;
  // Deletes the file `name` of this folder (a link of that name is left).
  HeldOutcome RemoveFile(std::string_view name) const;
  // Removes the folder `name` of this folder when it is empty. A link of that name is unlinked
  // itself (Done), never followed; where the system cannot tell the link from the folder it leads
  // to by the handle (Wine), it is left (Link).
  HeldOutcome RemoveEmptyFolder(std::string_view name) const;

 private:
  friend class NativeFile;  // opens files relative to the folder's handle
  struct Native;
  explicit HeldFolder(Native* native) : native_(native) {}
  std::intptr_t SystemHandle() const;  // the HANDLE or the descriptor

  static void Release(Native* native);  // closes the handle (each backend's own)
  Native* native_;
};

// Whether `name` is one plain name: no `\` or `/`, and more than dots and spaces (which would
// name the folder itself or its parent, or nothing once Windows drops its trailing dots and
// spaces).
bool IsSingleName(std::string_view name);

}  // namespace platform
