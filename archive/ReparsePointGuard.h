#pragma once
// Writes of an installation never pass through a reparse point (a junction, a symbolic link, a
// mount point) below the installation folder. The installer runs elevated, while a user who may
// write in the installation folder could plant `Doc` as a junction to a system folder (or a file
// as a link to a system file) before it runs: a write through it would land there. The
// installation folder itself may be such a point (a person may put the package on another drive
// that way); only what lies below it counts.

#include <string>

namespace zlb {

// The message of a refused write through `name`, the reparse point met.
std::string ReparsePointMessage(const std::string& name);

// Raises platform::Exception with ReparsePointMessage when a name on the way from `base` down
// through `relative` (names separated by `\`; `base` itself not included) is a reparse point.
void RefuseReparsePointBelow(const std::string& base, const std::string& relative);

// Raises the same when `name` itself is a reparse point.
void RefuseReparsePoint(const std::string& name);

}  // namespace zlb
