#include "archive/EntryName.h"

#include <array>

#include "platform/WinPath.h"

namespace zlb {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsForbiddenChar(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20) return true;
  switch (c) {
    case ':': case '<': case '>': case '"': case '|': case '?': case '*': return true;
    default: return false;
  }
}

// Windows opens a device for these names whatever extension follows and whatever spaces end
// the part before it ("nul.txt", "CON .log", "conin$.x"); COM0 to COM9 and LPT0 to LPT9 are
// reserved as well.
bool IsDeviceName(std::string_view component) {
  std::string_view base = component.substr(0, component.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  static constexpr std::array<std::string_view, 6> kPlain = {"CON", "PRN",    "AUX",
                                                             "NUL", "CONIN$", "CONOUT$"};
  for (std::string_view device : kPlain) {
    if (platform::SameTextLatin(base, device)) return true;
  }
  if (base.size() == 4 && base[3] >= '0' && base[3] <= '9') {
    const std::string_view stem = base.substr(0, 3);
    return platform::SameTextLatin(stem, "COM") || platform::SameTextLatin(stem, "LPT");
  }
  return false;
}

bool IsOnlyDotsAndSpaces(std::string_view component) {
  return component.find_first_not_of(". ") == std::string_view::npos;
}

// One non-empty name between separators.
bool IsSafeComponent(std::string_view component) {
  if (IsOnlyDotsAndSpaces(component) || IsDeviceName(component)) return false;
  for (char c : component) {
    if (IsForbiddenChar(c)) return false;
  }
  return true;
}

}  // namespace

std::string WindowsNameKey(std::string_view entryName) {
  std::string name;
  std::size_t start = 0;
  while (start <= entryName.size()) {
    std::size_t end = start;
    while (end < entryName.size() && !IsSeparator(entryName[end])) ++end;
    std::string_view component = entryName.substr(start, end - start);
    if (!component.empty()) {
      while (!component.empty() && (component.back() == '.' || component.back() == ' '))
        component.remove_suffix(1);
      if (!name.empty()) name += '\\';
      name += component;
    }
    start = end + 1;
  }
  return platform::UpperCaseLetters(name);
}

bool IsSafeEntryName(std::string_view filePath, std::string_view fileName) {
  if (fileName.empty() || !IsSafeComponent(fileName)) return false;
  for (char c : fileName) {
    if (IsSeparator(c)) return false;
  }
  std::size_t start = 0;
  while (start <= filePath.size()) {
    std::size_t end = start;
    while (end < filePath.size() && !IsSeparator(filePath[end])) ++end;
    // Empty components (a leading or doubled separator) add nothing to the path.
    if (end > start && !IsSafeComponent(filePath.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace zlb
