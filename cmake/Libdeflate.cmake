# libdeflate, for whole-buffer inflating and deflating (the archive's reader and writer).
# The host builds use Debian's libdeflate-dev. Debian packages it for Linux only, so the
# Windows builds compile its sources, from Debian's source package, with the MinGW toolchain
# and link them in: setup.exe and UnInstal.exe stay single files.

set(LIRK_LIBDEFLATE_VERSION 1.14)
# The SHA-256 sum of libdeflate_1.14.orig.tar.gz, as libdeflate_1.14-1.dsc states it.
set(LIRK_LIBDEFLATE_SHA256 89e7df898c37c3427b0f39aadcf733731321a278771d20fc553f92da8d4808ac)

if(NOT WIN32)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
  add_library(libdeflate::libdeflate ALIAS PkgConfig::LIBDEFLATE)
  return()
endif()

set(LIRK_LIBDEFLATE_SOURCE ${CMAKE_SOURCE_DIR}/build/sources/libdeflate-${LIRK_LIBDEFLATE_VERSION}
    CACHE PATH "Unpacked sources of libdeflate for the Windows builds")
if(NOT EXISTS ${LIRK_LIBDEFLATE_SOURCE}/libdeflate.h)
  execute_process(
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/fetch-debian-source libdeflate
            ${LIRK_LIBDEFLATE_VERSION} ${LIRK_LIBDEFLATE_SHA256}
    RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0 OR NOT EXISTS ${LIRK_LIBDEFLATE_SOURCE}/libdeflate.h)
    message(FATAL_ERROR "libdeflate's sources could not be fetched into ${LIRK_LIBDEFLATE_SOURCE}")
  endif()
endif()

# The library's own files (lib/), without its programs; the x86 one picks the CPU's fastest
# code at run time.
set(lib ${LIRK_LIBDEFLATE_SOURCE}/lib)
add_library(libdeflate STATIC
  ${lib}/adler32.c ${lib}/crc32.c ${lib}/utils.c
  ${lib}/deflate_compress.c ${lib}/deflate_decompress.c
  ${lib}/zlib_compress.c ${lib}/zlib_decompress.c
  ${lib}/gzip_compress.c ${lib}/gzip_decompress.c
  ${lib}/x86/cpu_features.c ${lib}/arm/cpu_features.c)
target_include_directories(libdeflate SYSTEM PUBLIC ${LIRK_LIBDEFLATE_SOURCE})
# Its code is not ours to warn about; -O2 as its own build uses.
target_compile_options(libdeflate PRIVATE -w -O2)
add_library(libdeflate::libdeflate ALIAS libdeflate)
