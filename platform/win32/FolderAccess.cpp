// The access lists of folders on Windows. The trustees are made with CreateWellKnownSid, so the
// list means the same on every language of Windows (account names are translated there).
#include "platform/FolderAccess.h"

#include <windows.h>
// (after windows.h)
#include <aclapi.h>
#include <sddl.h>

#include <array>
#include <memory>

#include "platform/Utf16.h"
#include "platform/WinPath.h"

namespace platform {

namespace {

// Pairs the text form of a SID, as access lists carry it, with the constant CreateWellKnownSid
// takes.
struct WellKnown {
  const char* Sid;
  WELL_KNOWN_SID_TYPE Type;
};
// Only these trustees can go into a list that is built; another one makes BuildAcl fail. Keep the
// array size equal to the number of rows: a spare row would hold a null Sid, which the comparison
// in MakeWellKnownSid cannot take.
constexpr std::array<WellKnown, 7> kWellKnown{{
    {kAdministratorsSid, WinBuiltinAdministratorsSid},
    {kLocalSystemSid, WinLocalSystemSid},
    {kUsersSid, WinBuiltinUsersSid},
    {kEveryoneSid, WinWorldSid},
    {kAuthenticatedUsersSid, WinAuthenticatedUserSid},
    {kInteractiveSid, WinInteractiveSid},
    {kGuestsSid, WinBuiltinGuestsSid},
}};

// A SID of the table above, in a buffer of its own.
struct SidBuffer {
  // SECURITY_MAX_SID_SIZE is enough for a SID of the greatest length, so no size has to be asked
  // for first.
  alignas(SID) BYTE Bytes[SECURITY_MAX_SID_SIZE];
  PSID Get() { return Bytes; }
};

bool MakeWellKnownSid(const std::string& sid, SidBuffer& out) {
  for (const WellKnown& known : kWellKnown) {
    if (sid != known.Sid) continue;
    DWORD size = sizeof out.Bytes;
    return CreateWellKnownSid(known.Type, nullptr, out.Get(), &size) != 0;
  }
  // No system call has failed at this point, so the reason is set by hand for a caller that reads
  // GetLastError.
  SetLastError(ERROR_INVALID_SID);
  return false;
}

// The system allocates the text, and LocalFree must release it once it is copied. A SID that
// cannot be converted gives an empty string.
std::string SidText(PSID sid) {
  LPWSTR text = nullptr;
  if (!ConvertSidToStringSidW(sid, &text)) return {};
  std::string narrow = Narrow(text);
  LocalFree(text);
  return narrow;
}

// Lets a unique_ptr own memory that the system hands out for LocalFree.
struct LocalFreeDeleter {
  void operator()(void* p) const { LocalFree(p); }
};

// The access list `access` as a discretionary ACL in `storage`. False when a trustee is unknown.
bool BuildAcl(const AccessList& access, std::vector<BYTE>& storage) {
  // The SIDs are made in a first pass, which also measures the ACL, and are kept for the second
  // pass, which adds the entries.
  std::vector<SidBuffer> sids(access.Entries.size());
  DWORD size = sizeof(ACL);
  for (std::size_t i = 0; i < access.Entries.size(); ++i) {
    if (!MakeWellKnownSid(access.Entries[i].Trustee, sids[i])) return false;
    // SidStart, the last DWORD of ACCESS_ALLOWED_ACE, is already the start of the SID and must not
    // count twice. For Administrators, with a 16-byte SID, the entry takes 12 - 4 + 16 = 24 bytes.
    size += sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(sids[i].Get());
  }
  // InitializeAcl wants a size that is a multiple of four; 30 would become 32.
  size = (size + sizeof(DWORD) - 1) & ~(sizeof(DWORD) - 1);
  storage.assign(size, 0);
  const PACL acl = reinterpret_cast<PACL>(storage.data());
  if (!InitializeAcl(acl, size, ACL_REVISION)) return false;
  for (std::size_t i = 0; i < access.Entries.size(); ++i) {
    const AccessEntry& entry = access.Entries[i];
    if (!AddAccessAllowedAceEx(acl, ACL_REVISION, entry.Flags, entry.Mask, sids[i].Get()))
      return false;
  }
  return true;
}

// The allowing entries of `acl` (null: open to all) as data.
AccessList ListOf(const ACL* acl, SECURITY_DESCRIPTOR_CONTROL control) {
  AccessList list;
  list.Protected = (control & SE_DACL_PROTECTED) != 0;
  // A null ACL grants everyone everything, whereas an ACL without entries grants nothing, so the
  // two must not give the same list.
  if (!acl) {
    list.Entries.push_back({kEveryoneSid, kFullControl, kFilesInherit | kFoldersInherit});
    return list;
  }
  for (DWORD i = 0; i < acl->AceCount; ++i) {
    void* ace = nullptr;
    if (!GetAce(const_cast<ACL*>(acl), i, &ace)) break;
    const auto* header = static_cast<const ACE_HEADER*>(ace);
    // The cast below fits the layout of this entry type only.
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
    // The SID begins in SidStart and runs on past the end of the structure, so its address is
    // passed, not its value.
    list.Entries.push_back(
        {SidText(const_cast<DWORD*>(&allowed->SidStart)), allowed->Mask, header->AceFlags});
  }
  return list;
}

// The security descriptor that gives a new folder `access`, its ACL in `acl`.
bool BuildDescriptor(const AccessList& access, std::vector<BYTE>& acl,
                     SECURITY_DESCRIPTOR& descriptor) {
  // The descriptor only points to the ACL in `acl`; the vector must stay alive and unchanged for
  // as long as the descriptor is used.
  if (!BuildAcl(access, acl)) return false;
  if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
      !SetSecurityDescriptorDacl(&descriptor, TRUE, reinterpret_cast<PACL>(acl.data()), FALSE))
    return false;
  // The protected bit keeps inheritable entries of the parent folder from being added to the new
  // folder's list.
  return !access.Protected ||
         SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
}

std::wstring FullPath(const std::string& path) {
  const std::wstring wide = SystemPath(path);
  // The sizing call counts the terminator and the second call does not: for a result of `C:\LIRK`
  // they answer 8 and 7.
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return {};
  full.resize(length);
  return full;
}

// A folder path of the machine's registry, from its 64-bit view where there is one (a 32-bit
// program on 64-bit Windows would read the 32-bit folder twice otherwise).
std::string MachineFolder(const wchar_t* value) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion", 0,
                    KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
    return {};
  wchar_t buffer[MAX_PATH + 1] = {};
  // One character is held back from the zeroed buffer, because a registry string may be stored
  // without its terminator.
  DWORD size = sizeof buffer - sizeof(wchar_t);
  DWORD type = 0;
  const LONG result =
      RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
  return Narrow(buffer);
}

}  // namespace

