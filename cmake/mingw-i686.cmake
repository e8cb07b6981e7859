set(LIRK_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
# Test programs run under the 32-bit Wine with the 1251 code page and a prefix of the build's own
# (a 64-bit Windows with WoW64, as the release build finds it). Where this machine cannot run
# 32-bit programs, wine-run says why and exits with LIRK_SKIP_CODE (cmake/LirkCommon.cmake).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run --32)
