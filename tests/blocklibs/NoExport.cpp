// "noexport.dll": a module that loads but has no "GetLibInfo". It exports a function of a
// near name, which must not be taken for it.
#include <cstdint>

extern "C" __declspec(dllexport) void GetLibraryInfo(std::int32_t, std::int32_t* index,
                                                     std::int32_t*, char*) {
  *index = 0;
}
