#pragma once
// Preparing what a scenario needs around the wizard: files of a distribution cut or patched,
// folders with attributes, registry values, free-space figures to compare with. Every helper
// raises ScenarioFailure when it cannot do its job, so a scenario never runs on a wrong set-up.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// Files
void CopyFolderFiles(const std::string& from, const std::string& to);
void RemoveFile(const std::string& file);
void CutFile(const std::string& file, std::int64_t size);
void WriteByte(const std::string& file, std::int64_t offset, std::uint8_t value);
std::string ReadWholeFile(const std::string& file);
void WriteTextFile(const std::string& file, const std::string& text);
// Makes `folder` (and its parents) with `attributes` (FILE_ATTRIBUTE_HIDDEN and the like).
void MakeFolder(const std::string& folder, DWORD attributes = 0);
void RemoveTree(const std::string& folder);
// Every file and folder under `folder`, relative to it and sorted; folders end with "\".
std::vector<std::string> FolderTree(const std::string& folder);
std::string CurrentFolder();
// Whether `path` names an existing folder.
bool FolderExists(const std::string& path);
// Writes a file of `megabytes` MiB of real data (no sparse file), so that its drive's free space
// drops by that much.
void WriteFillerFile(const std::string& file, int megabytes);

// Shell folders: the account's own Start-menu Programs folder, and the common one that every
// user's Start menu shows.
std::string ProgramsFolder();
std::string CommonProgramsFolder();

// Free space: bytes available to the user on the drive of `folder`.
std::int64_t FreeBytes(const std::string& folder);
// Reads the number of a kilobyte text ("123 Кбайт."); fails when the text has another form.
std::int64_t KilobytesIn(const std::string& text);

// Registry, under HKEY_LOCAL_MACHINE
void SetMachineString(const std::string& key, const std::string& name, const std::string& value);
std::string MachineString(const std::string& key, const std::string& name);
void DeleteMachineValue(const std::string& key, const std::string& name);
// Lets everyone read the key but nobody change it, so that opening it with full access fails.
void MakeMachineKeyReadOnly(const std::string& key);
bool MachineKeyOpensForFullAccess(const std::string& key);

}  // namespace e2e
