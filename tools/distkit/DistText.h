#pragma once
// The texts of a distribution: UTF-8, as the manifest and the program's strings are, that code
// page 1251 can hold, since the distribution's files (setup.dat, setup.txt, the archives' names)
// keep them in 1251; their writers convert. A text that 1251 cannot hold is refused with the
// character that is the cause.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Exceptions.h"

namespace distkit {

constexpr int kDistributionCodePage = 1251;

// A text that cannot cross; the message reads on from the name of the text ("... holds ...").
class ETextConversion : public platform::Exception {
 public:
  using platform::Exception::Exception;
};

// The text, once checked: raises ETextConversion for bytes that are not UTF-8 and for characters
// 1251 cannot hold. The byte 0x98, which 1251 leaves undefined, and U+0098 stand for each other
// (the platform's conversion has it so), so every counted string of a setup.dat can be dumped
// and rebuilt.
std::string DistTextFromUtf8(std::string_view utf8);
// The characters of a distribution text, as the fields of the files count them: its bytes in 1251.
std::size_t DistTextLength(std::string_view text);

// "U+0416" for the character that the well-formed UTF-8 `sequence` encodes.
std::string CharacterName(std::string_view sequence);

// A path named by a UTF-8 text of a manifest, and a path as messages show it (UTF-8).
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathText(const std::filesystem::path& path);
// The path as the platform layer (and so the archive component) names files: UTF-8, Windows
// separators.
std::string PlatformPath(const std::filesystem::path& path);

// The file name of a component's archive in a distribution folder.
std::filesystem::path ArchiveFileName(const std::string& archive);

}  // namespace distkit
