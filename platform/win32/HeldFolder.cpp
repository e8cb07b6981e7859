#include "platform/HeldFolder.h"

#include <windows.h>
#include <winternl.h>

#include "platform/Exceptions.h"
#include "platform/NativeFile.h"
#include "platform/Utf16.h"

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
  std::wstring path(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    const DWORD length =
        GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      while (!path.empty() && path.back() == L'\\') path.pop_back();
      return path;
    }
    path.resize(length + 1);
  }
  return {};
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

// What was opened below `parent` as `name`: Done when it is that name in that folder and no
// reparse point; Link when it is one, or when the open led elsewhere (Wine follows a Unix
// symbolic link even when asked not to, and its final path then shows the target's). The
// parent's path is asked for now: it may have been renamed while held.
HeldOutcome Checked(HANDLE opened, HANDLE parent, const std::wstring& name, bool folder) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!GetFileInformationByHandleEx(opened, FileAttributeTagInfo, &tag, sizeof tag))
    return HeldOutcome::Failed;
  if (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return HeldOutcome::Link;
  if (((tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != folder) return HeldOutcome::Failed;
  const std::wstring parentPath = FinalPath(parent);
  if (parentPath.empty() || !SameName(FinalPath(opened), parentPath + L"\\" + name))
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
  if (made) *made = false;
  if (IsSingleName(name)) {
    NTSTATUS status = 0;
    handle =
        OpenBelow(parent, wide, FILE_LIST_DIRECTORY | FILE_TRAVERSE, FILE_DIRECTORY_FILE, status,
                  disposition, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, made);
    result = handle ? Checked(handle, parent, wide, true) : MissingOrFailed(status);
  }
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
