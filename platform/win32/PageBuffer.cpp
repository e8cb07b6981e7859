/*
 * Takes zeroed read-write pages straight from the system and gives them back whole.
 */
#include <windows.h>
//
#include "platform/PageBuffer.h"

namespace platform {

void* MapPages(std::size_t size) noexcept {
  return VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

// MEM_RELEASE requires size 0 and the exact address MapPages returned.
void UnmapPages(void* pages, std::size_t) noexcept { VirtualFree(pages, 0, MEM_RELEASE); }

}  // namespace platform
