#pragma once
// Carrying out a removal's plan (RemovalPlan.h) on the disk, and the facts of the disk the plan
// is made from.

#include <string>
#include <vector>

#include "install/removal/RemovalPlan.h"

namespace install {

// What a removal left behind that it should have removed. Files of the user in the folders, and
// the folders that hold them, are not counted: they stay by design.
struct RemovalReport {
  // The installation folder the log names, when it was trusted; empty when it was refused.
  std::string InstallFolder{};
  // Files of the log and shortcuts that are still there: in use, not deletable with the
  // rights at hand, or reached only through a junction or link (not deleted at all), in the
  // order they were met.
  std::vector<std::string> Left{};
  // Files of the log and shortcuts that were deleted, in the order they were met.
  std::vector<std::string> Removed{};
};

// Told of each file as the removal meets it, while the removal goes on: a log written through it
// says what was done up to the last file also when the process is killed part way.
class RemovalListener {
 public:
  virtual ~RemovalListener() = default;
  virtual void FileRemoved(const std::string& file) = 0;
  virtual void FileLeft(const std::string& file) = 0;
};

// The facts as the file system gives them.
const RemovalFacts& DiskFacts();

// Carries out the actions of `plan` in order and adds what they did to `report`: a file deleted
// goes to Removed, one that is still there afterwards (and one the plan leaves behind a link) to
// Left; a file that was not there is neither. `listener` (may be null) hears of each as it goes.
void ApplyRemoval(const RemovalPlan& plan, RemovalReport& report,
                  RemovalListener* listener = nullptr);

// Adds `file` to the report's Removed (or Left) and tells `listener` (may be null).
void NoteRemoved(const std::string& file, RemovalReport& report, RemovalListener* listener);
void NoteLeft(const std::string& file, RemovalReport& report, RemovalListener* listener);

}  // namespace install
