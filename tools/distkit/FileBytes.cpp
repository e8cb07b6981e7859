#include "FileBytes.h"

#include <fstream>
#include <iterator>

#include "platform/Exceptions.h"

namespace distkit {

std::string ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw platform::EFOpenError(file.string());
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw platform::EFOpenError(file.string());
  return bytes;
}

void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw platform::EFCreateError(file.string());
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw platform::EFCreateError(file.string());
}

}  // namespace distkit
