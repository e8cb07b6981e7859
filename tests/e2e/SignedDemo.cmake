# A signed build of the demo, as a package maker makes one (cmake -P; the ctest fixture of the
# scenarios run over it). A certificate of the test's own is made with openssl; the host's
# mkdist builds the demo with it, signing setup.exe, the uninstaller and the block library;
# `mkdist verify --signed-libraries` and osslsigncode itself then find every program validly
# signed, and the unsigned demo is found wanting.
#
# The scenarios compare the installed files with the demo's sources, so a copy of the sources
# is made whose uninstaller and block library are the signed ones, taken out of the signed
# archives by zlb.
#
# Variables: MKDIST, ZLB (the host's tools), SETUP (the wizard), DEMO (the unsigned demo),
# DEMO_SOURCES, WORK (the signed demo lands in WORK/dist, its sources in WORK/sources).
cmake_minimum_required(VERSION 3.25)

foreach(variable MKDIST ZLB SETUP DEMO DEMO_SOURCES WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "SignedDemo.cmake needs ${variable}")
  endif()
endforeach()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: status ${status}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
set(cert ${WORK}/certificate)
file(MAKE_DIRECTORY ${cert})

# The key never leaves the scratch folder; the password reaches the tools in a file.
string(RANDOM LENGTH 24 password)
file(WRITE ${cert}/password.txt "${password}")
run("make a certificate" openssl req -x509 -newkey rsa:2048 -nodes -keyout ${cert}/key.pem
    -out ${cert}/cert.pem -days 2 -subj "/CN=LIRK e2e test package maker"
    -addext "extendedKeyUsage=codeSigning")
run("pack it as PKCS#12" openssl pkcs12 -export -in ${cert}/cert.pem -inkey ${cert}/key.pem
    -out ${cert}/cert.p12 -passout file:${cert}/password.txt)

run("build the signed demo" ${MKDIST} build ${DEMO_SOURCES}/demo.toml ${WORK}/dist
    --setup ${SETUP} --uninstaller ${DEMO_SOURCES}/uninstaller/UnInstal.exe
    --sign-cert ${cert}/cert.p12 --sign-pass-file ${cert}/password.txt --sign-libraries)

run("verify the signed demo" ${MKDIST} verify ${WORK}/dist --signed-libraries
    --trust ${cert}/cert.pem)
if(NOT out MATCHES "dist: sound: 6 archives")
  message(FATAL_ERROR "mkdist verify of the signed demo printed: ${out}")
endif()

# The programs as a customer's machine gets them, checked by osslsigncode directly; each is no
# longer the unsigned file it was made from.
run("take the uninstaller out" ${ZLB} extract ${WORK}/dist/lirk.zlb ${WORK}/lirk)
run("take the block library out" ${ZLB} extract ${WORK}/dist/blocks.zlb ${WORK}/blocks)
foreach(pair "${WORK}/dist/setup.exe|${SETUP}"
             "${WORK}/lirk/Bin/UnInstal.exe|${DEMO_SOURCES}/uninstaller/UnInstal.exe"
             "${WORK}/blocks/Bin/lirkdemo.dll|${DEMO_SOURCES}/files/blocks/Bin/lirkdemo.dll")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 signed)
  list(GET pair 1 unsigned)
  run("osslsigncode verify ${signed}" osslsigncode verify -CAfile ${cert}/cert.pem -in ${signed})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${signed} ${unsigned}
                  RESULT_VARIABLE differ)
  if(NOT differ)
    message(FATAL_ERROR "${signed} is the unsigned ${unsigned}")
  endif()
endforeach()

# The unsigned demo is found wanting, naming the program.
execute_process(COMMAND ${MKDIST} verify ${DEMO} --signed --trust ${cert}/cert.pem
                RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 1 OR NOT out MATCHES "(^|\n)setup\\.exe: not validly signed")
  message(FATAL_ERROR "mkdist verify --signed of the unsigned demo: status ${status}: ${out}")
endif()

# The sources the installation is compared with: the demo's, with the signed programs.
file(COPY ${DEMO_SOURCES}/ DESTINATION ${WORK}/sources)
file(COPY_FILE ${WORK}/lirk/Bin/UnInstal.exe ${WORK}/sources/uninstaller/UnInstal.exe)
file(COPY_FILE ${WORK}/blocks/Bin/lirkdemo.dll ${WORK}/sources/files/blocks/Bin/lirkdemo.dll)
