#include "install/InstallLog.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace install {

namespace {

std::string KeyText(platform::RegistryRoot root, const std::string& keyPath) {
  return std::string(platform::RegistryRootName(root)) + "\\" + keyPath;
}

// A value as a person reads it: a text in quotes, a number in decimal, other data by its size.
std::string ValueText(platform::RegistryDataType type, const std::string& data) {
  switch (type) {
    case platform::RegistryDataType::String:
    case platform::RegistryDataType::ExpandString: {
      // The text up to its terminating zero, between quotes.
      std::string quoted = "\"";
      quoted.append(data.c_str());
      quoted += '"';
      return quoted;
    }
    case platform::RegistryDataType::Integer:
      if (data.size() == 4) {
        std::int32_t value = 0;
        std::memcpy(&value, data.data(), 4);
        return std::to_string(value);
      }
      break;
    default:
      break;
  }
  return std::to_string(data.size()) + " bytes";
}

std::string ValueName(const std::string& name) { return name.empty() ? "(default)" : name; }

}  // namespace

std::string InstallLog::LocalTime() {
  int year, month, day, hour, minute, second, millis;
#ifdef _WIN32
  SYSTEMTIME now{};
  GetLocalTime(&now);
  year = now.wYear, month = now.wMonth, day = now.wDay;
  hour = now.wHour, minute = now.wMinute, second = now.wSecond, millis = now.wMilliseconds;
#else
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  year = local.tm_year + 1900, month = local.tm_mon + 1, day = local.tm_mday;
  hour = local.tm_hour, minute = local.tm_min, second = local.tm_sec;
  millis = static_cast<int>(now.tv_nsec / 1000000);
#endif
  char text[96];  // room for any int in each field, which the compiler cannot rule out
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year, month, day, hour,
                minute, second, millis);
  return text;
}

InstallLog::InstallLog(const std::string& fileName, Clock clock, Opening opening)
    : clock_(std::move(clock)) {
  if (opening == Opening::Append)
    file_.Append(fileName);
  else
    file_.Rewrite(fileName);
}

void InstallLog::Line(const std::string& text) {
  // A text of several lines (a message naming files, a list) gives a line each, every one
  // beginning with the time, so that a reader can take the log line by line.
  const std::string time = clock_();
  std::string lines;
  std::size_t start = 0;
  do {
    const std::size_t end = text.find_first_of("\r\n", start);
    const std::string piece = text.substr(start, end == std::string::npos ? end : end - start);
    lines += time + " " + piece + "\r\n";
    start = end == std::string::npos ? end : end + 1;
    if (end != std::string::npos && text.compare(end, 2, "\r\n") == 0) ++start;
  } while (start < text.size());
  file_.BlockWrite(lines.data(), lines.size());
}

void InstallLog::ValueWritten(platform::RegistryRoot root, const std::string& keyPath,
                              const std::string& name, platform::RegistryDataType type,
                              const std::string& data) {
  Line("registry value " + KeyText(root, keyPath) + " [" + ValueName(name) + "] = " +
       ValueText(type, data));
}

void InstallLog::ValueDeleted(platform::RegistryRoot root, const std::string& keyPath,
                              const std::string& name) {
  Line("registry value deleted " + KeyText(root, keyPath) + " [" + ValueName(name) + "]");
}

void InstallLog::TreeDeleted(platform::RegistryRoot root, const std::string& keyPath) {
  Line("registry key deleted " + KeyText(root, keyPath));
}

}  // namespace install
