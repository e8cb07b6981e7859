# Makes the ctest tests of the e2e scenarios from the driver's own table (cmake -P, run by the
# build after each build of the driver). It runs `e2e_driver --list` under Wine in the shared
# base prefix (Wine needs no display for it) and writes OUTPUT: for each scenario one test
# e2e.NAME that runs it through run-scenario with what the scenario needs:
#   prefix=own            a fresh copy of the base prefix under PREFIXES/NAME
#   drive_d=other         drive D: mapped to OTHER_DRIVE_D, another file system than the build's
#   distribution=demo     the demo distribution DEMO (--dist) instead of the fixtures
# Every test also gets --sources: the folder of the manifest its distribution was built from
# (FIXTURE_SOURCES or DEMO_SOURCES), whose files the installed files are compared with.
# Each scenario of SIGNED_SCENARIOS also gets a test e2e.NAME_signed over the signed build of
# the demo, SIGNED_DEMO with its sources SIGNED_DEMO_SOURCES; each of OTHER_SYSTEM_SCENARIOS a
# test e2e.NAME_SYSTEM on each of the other Windows set-ups below, where the wizard's texts, the
# names on disk, the registry and the removal must come out as on a Russian Windows; each of
# OTHER_SCALE_SCENARIOS a test e2e.NAME_SCALE on each of the other displays below, where the
# wizard's window must look as it does at 96 DPI with the usual fonts.
# The tests share one X display and the base prefix, so they run one at a time.
# With WINE32 (the 32-bit build) the driver runs under the 32-bit Wine (wine-run --32), and every
# test is skipped (SKIP_CODE) where this machine cannot run 32-bit programs; where the listing
# itself was skipped so, OUTPUT holds one test, e2e.scenarios_not_listed, skipped likewise and
# failing once 32-bit programs run here (the driver must then be built again to list them).
#
# Variables: DRIVER, SETUP, WINE_RUN, WINE32, SKIP_CODE, RUN_SCENARIO, PREFIXES, OTHER_DRIVE_D,
# FIXTURES, DEMO, WORK, PICTURES, OUTPUT, FIXTURE_SOURCES, DEMO_SOURCES, SIGNED_DEMO,
# SIGNED_DEMO_SOURCES, SIGNED_SCENARIOS, OTHER_SYSTEM_SCENARIOS, OTHER_SCALE_SCENARIOS
# (comma-separated).
cmake_minimum_required(VERSION 3.25)

foreach(variable DRIVER SETUP WINE_RUN WINE32 SKIP_CODE RUN_SCENARIO PREFIXES OTHER_DRIVE_D
                 FIXTURES DEMO WORK PICTURES OUTPUT FIXTURE_SOURCES DEMO_SOURCES SIGNED_DEMO SIGNED_DEMO_SOURCES
                 SIGNED_SCENARIOS OTHER_SYSTEM_SCENARIOS OTHER_SCALE_SCENARIOS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "DiscoverScenarios.cmake needs ${variable}")
  endif()
endforeach()

# A path as the driver sees it under Wine: the Linux root is drive Z:.
function(wine_path out path)
  string(REPLACE "/" "\\" path "${path}")
  set(${out} "Z:${path}" PARENT_SCOPE)
endfunction()

# One argument of a command in the generated file, quoted so that nothing in it is expanded.
function(quoted out text)
  set(${out} "[==[${text}]==]" PARENT_SCOPE)
endfunction()

set(wine_run ${WINE_RUN})
set(run_scenario ${RUN_SCENARIO})
set(skip_property "")
if(WINE32)
  list(APPEND wine_run --32)
  list(APPEND run_scenario --32)
  set(skip_property " SKIP_RETURN_CODE ${SKIP_CODE}")
endif()

