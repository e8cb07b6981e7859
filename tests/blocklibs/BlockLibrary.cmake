# lirk_block_library(<target> NAME <file name> DIRECTORY <folder> SOURCES <table source>...
#                    [DEFINITIONS ...] [LINK ...])
# A block-library DLL made from a table of answers: TableLibrary.cpp and LibraryAnswers.cpp with
# the given sources, the file <folder>/<file name>, exporting "GetLibInfo" undecorated (i686 stdcall names carry "@16"
# unless the linker drops it). Like every program of the build it is linked statically, so it
# needs nothing but system DLLs and the DLLs it is linked against.
function(lirk_block_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;DIRECTORY" "SOURCES;DEFINITIONS;LINK")
  set(blocklibs_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  add_library(${target} SHARED ${blocklibs_dir}/TableLibrary.cpp ${blocklibs_dir}/LibraryAnswers.cpp
              ${arg_SOURCES})
  # On i686 the export itself is in assembly (TableLibrary.cpp says why).
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_sources(${target} PRIVATE ${blocklibs_dir}/TableLibraryI686.S)
  endif()
  lirk_block_library_file(${target} ${arg_NAME} ${arg_DIRECTORY})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${blocklibs_dir})
  target_compile_definitions(${target} PRIVATE ${arg_DEFINITIONS})
  target_link_libraries(${target} PRIVATE platform ${arg_LINK})  # the 1251 answers
endfunction()

# Places a DLL target's file as <folder>/<file name>, without the "lib" prefix and with only an
# import library beside it for linking.
function(lirk_block_library_file target file_name folder)
  get_filename_component(stem ${file_name} NAME_WE)
  get_filename_component(suffix ${file_name} LAST_EXT)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${stem} SUFFIX ${suffix}
    RUNTIME_OUTPUT_DIRECTORY ${folder}
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/import-libraries/${target})
  target_link_options(${target} PRIVATE -Wl,--kill-at)
endfunction()
