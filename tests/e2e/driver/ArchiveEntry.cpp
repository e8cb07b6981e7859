#include "ArchiveEntry.h"

#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "Fixtures.h"
#include "Report.h"
#include "platform/Utf16.h"

namespace e2e {

namespace {

// The ZLB layout: directory records of 532 bytes, the 36-byte trailer at the end.
constexpr std::size_t kRecordSize = 532;
constexpr std::size_t kRecordFileCrc = 524;
constexpr std::size_t kTrailerSize = 36;
constexpr std::size_t kTrailerEntryCount = 4;
constexpr std::size_t kTrailerDirOffset = 16;
constexpr std::size_t kTrailerDirCompressed = 20;

std::uint32_t ReadU32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

void WriteU32(std::string& bytes, std::size_t at, std::uint32_t value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

void Walk(const std::string& folder, const std::string& filePath,
          std::vector<ArchiveEntry>& entries) {
  std::vector<std::string> files;
  std::vector<std::string> folders;
  WIN32_FIND_DATAW found;
  const HANDLE find = FindFirstFileW(platform::Wide(folder + "\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) throw ScenarioFailure("no folder " + folder);
  do {
    const std::string name = platform::Narrow(found.cFileName);
    if (name == "." || name == "..") continue;
    (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? folders : files).push_back(name);
  } while (FindNextFileW(find, &found));
  FindClose(find);
  // std::string compares as unsigned bytes.
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  for (const std::string& file : files)
    entries.push_back({filePath, file, folder + "\\" + file});
  for (const std::string& sub : folders) Walk(folder + "\\" + sub, filePath + sub + "\\", entries);
}

}  // namespace

std::vector<ArchiveEntry> ArchiveEntriesOf(const std::string& folder) {
  std::vector<ArchiveEntry> entries;
  Walk(folder, "", entries);
  if (entries.empty()) throw ScenarioFailure("no files under " + folder);
  return entries;
}

std::string ReadFileBytes(const std::string& file) {
  const HANDLE f = CreateFileW(platform::Wide(file).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) throw ScenarioFailure("cannot read " + file);
  std::string bytes;
  char block[65536];
  DWORD read = 0;
  while (ReadFile(f, block, sizeof block, &read, nullptr) && read > 0) bytes.append(block, read);
  CloseHandle(f);
  return bytes;
}

void SpoilEntryCrc(const std::string& archive, int index) {
  std::string bytes = ReadFileBytes(archive);
  if (bytes.size() < kTrailerSize) throw ScenarioFailure(archive + " is too short for a trailer");
  const std::size_t trailer = bytes.size() - kTrailerSize;
  const std::uint32_t count = ReadU32(bytes, trailer + kTrailerEntryCount);
  const std::uint32_t dirOffset = ReadU32(bytes, trailer + kTrailerDirOffset);
  if (static_cast<std::uint32_t>(index) >= count || dirOffset > trailer)
    throw ScenarioFailure(archive + " has no entry " + std::to_string(index));
  // The packer puts the directory last, right before the trailer.
  std::string directory(count * kRecordSize, '\0');
  if (bytes[trailer + kTrailerDirCompressed] != 0) {
    uLongf size = static_cast<uLongf>(directory.size());
    uLong sourceSize = static_cast<uLong>(trailer - dirOffset);
    if (uncompress2(reinterpret_cast<Bytef*>(directory.data()), &size,
                    reinterpret_cast<const Bytef*>(bytes.data() + dirOffset), &sourceSize) != Z_OK ||
        size != directory.size() || sourceSize != trailer - dirOffset)
      throw ScenarioFailure("the directory of " + archive + " does not inflate to its records");
  } else {
    if (trailer - dirOffset != directory.size())
      throw ScenarioFailure("the directory of " + archive + " is not right before its trailer");
    directory = bytes.substr(dirOffset, directory.size());
  }
  const std::size_t crcAt = index * kRecordSize + kRecordFileCrc;
  WriteU32(directory, crcAt, ReadU32(directory, crcAt) ^ 0x00010000u);

  std::string sealed = bytes.substr(0, dirOffset) + directory + bytes.substr(trailer);
  const std::size_t newTrailer = sealed.size() - kTrailerSize;
  sealed[newTrailer + kTrailerDirCompressed] = 0;
  WriteU32(sealed, newTrailer,
           static_cast<std::uint32_t>(
               crc32(0, reinterpret_cast<const Bytef*>(sealed.data()), static_cast<uInt>(newTrailer))));
  WriteTextFile(archive, sealed);
  Report("  spoiled the CRC-32 of entry " + std::to_string(index) + " of " + archive);
}

}  // namespace e2e