set(base_prefix ${PREFIXES}/base)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${base_prefix} ${wine_run} ${DRIVER} --list
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(WINE32 AND status EQUAL SKIP_CODE)
  set(command)
  foreach(argument IN LISTS wine_run ITEMS ${DRIVER} --list)
    quoted(argument ${argument})
    string(APPEND command " ${argument}")
  endforeach()
  file(WRITE ${OUTPUT}
    "# Made by DiscoverScenarios.cmake: `e2e_driver --list` could not run here.\n"
    "add_test(e2e.scenarios_not_listed${command})\n"
    "set_tests_properties(e2e.scenarios_not_listed PROPERTIES WILL_FAIL TRUE${skip_property})\n")
  return()
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${DRIVER} --list failed (${status}):\n${errors}")
endif()

# Summaries are free text: keep CMake's list separator out of the lines.
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\r" "" listing "${listing}")
string(REGEX MATCHALL "[^\n]+" lines "${listing}")

wine_path(win_setup ${SETUP})
wine_path(win_fixtures ${FIXTURES})
wine_path(win_demo ${DEMO})
wine_path(win_fixture_sources ${FIXTURE_SOURCES})
wine_path(win_demo_sources ${DEMO_SOURCES})
wine_path(win_signed_demo ${SIGNED_DEMO})
wine_path(win_signed_demo_sources ${SIGNED_DEMO_SOURCES})

# Lists given on the command line, comma-separated.
string(REPLACE "," ";" OTHER_SYSTEM_SCENARIOS "${OTHER_SYSTEM_SCENARIOS}")
string(REPLACE "," ";" OTHER_SCALE_SCENARIOS "${OTHER_SCALE_SCENARIOS}")

# The other Windows set-ups, as wine-run makes them: the test's suffix, then its environment.
#   cp1252      an English or German Windows: code page 1252 for programs that are not Unicode
#   cp936       a Chinese one: code page 936, where 1251's bytes read as other, double-byte
#               characters
#   cp65001     a Windows whose code page for such programs is UTF-8 (Hindi has no ANSI code
#               page, and Wine gives it 65001)
#   greek_user  a Russian Windows whose user is named in Greek letters, which 1251 lacks: the
#               profile folder, the Start menu and the temporary folder are named so. Wine names
#               the profile when it makes a prefix, so this one has a base prefix of its own.
set(other_systems
  "cp1252|LIRK_WINE_LOCALE=en_US.UTF-8"
  "cp936|LIRK_WINE_LOCALE=zh_CN.UTF-8"
  "cp65001|LIRK_WINE_LOCALE=hi_IN.UTF-8"
  "greek_user|LIRK_WINE_USER=Αλέξης")

# The other displays, as scripts/wine-prefix-prepare sets up their prefixes: the test's suffix,
# then its environment. The DPI and the fonts are in the prefix's registry, so each has a base
# prefix of its own.
#   dpi144     150 %: 144 dots per inch
#   dpi192     200 %: 192 dots per inch
#   wide_font  96 DPI, but no font stands in for the wizard's, so that Wine draws it with its
#              fallback font, a wider one, as a system with other fonts would
set(other_scales
  "dpi144|LIRK_WINE_DPI=144"
  "dpi192|LIRK_WINE_DPI=192"
  "wide_font|LIRK_WINE_FONTS=fallback")

set(script "# Made by DiscoverScenarios.cmake from `e2e_driver --list`.\n")

# Appends to `script` the test `test` that runs scenario `name` with the arguments after
# `prefix` and `drive_d`; `variant` names the test's own prefix, work and pictures folders (""
# or "_signed"), `properties` are added to the test's.
function(add_scenario_test test name variant prefix drive_d distribution_arguments properties)
  set(command ${run_scenario} --base ${base_prefix}${BASE_SUFFIX})
  if(prefix STREQUAL "own")
    list(APPEND command --own ${PREFIXES}/${name}${variant})
  endif()
  if(drive_d STREQUAL "other")
    list(APPEND command --drive-d ${OTHER_DRIVE_D})
  endif()
  wine_path(win_work ${WORK}/${name}${variant})
  wine_path(win_pictures ${PICTURES}${variant})
  list(APPEND command -- ${DRIVER} ${name} ${distribution_arguments})
  list(APPEND command --work ${win_work} --pictures ${win_pictures})

  quoted(quoted_test ${test})
  set(arguments)
  foreach(argument IN LISTS command)
    quoted(argument ${argument})
    string(APPEND arguments " ${argument}")
  endforeach()
  string(APPEND script
    "add_test(${quoted_test}${arguments})\n"
    "set_tests_properties(${quoted_test} PROPERTIES RESOURCE_LOCK lirk_e2e_display TIMEOUT 120"
    "${skip_property}${properties})\n")
  set(script "${script}" PARENT_SCOPE)
