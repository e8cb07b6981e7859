# Runs mkdist as a package maker does. Arguments: MKDIST (the program), EMULATOR (empty, or
# the runner of Windows programs), SKIP_CODE (the emulator's status when it cannot run the
# program here), DEMO (the demo manifest), WORK (a scratch folder).

function(mkdist)
  execute_process(COMMAND ${EMULATOR} ${MKDIST} ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # The emulator could not run the program here (the 32-bit Wine on a machine without 32-bit
  # programs): its reason ends the test, which is then reported as skipped.
  if(EMULATOR AND status EQUAL SKIP_CODE)
    message(FATAL_ERROR "${err}")
  endif()
  set(status "${status}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  string(STRIP "${err}" err)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_success what)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: status ${status}: ${err}")
  endif()
endfunction()

# A failure: status 1 and one line on stderr that starts with `prefix`.
function(expect_failure what prefix)
  if(NOT status EQUAL 1)
    message(FATAL_ERROR "${what}: status ${status}, expected 1 (${err})")
  endif()
  if(err MATCHES "\n")
    message(FATAL_ERROR "${what}: more than one line on stderr: ${err}")
  endif()
  string(FIND "${err}" "${prefix}" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "${what}: stderr is '${err}', expected it to start with '${prefix}'")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/setup.exe "stands in for the wizard")
file(WRITE ${WORK}/UnInstal.exe "stands in for the uninstaller")

# The demo builds, with the wizard copied in and the uninstaller packed.
mkdist(build ${DEMO} ${WORK}/demo --setup ${WORK}/setup.exe --uninstaller ${WORK}/UnInstal.exe
       --level 6)
expect_success("build the demo")
foreach(file setup.dat setup.txt setup.exe lirk.zlb help.zlb blocks.zlb docs.zlb)
  if(NOT EXISTS ${WORK}/demo/${file})
    message(FATAL_ERROR "the demo has no ${file}")
  endif()
endforeach()

# Its dump rebuilds the same setup.dat.
mkdist(dump ${WORK}/demo/setup.dat)
expect_success("dump the demo")
file(WRITE ${WORK}/dump.toml "${out}")
mkdist(build ${WORK}/dump.toml ${WORK}/again)
expect_success("build the dump")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/demo/setup.dat ${WORK}/again/setup.dat
                RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "the dump of the demo does not rebuild the same setup.dat")
endif()

# The number of threads that compress does not change the archives' bytes.
foreach(threads 1 3)
  mkdist(build ${DEMO} ${WORK}/threads-${threads} --level 12 --threads ${threads})
  expect_success("build the demo on ${threads} threads")
endforeach()
foreach(file lirk.zlb help.zlb blocks.zlb docs.zlb)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/threads-1/${file}
                          ${WORK}/threads-3/${file}
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${file} built on one thread differs from the one built on three")
  endif()
endforeach()

# The demo is found sound; with an archive missing, the finding and the summary on stdout and
# status 1.
mkdist(verify ${WORK}/demo)
expect_success("verify the demo")
string(REPLACE "\r" "" out "${out}")  # the Windows build ends its lines with CR LF
if(NOT out MATCHES "^[^\n]*demo: sound: 6 archives, [0-9]+ entries, [0-9]+ bytes unpacked\n$")
  message(FATAL_ERROR "verify of the demo printed: ${out}")
endif()
file(COPY ${WORK}/demo/ DESTINATION ${WORK}/damaged)
file(REMOVE ${WORK}/damaged/help.zlb)
mkdist(verify ${WORK}/damaged)
string(REPLACE "\r" "" out "${out}")
if(NOT status EQUAL 1 OR NOT out MATCHES "^help\\.zlb: missing\n[^\n]*damaged: 1 finding\n$")
  message(FATAL_ERROR "verify of a distribution without help.zlb: status ${status}: ${out}")
endif()

# A manifest naming a missing folder: its line, status 1, nothing written.
file(WRITE ${WORK}/bad.toml "modification = 1\n\n[[component]]\nname = \"a\"\narchive = \"a\"\nfiles = \"missing\"\n")
mkdist(build ${WORK}/bad.toml ${WORK}/bad-out)
expect_failure("a missing folder" "mkdist: ")
if(NOT err MATCHES "bad\\.toml:3: folder '")
  message(FATAL_ERROR "the error does not name the manifest line: ${err}")
endif()
if(EXISTS ${WORK}/bad-out)
  message(FATAL_ERROR "a failed build made its output folder")
endif()

# An uninstaller that is not there: nothing written.
mkdist(build ${DEMO} ${WORK}/no-uninstaller --uninstaller ${WORK}/missing/UnInstal.exe)
expect_failure("a missing uninstaller" "mkdist: uninstaller '")
if(EXISTS ${WORK}/no-uninstaller)
  message(FATAL_ERROR "a build without its uninstaller made its output folder")
endif()

file(WRITE ${WORK}/short.dat "123")
mkdist(dump ${WORK}/short.dat)
expect_failure("a cut-off setup.dat" "mkdist: setup.dat ends at offset 3 inside the version number")

# Command-line mistakes (the same on every platform, so not repeated under an emulator).
if(NOT EMULATOR)
  mkdist(build ${DEMO} ${WORK}/level --level 13)
  expect_failure("a level beyond 12" "mkdist: ")
  mkdist(build ${DEMO} ${WORK}/threads --threads 65)
  expect_failure("threads beyond 64" "mkdist: ")
  mkdist(frobnicate)
  expect_failure("an unknown command" "mkdist: ")

  # Two files that Windows takes for one (only a case-sensitive file system holds them both):
  # the build refuses them, naming both entries, and writes nothing.
  file(WRITE ${WORK}/twins/files/Bin/LIRK.exe "one")
  file(WRITE ${WORK}/twins/files/bin/lirk.exe "other")
  file(WRITE ${WORK}/twins/twins.toml "modification = 1\n[[component]]\nname = \"a\"\narchive = \"a\"\nfiles = \"files\"\n")
  mkdist(build ${WORK}/twins/twins.toml ${WORK}/twins-out)
  expect_failure("files Windows takes for one" "mkdist: ")
  if(NOT err MATCHES "twins\\.toml:2: a\\.zlb: entries 0 \\(Bin.LIRK\\.exe\\) and 1 \\(bin.lirk\\.exe\\) are one file on Windows")
    message(FATAL_ERROR "the refusal of twins does not name both entries: ${err}")
  endif()
  if(EXISTS ${WORK}/twins-out)
    message(FATAL_ERROR "a build refused for twins made its output folder")
  endif()
endif()
