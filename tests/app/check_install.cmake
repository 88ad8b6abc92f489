# Installs the build into a scratch prefix and checks that the program, its desktop entry and
# its hicolor icons land where a desktop looks for them.
# Run as: cmake -DBUILD_DIR=<build> -DPREFIX=<scratch> -P check_install.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (exit ${rc}):\n${out}")
endif()

set(expected bin/corvessa share/applications/corvessa.desktop
    share/icons/hicolor/scalable/apps/corvessa.svg)
foreach(n 16 24 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${n}x${n}/apps/corvessa.png)
endforeach()
foreach(f IN LISTS expected)
    if(NOT EXISTS ${PREFIX}/${f})
        message(FATAL_ERROR "cmake --install did not install ${f}")
    endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
