#include "platform/HeldFolder.h"

#include <windows.h>
#include <winternl.h>

#include "platform/Exceptions.h"
#include "platform/NativeFile.h"
#include "platform/Utf16.h"

// Of ntifs.h, which the user-mode headers do not declare.
extern "C" NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE file, HANDLE event, PVOID apcRoutine,
                                               PVOID apcContext, PIO_STATUS_BLOCK io, PVOID buffer,
                                               ULONG length, FILE_INFORMATION_CLASS information,
                                               BOOLEAN singleEntry, PUNICODE_STRING mask,
                                               BOOLEAN restartScan);

namespace platform {

namespace {

// Of ntifs.h, which the user-mode headers do not have.
constexpr ULONG kOpenReparsePoint = 0x00200000;  // FILE_OPEN_REPARSE_POINT
constexpr NTSTATUS kNameNotFound = static_cast<NTSTATUS>(0xC0000034);
constexpr NTSTATUS kPathNotFound = static_cast<NTSTATUS>(0xC000003A);
constexpr NTSTATUS kNameCollision = static_cast<NTSTATUS>(0xC0000035);
constexpr NTSTATUS kFileIsADirectory = static_cast<NTSTATUS>(0xC00000BA);

// The path the system resolves the handle to, without a trailing separator.
std::wstring FinalPath(HANDLE handle) {
  std::wstring path = FinalPathOf(handle);
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

bool SameName(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// `name` made or opened (`disposition`: FILE_OPEN, FILE_OPEN_IF, FILE_CREATE) relative to the
// folder `root` without following a reparse point; `status` says why not.
HANDLE OpenBelow(HANDLE root, const std::wstring& name, ACCESS_MASK access, ULONG options,
                 NTSTATUS& status, ULONG disposition = FILE_OPEN,
                 ULONG share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                 bool* created = nullptr) {
  UNICODE_STRING text;
  text.Buffer = const_cast<wchar_t*>(name.c_str());
  text.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  text.MaximumLength = text.Length;
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, root, nullptr);
  IO_STATUS_BLOCK io{};
  HANDLE handle = nullptr;
  status = NtCreateFile(&handle, access | SYNCHRONIZE | FILE_READ_ATTRIBUTES, &attributes, &io,
                        nullptr, FILE_ATTRIBUTE_NORMAL, share, disposition,
                        options | kOpenReparsePoint | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
  if (created) *created = NT_SUCCESS(status) && io.Information == FILE_CREATED;
  if (NT_SUCCESS(status)) return handle;
  SetLastError(RtlNtStatusToDosError(status));  // for LastSystemErrorCode, as a Win32 call sets it
  return nullptr;
}

// `name` as a path-named call of Win32 would pass it to the system: without its trailing dots and
// spaces, which the path functions drop and NtCreateFile would keep, making a name that no
// path-named call could reach again.
std::wstring SystemName(std::string_view name) {
  std::wstring wide = Wide(name);
  while (!wide.empty() && (wide.back() == L'.' || wide.back() == L' ')) wide.pop_back();
  return wide;
}

HeldOutcome MissingOrFailed(NTSTATUS status) {
  return status == kNameNotFound || status == kPathNotFound ? HeldOutcome::Missing
                                                            : HeldOutcome::Failed;
}

}  // namespace

struct HeldFolder::Native {
  HANDLE Handle;
};

namespace {

// Whether the system opens what a link leads to even when asked to open the link itself: Wine does
// so with a Unix symbolic link; Windows opens a reparse point as itself, which the attributes
// show, so the listing below (a second open and a query per folder) is asked for under Wine only.
bool FollowsLinksAnyway() {
  static const bool wine =
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  return wine;
}

// Whether the entry `name` of the folder `parent`, as the folder lists it now, is no reparse point
// and is the very folder `opened` is. The listing is read from the parent's own handle (a fresh
// one: a listing's name pattern holds for the first query of a handle only), so it tells what the
// name is in that folder whatever a path would now lead to. Wine follows a Unix symbolic link
// even when asked not to, and names the handle by a path it looks up apart from the open: a link
// swapped in for the open and out again before that look-up leaves a handle of the link's target
// under the folder's own name. The listing shows the link as a reparse point, or the folder
// itself, with another identity than the target's.
bool ListedAs(HANDLE parent, const std::wstring& name, HANDLE opened) {
  BY_HANDLE_FILE_INFORMATION identity{};
  if (!GetFileInformationByHandle(opened, &identity)) return false;
  const HANDLE listing = ReOpenFile(parent, FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    FILE_FLAG_BACKUP_SEMANTICS);
  if (listing == INVALID_HANDLE_VALUE) return false;
  alignas(LARGE_INTEGER) unsigned char
      buffer[sizeof(FILE_ID_BOTH_DIR_INFORMATION) + MAX_PATH * sizeof(wchar_t)];
  UNICODE_STRING mask;
  mask.Buffer = const_cast<wchar_t*>(name.c_str());
  mask.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  mask.MaximumLength = mask.Length;
  IO_STATUS_BLOCK io{};
  const NTSTATUS status =
      NtQueryDirectoryFile(listing, nullptr, nullptr, nullptr, &io, buffer, sizeof buffer,
                           FileIdBothDirectoryInformation, TRUE, &mask, TRUE);
  CloseHandle(listing);
  if (!NT_SUCCESS(status)) return false;
  const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFORMATION*>(buffer);
  const std::wstring listed(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
  const auto index = static_cast<LONGLONG>((static_cast<ULONGLONG>(identity.nFileIndexHigh) << 32) |
                                           identity.nFileIndexLow);
  return SameName(listed, name) && (entry->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
         entry->FileId.QuadPart == index;
}

// What was opened below `parent` as `name`: Done when it is that name in that folder and no
// reparse point; Link when it is one, or when the open led elsewhere (Wine follows a Unix
// symbolic link even when asked not to, and its final path then shows the target's). The
// parent's path is asked for now: it may have been renamed while held. A folder that the open
// itself made (`made`) was no link when it was made, and is not looked up in its parent's listing
// again: under Wine that look-up reads the whole listing, which for an extraction into a new
// folder tree would cost about a third of the extraction's time; a link would have to take the
// new folder's name in the instant between Wine's making it and opening it, in a folder whose
// access list keeps others out.
HeldOutcome Checked(HANDLE opened, HANDLE parent, const std::wstring& name, bool folder,
                    bool made = false) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!GetFileInformationByHandleEx(opened, FileAttributeTagInfo, &tag, sizeof tag))
    return HeldOutcome::Failed;
  if (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return HeldOutcome::Link;
  if (((tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != folder) return HeldOutcome::Failed;
  const std::wstring parentPath = FinalPath(parent);
  if (parentPath.empty() || !SameName(FinalPath(opened), parentPath + L"\\" + name))
    return HeldOutcome::Link;
  if (folder && !made && FollowsLinksAnyway() && !ListedAs(parent, name, opened))
    return HeldOutcome::Link;
  return HeldOutcome::Done;
}

// Deletes what `handle` is (opened with DELETE): the name goes once the last handle is closed.
bool DeleteByHandle(HANDLE handle) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                    sizeof disposition) != 0;
}

}  // namespace

std::optional<HeldFolder> HeldFolder::Open(const std::string& path) {
  // No delete sharing: the folder cannot be renamed or removed while it is held.
  const HANDLE handle = CreateFileW(SystemPath(path).c_str(),
                                    FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  return HeldFolder(new Native{handle});
}

void HeldFolder::Release(Native* native) {
  CloseHandle(native->Handle);
  delete native;
}

namespace {

// The folder `name` below `parent`, opened (FILE_OPEN) or made when missing (FILE_OPEN_IF) and
// checked; null with `outcome` saying why not.
HANDLE OpenFolder(HANDLE parent, std::string_view name, ULONG disposition, HeldOutcome* outcome,
                  bool* made = nullptr) {
  HeldOutcome result = HeldOutcome::Failed;
  HANDLE handle = nullptr;
  const std::wstring wide = SystemName(name);
  bool created = false;
  if (IsSingleName(name)) {
    NTSTATUS status = 0;
    handle =
        OpenBelow(parent, wide, FILE_LIST_DIRECTORY | FILE_TRAVERSE, FILE_DIRECTORY_FILE, status,
                  disposition, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &created);
    result = handle ? Checked(handle, parent, wide, true, created) : MissingOrFailed(status);
  }
  if (made) *made = created;
  if (outcome) *outcome = result;
  if (result != HeldOutcome::Done && handle) {
    CloseHandle(handle);
    handle = nullptr;
  }
  return handle;
}

}  // namespace

std::optional<HeldFolder> HeldFolder::Subfolder(std::string_view name, HeldOutcome* outcome) const {
  const HANDLE handle = OpenFolder(native_->Handle, name, FILE_OPEN, outcome);
  if (!handle) return std::nullopt;
  return HeldFolder(new Native{handle});
}

std::optional<HeldFolder> HeldFolder::MakeSubfolder(std::string_view name, HeldOutcome* outcome,
                                                    bool* made) const {
  const HANDLE handle = OpenFolder(native_->Handle, name, FILE_OPEN_IF, outcome, made);
  if (!handle) return std::nullopt;
  return HeldFolder(new Native{handle});
}

std::intptr_t HeldFolder::SystemHandle() const {
  return reinterpret_cast<std::intptr_t>(native_->Handle);
}

HeldOutcome HeldFolder::RemoveFile(std::string_view name) const {
  if (!IsSingleName(name)) return HeldOutcome::Failed;
  const std::wstring wide = SystemName(name);
  NTSTATUS status = 0;
  const HANDLE handle = OpenBelow(native_->Handle, wide, DELETE, FILE_NON_DIRECTORY_FILE, status);
  if (!handle) return MissingOrFailed(status);
  HeldOutcome result = Checked(handle, native_->Handle, wide, false);
  if (result == HeldOutcome::Done && !DeleteByHandle(handle)) result = HeldOutcome::Failed;
  CloseHandle(handle);
  return result;
}

HeldOutcome HeldFolder::RemoveEmptyFolder(std::string_view name) const {
  if (!IsSingleName(name)) return HeldOutcome::Failed;
  const std::wstring wide = SystemName(name);
  NTSTATUS status = 0;
  const HANDLE handle = OpenBelow(native_->Handle, wide, DELETE, FILE_DIRECTORY_FILE, status);
  if (!handle) return MissingOrFailed(status);
  // A folder that is not empty refuses the disposition. A reparse point opened as itself is
  // deleted itself, which leaves what it leads to; one that Wine opened as its target is not.
  FILE_ATTRIBUTE_TAG_INFO tag{};
  const bool reparsePoint =
      GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) &&
      (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  HeldOutcome result =
      reparsePoint ? HeldOutcome::Done : Checked(handle, native_->Handle, wide, true);
  if (result == HeldOutcome::Done && !DeleteByHandle(handle)) result = HeldOutcome::Failed;
  CloseHandle(handle);
  return result;
}

int NativeFile::OpenIn(const HeldFolder& folder, std::string_view name, FileInFolder how) {
  Close();
  if (!IsSingleName(name)) return EInOutError::kPathNotFound;
  const HANDLE parent = reinterpret_cast<HANDLE>(folder.SystemHandle());
  const std::wstring wide = SystemName(name);
  const bool create = how == FileInFolder::CreateNew;
  NTSTATUS status = 0;
  // No sharing, as the path-named opens of the extraction have; FILE_CREATE fails on any name
  // taken, a link (even a dangling one) included, so a file just made is no link.
  const HANDLE handle =
      OpenBelow(parent, wide, GENERIC_READ | GENERIC_WRITE, FILE_NON_DIRECTORY_FILE, status,
                create ? FILE_CREATE : FILE_OPEN, 0);
  if (!handle) {
    if (status == kNameCollision) return EInOutError::kFileExists;
    if (status == kFileIsADirectory) return EInOutError::kAccessDenied;
    const ULONG error = RtlNtStatusToDosError(status);
    return error == 0 ? 1 : static_cast<int>(error);
  }
  if (!create) {
    // A link opened as itself, a file with other names, or (Wine) a link's target: refused.
    BY_HANDLE_FILE_INFORMATION information{};
    const bool plain = GetFileInformationByHandle(handle, &information) &&
                       information.nNumberOfLinks == 1 &&
                       Checked(handle, parent, wide, false) == HeldOutcome::Done;
    if (!plain) {
      CloseHandle(handle);
      return EInOutError::kNotPlainFile;
    }
  }
  handle_ = handle;
  return 0;
}

}  // namespace platform
