#include "config/WrittenLibrary.h"

#include <cstdint>
#include <vector>

#include "archive/Crc32.h"
#include "platform/Exceptions.h"

namespace config {

namespace {

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw platform::Exception("Библиотека блоков '" + path + "' не загружена: " + why);
}

}  // namespace

platform::NativeFile OpenUnchangedLibrary(const std::string& path, const WrittenFile& written) {
  platform::NativeFile file;
  if (const int error = file.Open(path, platform::FileAccess::Read, platform::FileShare::DenyWrite,
                                  platform::FileDisposition::OpenExisting))
    Refuse(path, "файл не открывается (" + platform::EInOutError::MessageFor(error) + ").");
  constexpr char kChanged[] = "файл изменён после установки.";
  std::int64_t size = 0;
  if (file.Size(size) != 0 || size != written.Size) Refuse(path, kChanged);
  std::vector<unsigned char> buffer(64 * 1024);
  std::uint32_t crc = 0;
  std::int64_t total = 0;
  for (;;) {
    std::size_t done = 0;
    if (const int error = file.Read(buffer.data(), buffer.size(), done))
      Refuse(path, "файл не читается (" + platform::EInOutError::MessageFor(error) + ").");
    if (done == 0) break;
    crc = zlb::Crc32(crc, buffer.data(), done);
    total += static_cast<std::int64_t>(done);
  }
  if (total != written.Size || crc != written.Crc) Refuse(path, kChanged);
  return file;
}

}  // namespace config