endfunction()

set(names)
foreach(line IN LISTS lines)
  if(NOT line MATCHES
     "^([a-z0-9_]+)\tprefix=(base|own)\tdrive_d=(any|other)\tdistribution=(fixtures|demo)\t")
    message(FATAL_ERROR "${DRIVER} --list gave a line of unknown form:\n${line}")
  endif()
  set(name ${CMAKE_MATCH_1})
  set(prefix ${CMAKE_MATCH_2})
  set(drive_d ${CMAKE_MATCH_3})
  set(distribution ${CMAKE_MATCH_4})
  list(APPEND names ${name})

  if(distribution STREQUAL "demo")
    set(distribution_arguments --dist ${win_demo} --sources ${win_demo_sources})
  else()
    set(distribution_arguments --setup ${win_setup} --fixtures ${win_fixtures}
        --sources ${win_fixture_sources})
  endif()
  add_scenario_test(e2e.${name} ${name} "" ${prefix} ${drive_d} "${distribution_arguments}" "")

  # The same scenario over the signed build of the demo, which the test e2e.signed_demo_build
  # makes first.
  if(name IN_LIST SIGNED_SCENARIOS)
    if(NOT distribution STREQUAL "demo")
      message(FATAL_ERROR "${name} is run over the signed demo, but it does not use the demo")
    endif()
    add_scenario_test(e2e.${name}_signed ${name} "_signed" ${prefix} ${drive_d}
                      "--dist;${win_signed_demo};--sources;${win_signed_demo_sources}"
                      " FIXTURES_REQUIRED lirk_signed_demo")
  endif()
  if(name IN_LIST OTHER_SYSTEM_SCENARIOS)
    foreach(system IN LISTS other_systems)
      string(REPLACE "|" ";" system "${system}")
      list(GET system 0 suffix)
      list(GET system 1 environment)
      set(BASE_SUFFIX)
      if(environment MATCHES "^LIRK_WINE_USER=")
        set(BASE_SUFFIX -${suffix})
      endif()
      add_scenario_test(e2e.${name}_${suffix} ${name} "_${suffix}" ${prefix} ${drive_d}
                        "${distribution_arguments}" " ENVIRONMENT \"${environment}\"")
    endforeach()
    set(BASE_SUFFIX)
  endif()
  if(name IN_LIST OTHER_SCALE_SCENARIOS)
    foreach(scale IN LISTS other_scales)
      string(REPLACE "|" ";" scale "${scale}")
      list(GET scale 0 suffix)
      list(GET scale 1 environment)
      set(BASE_SUFFIX -${suffix})
      add_scenario_test(e2e.${name}_${suffix} ${name} "_${suffix}" ${prefix} ${drive_d}
                        "${distribution_arguments}" " ENVIRONMENT \"${environment}\"")
    endforeach()
    set(BASE_SUFFIX)
  endif()
endforeach()

if(NOT names)
  message(FATAL_ERROR "${DRIVER} --list gave no scenario")
endif()
list(LENGTH names count)
list(REMOVE_DUPLICATES names)
list(LENGTH names distinct)
if(NOT count EQUAL distinct)
  message(FATAL_ERROR "${DRIVER} --list names a scenario twice")
endif()
file(WRITE ${OUTPUT} "${script}")
