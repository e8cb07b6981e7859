#include "platform/WinPath.h"

#include "platform/CodePage.h"

namespace platform {

namespace {

// The capital of a small letter of Latin-1 or of the Cyrillic blocks (U+0400..U+052F); any
// other character as it is. Every character here and its capital take two bytes in UTF-8.
char32_t CapitalLetter(char32_t c) {
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ, not ÷
  if (c == 0xFF) return 0x178;                               // ÿ, Ÿ
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;             // а..я
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;             // ѐ..џ (ё, ђ, ї, ў...)
  // From Ѡ on, capitals and small letters alternate, the small one second; U+0482..U+0489 are
  // signs, and from Ӂ to ӎ the pairs start one place later, after the palochka Ӏ, whose small
  // letter ӏ comes after them.
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
    return c % 2 == 1 ? c - 1 : c;
  if (c >= 0x4C1 && c <= 0x4CE) return c % 2 == 0 ? c - 1 : c;
  if (c == 0x4CF) return 0x4C0;
  return c;
}
std::size_t FileNameStart(std::string_view name) {
  const std::size_t last = name.find_last_of("\\:");
  return last == std::string_view::npos ? 0 : last + 1;
}
}  // namespace

std::string ExtractFilePath(std::string_view name) {
  return std::string(name.substr(0, FileNameStart(name)));
}

std::string ExtractFileName(std::string_view name) {
  return std::string(name.substr(FileNameStart(name)));
}

std::string IncludeTrailingBackslash(std::string_view path) {
  std::string result(path);
  if (result.empty() || result.back() != '\\') result += '\\';
  return result;
}

std::string ExcludeTrailingBackslash(std::string_view path) {
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return std::string(path);
}

std::string CollapseBackslashes(std::string_view path) {
  std::string result;
  result.reserve(path.size());
  // `\\server\share`: the pair that opens a network path is kept; further backslashes before
  // the server's name are left out by the loop, as inside the path.
  if (path.starts_with("\\\\")) {
    result = "\\\\";
    path.remove_prefix(2);
  }
  for (char c : path) {
    if (c == '\\' && !result.empty() && result.back() == '\\') continue;
    result += c;
  }
  return result;
}

std::string AbsoluteName(std::string_view name, std::string_view folder) {
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  if (name.size() >= 2 && name[1] == ':') return std::string(name);  // with a drive
  if (name.size() >= 2 && separator(name[0]) && separator(name[1])) return std::string(name);
  if (!name.empty() && separator(name[0])) {
    // On the folder's drive ("C:"), or its share ("\\server\share").
    std::size_t root = folder.size() >= 2 && folder[1] == ':' ? 2 : 0;
    if (root == 0 && folder.size() >= 2 && separator(folder[0]) && separator(folder[1])) {
      const std::size_t server = folder.find_first_of("\\/", 2);
      const std::size_t share =
          server == std::string_view::npos ? server : folder.find_first_of("\\/", server + 1);
      root = share == std::string_view::npos ? folder.size() : share;
    }
    return std::string(folder.substr(0, root)) + std::string(name);
  }
  return IncludeTrailingBackslash(folder) + std::string(name);
}

char LowerCaseLatin(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerCaseLatin(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = LowerCaseLatin(c);
  return result;
}

std::string UpperCaseLetters(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = Utf8SequenceLength(text);
    if (length == 2) {
      const char32_t c = (static_cast<unsigned char>(text[0]) & 0x1F) << 6 |
                         (static_cast<unsigned char>(text[1]) & 0x3F);
      const char32_t capital = CapitalLetter(c);
      result += static_cast<char>(0xC0 | (capital >> 6));
      result += static_cast<char>(0x80 | (capital & 0x3F));
    } else if (length == 1 && text[0] >= 'a' && text[0] <= 'z') {
      result += static_cast<char>(text[0] - 'a' + 'A');
    } else {
      // Longer sequences hold no letter of these blocks; a stray byte is kept as it is.
      result += text.substr(0, length == 0 ? 1 : length);
    }
    text.remove_prefix(length == 0 ? 1 : length);
  }
  return result;
}

bool SameTextLatin(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerCaseLatin(a[i]) != LowerCaseLatin(b[i])) return false;
  }
  return true;
}

}  // namespace platform
