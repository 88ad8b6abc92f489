# Installs the build into a scratch prefix and checks that it puts there exactly the files of
# packaging/installed-files.txt: the programs, the desktop entry, the icons, the metadata, the
# man pages, the completion and the documents, where a desktop and a Debian system look.
# Run as: cmake -DBUILD_DIR=<build> -DPREFIX=<scratch> -DFILE_LIST=<list> -P check_install.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (exit ${rc}):\n${out}")
endif()

file(STRINGS ${FILE_LIST} expected REGEX "^[^#]")
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT expected)
list(SORT installed)
if(NOT installed STREQUAL expected)
    set(missing ${expected})
    list(REMOVE_ITEM missing ${installed})
    set(extra ${installed})
    list(REMOVE_ITEM extra ${expected})
    message(FATAL_ERROR "cmake --install: missing [${missing}], not listed [${extra}]")
endif()
file(REMOVE_RECURSE ${PREFIX})
