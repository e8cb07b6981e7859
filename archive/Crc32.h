#pragma once
// The CRC-32 that protects ZLB archives and their entries: CRC-32/ISO-HDLC (reflected
// polynomial 0xEDB88320, register preset to all ones, result inverted; check value 0xCBF43926),
// the same function as zlib's crc32 and libdeflate's libdeflate_crc32. Crc32Test checks the
// implementation against the byte-table definition.

#include <cstddef>
#include <cstdint>

namespace zlb {

// The checksum computed by libdeflate (many bytes per step, with the CPU's carry-less multiply
// where it has one); `crc` is a finished CRC of earlier bytes
// (0 for none) and the result is the finished CRC of those bytes followed by `data`.
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size);

}  // namespace zlb
