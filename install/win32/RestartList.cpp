/*
 * Lists a file for deletion at the next start: a delayed move without a target deletes.
 */
#include "install/win32/RestartList.h"

#include <windows.h>

#include "platform/Utf16.h"

namespace install {

bool DeleteAtRestart(const std::string& file) {
  return MoveFileExW(platform::Wide(file).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

}  // namespace install
