#pragma once
// The CRC-32 that protects ZLB archives and their entries: CRC-32/ISO-HDLC (reflected
// polynomial 0xEDB88320, register preset to all ones, result inverted; check value 0xCBF43926),
// the same function as zlib's crc32.

#include <cstddef>
#include <cstdint>

namespace zlb {

using Crc32Table = std::uint32_t[256];

// The byte table that defines the checksum: entry i is i run through 8 reflected shifts.
void BuildCrc32Table(Crc32Table& table);

// The checksum one byte at a time through `table`; `crc` is a finished CRC of earlier bytes
// (0 for none) and the result is the finished CRC of those bytes followed by `data`.
std::uint32_t Crc32ByTable(const Crc32Table& table, std::uint32_t crc, const void* data,
                           std::size_t size);

// The same function computed by zlib (many bytes per step): used on every hot path.
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size);

}  // namespace zlb
