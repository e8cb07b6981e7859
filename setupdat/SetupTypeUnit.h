#pragma once
// The component table of setup.dat: the record type TSetupComponentRec and the table that holds
// the file's records.
//
// The head of setup.dat, little-endian, no signature:
//
//   offset 0        4 bytes   FModification, Int32: the package's version number
//   offset 4        1 byte    N: number of component records (at most kMaxComponents)
//   offset 5        60 * N    N records TSetupComponentRec, in the order of the check list
//   offset 5+60*N   ...       the settings sections (SettingsWalk.h), read on by the install
//                              sequence
//
// Positions 0 to 3 of the table have fixed roles: the main program, its help, the block
// libraries and the documentation; positions 4 to 9 are plain components.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace setupdat {

constexpr int kMaxComponents = 10;

#pragma pack(push, 1)
// One component record, kept in memory exactly as it is stored in the file.
struct TSetupComponentRec {
  std::uint8_t NameLength;        // string[40]: length, then 40 character bytes
  char Name[40];
  std::uint8_t Checked;           // 0 = not selected at start, anything else = selected
  std::uint8_t AlignSize[2];      // ignored
  std::int32_t Size;              // bytes the component needs on disk
  std::uint8_t ArchiveLength;     // string[8]: base name of the component's .zlb
  char Archive[8];
  std::uint8_t Fill[3];           // ignored
};
#pragma pack(pop)

static_assert(sizeof(TSetupComponentRec) == 60);
static_assert(offsetof(TSetupComponentRec, Name) == 1);
static_assert(offsetof(TSetupComponentRec, Checked) == 41);
static_assert(offsetof(TSetupComponentRec, Size) == 44);
static_assert(offsetof(TSetupComponentRec, ArchiveLength) == 48);
static_assert(offsetof(TSetupComponentRec, Archive) == 49);

// The capacities of the record's two texts.
constexpr std::size_t kComponentNameCapacity = sizeof(TSetupComponentRec::Name);    // 40
constexpr std::size_t kArchiveNameCapacity = sizeof(TSetupComponentRec::Archive);  // 8

// The component table as the installation holds it (SetupComponents): entry i is item i of the
// check list; entries past the file's count stay zero.
using ComponentTable = std::array<TSetupComponentRec, kMaxComponents>;

// The texts of a record, as UTF-8 (the record holds them in 1251); a length byte above its
// field's capacity is clipped to it.
std::string ComponentName(const TSetupComponentRec& rec);
std::string ComponentArchive(const TSetupComponentRec& rec);
bool IsChecked(const TSetupComponentRec& rec);

// Adds a component's size to a need figure in signed 32-bit arithmetic: a total beyond the range
// wraps, as the figure has always done.
std::int32_t AddSize(std::int32_t total, std::int32_t size);

}  // namespace setupdat
