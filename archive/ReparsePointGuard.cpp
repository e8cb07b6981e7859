#include "archive/ReparsePointGuard.h"

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"

namespace zlb {

std::string ReparsePointMessage(const std::string& name) {
  return "Невозможно записать через ссылку на другое место (" + name + ")";
}

void RefuseReparsePointBelow(const std::string& base, const std::string& relative) {
  const std::string found = platform::FirstReparsePointBelow(base, relative);
  if (!found.empty()) throw platform::Exception(ReparsePointMessage(found));
}

void RefuseReparsePoint(const std::string& name) {
  if (platform::IsReparsePoint(name)) throw platform::Exception(ReparsePointMessage(name));
}

}  // namespace zlb
