#include "archive/Crc32.h"

#include <libdeflate.h>

namespace zlb {

std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size) {
  // Nothing to add leaves the running value as it is (and `data` may then be null).
  if (size == 0) return crc;
  return libdeflate_crc32(crc, data, size);
}

}  // namespace zlb
