# Validates the desktop entry: desktop-file-validate must accept it without a word, and it must
# start the installed program with the installed icon, on a file of the Game Boy ROM types that
# shared-mime-info defines.
# Run as: cmake -DDESKTOP_FILE=<path> -P check_desktop_file.cmake
cmake_minimum_required(VERSION 3.25)
find_program(VALIDATE desktop-file-validate)
if(NOT VALIDATE)
    message(FATAL_ERROR "desktop-file-validate is missing: install desktop-file-utils (scripts/deps.sh does)")
endif()
execute_process(COMMAND ${VALIDATE} ${DESKTOP_FILE}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate ${DESKTOP_FILE} (exit ${rc}):\n${out}")
endif()

file(READ ${DESKTOP_FILE} content)
foreach(wanted "Type=Application" "Name=Corvessa" "Exec=corvessa %f" "Icon=corvessa"
        "MimeType=application/x-gameboy-rom;application/x-gameboy-color-rom;")
    string(FIND "\n${content}" "\n${wanted}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${DESKTOP_FILE} lacks the line ${wanted}")
    endif()
endforeach()
