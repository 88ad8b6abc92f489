# What each fuzz project shares: clang with libFuzzer, Qt Core, our warnings, every library
# instrumented, and the libraries a target may link. `root` is the source tree's top.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_AUTOMOC ON)

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "A fuzz target needs clang: configure with CXX=clang++")
endif()

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui)

function(corvessa_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# Everything built here is instrumented; libFuzzer's main is linked into the targets only.
set(sanitizers address,undefined)
add_compile_options(-fsanitize=${sanitizers},fuzzer-no-link -fno-sanitize-recover=all
                    -fno-omit-frame-pointer -g -O1)
add_link_options(-fsanitize=${sanitizers})

set(root ${CMAKE_CURRENT_LIST_DIR}/../..)
add_subdirectory(${root}/core core)
add_subdirectory(${root}/patch patch)
add_subdirectory(${root}/random random)
add_subdirectory(${root}/cli cli)

# A fuzz target: coverage is the code's under test, since the checks themselves would only
# slow each run down.
function(corvessa_fuzz_target target source)
    add_executable(${target} ${source})
    corvessa_warnings(${target})
    target_link_libraries(${target} PRIVATE ${ARGN})
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
endfunction()