// The access list is given in the creating call itself, so the folder does not exist for a moment
// with inherited rights. An unknown trustee fails before anything is made.
bool CreateDirWithAccess(const std::string& path, const AccessList& access) {
  std::vector<BYTE> acl;
  SECURITY_DESCRIPTOR descriptor;
  if (!BuildDescriptor(access, acl, descriptor)) return false;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
  return CreateDirectoryW(SystemPath(path).c_str(), &attributes) != 0;
}

// Builds the descriptor CreateDirWithAccess would use and reads it back through ListOf, as for a
// real folder, without touching the disk.
std::optional<AccessList> BuiltDescriptorAccess(const AccessList& access) {
  std::vector<BYTE> acl;
  SECURITY_DESCRIPTOR descriptor;
  if (!BuildDescriptor(access, acl, descriptor)) return std::nullopt;
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL read = nullptr;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  if (!GetSecurityDescriptorDacl(&descriptor, &present, &read, &defaulted) || !present ||
      !GetSecurityDescriptorControl(&descriptor, &control, &revision))
    return std::nullopt;
  // `read` points into `acl`, so the list is copied out before that vector goes.
  return ListOf(read, control);
}

// Opens the folder only to read its security, sharing everything so that other users of it are not
// hindered. FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder at all.
std::optional<AccessList> ReadFolderAccess(const std::string& path) {
  // A link at the name is followed: what may be written is the folder it leads to.
  const HANDLE folder = CreateFileW(SystemPath(path).c_str(), READ_CONTROL,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return std::nullopt;
  PACL acl = nullptr;
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD result = GetSecurityInfo(folder, SE_FILE_OBJECT,
                                       DACL_SECURITY_INFORMATION | OWNER_SECURITY_INFORMATION,
                                       &owner, nullptr, &acl, nullptr, &descriptor);
  CloseHandle(folder);
  if (result != ERROR_SUCCESS) {
    // GetSecurityInfo returns its error instead of setting it, so it is passed on for
    // GetLastError, after CloseHandle so that call cannot replace it.
    SetLastError(result);
    return std::nullopt;
  }
  // `acl` and `owner` point into this one block. It has to live until ListOf and SidText have
  // copied from it, and they are not freed on their own.
  const std::unique_ptr<void, LocalFreeDeleter> owned(descriptor);
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  if (!GetSecurityDescriptorControl(descriptor, &control, &revision)) control = 0;
  AccessList list = ListOf(acl, control);
  if (owner) list.Owner = SidText(owner);
  return list;
}

std::string CurrentAccountSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  // The system writes the TOKEN_USER and, behind it, the SID it points to, so there is room for
  // both.
  alignas(TOKEN_USER) BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
  DWORD size = 0;
  const BOOL got = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
  CloseHandle(token);
  if (!got) return {};
  return SidText(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid);
}

// The path is made full first, so a relative name or one with ".." is judged by where it leads.
// When that fails the answer is false.
bool IsBelowProgramFiles(const std::string& path) {
  const std::wstring full = FullPath(path);
  if (full.empty()) return false;
  std::string name = Narrow(full);
  // The long-path prefix is no part of the folder's name.
  if (name.rfind("\\\\?\\", 0) == 0 && name.rfind("\\\\?\\UNC\\", 0) != 0) name.erase(0, 4);
  for (const wchar_t* value : {L"ProgramFilesDir", L"ProgramFilesDir (x86)"}) {
    const std::string folder = MachineFolder(value);
    // A value that is absent, such as the x86 one on 32-bit Windows, comes back empty and is
    // passed over.
    if (!folder.empty() && IsBelowFolder(name, folder)) return true;
  }
  return false;
}

}  // namespace platform
