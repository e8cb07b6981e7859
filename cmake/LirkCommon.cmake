# Compiler settings shared by every target of the project.

# Texts are UTF-8 inside the programs, as the sources are; the files whose encoding is fixed are
# converted at their readers and writers (platform/CodePage.h).
add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# GCC 12 takes std::string's operator+ inlined into a caller for an overlapping copy (GCC bug
# 105329): every such -Wrestrict warning is a false one.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
  add_compile_options(-Wno-restrict)
endif()

if(WIN32)
  # Every system call takes UTF-16 through platform/Utf16.h.
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  # Everything static: setup.exe runs from a disk with nothing installed.
  add_link_options(-static -static-libgcc -static-libstdc++)
  # Release programs go on a disk: no symbols.
  add_link_options($<$<CONFIG:Release>:-s>)
endif()

# The sanitizer tier: undefined behaviour stops the program (-fno-sanitize-recover) instead of
# printing "runtime error" and letting the test exit 0.
if(LIRK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# The thread-sanitizer tier: a data race or a lock-order inversion stops the test (TSAN_OPTIONS in
# the test preset). Only the archive's tests are built: they exercise its decoding threads.
if(LIRK_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The fuzzing build (clang): every library gets the fuzzer's coverage hooks and both sanitizers,
# and undefined behaviour stops the run so that the fuzzer counts it as a crash; the targets in
# fuzz/ link the fuzzer itself.
if(LIRK_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()

# Header-only libraries from Debian (CLI11, toml++). Cross builds must not see the whole of
# /usr/include, so each library gets a folder of its own holding just a link to its headers.
function(lirk_header_only_library name header_dir)
  set(shim ${CMAKE_BINARY_DIR}/third_party/${name})
  get_filename_component(leaf ${header_dir} NAME)
  if(NOT EXISTS ${shim}/${leaf})
    file(MAKE_DIRECTORY ${shim})
    file(CREATE_LINK ${header_dir} ${shim}/${leaf} SYMBOLIC)
  endif()
  add_library(${name} INTERFACE)
  target_include_directories(${name} SYSTEM INTERFACE ${shim})
endfunction()

lirk_header_only_library(cli11 /usr/include/CLI)
lirk_header_only_library(tomlplusplus /usr/include/toml++)

# setup.exe runs from a disk with nothing installed: on Windows zlib is linked in (libz.a),
# not loaded from zlib1.dll.
if(WIN32)
  set(ZLIB_USE_STATIC_LIBS ON)
endif()
find_package(ZLIB REQUIRED)
include(cmake/Libdeflate.cmake)

# GoogleTest: Debian's build on the host, its sources for the cross builds.
if(CMAKE_CROSSCOMPILING)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()

# add_test for the tests that run a program of the build (all but the static checks). The 32-bit
# Windows build's programs run under the 32-bit Wine; where this machine cannot run 32-bit
# programs, scripts/wine-run prints LIRK_SKIP_MARK with the reason and exits with LIRK_SKIP_CODE,
# and such a test is reported as skipped, never as passed. (The e2e scenarios, listed when ctest
# starts, get the same in tests/e2e/DiscoverScenarios.cmake.)
set(LIRK_SKIP_CODE 77)
set(LIRK_SKIP_MARK "wine-run: the 32-bit tier is skipped: ")
# LIRK_WINE32: this build's programs run under the 32-bit Wine (wine-run --32).
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(LIRK_WINE32 ON)
else()
  set(LIRK_WINE32 OFF)
endif()
function(lirk_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME" "")
  add_test(${ARGV})
  if(LIRK_WINE32)
    set_tests_properties(${arg_NAME} PROPERTIES SKIP_RETURN_CODE ${LIRK_SKIP_CODE}
                         SKIP_REGULAR_EXPRESSION "${LIRK_SKIP_MARK}")
  endif()
endfunction()

# The Windows builds' unit tests that reach the system run a second time on a Windows whose
# code page for programs that are not Unicode is 1252 (an English or German one): Wine takes it
# from the locale (scripts/wine-run, LIRK_WINE_LOCALE), in a prefix of its own. What the program
# names, stores and reads back must not depend on it. NAME_cp1252 runs COMMAND so.
function(lirk_add_test_cp1252)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME" "COMMAND")
  if(NOT WIN32)
    return()
  endif()
  lirk_add_test(NAME ${arg_NAME}_cp1252 COMMAND ${arg_COMMAND})
  set_tests_properties(${arg_NAME}_cp1252 PROPERTIES ENVIRONMENT "LIRK_WINE_LOCALE=en_US.UTF-8")
endfunction()
