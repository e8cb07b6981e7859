#pragma once
// Who may do what in a folder: the access list the installer gives the installation folder it
// makes, the access list an existing folder has, and whether that list lets others write it.
//
// The lists are data here (trustees as SID strings, masks and flags as Windows numbers them), so
// that the list the installer sets can be checked on any build. Win32 builds the list with
// CreateWellKnownSid, never with account names, which differ with the language of Windows; POSIX
// stands in for it with the folder's mode. (Wine does not keep an access list a program sets: it
// reads one back from the Unix mode, as the POSIX side does.)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Well-known trustees, as SID strings.
inline constexpr char kAdministratorsSid[] = "S-1-5-32-544";
inline constexpr char kLocalSystemSid[] = "S-1-5-18";
inline constexpr char kUsersSid[] = "S-1-5-32-545";
inline constexpr char kEveryoneSid[] = "S-1-1-0";
inline constexpr char kAuthenticatedUsersSid[] = "S-1-5-11";
inline constexpr char kInteractiveSid[] = "S-1-5-4";
inline constexpr char kGuestsSid[] = "S-1-5-32-546";

// Access rights of a folder (Windows' numbers).
inline constexpr std::uint32_t kAddFile = 0x0002;              // FILE_ADD_FILE, FILE_WRITE_DATA
inline constexpr std::uint32_t kAddSubfolder = 0x0004;         // FILE_ADD_SUBDIRECTORY
inline constexpr std::uint32_t kDeleteChild = 0x0040;          // FILE_DELETE_CHILD
inline constexpr std::uint32_t kDelete = 0x00010000;           // DELETE
inline constexpr std::uint32_t kWriteAccessList = 0x00040000;  // WRITE_DAC
inline constexpr std::uint32_t kWriteOwner = 0x00080000;       // WRITE_OWNER
inline constexpr std::uint32_t kGenericAll = 0x10000000;       // GENERIC_ALL
inline constexpr std::uint32_t kGenericWrite = 0x40000000;     // GENERIC_WRITE
inline constexpr std::uint32_t kFullControl = 0x001F01FF;      // FILE_ALL_ACCESS
// FILE_GENERIC_READ | FILE_GENERIC_EXECUTE: list, read, run, and nothing that changes anything.
inline constexpr std::uint32_t kReadAndExecute = 0x001200A9;
// Every right with which a trustee changes what a folder holds, or who may.
inline constexpr std::uint32_t kWriteRights = kAddFile | kAddSubfolder | kDeleteChild | kDelete |
                                              kWriteAccessList | kWriteOwner | kGenericAll |
                                              kGenericWrite;

// Entry flags (Windows' numbers).
inline constexpr std::uint8_t kFilesInherit = 0x01;    // OBJECT_INHERIT_ACE
inline constexpr std::uint8_t kFoldersInherit = 0x02;  // CONTAINER_INHERIT_ACE
inline constexpr std::uint8_t kInheritOnly = 0x08;     // INHERIT_ONLY_ACE
inline constexpr std::uint8_t kInherited = 0x10;       // INHERITED_ACE

// One entry that allows `Mask` to `Trustee`.
struct AccessEntry {
  std::string Trustee;  // a SID string
  std::uint32_t Mask = 0;
  std::uint8_t Flags = 0;
  bool operator==(const AccessEntry&) const = default;
};

struct AccessList {
  // Nothing is inherited from the parent folder (SE_DACL_PROTECTED).
  bool Protected = false;
  // The folder's owner as a SID string (empty when not known). An owner may always change the
  // list, so an owner who is not trusted may write the folder whatever the list says.
  std::string Owner;
  // The entries that allow something, in order. (Entries that deny are not kept: a check for
  // who may write errs on the side of refusing.)
  std::vector<AccessEntry> Entries;
  bool operator==(const AccessList&) const = default;
};

// The list of the installation folder the installer makes, as `Program Files` has it:
// Administrators and SYSTEM full control, Users read and execute, each inherited by every folder
// and file made below; nothing inherited from the parent. (No owner: the system makes the
// administrators or the installing account the owner.)
AccessList InstallationFolderAccess();

// Someone other than the administrators who may write a folder, and how.
struct OtherWriter {
  std::string Trustee;   // a SID string
  bool IsOwner = false;  // the folder's owner (who may change the list), not an entry
  bool operator==(const OtherWriter&) const = default;
};

// Who, besides the administrators, SYSTEM, TrustedInstaller and `account` (the account that
// installs, as a SID string), may write the folder of `list` or what is made in it: a group of
// users (Everyone, Authenticated Users, Users, Interactive, Guests) or another user's account
// (S-1-5-21-...) that an entry lets write, with or without inheritance, or that owns the folder.
// The first found; none when there is no one.
std::optional<OtherWriter> OtherWhoMayWrite(const AccessList& list, const std::string& account);

// The SID string of the account this process runs as. POSIX: S-1-22-1-<effective uid>.
std::string CurrentAccountSid();

// The name of a group of users for a person (Russian: "Все", "Пользователи", ...), or the SID
// string itself for any other trustee.
std::string TrusteeName(const std::string& sid);
// Whether `sid` is one of those groups of users.
bool IsGroupOfUsers(const std::string& sid);

// Makes the folder `path` (one level) with `access` as its access list. False when it cannot be
// made (LastSystemErrorCode tells why; it already exists, say). POSIX: mode 0755.
bool CreateDirWithAccess(const std::string& path, const AccessList& access);

#ifdef _WIN32
// The list that the security descriptor CreateDirWithAccess gives a folder holds, read back from
// that descriptor entry by entry; none when it cannot be built. (Where the file system does not
// keep a list a program sets, as under Wine, this is where the built list can be seen.)
std::optional<AccessList> BuiltDescriptorAccess(const AccessList& access);
#endif

// The access list of the folder `path` (a link there followed) as the system reports it; none when
// it cannot be read (the folder is missing, say). A folder without any access list (a null one,
// open to all) is reported as Everyone with full control. POSIX: from the folder's mode, the owner
// as S-1-22-1-<uid>, the group as S-1-22-2-<gid>, and the rest of the world as Everyone.
std::optional<AccessList> ReadFolderAccess(const std::string& path);

// Whether the full path `path` names a folder strictly below `folder` (a full path), compared as
// texts: Latin letters without regard to case, `\` or `/` as the separator, a trailing one on
// `folder` or not.
bool IsBelowFolder(std::string_view path, std::string_view folder);

// Whether `path` (made a full path first: "." and ".." resolved) lies below one of the system's
// Program Files folders (both on 64-bit Windows, from the machine's registry, which only an
// administrator may change). POSIX: never.
bool IsBelowProgramFiles(const std::string& path);

}  // namespace platform
