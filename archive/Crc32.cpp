#include "archive/Crc32.h"

#include <zlib.h>

namespace zlb {

void BuildCrc32Table(Crc32Table& table) {
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t r = i;
    for (int bit = 0; bit < 8; ++bit) r = (r & 1) ? (r >> 1) ^ 0xEDB88320u : r >> 1;
    table[i] = r;
  }
}

std::uint32_t Crc32ByTable(const Crc32Table& table, std::uint32_t crc, const void* data,
                           std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::uint32_t r = crc ^ 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) r = table[(r ^ bytes[i]) & 0xFF] ^ (r >> 8);
  return r ^ 0xFFFFFFFFu;
}

std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size) {
  // zlib answers 0 for a null buffer (its way of giving the initial value), whatever `crc` is;
  // no bytes must leave the running value as it is.
  if (size == 0) return crc;
  return static_cast<std::uint32_t>(
      crc32_z(crc, static_cast<const Bytef*>(data), static_cast<z_size_t>(size)));
}

}  // namespace zlb
