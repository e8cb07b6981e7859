#pragma once
// Texts cross from the manifest (UTF-8) into the distribution's files (Windows-1251) and back
// out for `mkdist dump`. A failed conversion names the character that is the cause.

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

// Raises ETextConversion for bytes that are not UTF-8 and for characters 1251 cannot hold.
// The byte 0x98, which 1251 leaves undefined, and U+0098 stand for each other (the platform's
// conversion has it so), so every counted string of a setup.dat can be dumped and rebuilt.
std::string DistTextFromUtf8(std::string_view utf8);
std::string Utf8FromDistText(std::string_view ansi);

// Length of the well-formed UTF-8 sequence at the start of `text` (no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0 when there is none.
std::size_t WellFormedSequenceLength(std::string_view text);
// "U+0416" for the character that the well-formed UTF-8 `sequence` encodes.
std::string CharacterName(std::string_view sequence);

// A path named by a UTF-8 text of a manifest, and a path as messages show it (UTF-8).
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathText(const std::filesystem::path& path);
// The path as the platform layer (and so the archive component) names files: the ANSI code
// page, Windows separators. Raises platform::Exception when the code page cannot hold it.
std::string AnsiPath(const std::filesystem::path& path);

// The file name of a component's archive in a distribution folder.
std::filesystem::path ArchiveFileName(const std::string& archive);

}  // namespace distkit
