#include "platform/HeldFolder.h"

#include <windows.h>
#include <winternl.h>

#include "platform/Utf16.h"

namespace platform {

namespace {

// Of ntifs.h, which the user-mode headers do not have.
constexpr ULONG kOpenReparsePoint = 0x00200000;  // FILE_OPEN_REPARSE_POINT
constexpr NTSTATUS kNameNotFound = static_cast<NTSTATUS>(0xC0000034);
constexpr NTSTATUS kPathNotFound = static_cast<NTSTATUS>(0xC000003A);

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

// `name` opened relative to the folder `root` without following a reparse point; `status` says
// why not.
HANDLE OpenBelow(HANDLE root, const std::wstring& name, ACCESS_MASK access, ULONG options,
                 NTSTATUS& status) {
  UNICODE_STRING text;
  text.Buffer = const_cast<wchar_t*>(name.c_str());
  text.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  text.MaximumLength = text.Length;
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, root, nullptr);
  IO_STATUS_BLOCK io{};
  HANDLE handle = nullptr;
  status =
      NtCreateFile(&handle, access | SYNCHRONIZE | FILE_READ_ATTRIBUTES, &attributes, &io, nullptr,
                   0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
                   options | kOpenReparsePoint | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
  return NT_SUCCESS(status) ? handle : nullptr;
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

std::optional<HeldFolder> HeldFolder::Subfolder(std::string_view name, HeldOutcome* outcome) const {
  HeldOutcome result = HeldOutcome::Failed;
  HANDLE handle = nullptr;
  const std::wstring wide = Wide(name);
  if (IsSingleName(name)) {
    NTSTATUS status = 0;
    handle = OpenBelow(native_->Handle, wide, FILE_LIST_DIRECTORY | FILE_TRAVERSE,
                       FILE_DIRECTORY_FILE, status);
    result = handle ? Checked(handle, native_->Handle, wide, true) : MissingOrFailed(status);
  }
  if (outcome) *outcome = result;
  if (result != HeldOutcome::Done) {
    if (handle) CloseHandle(handle);
    return std::nullopt;
  }
  return HeldFolder(new Native{handle});
}

HeldOutcome HeldFolder::RemoveFile(std::string_view name) const {
  if (!IsSingleName(name)) return HeldOutcome::Failed;
  const std::wstring wide = Wide(name);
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
  const std::wstring wide = Wide(name);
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

}  // namespace platform
