#pragma once
// Writes a picture as a PNG file (8-bit RGB, no interlace), compressed with zlib.

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// `bgra` holds width * height pixels, top row first, 4 bytes each (blue, green, red, unused),
// as a 32-bit DIB section gives them. Returns false when the file cannot be written.
bool WritePng(const std::string& fileName, int width, int height,
              const std::vector<std::uint8_t>& bgra);

}  // namespace e2e
