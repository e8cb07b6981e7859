#pragma once
// The calling convention of a block library's GetLibInfo. On i686 it is the 32-bit register
// convention: Code in EAX, Index in EDX, Value in ECX, Text pushed on the stack and removed by
// the callee, EBX, ESI, EDI and EBP preserved; GCC spells that regparm(3) with stdcall. On x86_64
// there is one native convention, and the 64-bit installer loads 64-bit modules.

#include <cstdint>

namespace config {

#if defined(__i386__)
#define LIRK_LIBINFO_CALL __attribute__((regparm(3), stdcall))
#else
#define LIRK_LIBINFO_CALL
#endif

using GetLibInfoProc = void(LIRK_LIBINFO_CALL*)(std::int32_t code, std::int32_t* index,
                                                std::int32_t* value, char* text);

}  // namespace config
