/*
 * Keeps each folder handle with one owner: a move leaves null behind, and Release runs only for a
 * handle that is not null.
 */
#include "platform/HeldFolder.h"

namespace platform {

bool IsSingleName(std::string_view name) {
  // `..` and an empty name fail the first test, `a\b` the second; `.git` passes both.
  return name.find_first_not_of(". ") != std::string_view::npos &&
         name.find_first_of("\\/") == std::string_view::npos;
}

HeldFolder::HeldFolder(HeldFolder&& other) noexcept : native_(other.native_) {
  other.native_ = nullptr;
}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept {
  if (this != &other) {
    if (native_) Release(native_);
    native_ = other.native_;
    other.native_ = nullptr;
  }
  return *this;
}

HeldFolder::~HeldFolder() {
  if (native_) Release(native_);
}

}  // namespace platform
