#include "platform/WinPath.h"

namespace platform {

namespace {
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

char LowerCaseLatin(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerCaseLatin(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = LowerCaseLatin(c);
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
