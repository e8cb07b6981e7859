#pragma once
// The kind of a message to the person, which its box shows as an icon.

namespace install {

enum class MessageIcon {
  Information,
  Warning,
  Error,
};

}  // namespace install
